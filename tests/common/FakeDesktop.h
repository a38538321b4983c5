#pragma once
// An xdg-open of the test's own, first on the PATH while the object lives: it notes the files
// it is asked to open and ends with the exit code given.
#include "TempDir.h"

#include <QFile>
#include <QStringList>
#include <QTest>

class FakeDesktop {
public:
    explicit FakeDesktop(int exitCode = 0) : m_path(qgetenv("PATH"))
    {
        const QString script = m_dir.write(QStringLiteral("xdg-open"),
                                           QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nexit %2\n")
                                               .arg(m_dir.file(QStringLiteral("opened")))
                                               .arg(exitCode)
                                               .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", (m_dir.path() + QLatin1Char(':')).toUtf8() + m_path);
    }
    ~FakeDesktop() { qputenv("PATH", m_path); }

    // The files asked for so far, waiting up to five seconds for the first.
    QStringList opened() const
    {
        const QString log = m_dir.file(QStringLiteral("opened"));
        if (!QTest::qWaitFor([&] { return QFile::exists(log); }, 5000))
            return {};
        QTest::qWait(50);
        return QString::fromUtf8(TempDir::read(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    TempDir m_dir;
    QByteArray m_path;
};
