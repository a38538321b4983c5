// The price-list reader: any list opens, reads its header and its records as the loader does.
#include "FuzzSupport.h"
#include "records/RecordAccess.h"
#include "platform/Variant.h"
#include "records/ClsTesvarKouki.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::writeFile(QStringLiteral("list.csv"), data, size);
    ClsTesvarKouki list;
    if (!list.ReadOpenText(path))
        abort();
    list.KakakuJiten();
    size_t records = 0;
    try {
        while (!list.EOFText()) {
            if (++records > size + 1)
                abort();
            if (list.FileReadEx(false) != 0)
                break;
            if (RecordAccess::Value(list, QStringLiteral("F_KEN_CODE")).toDouble() == 0)
                break;
            for (qint32 k = 1; k <= list.ItemCount(); ++k)
                RecordAccess::Value(list, k).debugText();
        }
    } catch (const std::exception&) {
        // refusals of the classic conversions end the list as the loader's do
    }
    list.CloseText();
    return 0;
}
