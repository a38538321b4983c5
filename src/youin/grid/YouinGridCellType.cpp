/*
 * Decides how a data cell can be edited and, with it, the rank and difference cells of the same
 * row. The catalogue is asked first and gives type, limits, length and ranks; a fixed setting from
 * YouinCellSettings then replaces the type but leaves the rank decision alone; last, the resulting
 * type name selects a number cell, an edit cell or a combo. SetSpdColumns calls this for entry 1
 * on rows with data flag "1", after the column-wide types and locks, and then copies the columns
 * to the other entries.
 */
#include "youin/grid/YouinGrid.h"

#include "hijun/ClsKomokuData.h"
#include "records/MduTBL.h"
#include "youin/ClsYouinAll.h"
#include "youin/grid/YouinCellSettings.h"

namespace {

bool isNumberType(const QString& type)
{
    static const QStringList types{QStringLiteral("Integer"), QStringLiteral("Long"), QStringLiteral("Single"),
                                   QStringLiteral("Double"), QStringLiteral("Currency")};
    return types.contains(type);
}

} // namespace

// The type of the data cell at (lnCol, lnRow) from the catalogue and the fixed settings, and the
// rank and difference cells of the row's entry: a rank combo where the item has ranks, greyed
// cells where nothing can be entered.
void YouinGrid::SetSpdCellType(qint32 lnCol, qint32 lnRow)
{
    const qint32 e = m_youin.TBLIndex(lnCol);
    // The column must belong to an entry, since the table pointer is used unchecked.
    const YouinTbl& t = *m_youin.tbl(e);
    const bool tree = m_youin.Tree();
    const qint32 chiiki = m_youin.ChiikiKbn(), youinKbn = m_youin.YouinKbn();
    const QString jyoken = JyokenName(lnRow), komoku = KomokuName(lnRow);
    const YouinRow* row = m_youin.row(e, jyoken, komoku);
    // The region kind is tested before it indexes the flags. A flagged row keeps its difference
    // cells open for input even without ranks to choose from.
    const bool flagged = row && chiiki >= 1 && chiiki <= 8 && row->HijunFlg[size_t(chiiki)];
    const bool rankShown = t.RankCol <= m_spd.Spd->maxCols();
    const auto greyKakusa = [&] {
        grey(t.ShuseiKakusaCol, lnRow);
        grey(t.CalcKakusaCol, lnRow);
    };

    // These values hold when neither the catalogue nor a fixed setting says otherwise: text of up
    // to 20 characters.
    QString type = QStringLiteral("String"), max = QStringLiteral("99999"), min = QStringLiteral("-99999");
    qint16 places = 0, length = 20;
    QString list;

    ClsKomokuData catalogue;
    if (catalogue.SeekYouinData(chiiki, m_youin.YoutoName(), youinKbn, jyoken, komoku)) {
        if (catalogue.JyokenTitleCnt() > 0) {
            type = catalogue.DataType(1);
            max = catalogue.Max(1);
            min = catalogue.Min(1);
            places = catalogue.Places(1);
            length = catalogue.DataLength(1);
            if (type == QLatin1String("Combo"))
                list = catalogue.Combo(1);
        }
        QStringList ranks;
        for (qint32 i = 1; i <= catalogue.RankCnt(); ++i)
            ranks << catalogue.Rank(i);
        // A list whose only entry is "補正" offers no choice and counts as having no ranks.
        const bool hasRanks = !ranks.isEmpty() && ranks != QStringList{QStringLiteral("補正")};
        // This one item is treated as unranked even if the catalogue lists ranks, and its
        // differences are greyed even when the row is flagged.
        const bool frontage = youinKbn == 1 && chiiki == 5 && jyoken == QStringLiteral("画地条件")
                              && komoku == QStringLiteral("道路の位置・規模・系統等-接面のとき");
        if (hasRanks && !frontage) {
            if (rankShown) {
                m_spd.SetupCellTypeComboBox(t.RankCol, lnRow, false);
                // The leading " " is the blank choice that lets a rank be taken back; RankValueRow
                // stores it as "".
                m_spd.CellCboData(t.RankCol, lnRow, QStringLiteral(" \t") + ranks.join(QLatin1Char('\t')));
                m_spd.CellLock(t.RankCol, lnRow, false);
            }
            if (tree) {
                m_spd.CellLock(t.ShuseiKakusaCol, lnRow, false);
                // Opens the computed difference on ranked rows, although SetSpdColumns has locked
                // its column.
                m_spd.CellLock(t.CalcKakusaCol, lnRow, false);
            }
        } else {
            if (rankShown)
                greyRank(t.RankCol, lnRow);
            if (tree && (frontage || !flagged))
                greyKakusa();
        }
    } else if (tree) {
        greyRank(t.RankCol, lnRow);
        if (!flagged)
            greyKakusa();
    }

    bool plainEdit = false;
    // Comes after the catalogue so that the fixed setting wins. Only the fields of its kind are
    // replaced, and the type test below ignores the others.
    if (const YouinCellSetting* s = YouinCellSettings::Find(chiiki, youinKbn, jyoken, komoku)) {
        switch (s->kind) {
        case YouinCellSetting::Kind::Number:
            type = QStringLiteral("Double");
            max = s->max;
            min = s->min;
            places = s->places;
            break;
        case YouinCellSetting::Kind::Text:
        case YouinCellSetting::Kind::Edit:
            type = QStringLiteral("String");
            length = s->length;
            plainEdit = s->kind == YouinCellSetting::Kind::Edit;
            break;
        case YouinCellSetting::Kind::List:
            type = QStringLiteral("Combo");
            list = s->entries.join(QLatin1Char('\t'));
            break;
        case YouinCellSetting::Kind::Zoning:
            type = QStringLiteral("Combo");
            list = MduTBL::GetCodeTableNameList(2);
            break;
        }
    }

    if (isNumberType(type)) {
        numberCell(lnCol, lnRow, max, min, places, row ? NumberUnits::ofShown(row->UnitText) : NumberUnit::Count);
    } else if (type == QLatin1String("String")) {
        // An Edit setting skips the lookup and so stays a plain edit cell even where the
        // comparison tables have values to offer.
        const QStringList values = plainEdit ? QStringList() : m_youin.HijunValueList(jyoken, komoku);
        if (values.isEmpty()) {
            m_spd.SetupCellTypeEdit(lnCol, lnRow, kLeft, length, kCharSet, kCharCase);
        } else {
            m_spd.SetupCellTypeComboBox(lnCol, lnRow, true);
            m_spd.CellCboData(lnCol, lnRow, values.join(QLatin1Char('\t')));
        }
    } else if (type == QLatin1String("Combo")) {
        m_spd.SetupCellTypeComboBox(lnCol, lnRow, true);
        // A leading tab would make an empty first entry: "\tA\tB" becomes "A\tB".
        m_spd.CellCboData(lnCol, lnRow, list.startsWith(QLatin1Char('\t')) ? list.mid(1) : list);
    }
}
