// The left pane of the registration screen: the filter lists and the list of catalogue items.
#include "hijun/forms/FrmHijun.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "hijun/ClsHijunSettei.h"
#include "hijun/ClsKomokuData.h"
#include "hijun/HijunAdoption.h"
#include "hijun/HijunRegionList.h"
#include "platform/AppPaths.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "widgets/MousePointer.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPalette>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

#include <set>
#include <utility>

namespace {

// These two captions also serve as identifiers: fillYouto, chosenRegion and chosenRegionKey
// compare the current text of CboChiiki with them to learn which side is chosen.
const QString kSideJyokyo = QStringLiteral("近隣地域");
const QString kSideRuiji = QStringLiteral("類似地域");
// The entries for "all" are recognised by their position, index 0, and not by their text, so they
// must stay first in their lists.
const QString kAllChiiki = QStringLiteral("(全ての地域)");
const QString kAllYouto = QStringLiteral("(全ての用途)");
const QString kAllJyoken = QStringLiteral("(全ての条件)");
// The mark of an entry whose item the table does not hold yet for the region (or the folder).
const QString kUnregistered = QStringLiteral("未登録");

// A filler's work with the hourglass; an unexpected error shows its box and leaves the lists as
// far as they got.
template <typename F>
void filling(F&& step)
{
    // The cursor object is created inside the try block, so it is gone before the error box opens.
    // Fillers nest, and an error in an inner one is reported there while the outer one carries on.
    try {
        const BusyCursor busy;
        step();
    } catch (const std::exception& error) {
        MduMain::ShowErrMsg(MduMain::ErrorOf(error));
    }
}

// The neighbourhood of a card by its F_CODE; False when it cannot be read.
bool readJyokyo(dao::Database& db, const Variant& code, ClsTTRJyokyo& jyokyo)
{
    jyokyo.Clear();
    jyokyo.COLDATA(QStringLiteral("F_CODE"), code);
    return jyokyo.ReadPrimary(db);
}

// Counterpart of readJyokyo for a similar region. The record is cleared first so that nothing from
// an earlier read remains beside the new code.
bool readRuiji(dao::Database& db, const Variant& code, ClsTTRRuiji& ruiji)
{
    ruiji.Clear();
    ruiji.COLDATA(QStringLiteral("F_CODE"), code);
    return ruiji.ReadPrimary(db);
}

} // namespace

// The chosen factor kind and table name, with the chosen region kind when asked.
HijunTableList::Filter FrmHijun::filter(bool withChiiki) const
{
    HijunTableList::Filter chosen;
    chosen.kbn = youinKbn();
    // Index 0 is the entry for all tables and -1 means no selection; both leave the name out of
    // the filter.
    if (CboHijun->currentIndex() > 0)
        chosen.hijunName = CboHijun->currentText();
    // Ask for the region only in card storage, where the entry data is a region kind. Otherwise
    // the same list holds the two sides with the data 1 and 2, which would be taken for region
    // kinds.
    if (withChiiki && CboChiiki->currentIndex() > 0)
        chosen.chiikiKbn = CboChiiki->currentData().toInt();
    return chosen;
}

qint32 FrmHijun::youinKbn() const
{
    return OptKbn[1]->isChecked() ? HijunCodes::Chiiki : HijunCodes::Kobetsu;
}

void FrmHijun::CboHijun_Click()
{
    // Another table keeps the region, use and condition chosen wherever the lists still hold them.
    const QString chiiki = MduMain::CboSelText(CboChiiki);
    const QString youto = MduMain::CboSelText(CboYouto);
    const QString jyoken = MduMain::CboSelText(CboJyoken);
    fillChiiki();
    // Goes from the top down, since selecting a region refills the uses and selecting a use
    // refills the conditions. In the opposite order the lower choices would be lost again.
    reselect(CboChiiki, chiiki, &FrmHijun::CboChiiki_Click);
    reselect(CboYouto, youto, &FrmHijun::CboYouto_Click);
    reselect(CboJyoken, jyoken, nullptr);
}

void FrmHijun::CboChiiki_Click()
{
    fillYouto();
}

void FrmHijun::CboYouto_Click()
{
    fillJyoken();
}

// Empties the given list and those below it. Starting from CboYouto, the region list keeps its
// entries; the condition list is reset in either case and left without a selection. The entry for
// all regions or uses exists only in card storage; otherwise one particular region has to be
// chosen.
void FrmHijun::resetFiltersFrom(QComboBox* first)
{
    const std::pair<QComboBox*, QString> lists[] = {{CboChiiki, kAllChiiki}, {CboYouto, kAllYouto}};
    bool reached = false;
    for (const auto& [combo, all] : lists) {
        reached = reached || combo == first;
        if (!reached)
            continue;
        combo->clear();
        if (m_cardStorage)
            combo->addItem(all);
    }
    CboJyoken->clear();
    CboJyoken->addItem(kAllJyoken);
    CboJyoken->setCurrentIndex(-1);
}

// Top of the chain of fillers: table names, then regions, uses and conditions. Each one selects
// its first entry and calls the click handler of its list, which starts the next filler.
void FrmHijun::fillHijunNames()
{
    if (m_busy)
        return;
    filling([&] {
        CboHijun->clear();
        CboHijun->addItem(m_kijunHijunKbn == Kijun ? QStringLiteral("(全ての基準表)") : QStringLiteral("(全ての比準表)"));
        resetFiltersFrom(CboChiiki);
        HijunTableList::Filter filter;
        // Only the factor kind limits the names. The choices in the lower lists do not count here,
        // as those lists are being rebuilt.
        filter.kbn = youinKbn();
        CboHijun->addItems(HijunTableList::Names(hijunDb(), filter));
        CboHijun->setCurrentIndex(0);
        CboHijun_Click();
    });
}

void FrmHijun::fillChiiki()
{
    if (m_busy)
        return;
    filling([&] {
        resetFiltersFrom(CboChiiki);
        if (m_cardStorage) {
            std::set<qint32> found;
            // Collected in a set and added in code order below. A code that cannot be read becomes
            // -1 and falls outside the range 1 to 8, so it is not offered.
            for (const QList<StoredCell>& row : HijunTableList::Distinct(hijunDb(), {QStringLiteral("F_CHIIKI_KBN")}, filter(false)))
                found.insert(row[0].Key().value.value_or(-1));
            for (qint32 code = 1; code <= 8; ++code) {
                if (found.count(code))
                    CboChiiki->addItem(MduValmora::RegionKindName(code, false), code);
            }
        } else {
            CboChiiki->addItem(kSideJyokyo, 1);
            // The similar regions are offered only for the Kobetsu kind. The numbers attached to
            // the two entries identify the side and are not region kinds.
            if (youinKbn() == HijunCodes::Kobetsu)
                CboChiiki->addItem(kSideRuiji, 2);
        }
        CboChiiki->setCurrentIndex(0);
        CboChiiki_Click();
    });
}

void FrmHijun::fillYouto()
{
    if (m_busy)
        return;
    filling([&] {
        resetFiltersFrom(CboYouto);
        if (m_cardStorage) {
            // The uses go through the hidden grid, which orders them by their number in their kind.
            SpdSort->setMaxRows(0);
            SpdSort->setMaxCols(2);
            m_spdSort.SetupCellTypeFloat(1, -1, 1, QStringLiteral("9999"), QStringLiteral("0"), 0, false, false,
                                        NumberUnit::Count); // the order
            const QStringList columns{QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_YOUTO_NAME")};
            for (const QList<StoredCell>& use : HijunTableList::Distinct(hijunDb(), columns, filter(true))) {
                const qint32 kind = use[0].Key().value.value_or(-1);
                const QString name = use[1].Text();
                m_spdSort.InsertRow();
                const int row = SpdSort->maxRows();
                // Column 1 carries the number to sort by and column 2 the name. Only the names are
                // copied to the list afterwards, in the sorted order.
                m_spdSort.CellValue(1, row, Variant(qint32(MduValmora::UsageCode(kind, name))));
                m_spdSort.CellValue(2, row, name);
            }
            if (SpdSort->maxRows() > 0)
                SpdSort->sortRows(SpreadBlock(1, 1, 2, SpdSort->maxRows()), {SpreadSortKey{1, true}});
            for (int row = 1; row <= SpdSort->maxRows(); ++row)
                CboYouto->addItem(m_spdSort.CellValue(2, row).toString());
        } else if (CboChiiki->currentText() == kSideJyokyo || CboChiiki->currentText() == kSideRuiji) {
            const QList<HijunRegionList::Region> regions = CboChiiki->currentText() == kSideJyokyo
                                                               ? HijunRegionList::Neighbourhoods(*m_dbTerrion)
                                                               : HijunRegionList::SimilarRegions(*m_dbTerrion);
            for (const HijunRegionList::Region& region : regions)
                CboYouto->addItem(region.caption, region.code);
        }
        if (CboYouto->count() > 0) {
            CboYouto->setCurrentIndex(0);
            CboYouto_Click();
        } else {
            // No handler is called for an empty list: resetFiltersFrom has already left the
            // conditions without a selection, and ListHijunItems will refuse to run.
            CboYouto->setCurrentIndex(-1);
        }
    });
}

void FrmHijun::fillJyoken()
{
    if (m_busy)
        return;
    filling([&] {
        CboJyoken->clear();
        CboJyoken->addItem(kAllJyoken);
        if (m_cardStorage) {
            // With all regions chosen, or none, there is no single region kind to ask for, so the
            // nine general condition names are offered instead of those of one kind.
            if (CboChiiki->currentIndex() <= 0) {
                for (int code = 1; code <= 9; ++code)
                    CboJyoken->addItem(MduValmora::FactorCondName(code));
            } else {
                addConditionNames(CboChiiki->currentData().toInt());
            }
            CboJyoken->setCurrentIndex(0);
            return;
        }
        qint32 chiikiKbn = 0;
        QString youtoName;
        // A region whose record cannot be read leaves only the entry for all conditions, and that
        // unselected, so ListHijunItems stops with a warning.
        if (CboYouto->currentIndex() >= 0 && chosenRegion(chiikiKbn, youtoName)) {
            addConditionNames(chiikiKbn);
            CboJyoken->setCurrentIndex(0);
        } else {
            CboJyoken->setCurrentIndex(-1);
        }
    });
}

void FrmHijun::addConditionNames(qint32 chiikiKbn)
{
    ClsHijunSettei settei;
    // Factor kind and region kind are set before SetDataForJyokenName loads the names for them.
    // The names are counted from 1.
    settei.YouinKbn(youinKbn());
    settei.ChiikiKbn(chiikiKbn);
    settei.SetDataForJyokenName();
    for (qint32 n = 1; n <= settei.JyokenCnt(); ++n)
        CboJyoken->addItem(settei.JyokenNameFromIndex(n));
}

// Gives the region kind and use of the chosen region. For a neighbourhood they come straight from
// its record; a similar region is read first and leads by F_JYOKYO_CODE to its neighbourhood,
// which holds both values. On false the two outputs are left as they were.
bool FrmHijun::chosenRegion(qint32& chiikiKbn, QString& youtoName)
{
    if (!m_dbTerrion || CboYouto->currentIndex() < 0)
        return false;
    const Variant code(qint32(CboYouto->currentData().toInt()));
    ClsTTRJyokyo jyokyo;
    if (CboChiiki->currentText() == kSideJyokyo) {
        if (!readJyokyo(*m_dbTerrion, code, jyokyo))
            return false;
    } else if (CboChiiki->currentText() == kSideRuiji) {
        ClsTTRRuiji ruiji;
        if (!readRuiji(*m_dbTerrion, code, ruiji)
            || !readJyokyo(*m_dbTerrion, Variant(ruiji.Cell(QStringLiteral("F_JYOKYO_CODE")).Whole().value.value_or(-1)), jyokyo))
            return false;
    } else {
        return false;
    }
    chiikiKbn = jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1);
    youtoName = jyokyo.Cell(QStringLiteral("F_YOUTO_NAME")).Text();
    return true;
}

// Unlike reselect, this falls back to the first entry when the text is gone, and it calls the
// handler even if the selection has not changed.
void FrmHijun::selectRemembered(QComboBox* combo, const QString& text, void (FrmHijun::*click)())
{
    MduMain::CboSelectText(combo, text);
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    if (click)
        (this->*click)();
}

void FrmHijun::reselect(QComboBox* combo, const QString& text, void (FrmHijun::*click)())
{
    // A text that is gone or already selected ends the call without running the handler, which
    // spares a refill of the lists below.
    const int index = text.isEmpty() ? -1 : combo->findText(text);
    if (index < 0 || index == combo->currentIndex())
        return;
    combo->setCurrentIndex(index);
    if (click)
        (this->*click)();
}

void FrmHijun::RefreshFilters()
{
    // All four choices are saved before fillHijunNames, which rebuilds every list and moves each
    // one to its first entry.
    const QString hijun = MduMain::CboSelText(CboHijun);
    const QString chiiki = MduMain::CboSelText(CboChiiki);
    const QString youto = MduMain::CboSelText(CboYouto);
    const QString jyoken = MduMain::CboSelText(CboJyoken);
    fillHijunNames();
    // While the flag is set the fill methods return at once, so a fill set off by this selection
    // does nothing. It must be cleared before the next call, whose handler has to refill the uses.
    m_busy = true;
    selectRemembered(CboHijun, hijun, nullptr);
    m_busy = false;
    selectRemembered(CboChiiki, chiiki, &FrmHijun::CboChiiki_Click);
    selectRemembered(CboYouto, youto, &FrmHijun::CboYouto_Click);
    selectRemembered(CboJyoken, jyoken, nullptr);
    const QString reading = modeWord() + QStringLiteral("の一覧を読み込んでいます。");
    // The items are listed again only if one is open and the list already had entries. Otherwise
    // the filters alone are refreshed.
    if (!m_itemKey || Lvw->topLevelItemCount() == 0) {
        MainFrame::SBarMsg(reading); // stays until the next step clears it
        return;
    }
    {
        const MainFrame::StatusMessage status(reading);
        const BusyCursor busy;
        ListHijunItems();
    }
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* entry = Lvw->topLevelItem(i);
        // Listing has replaced all entries, so the open item is found again by its key and not by
        // its former position.
        if (entry->data(0, Qt::UserRole).value<HijunItemKey>() == m_itemKey) {
            Lvw->setCurrentItem(entry);
            entry->setSelected(true);
            break;
        }
    }
}

// Sets up two layouts: one for the pane before anything is listed and one for the listing. In the
// listing layout the order is binding, because addEntries supplies the texts in the same sequence
// and showRegistered writes its mark into column 2.
void FrmHijun::setupListColumns(bool listing)
{
    struct Column {
        QString caption;
        int twips;
    };
    const QString tableTitle = modeWord() + QStringLiteral("名");
    QList<Column> columns;
    if (!listing) {
        columns = {{QStringLiteral("項目名"), 4000}, {QStringLiteral("条件名"), 2000}, {tableTitle, 2000}};
        if (m_cardStorage)
            columns += {{QStringLiteral("用途名"), 2000}, {QStringLiteral("地域名"), 2000}};
        else
            columns += {{QStringLiteral("近・類区分"), 2000}, {QStringLiteral("符号"), 2000}};
    } else {
        // The table and whether the item is registered come right after the item, in view.
        columns = {{QStringLiteral("要因項目名"), 2500}, {tableTitle, 1400}, {QStringLiteral("登録"), 900},
                   {QStringLiteral("条件名"), 1400}};
        if (!m_cardStorage)
            columns += {{QStringLiteral("近・類区分"), 2000}, {QStringLiteral("符号"), 2000}};
        columns += {{QStringLiteral("用途名"), 2000}, {QStringLiteral("地域名"), 2000}};
    }
    Lvw->clear();
    Lvw->setColumnCount(int(columns.size()));
    auto* header = new QTreeWidgetItem;
    for (int i = 0; i < columns.size(); ++i)
        header->setText(i, columns[i].caption);
    if (listing)
        header->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_ArrowUp));
    // The tree widget takes ownership of the header item and drops the one it had.
    Lvw->setHeaderItem(header);
    for (int i = 0; i < columns.size(); ++i)
        Lvw->setColumnWidth(i, Twips::toPixels(columns[i].twips));
}

void FrmHijun::ListHijunItems()
{
    m_refusedList = nullptr;
    setupListColumns(true);
    const std::pair<QComboBox*, const char*> checks[] = {
        {CboHijun, "比準表名が指定されていません"},
        {CboChiiki, "地域が指定されていません"},
        {CboYouto, "用途が指定されていません"},
        {CboJyoken, "条件が指定されていません"},
    };
    // Goes through the lists from top to bottom and stops at the first one without a selection, so
    // there is one warning at a time. The entry for "all" has index 0 and passes.
    for (const auto& [combo, warning] : checks) {
        if (combo->currentIndex() < 0) {
            MessageService::show(QString::fromUtf8(warning), AppPaths::programName(), MessageIcon::Warning);
            m_refusedList = combo; // focused once the screen is enabled again
            MduMain::SetFocusSafe(this, combo);
            return;
        }
    }
    if (m_cardStorage) {
        HijunTableList::Filter chosen = filter(true);
        if (CboYouto->currentIndex() > 0)
            chosen.youtoName = CboYouto->currentText();
        const QStringList columns{QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_CHIIKI_KBN"),
                                  QStringLiteral("F_YOUTO_NAME")};
        // Each combination of table, region kind and use gets its own entries. The indexes follow
        // the order of columns: 0 is the table, 1 the region kind, 2 the use.
        for (const QList<StoredCell>& table : HijunTableList::Distinct(hijunDb(), columns, chosen))
            addEntries(table[1].Key().value.value_or(-1), table[2].Text(), table[0].Text());
        return;
    }
    qint32 chiikiKbn = 0;
    QString youtoName;
    if (!chosenRegion(chiikiKbn, youtoName))
        return;
    // A region lists only the tables of its own region kind and use: what is saved under another
    // table never reaches the region's differences.
    QStringList owned;
    for (const HijunAdoption::Table& table : HijunAdoption::Tables(hijunDb(), chosenRegionKey(chiikiKbn, youtoName, QString())))
        owned << table.name;
    if (CboHijun->currentIndex() > 0) {
        const QString name = CboHijun->currentText();
        // A chosen table that belongs to another region kind or use yields a message instead of
        // entries, and the list stays empty.
        if (owned.contains(name))
            addEntries(chiikiKbn, youtoName, name);
        else
            MessageService::show(name + QStringLiteral("は") + MduValmora::RegionKindName(chiikiKbn) + QStringLiteral("－")
                                     + youtoName + QStringLiteral("の") + modeWord() + QStringLiteral("ではありません。"),
                                 AppPaths::programName(), MessageIcon::Warning);
        return;
    }
    // Starts at 1 to pass over the entry for all tables. The entries follow the order of the names
    // in CboHijun.
    for (int i = 1; i < CboHijun->count(); ++i) {
        if (owned.contains(CboHijun->itemText(i)))
            addEntries(chiikiKbn, youtoName, CboHijun->itemText(i));
    }
}

// Builds the key by which HijunAdoption finds what is stored for the chosen region. Card storage
// has no tie and no symbol, a neighbourhood uses the text shown in CboYouto, and a similar region
// has its symbol read from its record. If that record cannot be read, the symbol is empty.
HijunItemKey FrmHijun::chosenRegionKey(qint32 chiikiKbn, const QString& youtoName, const QString& hijunName)
{
    const auto key = [&](qint32 side, const QString& fugou) {
        return HijunAdoption::RegionKey(youinKbn(), side, fugou, chiikiKbn, youtoName, hijunName);
    };
    if (m_cardStorage)
        return key(HijunCodes::NoTie, QString());
    if (CboChiiki->currentText() == kSideJyokyo)
        return key(HijunCodes::Jyokyo, CboYouto->currentText());
    ClsTTRRuiji ruiji;
    const bool read = readRuiji(*m_dbTerrion, Variant(qint32(CboYouto->currentData().toInt())), ruiji);
    return key(HijunCodes::Ruiji, read ? ruiji.Cell(QStringLiteral("F_FUGOU")).Text() : QString());
}

// Adds an entry for each catalogue item of one table that suits the mode and the chosen condition,
// whether or not it is stored. The stored ones are fetched once as a set, so the loop needs no
// query for each item.
void FrmHijun::addEntries(qint32 chiikiKbn, const QString& youtoName, const QString& hijunName)
{
    ClsKomokuData& data = komoku();
    const qint32 kbn = youinKbn();
    if (!data.SeekJyokenKomoku(chiikiKbn, youtoName, kbn))
        return;
    const bool allJyoken = CboJyoken->currentIndex() == 0;
    const QString chosenJyoken = CboJyoken->currentText();
    const HijunItemKey region = chosenRegionKey(chiikiKbn, youtoName, hijunName);
    const QSet<std::pair<QString, QString>> held = HijunAdoption::HeldItems(hijunDb(), region);
    // Taken once before the loop, in which SeekYouinData keeps moving the same shared catalogue
    // object.
    const qint32 count = data.KomokuCnt();
    for (qint32 n = 1; n <= count; ++n) {
        const QString jyoken = data.JyokenName(n);
        const QString komokuName = data.KomokuName(n);
        if (!allJyoken && jyoken != chosenJyoken)
            continue;
        // Required before the counts below are read, as they belong to the item sought last.
        data.SeekYouinData(chiikiKbn, youtoName, kbn, jyoken, komokuName);
        if (m_kijunHijunKbn == Kijun) {
            // An item without condition columns has nothing to enter in a Kijun table; in the
            // other mode the same goes for an item without ranks.
            if (data.JyokenTitleCnt() <= 0)
                continue;
        } else {
            // This one item is left out for factor kind 1 and region kind 5 even if it has ranks.
            // Under any other region kind, or in Kijun mode, the usual tests decide.
            if (kbn == 1 && chiikiKbn == 5 && jyoken == QStringLiteral("画地条件")
                && komokuName == QStringLiteral("道路の位置・規模・系統等-接面のとき"))
                continue;
            if (data.RankCnt() <= 0)
                continue;
        }
        // The empty third text keeps column 2 free for the registration mark. The order must match
        // the listing layout of setupListColumns.
        QStringList columns{komokuName, hijunName, QString(), jyoken};
        if (!m_cardStorage)
            columns << CboChiiki->currentText() << CboYouto->currentText();
        columns << youtoName << MduValmora::RegionKindName(chiikiKbn);
        auto* entry = new QTreeWidgetItem(Lvw, columns);
        // The pairs in the set are condition first, then item name; swapped, no item would ever be
        // found as registered.
        showRegistered(entry, held.contains({jyoken, komokuName}));
        // The complete key travels with the entry. RefreshFilters and showOpenItemRegistered
        // compare it with m_itemKey to find the open item.
        entry->setData(0, Qt::UserRole, QVariant::fromValue(HijunAdoption::ItemKey(region, jyoken, komokuName)));
    }
}

// Sets icon, mark and colour together and can be called again for the same entry, as happens once
// the open item has been registered.
void FrmHijun::showRegistered(QTreeWidgetItem* entry, bool registered)
{
    const QStyle::StandardPixmap icon = registered ? QStyle::SP_FileIcon : QStyle::SP_FileDialogNewFolder;
    entry->setIcon(0, QApplication::style()->standardIcon(icon));
    entry->setText(2, registered ? QString() : kUnregistered);
    // An invalid QVariant removes the colour, so a registered entry returns to the normal text
    // colour; an unregistered one gets that of disabled text.
    const QVariant grey = registered ? QVariant() : QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    for (int c = 0; c < entry->columnCount(); ++c)
        entry->setData(c, Qt::ForegroundRole, grey);
}

void FrmHijun::showOpenItemRegistered()
{
    // Updates the entry in place, so the list need not be read again and keeps its order and
    // selection. The loop does not stop at the first match.
    for (int i = 0; i < Lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* entry = Lvw->topLevelItem(i);
        if (entry->data(0, Qt::UserRole).value<HijunItemKey>() == m_itemKey)
            showRegistered(entry, true);
    }
}
