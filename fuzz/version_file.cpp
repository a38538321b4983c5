// The version file: any file reads into an offer for both modes, and the comparison holds.
#include "FuzzSupport.h"
#include "shell/VersionFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzSupport::writeFile(QStringLiteral("Valmora_V7Ver.Ini"), data, size);
    for (const bool onRequest : {false, true}) {
        const VersionFile offer = VersionFile::read(path, QStringLiteral("Valmora_V7"), onRequest);
        if (offer.message.contains(QStringLiteral("\\n")))
            abort();
        const bool newer = offer.isNewerThan(QStringLiteral("2025.01.01"));
        if (newer && (offer.version.trimmed().isEmpty() || offer.isNewerThan(offer.version)))
            abort();
    }
    return 0;
}
