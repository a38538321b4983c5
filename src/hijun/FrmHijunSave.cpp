// Saving the open item of the registration screen: its T_MAIN row, then its rank differences
// and matrix (comparison tables) or its condition values (standard tables), each written anew.
#include "hijun/FrmHijun.h"

#include "foundation/MainFrame.h"
#include "foundation/MduDBCom.h"
#include "foundation/MduMain.h"
#include "platform/MousePointer.h"
#include "records/ClsTHijunJyoken.h"
#include "records/ClsTHijunKakusa.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTHijunMidashi.h"

#include <QComboBox>

namespace {

// The order is that of the parts in m_itemKey: writeHijunData pairs name i with part i, so a
// change here must go with one in the code that builds the key and with the loop's count of nine.
const char* const kKeyFields[] = {"F_KBN",          "F_JR_KBN",      "F_JYOKYO_FUGOU",
                                  "F_RUIJI_FUGOU",  "F_CHIIKI_KBN",  "F_YOUTO_NAME",
                                  "F_HIJUN_NAME",   "F_JYOKEN_NAME", "F_KOMOKU_NAME"};

// The record members answer False on an engine error; the save stops there.
void check(bool done, const QString& what)
{
    if (!done)
        throw VbError(dao::DaoError::ReadOnly, QStringLiteral("Cannot write the rows of ") + what);
}

} // namespace

// Turns whatever writeHijunData throws into a message and False, so no exception derived from
// std::exception reaches the caller.
bool FrmHijun::SaveHijunData()
{
    // With no open item there is nothing to write, which counts as success so that the caller can
    // go on.
    if (m_itemKey.isEmpty())
        return true;
    try {
        writeHijunData();
    } catch (const std::exception& error) {
        // writeHijunData sets the hourglass and the saving message but leaves their reset to this
        // method, so both the failing and the normal path need it. Here it comes before the error
        // message is shown.
        MainFrame::SBarClear();
        MousePointer::normal();
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        return false;
    }
    MainFrame::SBarClear();
    MousePointer::normal();
    return true;
}

// Stores the record under a newly drawn F_CODE. The code is set in the record itself, not just in
// the row, so the caller can read it back afterwards; writeHijunData needs that for a new T_MAIN
// row.
void FrmHijun::appendRow(RecordBase& record)
{
    qint32 lastCode = 0;
    dao::Database& db = hijunDb();
    record.COLDATA(QStringLiteral("F_CODE"), Variant(MduDBCom::GetNewCode(db, record.TableName(), lastCode)));
    auto rs = db.openTable(record.TableName());
    rs->addNew();
    record.ObjToRs(*rs);
    rs->update();
    rs->close();
}

// Finds or creates the T_MAIN row first, because its F_CODE is the parent code of every child row.
// Child rows are then deleted by that code and appended again from the sheet, so rows left from an
// earlier save with more ranks or columns do not survive.
void FrmHijun::writeHijunData()
{
    const QStringList parts = m_itemKey.split(QLatin1Char('\\'));
    ClsTHijunMain item;
    item.Clear();
    // Text columns take their part as it is, the others as a whole number. A key with fewer than
    // nine parts gives an empty text for the missing ones.
    for (int i = 0; i < 9; ++i) {
        const QString field = QString::fromLatin1(kKeyFields[i]);
        if (item.ColType(field) == QLatin1String("String"))
            item.COLDATA(field, parts.value(i));
        else
            item.COLDATA(field, Variant(parts.value(i)).toLong());
    }
    MousePointer::hourglass();
    MainFrame::SBarMsg(QStringLiteral("保存中です・・・。"));
    dao::Database& db = hijunDb();

    if (!item.ReadOtherKey(db))
        appendRow(item);
    // Read only now: the code comes either from the row found or from appendRow just above.
    const Variant parent = item.COLDATA(QStringLiteral("F_CODE"));
    const int rows = Spd->maxRows();
    const int cols = Spd->maxCols();

    if (m_kijunHijunKbn == Hijun) {
        item.COLDATA(QStringLiteral("F_KETA"), Variant(qint32(CboKeta->currentData().toInt())));
        item.COLDATA(QStringLiteral("F_HASU"), Variant(qint32(CboHasu->currentData().toInt())));
        check(item.UpdateRec(db), QStringLiteral("T_MAIN"));

        // Differences are truncated to the digit setting; the rounding kind only drives ReCalcKakusa.
        const auto digits = std::int16_t(1 - chosenKeta());
        // The third argument is 1 minus the digit setting, the power of ten of the last place
        // kept: setting 2 gives -1, so 12.37 is stored as 12.3.
        const auto truncated = [&](int c, int r) { return MduMain::RoundValue(cellNumber(c, r), 2, digits); };

        ClsTHijunMidashi midashi;
        midashi.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
        check(midashi.DeleteParentCode(db), midashi.TableName());
        for (int r = 1; r <= rows; ++r) {
            // The record is reused for each rank, so it is emptied and given its parent code again
            // before the next row is filled.
            midashi.Clear();
            midashi.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
            midashi.COLDATA(QStringLiteral("F_ROW"), Variant(qint32(r)));
            midashi.COLDATA(QStringLiteral("F_ROW_TITLE"), m_spd.CellValue(1, r).toString());
            midashi.COLDATA(QStringLiteral("F_KAKUSA"), Variant(truncated(2, r)));
            appendRow(midashi);
        }

        ClsTHijunKakusa kakusa;
        kakusa.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
        check(kakusa.DeleteParentCode(db), kakusa.TableName());
        for (int r = 1; r <= rows; ++r) {
            // Sheet column 1 holds the rank title and column 2 its difference, so the matrix
            // starts at column 3. F_COL counts from 1: sheet column 3 is stored as 1, column 5 as
            // 3.
            for (int c = 3; c <= cols; ++c) {
                kakusa.Clear();
                kakusa.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
                kakusa.COLDATA(QStringLiteral("F_ROW"), Variant(qint32(r)));
                kakusa.COLDATA(QStringLiteral("F_COL"), Variant(qint32(c - 2)));
                // Row 0 of the sheet is its heading, which gives the title of the column's rank.
                kakusa.COLDATA(QStringLiteral("F_COL_TITLE"), Spd->text(c, 0));
                kakusa.COLDATA(QStringLiteral("F_ROW_TITLE"), m_spd.CellValue(1, r).toString());
                kakusa.COLDATA(QStringLiteral("F_KAKUSA"), Variant(truncated(c, r)));
                appendRow(kakusa);
            }
        }
        // A comparison table ends here, so the condition rows below are neither deleted nor
        // written for it.
        return;
    }

    ClsTHijunJyoken jyoken;
    jyoken.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
    check(jyoken.DeleteParentCode(db), jyoken.TableName());
    for (int r = 1; r <= rows; ++r) {
        for (int c = 3; c <= cols; ++c) {
            jyoken.Clear();
            jyoken.COLDATA(QStringLiteral("F_PARENT_CODE"), parent);
            jyoken.COLDATA(QStringLiteral("F_ROW"), Variant(qint32(r)));
            jyoken.COLDATA(QStringLiteral("F_COL"), Variant(qint32(c - 2)));
            // Condition values are kept as text, without the truncation that the differences get.
            jyoken.COLDATA(QStringLiteral("F_VALUE"), m_spd.CellValue(c, r).toString());
            appendRow(jyoken);
        }
    }
}
