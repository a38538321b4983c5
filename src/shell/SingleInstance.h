#pragma once
// One running program per program folder and user, in every login of the user. The first start holds
// a lock file (flock) of the user's in the program folder, whose settings name the data folder, so
// every start on the folder finds it, whatever its environment (a login without $XDG_RUNTIME_DIR,
// su, ssh, cron) and a change of the data folder while it runs keeps it. The lock file names the
// local socket the first start listens on, in its runtime folder ($XDG_RUNTIME_DIR, or a folder of
// mode 0700 the user owns in /tmp): a later start finds the lock held and connects, which asks the
// first to bring its window forward, and ends once the first has taken the call. The lock goes with
// its process, so a first start that crashed keeps no later one from starting; one that ends removes
// both. A start that cannot take or test the lock (the folder cannot be written, a link, a folder or
// another user's file lies at its name, the file system has no locks) never starts unchecked: it
// says why and ends. A first start that takes no call within a few seconds (it hangs, or its queue of
// calls is full, or it has no socket) is told to the user, and the later start ends all the same.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // On this program's folder.
    explicit SingleInstance(QObject* parent = nullptr);
    explicit SingleInstance(const QString& programFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first start, which listens from now on (when the user has a runtime folder);
    // false when another start runs and has been asked to come forward, or does not answer within a
    // few seconds, or when the lock cannot be taken or tested (the user has been told why).
    bool Claim();

signals:
    // Another start of the program on the same program folder asked for the window.
    void activationRequested();

private:
    // The lock file: taken by this start, held by another, or none to be had (m_why says why).
    enum class Lock { Taken, Held, None };
    Lock takeLock();
    // The socket the start holding the lock named; empty when it named none (yet).
    QByteArray firstSocket() const;
    // Whether the first start took the call before the deadline.
    bool askFirst(const QByteArray& socket, const QDeadlineTimer& deadline) const;
    void listen();
    void acceptAll();

    QString m_programFolder;
    QByteArray m_lockPath;
    QByteArray m_socketPath;   // this start's; empty without a runtime folder
    int m_lock = -1;
    QString m_why;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
};
