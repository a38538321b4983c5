#pragma once
// A disk of a given size for tests of a full disk: a tmpfs on a fresh folder for the object's
// lifetime, for any user. A child process enters a user and mount namespace of its own, mounts
// the tmpfs there and waits; the test reaches the disk through the child's view of the file
// system (/proc/<child>/root/…). Where the system allows no user namespace, root mounts it in
// place; elsewhere it stays unmounted and the test skips. SQLite resolves links in a database's
// path, /proc/<child>/root among them, and so reaches the host's folder, not the disk: a test that
// opens databases on the disk asks for it in place (root only).
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

class SmallDisk {
public:
    enum class Reach { AnyUser, InPlace };
    explicit SmallDisk(qint64 bytes, Reach reach = Reach::AnyUser);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return !m_root.isEmpty(); }
    QString file(const QString& name) const { return m_root + QLatin1Char('/') + name; }

private:
    // The tmpfs mounted by a child in namespaces of its own; False when it could not be.
    bool mountInChild(const QByteArray& options);

    QTemporaryDir m_dir;
    QString m_root; // the disk's folder as this process reaches it; empty when not mounted
    pid_t m_child = -1;
    int m_hold = -1; // the child lives until this end of its pipe closes
};
