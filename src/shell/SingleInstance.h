#pragma once
// One running program per data folder and user. The first start listens on a local socket named
// after the data folder; a later start connects to it, which asks the first to bring its window
// forward, and ends. The socket lives in Linux's abstract namespace: taking its name decides which
// start is the first, and it goes with its process, so a first start that crashed keeps no later
// one from starting. Both ends check that the other runs as the same user: the abstract namespace
// has no file permissions.
#include <QByteArray>
#include <QObject>

class QSocketNotifier;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first start, which listens from now on; false when another start runs and
    // has been asked to come forward. A first start that does not answer within a few seconds
    // counts as gone (true, without listening).
    bool Claim();

signals:
    // Another start of the program on the same data folder asked for the window.
    void activationRequested();

private:
    // Who holds the name: nobody, a start of this user, or another user's process.
    enum class Holder { None, Ours, Stranger };

    bool listen();
    Holder askFirst() const;
    void acceptAll();

    QByteArray m_name;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
};
