#pragma once
// The user's documents folder (XDG) as a fresh folder for one test, and no save folder kept
// in the settings yet.
#include "platform/AppPaths.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

class UserDocuments {
public:
    UserDocuments()
    {
        QFile dirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs"));
        QDir().mkpath(QFileInfo(dirs).absolutePath());
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOCUMENTS_DIR=\"" + m_dir.path().toUtf8() + "\"\n");
        forgetSaveFolders();
    }
    ~UserDocuments()
    {
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs"));
        forgetSaveFolders();
    }
    QString path() const { return m_dir.path(); }

    static void forgetSaveFolders() { QSettings(QStringLiteral("Tesvar"), AppPaths::programName()).remove(QStringLiteral("SaveFolders")); }

private:
    TempDir m_dir;
};
