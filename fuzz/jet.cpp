// Jet files: the copy ends within its bounds and either gives a whole database or is refused
// with nothing written, whatever the file holds. libmdb reads it in the copy's child process.
#include "FuzzSupport.h"
#include "platform/database/Dao.h"
#include "platform/jet/JetReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
const jet::Limits limits{3, qint64(256) << 20};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The child is this program started again.
    if (const auto copied = jet::RunCopyRequest(*argc, *argv))
        exit(*copied);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir root(FuzzSupport::scratch());
    const QString source = FuzzSupport::writeFile(QStringLiteral("fuzz.mdb"), data, size);
    const QString out = root.filePath(QStringLiteral("out/copy.sqlite"));
    QDir(root.filePath(QStringLiteral("out"))).removeRecursively();
    root.mkpath(QStringLiteral("out"));

    QElapsedTimer timer;
    timer.start();
    try {
        jet::CopyToSqlite(source, out, "CP932", limits);
        // A copy is a database whose tables read.
        const dao::DatabasePtr db = dao::Database::open(out, false, true);
        for (const QString& table : db->tableNames())
            db->openSnapshot(QStringLiteral("SELECT * FROM %1").arg(dao::quoteIdent(table)))->recordCount();
    } catch (const dao::DaoError&) {
        if (!QDir(root.filePath(QStringLiteral("out"))).isEmpty()) {
            fprintf(stderr, "refused, and yet written\n");
            abort();
        }
    }
    if (timer.elapsed() > limits.seconds * 1000 + 5000) {
        fprintf(stderr, "past the time bound: %lld ms\n", static_cast<long long>(timer.elapsed()));
        abort();
    }
    return 0;
}
