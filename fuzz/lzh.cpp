// LZH archives: any archive lists and extracts without fault, and nothing it holds lands
// outside the destination folder.
#include "FuzzSupport.h"
#include "platform/lzh/LzhArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A file growing past 64 MB fails its write instead of filling the disk.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 << 20, 64 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    return 0;
}

// Removed by its bytes: an extracted name need not be valid in the locale's encoding, which
// QDir cannot remove (the scratch folder would then outlive the run and warn at exit).
static void removeTree(const QString& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir root(FuzzSupport::scratch());
    const QString archive = FuzzSupport::writeFile(QStringLiteral("fuzz.lzh"), data, size);
    const QString dest = root.filePath(QStringLiteral("out/dest"));
    removeTree(dest);
    root.mkpath(QStringLiteral("out/dest"));

    QList<LzhEntry> entries;
    LzhArchive(archive).list(&entries);
    // An entry named by an absolute path must not appear there.
    QStringList absent;
    for (const LzhEntry& entry : entries) {
        if (QDir::isAbsolutePath(entry.path) && !QFileInfo::exists(entry.path))
            absent << entry.path;
    }
    LzhArchive(archive).extractAll(dest);
    for (const QString& path : absent) {
        if (QFileInfo::exists(path)) {
            fprintf(stderr, "written at an absolute path: %s\n", qPrintable(path));
            abort();
        }
    }

    // The scratch folder holds the archive and the destination, and nothing reaches out of it.
    QDirIterator all(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    const QString inside = QFileInfo(dest).absoluteFilePath() + QLatin1Char('/');
    while (all.hasNext()) {
        const QFileInfo entry(all.next());
        const QString path = entry.absoluteFilePath();
        if (path == archive || path == root.filePath(QStringLiteral("out")) || path == dest)
            continue;
        if (!path.startsWith(inside) || entry.isSymLink()) {
            fprintf(stderr, "outside the destination: %s\n", qPrintable(path));
            abort();
        }
    }
    removeTree(dest);
    return 0;
}
