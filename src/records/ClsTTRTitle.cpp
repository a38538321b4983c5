/*
 * Gives a new title row its starting values and reads its price date back as a western date. Clear
 * splits the date over four F_JITEN columns and KakakuJiten joins the same four, so the two must
 * keep one layout.
 */
#include "records/ClsTTRTitle.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "records/MduTBL.h"

void ClsTTRTitle::Clear()
{
    RecordBase::Clear();
    MduTBL::EraDate today;
    // SeirekiToWareki reads Seireki and fills EraName and Wareki in the same object, so the
    // western date must be set first.
    today.Seireki = QString::number(MduMain::TodayYMD());
    MduTBL::SeirekiToWareki(today);
    // The era year, month and day stay two-digit texts; the database stores them as numbers.
    COLDATA(QStringLiteral("F_JITEN_ERA"), Variant(today.EraName));
    // Wareki holds two digits each for year, month and day: "310405" gives "31", "04" and "05".
    COLDATA(QStringLiteral("F_JITEN_YEAR"), Variant(today.Wareki.mid(0, 2)));
    COLDATA(QStringLiteral("F_JITEN_MONTH"), Variant(today.Wareki.mid(2, 2)));
    COLDATA(QStringLiteral("F_JITEN_DAY"), Variant(today.Wareki.mid(4, 2)));
    COLDATA(QStringLiteral("F_SAKUSEI"), Variant(MduValmora::GetCompany()));
    COLDATA(QStringLiteral("F_ADDRESS"), Variant(MduValmora::GetAddress()));
    COLDATA(QStringLiteral("F_TENPU01"), Variant(QStringLiteral("１　標準地価格調書（別記様式及び付表）")));
    COLDATA(QStringLiteral("F_TENPU02"), Variant(QStringLiteral("２　同一状況地域区分図（縮尺１／２，５００程度）")));
    COLDATA(QStringLiteral("F_TENPU03"), Variant(QStringLiteral("３　事例地等略図（縮尺１／５００程度）")));
    COLDATA(QStringLiteral("F_TENPU04"), Variant(QStringLiteral("４　用地実測平面図（縮尺１／２５０～縮尺１／５００程度）")));
    COLDATA(QStringLiteral("F_TENPU05"),
            Variant(QStringLiteral("５　都市計画図（縮尺１／５，０００～縮尺１／２０，０００程度）")));
    COLDATA(QStringLiteral("F_KAMI3"), Variant(std::int32_t(1)));
}

QString ClsTTRTitle::KakakuJiten() const
{
    return MduTBL::SeirekiOfParts(Cell(QStringLiteral("F_JITEN_ERA")), Cell(QStringLiteral("F_JITEN_YEAR")),
                                  Cell(QStringLiteral("F_JITEN_MONTH")), Cell(QStringLiteral("F_JITEN_DAY")));
}
