#pragma once
// A user home and data folder inside a test's temporary folder, so that the desktop trash lies
// there too.
#include "TempDir.h"
#include "platform/NativeName.h"

#include <QDir>

// Sets an environment variable for the object's lifetime (by the bytes of the name the program
// gives it), or unsets it for a null value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        value.isNull() ? qunsetenv(name) : qputenv(name, NativeName::encode(value));
    }
    ~ScopedEnv() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

class Trash {
public:
    explicit Trash(const TempDir& dir, const QString& dataHome)
        : m_home("HOME", dir.path()), m_data("XDG_DATA_HOME", dataHome), m_trash(dataHome + QStringLiteral("/Trash"))
    {
    }
    QStringList files() const { return QDir(m_trash + QStringLiteral("/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    QString path() const { return m_trash; }

private:
    ScopedEnv m_home;
    ScopedEnv m_data;
    QString m_trash;
};
