// The grid of the registration screen: laying out and loading one item, the number formats of
// the digit setting and the recalculation of the difference matrix.
#include "hijun/forms/FrmHijun.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/ClsKomokuData.h"
#include "hijun/HijunItemStore.h"
#include "hijun/HijunKakusaTable.h"
#include "hijun/HijunRegionList.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTHijunMain.h"
#include "records/StoredValue.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "widgets/NumberEntry.h"
#include "widgets/TextInput.h"
#include "widgets/WinColor.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The literal has its top bit set and is therefore unsigned; the cast turns it into the signed
// 32-bit value that CellBackColor is given.
constexpr std::int32_t kGrayText = std::int32_t(0x80000011);

// The heading of a rank's difference, with the unit of its column once the digit setting formats it.
const QString kDifference = QStringLiteral("格差");

// Reads a column as text, for names and symbols; codes go through key instead.
QString col(const ClsTHijunMain& item, const char* field)
{
    return item.Cell(QString::fromLatin1(field)).Text();
}

// The item's code, as its child rows name it; one that is no whole number names none.
Variant itemCode(const ClsTHijunMain& item)
{
    return Variant(item.Cell(QStringLiteral("F_CODE")).Whole().value.value_or(-1));
}

// Reads a key code. One that cannot be read becomes -1, so the callers need no separate error
// path.
qint32 key(const ClsTHijunMain& item, const char* field)
{
    return item.Cell(QString::fromLatin1(field)).Key().value.value_or(-1);
}

} // namespace

// Created at first use and then shared by the whole form. Its current position moves with every
// seek, also while the list in the left pane is built, so code must seek again before reading
// ranks or condition columns.
ClsKomokuData& FrmHijun::komoku()
{
    if (!m_komoku)
        m_komoku = std::make_unique<ClsKomokuData>();
    return *m_komoku;
}

// With nothing selected the digit setting counts as 2, the same value OpenHijunItem gives an item
// that is not stored yet.
qint32 FrmHijun::chosenKeta() const
{
    return CboKeta->currentIndex() < 0 ? 2 : CboKeta->currentData().toInt();
}

qint32 FrmHijun::chosenHasu() const
{
    return CboHasu->currentIndex() < 0 ? 0 : CboHasu->currentData().toInt();
}

// Expects a record that already carries the key columns, since kind, region, use, condition and
// item name are read from it before ReadOtherKey is called. The order matters: the catalogue fixes
// the size of the grid, the record supplies the settings, the settings give the number format, and
// only then are the stored values filled in. For an item not stored yet, the defaults are written
// into the caller's record.
void FrmHijun::OpenHijunItem(ClsTHijunMain& tMain)
{
    try {
        const MainFrame::StatusMessage status(QStringLiteral("読み込み中です・・・"));
        // Cleared first, so that a failure before the record has been read leaves the item marked
        // as not stored.
        m_itemStored = false;
        // Redrawing stays off during the load. Both the normal end and the catch block switch it
        // on again; a new early exit would have to do the same.
        Spd->setRedraw(false);
        const qint32 kbn = key(tMain, "F_KBN");
        const qint32 chiiki = key(tMain, "F_CHIIKI_KBN");
        ClsKomokuData& data = komoku();
        if (data.SeekYouinData(chiiki, col(tMain, "F_YOUTO_NAME"), kbn, col(tMain, "F_JYOKEN_NAME"),
                               col(tMain, "F_KOMOKU_NAME"))) {
            const qint32 ranks = data.RankCnt();
            Spd->setMaxRows(ranks);
            // Columns 1 and 2 hold the rank and its difference. In Hijun mode one matrix column
            // for each rank follows: 5 ranks give 7 columns, with rank 1 in column 3 and rank 5 in
            // column 7. In Kijun mode loadConditionColumns adds the further columns one by one.
            Spd->setMaxCols(m_kijunHijunKbn == Kijun ? 2 : ranks + 2);
            if (m_kijunHijunKbn == Hijun) {
                for (qint32 c = 1; c <= ranks; ++c)
                    Spd->setText(c + 2, 0, data.Rank(c));
            }
            // One row for each rank, with the name locked in column 1. bindKakusaTable later takes
            // the rank names from these cells.
            for (qint32 r = 1; r <= ranks; ++r) {
                m_spd.CellValue(1, r, data.Rank(r));
                m_spd.CellLock(1, r, true);
            }
        }
        Spd->setText(1, 0, QStringLiteral("ﾗﾝｸ"));
        m_spd.HeadColumn(2, kDifference);
        m_spd.SetupCellMaxWidth(1, -1, -1);

        setItemKey(HijunItemKey::FromRecord(tMain));

        // Column 2 starts empty, as plain cells until the digit setting formats it.
        if (Spd->maxRows() > 0) {
            m_spd.SetupCellTypeEdit(2, -1, 1, 60, 6, 1);
            Spd->setText(SpreadBlock(2, 1, 2, Spd->maxRows()), QString());
        }

        QString guide = MduValmora::YouinKindName(kbn) + QStringLiteral("－") + col(tMain, "F_HIJUN_NAME")
                        + QStringLiteral("－") + MduValmora::RegionKindName(chiiki) + QStringLiteral("－")
                        + col(tMain, "F_YOUTO_NAME");
        // Outside card storage the guide line also names the side and its symbol. A side that is
        // neither of the two known codes gets an empty symbol.
        if (!m_cardStorage) {
            const qint32 jrKbn = key(tMain, "F_JR_KBN");
            const QString symbol = jrKbn == HijunCodes::Jyokyo ? HijunRegionList::Symbol(tMain.Cell(QStringLiteral("F_JYOKYO_FUGOU")))
                                   : jrKbn == HijunCodes::Ruiji  ? col(tMain, "F_RUIJI_FUGOU")
                                                                 : QString();
            guide += QStringLiteral("－") + MduValmora::RegionSideName(jrKbn) + QStringLiteral("－") + QStringLiteral("符号")
                     + symbol;
        }
        PanGuide->setText(guide);
        ImTxt5->setText(col(tMain, "F_JYOKEN_NAME"));
        ImTxt6->setText(col(tMain, "F_KOMOKU_NAME"));

        // False means that the item has no record yet. This is not an error: the grid is laid out
        // all the same, with default settings and without stored values.
        const bool stored = tMain.ReadOtherKey(hijunDb());
        m_itemStored = stored;
        if (!stored) {
            tMain.COLDATA(QStringLiteral("F_KETA"), Variant(qint32(2)));
            tMain.COLDATA(QStringLiteral("F_HASU"), Variant(qint32(1)));
        }
        // A setting outside its set reads as its default, one the list lacks selects the default
        // entry; either is named above the grid.
        QStringList notes;
        // Selects the stored setting in its list. If the list lacks it, the default of the column
        // is selected and the reason is noted together with the entry now showing. The boxes must
        // be settled before the grid is filled, because chosenKeta and chosenHasu read them.
        const auto choose = [&](QComboBox* box, const char* field, const QString& setting) {
            const QString column = QString::fromLatin1(field);
            const StoredValue::Reading<qint32> read = tMain.Cell(column).Code();
            QString why = read.blank;
            MduMain::CboSelectItemData(box, QString::number(*read.value));
            if (box->currentIndex() < 0) {
                MduMain::CboSelectItemData(box, QString::number(tMain.Column(column).codeDefault));
                why = QStringLiteral("選択肢にない値です");
            }
            if (!why.isEmpty())
                notes << StoredValue::CodeNote(setting, tMain.Cell(column).Named(), why, box->currentText());
        };
        choose(CboKeta, "F_KETA", QStringLiteral("小数点設定"));
        choose(CboHasu, "F_HASU", QStringLiteral("丸め計算方法"));
        QStringList unshown;
        if (m_kijunHijunKbn == Kijun) {
            loadConditionColumns(tMain, stored);
        } else {
            loadRankDifferences(tMain, stored, unshown);
            loadMatrix(tMain, stored, unshown);
            // Comes after both loads, because it copies the differences and the matrix out of the
            // grid cells.
            bindKakusaTable();
        }
        if (!unshown.isEmpty())
            notes << UnshownNote(unshown);
        LblSettingNote->setText(notes.join(u'\n'));
        LblSettingNote->setVisible(!notes.isEmpty());
        Spd->setRedraw(true);
        // Has to follow the fillers: SetKetaFormat and loadConditionColumns unlock cells, which
        // would undo an earlier lock, and the fillers skip stored values whose cell is locked.
        if (m_cellLock && Spd->maxRows() > 0 && Spd->maxCols() > 0)
            Spd->setLocked(SpreadBlock(1, 1, Spd->maxCols(), Spd->maxRows()), true);
    } catch (const std::exception&) {
        Spd->setRedraw(true);
        MessageService::show(QStringLiteral("読み込もうとしたﾃﾞｰﾀは") + Conventions::CrLf
                                 + QStringLiteral("移動または削除されているため存在しません。"),
                             AppPaths::programName(), MessageIcon::Warning);
    }
    // Runs after a failed load as well, so the remembered state belongs to what the form shows
    // now.
    m_openedState = itemState();
}

// Adds one column for each condition title of the catalogue entry that OpenHijunItem has just
// sought; there is no seek of its own here. The editor of a column follows its data type: text, a
// choice list, or a number for every other type.
void FrmHijun::loadConditionColumns(const ClsTHijunMain& tMain, bool stored)
{
    ClsKomokuData& data = komoku();
    const int rows = Spd->maxRows();
    for (qint32 c = 1; c <= data.JyokenTitleCnt(); ++c) {
        m_spd.InsertCol(-3);
        // The new column is taken to be the last one, so condition c ends up in column c + 2.
        const int column = Spd->maxCols();
        Spd->setText(column, 0, data.JyokenTitle(c));
        const QString type = data.DataType(c);
        if (rows > 0) {
            if (type == QLatin1String("String")) {
                // Only the width is capped: a length of 200 gives a column of 120, while the
                // editor is still given 200.
                m_spd.ColWidth(column, std::min<std::int32_t>(data.DataLength(c), 120));
                m_spd.SetupCellTypeEdit(column, -1, 0, data.DataLength(c), 6, 1, false);
            } else if (type == QLatin1String("Combo")) {
                m_spd.ColWidth(column, data.DataLength(c) + 3);
                m_spd.SetupCellTypeComboBox(column, -1, true);
                m_spd.CellCboData(column, -1, data.Combo(c));
            } else {
                m_spd.SetupCellTypeFloat(column, -1, 1, data.Max(c), data.Min(c), data.Places(c), false, true,
                                         NumberUnit::Count); // points
            }
        }
        for (int r = 1; r <= rows; ++r) {
            // A condition that does not apply to a rank is locked and greyed. The lock is also
            // what keeps a stored value out of the cell further down.
            if (data.Enable(c, r)) {
                m_spd.CellLock(column, r, false);
            } else {
                m_spd.CellLock(column, r, true);
                m_spd.CellBackColor(column, r, kGrayText);
            }
        }
    }
    if (stored) {
        for (const HijunItemStore::Cell& cell : HijunItemStore::ConditionValues(hijunDb(), itemCode(tMain))) {
            // Stored columns count from the first condition: 1 goes to grid column 3, and 0 to
            // column 2. Values outside the grid or for a locked cell are skipped without a note,
            // for instance when the catalogue has fewer columns than the stored item.
            const int c = cell.col + 2;
            if (c < 1 || c > Spd->maxCols() || cell.row < 1 || cell.row > Spd->maxRows() || m_spd.CellLock(c, cell.row))
                continue;
            m_spd.CellValue(c, cell.row, cell.value);
        }
    }
    Spd->setFrozenCols(2);
}

// Fills column 2 from the stored rank differences. A value that could not be read is named in
// unshown, which the caller shows above the grid.
void FrmHijun::loadRankDifferences(const ClsTHijunMain& tMain, bool stored, QStringList& unshown)
{
    if (stored) {
        for (const HijunItemStore::Cell& cell : HijunItemStore::RankDifferences(hijunDb(), itemCode(tMain))) {
            if (cell.row < 1 || cell.row > Spd->maxRows())
                continue;
            if (!cell.unread.isEmpty())
                unshown << cell.unread;
            m_spd.CellLock(1, cell.row, true);
            m_spd.CellValue(2, cell.row, cell.value);
        }
    }
    SetKetaFormat(chosenKeta()); // as the list shows it
}

// Resets the whole matrix before the stored cells go in, so a pair without a stored value shows 0
// instead of the figure of the item opened before.
void FrmHijun::loadMatrix(const ClsTHijunMain& tMain, bool stored, QStringList& unshown)
{
    for (int c = 3; c <= Spd->maxCols(); ++c) {
        for (int r = 1; r <= Spd->maxRows(); ++r) {
            // Rank r against itself lies in column r + 2: with 3 ranks these are the cells (3,1),
            // (4,2) and (5,3).
            if (r + 2 == c) {
                lockDiagonal(c, r);
            } else {
                m_spd.CellLock(c, r, false);
                Spd->setBackColor(SpreadBlock(c, r), QColor());
                m_spd.CellValue(c, r, Variant(qint32(0)));
            }
        }
    }
    // Must come before the stored values: it settles which cells are locked, and the loop below
    // tests exactly that.
    SetKetaFormat(chosenKeta()); // as the list shows it
    if (!stored)
        return;
    for (const HijunItemStore::Cell& cell : HijunItemStore::Matrix(hijunDb(), itemCode(tMain))) {
        const int c = cell.col + 2;
        if (c < 3 || c > Spd->maxCols() || cell.row < 1 || cell.row > Spd->maxRows() || m_spd.CellLock(c, cell.row))
            continue;
        if (!cell.unread.isEmpty())
            unshown << cell.unread;
        m_spd.CellValue(c, cell.row, cell.value);
    }
}

void FrmHijun::lockDiagonal(int c, int r)
{
    m_spd.CellLock(c, r, true);
    m_spd.CellBackColor(c, r, kGrayText);
    m_spd.CellValue(c, r, QString());
}

// Applies decimal places and limits to the difference column and to each matrix cell. It also
// unlocks and uncolours every cell from column 2 on, apart from the diagonal, so a lock on the
// whole grid has to be set again afterwards.
void FrmHijun::SetKetaFormat(qint32 keta)
{
    const auto places = std::int16_t(MduValmora::DecimalCodeToPlaces(keta));
    const QString maximum = MduValmora::MaxValueText(keta);
    const QString minimum = MduValmora::MinValueText(keta);
    // a rank's difference in percent of the standard; the matrix's in points
    m_spd.SetupCellTypeFloat(2, -1, 1, maximum, minimum, places, false, true, NumberUnit::Percent);
    m_spd.HeadColumn(2, kDifference);
    for (int c = 2; c <= Spd->maxCols(); ++c) {
        for (int r = 1; r <= Spd->maxRows(); ++r) {
            // Never true for column 2, where r would have to be 0, so the difference column stays
            // open for entry.
            if (r + 2 == c) {
                lockDiagonal(c, r);
                continue;
            }
            m_spd.CellLock(c, r, false);
            Spd->setBackColor(SpreadBlock(c, r), QColor());
            if (c > 2)
                m_spd.SetupCellTypeFloat(c, r, 1, maximum, minimum, places, false, true, NumberUnit::Count);
        }
    }
}

void FrmHijun::CboKeta_Click()
{
    try {
        // The difference columns exist only in Hijun mode. In Kijun mode column 3 onwards holds
        // conditions, whose editors this would overwrite.
        if (m_kijunHijunKbn == Kijun || CboKeta->currentIndex() < 0)
            return;
        SetKetaFormat(CboKeta->currentData().toInt());
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

double FrmHijun::cellNumber(int c, int r) const
{
    // A cell whose stored text is not a number counts as 0, whatever the conversion has left in
    // value.
    double value = 0;
    if (!NumberEntry::number(Spd->model()->storedText(c, r), value))
        return 0;
    return value;
}

// Replaces the calculation table of the item opened before; that object's connection goes with it.
// The table counts matrix columns from 1 and the grid from 3, hence the shift by 2 when a changed
// figure is written back.
void FrmHijun::bindKakusaTable()
{
    QStringList ranks;
    for (int r = 1; r <= Spd->maxRows(); ++r)
        ranks << m_spd.CellValue(1, r).toString();
    m_kakusa = std::make_unique<HijunKakusaTable>(ranks);
    connect(m_kakusa.get(), &HijunKakusaTable::ChangeData, this,
            [this](qint32 c, qint32 r) { m_spd.CellValue(c + 2, r, Variant(m_kakusa->HijunKakusa(c, r))); });
    readKakusaCells();
    // Called only after the loaded cells have been copied in; this method does not start a
    // recalculation itself.
    m_kakusa->MarkCalculated();
}

void FrmHijun::readKakusaCells()
{
    // Digits and rounding are passed on before any value. They come from the boxes, so a setting
    // changed since the load takes part in the next calculation.
    m_kakusa->Keta(chosenKeta());
    m_kakusa->Hasu(chosenHasu());
    const qint32 ranks = m_kakusa->RankCnt();
    for (qint32 r = 1; r <= ranks; ++r) {
        m_kakusa->Kakusa(r, cellNumber(2, r));
        for (qint32 c = 1; c <= ranks && c + 2 <= Spd->maxCols(); ++c)
            m_kakusa->HijunKakusa(c, r, cellNumber(c + 2, r));
    }
}

void FrmHijun::ReCalcKakusa()
{
    // With 5 ranks the grid needs 7 columns. The mode is tested as well because m_kakusa may still
    // belong to an item opened earlier.
    if (m_kijunHijunKbn != Hijun || !m_itemKey || !m_kakusa || Spd->maxCols() < m_kakusa->RankCnt() + 2)
        return;
    // Takes over what the user has typed since the last pass. The results come back through the
    // ChangeData connection made in bindKakusaTable.
    readKakusaCells();
    m_kakusa->ReCalc();
}

void FrmHijun::CsCmdReCalc_Click()
{
    try {
        ReCalcKakusa();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}
