#pragma once
// One running program per program folder and user. The first start listens on a local socket named
// after the program folder, whose settings name the data folder, so a change of the data folder
// while it runs keeps the name; a later start connects to it, which asks the first to bring its window
// forward, and ends once the first has taken the call. The socket lives in Linux's abstract
// namespace: taking its name decides which start is the first, and it goes with its process, so a
// first start that crashed keeps no later one from starting, and a name that is taken always has a
// running first start behind it. A first start that takes no call within a few seconds (it hangs,
// or its queue of calls is full) is told to the user, and the later start ends all the same. Both
// ends check that the other runs as the same user: the abstract namespace has no file permissions.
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
    // told). True without listening when no socket can be made.
    bool Claim();

signals:
    // Another start of the program on the same program folder asked for the window.
    void activationRequested();

private:
    // Who holds the name: nobody, a start of this user that took the call, one that does not
    // take it (yet), or another user's process.
    enum class Holder { None, Ours, Silent, Stranger };
    enum class Listening { Yes, NameTaken, NoSocket };

    Listening listen();
    Holder askFirst(const QDeadlineTimer& deadline) const;
    void acceptAll();

    QByteArray m_name;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
};
