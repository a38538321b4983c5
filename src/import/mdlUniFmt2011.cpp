/*
 * Completes file-name patterns with a letter derived from one atomic, program-wide survey kind,
 * which is 0 and gives an empty letter until SetFileNames is called.
 */
#include "import/mdlUniFmt2011.h"

#include <atomic>

namespace mdlUniFmt2011 {

namespace {
std::atomic<std::int32_t> g_kouki{0};
}

QString KindLetter(std::int32_t nKouki)
{
    switch (nKouki) {
    case 1: return QStringLiteral("c");
    case 2: return QStringLiteral("k");
    case 3:
    case 4: return QStringLiteral("l");
    default: return {};
    }
}

void SetFileNames(std::int32_t nKouki) { g_kouki = nKouki; }

QString FileName(const QString& pattern)
{
    QString name = pattern;
    return name.replace(QStringLiteral("{x}"), KindLetter(g_kouki));
}

bool IsFileName(QStringView pattern, QStringView name)
{
    const QString letter = KindLetter(g_kouki);
    for (;;) {
        const qsizetype x = pattern.indexOf(u"{x}");
        if (x < 0)
            return pattern == name;
        // The prefix test comes first because sliced(x) needs at least x characters. With letter
        // k, TAKUTI11_{x}.TXT against TAKUTI11_k.TXT leaves .TXT on both sides for the final
        // comparison.
        if (!name.startsWith(pattern.first(x)) || !name.sliced(x).startsWith(letter))
            return false;
        name = name.sliced(x + letter.size());
        pattern = pattern.sliced(x + 3);
    }
}

} // namespace mdlUniFmt2011
