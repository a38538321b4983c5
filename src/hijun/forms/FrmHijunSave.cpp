// Saving the open item of the registration screen: the grid's values go to the item store, which
// writes the item whole. Leaving an item writes it only when it is stored or was edited.
#include "hijun/forms/FrmHijun.h"

#include "foundation/MduMain.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunItemStore.h"
#include "hijun/HijunKakusaTable.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "screens/MainFrame.h"
#include "widgets/MousePointer.h"

// Answers whether the caller may go on. It compares the screen with the m_openedState snapshot
// while the item is not stored yet. False comes from SaveHijunData alone, after a cancelled
// question or a failed write.
bool FrmHijun::LeaveHijunItem()
{
    if (!m_itemKey || (!m_itemStored && itemState() == m_openedState))
        return true; // an item nobody entered stays unwritten
    return SaveHijunData();
}

bool FrmHijun::SaveHijunData()
{
    if (!m_itemKey)
        return true;
    if (m_kijunHijunKbn == Hijun) {
        if (!m_kakusa)
            bindKakusaTable();
        readKakusaCells();
        // This check must follow readKakusaCells, so that the recalculation question is decided
        // after the cells have been taken over into the matrix.
        if (m_kakusa->IsReCalcDue()) {
            const MessageAnswer answer =
                MessageService::show(QStringLiteral("再計算してから保存しますか？"), AppPaths::programName(),
                                     MessageIcon::Question, MessageButtons::YesNoCancel, MessageAnswer::Yes);
            // Cancel leaves before the write, so the stored flag and the snapshot keep their old
            // values.
            if (answer == MessageAnswer::Cancel)
                return false;
            if (answer == MessageAnswer::Yes)
                m_kakusa->ReCalc();
            else
                m_kakusa->MarkCalculated(); // the matrix is kept as the user left it
        }
    }
    try {
        const BusyCursor busy;
        const MainFrame::StatusMessage status(QStringLiteral("保存中です・・・。"));
        // A throw here skips the updates below. A new item then still counts as not stored, and a
        // later leave compares it with the old snapshot again.
        writeHijunData();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
        return false;
    }
    // Taken before the flag is set, because the registration steps below belong to the first
    // successful save alone.
    const bool registered = !m_itemStored;
    m_itemStored = true;
    m_openedState = itemState();
    if (registered)
        showOpenItemRegistered();
    if (registered && m_itemKey->jrKbn != HijunCodes::NoTie)
        MessageService::show(modeWord() + QStringLiteral("「") + m_itemKey->hijunName + QStringLiteral("」に")
                                 + HijunAdoption::RegionName(*m_itemKey) + QStringLiteral("の項目「") + m_itemKey->jyokenName
                                 + QStringLiteral("：") + m_itemKey->komokuName + QStringLiteral("」を登録しました。"),
                             AppPaths::programName(), MessageIcon::Information);
    return true;
}

QStringList FrmHijun::itemState() const
{
    // The two list choices come first, then the cells row by row from column 2. A grid of 2 rows
    // and 4 columns gives 2 + 2 × 3 = 8 entries.
    QStringList state{CboKeta->currentText(), CboHasu->currentText()};
    for (int r = 1; r <= Spd->maxRows(); ++r) {
        for (int c = 2; c <= Spd->maxCols(); ++c)
            state << Spd->model()->storedText(c, r);
    }
    return state;
}

void FrmHijun::writeHijunData()
{
    // m_kakusa is dereferenced here, so it must be bound already; SaveHijunData does that before
    // it calls this method.
    if (m_kijunHijunKbn == Hijun) {
        HijunItemStore::SaveComparison(hijunDb(), *m_itemKey, *m_kakusa);
        return;
    }
    QVector<QStringList> values(Spd->maxRows());
    for (int r = 1; r <= Spd->maxRows(); ++r) {
        // Grid rows and columns count from 1, the lists from 0: the cell in column 3 of row 1
        // becomes values[0][0].
        for (int c = 3; c <= Spd->maxCols(); ++c)
            values[r - 1] << m_spd.CellValue(c, r).toString();
    }
    HijunItemStore::SaveStandard(hijunDb(), *m_itemKey, values);
}
