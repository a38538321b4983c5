#pragma once
// One running program per program folder and user. The first start holds a lock file (flock) in the
// user's runtime folder, named after the program folder, whose settings name the data folder, so a
// change of the data folder while it runs keeps the name; it listens on a local socket beside it. A
// later start finds the lock held and connects, which asks the first to bring its window forward,
// and ends once the first has taken the call. The lock goes with its process, so a first start that
// crashed keeps no later one from starting (its socket file is replaced); one that ends removes both. The runtime folder is the
// user's own ($XDG_RUNTIME_DIR, or a folder of mode 0700 the user owns in /tmp):
// no other user can take the names or call. A first start that takes no call within a few seconds
// (it hangs, or its queue of calls is full) is told to the user, and the later start ends all the
// same.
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

    // True for the first start, which listens from now on; false when another start runs and
    // has been asked to come forward, or does not answer within a few seconds (the user has been
    // told). True without listening when the user has no runtime folder, or no lock or socket can
    // be made there.
    bool Claim();

signals:
    // Another start of the program on the same program folder asked for the window.
    void activationRequested();

private:
    // The lock file: taken by this start, held by another, or none to be had (start unchecked).
    enum class Lock { Taken, Held, None };
    Lock takeLock();
    // Whether the first start took the call before the deadline.
    bool askFirst(const QDeadlineTimer& deadline) const;
    void listen();
    void acceptAll();

    QString m_programFolder;
    QByteArray m_path;   // of the lock file and the socket, without their endings
    int m_lock = -1;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
};
