#include "pricing/HijunCaseRows.h"

#include "foundation/MduMain.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/MduTBL.h"
#include "records/TableRows.h"

namespace {

enum Kind { Published = 1, Base = 2, Transaction = 3, Income = 4 };

// The columns of one slot as the sheet reads them.
struct Slot {
    int kind;
    int nn;
    QString prefix; // of the key and symbol columns
    QString row;    // of the price, rate and difference columns
    QString mark;
};

// Transaction 1 to 5, published, base, income 1 to 5.
const QList<Slot>& sheetSlots()
{
    static const QList<Slot> list = [] {
        QList<Slot> l;
        const auto cases = [&l](int kind, const char* key, const char* row, const char* mark) {
            for (int n = 1; n <= 5; ++n) {
                const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
                l.append({kind, n, QString::fromLatin1(key) + nn, QString::fromLatin1(row) + nn, QString::fromUtf8(mark)});
            }
        };
        cases(Transaction, "F_TJIREI_", "F_TJ", "取-");
        l.append({Published, 0, QStringLiteral("F_KOUJI"), QStringLiteral("F_KOUJI"), QStringLiteral("公-")});
        l.append({Base, 0, QStringLiteral("F_KIJUN"), QStringLiteral("F_KIJUN"), QStringLiteral("基-")});
        cases(Income, "F_SJIREI_", "F_SJ", "収-");
        return l;
    }();
    return list;
}

QString text(const RecordBase& rec, const QString& column)
{
    return MduMain::NullToStr(rec.COLDATA(column)).toString();
}

double number(const RecordBase& rec, const QString& column)
{
    return MduMain::NullToZero(rec.COLDATA(column)).toDouble();
}

QString twoDigits(const RecordBase& rec, const char* column)
{
    return QStringLiteral("%1").arg(static_cast<int>(number(rec, QString::fromLatin1(column))), 2, 10, QLatin1Char('0'));
}

void appendRows(QList<HijunCaseRow>& rows, const CaseSlotRecord& rec, const QString& hyojunFugou,
                const QString& chiiki, bool ownRows)
{
    for (const Slot& slot : sheetSlots()) {
        if (text(rec, slot.prefix + QStringLiteral("_NO1")).isEmpty())
            continue;
        const bool land = slot.kind == Published || slot.kind == Base;
        const ComparisonCaseRecord* found = rec.SlotCase(slot.kind, slot.nn);
        HijunCaseRow row;
        row.hyojunFugou = hyojunFugou;
        row.caseFugou = slot.mark + text(rec, slot.prefix + QStringLiteral("_FUGOU"));
        row.santei = number(rec, slot.row + QStringLiteral("_KAKAKU"));
        row.jitenRitsu = number(rec, slot.row + QStringLiteral("_JITENRITSU"));
        row.hyojunka = number(rec, slot.row + QStringLiteral("_SHUSEI_KAKUSA")) + 100;
        row.chiiki = chiiki;
        if (land) {
            row.jiten = MduTBL::FormatWareki(text(rec, slot.prefix + QStringLiteral("_JITEN")));
            row.jijyo = kNoCorrection;
            const bool tatetsuki = found && !ownRows && text(*found, QStringLiteral("F_KOUKI_RUIKEI")) == QStringLiteral("建付地");
            row.tate = tatetsuki ? Variant(100.0) : Variant(kNoCorrection);
            if (found)
                row.kakaku = number(*found, QStringLiteral("F_KOUKI_KAKAKU"));
        } else if (found) {
            row.jiten = text(*found, QStringLiteral("F_JIREI_JITEN_ERA"))
                        + MduMain::YMDToKanjiDate(twoDigits(*found, "F_JIREI_JITEN_YY") + twoDigits(*found, "F_JIREI_JITEN_MM")
                                                      + twoDigits(*found, "F_JIREI_JITEN_DD"),
                                                  false, false);
            row.kakaku = number(*found, QStringLiteral("F_JIREI_KAKAKU"));
            row.jijyo = number(*found, QStringLiteral("F_JIREI_JIJYO_HOSEI"));
            row.tate = number(*found, QStringLiteral("F_JIREI_TATE_KBN")) == 1
                           ? Variant(kNoCorrection)
                           : Variant(number(*found, QStringLiteral("F_JIREI_TATE_HOSEI")));
        }
        rows.append(row);
    }
}

} // namespace

QList<HijunCaseRow> ReadHijunCaseRows(dao::Database& card, const dao::DatabasePtr& hikaku, ClsTTRJyokyo& jyokyo)
{
    QList<HijunCaseRow> rows;
    const QString hyojunFugou = QStringLiteral("標-") + text(jyokyo, QStringLiteral("F_HYOJUN_FUGOU"));
    ClsTTRRuiji ruiji;
    ruiji.DBHikakuObj(hikaku);
    forEachRow(card, ruiji, {{QStringLiteral("F_JYOKYO_CODE"), jyokyo.COLDATA(QStringLiteral("F_CODE"))}},
               {QStringLiteral("F_GYO")}, [&] {
                   ruiji.ReCalcKakaku();
                   const double area = number(ruiji, QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA")) + 100;
                   appendRows(rows, ruiji, hyojunFugou, Variant(area).toString(), false);
               });
    jyokyo.DBHikakuObj(hikaku);
    jyokyo.ReCalcKakaku();
    appendRows(rows, jyokyo, hyojunFugou, QStringLiteral("－"), true);
    return rows;
}
