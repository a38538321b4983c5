// The comma-separated text reader: any file reads to its end, by items, by lines and whole lines,
// and each read moves on.
#include "FuzzSupport.h"
#include "records/ClsTesvarKouki.h"
#include "records/ClsTextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::writeFile(QStringLiteral("fuzz.txt"), data, size);
    ClsTesvarKouki record;
    ClsTextFile file;
    if (!file.ReadOpenText(path))
        abort();
    // Each read takes at least one character, so the file ends within size + 1 reads.
    size_t reads = 0;
    while (!file.EOFText()) {
        if (++reads > size + 1)
            abort();
        switch (reads % 3) {
        case 0: file.FileRead(record); break;
        case 1: file.FileReadEx(record, false); break;
        case 2: file.FileReadGetLine(); break;
        }
    }
    if (file.FileRead(record) != -2 || file.FileReadEx(record, false) != -2 || !file.FileReadGetLine().isEmpty())
        abort();
    return 0;
}
