// The comparison-table wizard's copy of one table inside the target folder: its panel, the
// events of its lists and the copy run.
#include "import/wizards/FrmWizHijunImp.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "records/ClsTHijunMain.h"
#include "records/MduDBCom.h"
#include "screens/ClaSpread.h"
#include "screens/MduMainForms.h"
#include "widgets/CompositionGuard.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/MousePointer.h"
#include "widgets/TextLimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using HijunImportStore::CardRegion;

namespace {

// For example, caption 符号 and text A give 符号：『A』, one line of the question that CopyRun puts
// together.
QString quoted(const QString& caption, const QString& text)
{
    return caption + QStringLiteral("：『") + text + QStringLiteral("』");
}

} // namespace

// Creates the widgets of the copy page and hands back their panel, which belongs to parent. The
// lists stay empty here; the fill methods load them later. m_spd must already exist, because the
// target grid is attached to it here.
QWidget* FrmWizHijunImp::BuildCopyPanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("PanCopyMsg"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* kbn = new QGroupBox(QStringLiteral("区分選択"), panel);
    auto* kbnLayout = new QVBoxLayout(kbn);
    // The number is the slot in OptKbn, not the place on screen: 全て is shown first but stays at 5.
    // Reordering the display must keep these numbers, since slots 0 to 2 belong to the list page.
    const std::pair<int, QString> kinds[] = {
        {5, QStringLiteral("全て")}, {3, QStringLiteral("個別的要因のみ")}, {4, QStringLiteral("地域要因のみ")}};
    for (const auto& [index, caption] : kinds) {
        OptKbn[index] = new QRadioButton(caption, kbn);
        kbnLayout->addWidget(OptKbn[index]);
    }
    top->addWidget(kbn);

    auto* moto = new QGroupBox(QStringLiteral("コピー元選択"), panel);
    auto* motoLayout = new QGridLayout(moto);
    CboHijunMoto = new QComboBox(moto);
    CboChiikiMoto = new QComboBox(moto);
    CboYoutoMoto = new QComboBox(moto);
    LblChiiki[2] = new QLabel(moto);
    LblYouto[2] = new QLabel(moto);
    LblYoutoName = new QLabel(moto);
    motoLayout->addWidget(new QLabel(QStringLiteral("比準表名"), moto), 0, 0);
    motoLayout->addWidget(CboHijunMoto, 0, 1, 1, 2);
    motoLayout->addWidget(LblChiiki[2], 1, 0);
    motoLayout->addWidget(CboChiikiMoto, 1, 1, 1, 2);
    motoLayout->addWidget(LblYouto[2], 2, 0);
    motoLayout->addWidget(CboYoutoMoto, 2, 1);
    motoLayout->addWidget(LblYoutoName, 2, 2);
    motoLayout->setColumnStretch(1, 1);
    top->addWidget(moto, 1);
    layout->addLayout(top);

    auto* saki = new QGroupBox(QStringLiteral("コピー先設定"), panel);
    auto* sakiLayout = new QGridLayout(saki);
    CboHijunSaki = new QComboBox(saki);
    CboHijunSaki->setObjectName(QStringLiteral("CboHijunSaki"));
    CboHijunSaki->setEditable(true);
    // The typed target name ends up in F_HIJUN_NAME, so the edit takes its limit from that field's
    // length in the database.
    TextLimitValidator::hold(CboHijunSaki->lineEdit(), ClsTHijunMain().FieldDBLength(QStringLiteral("F_HIJUN_NAME")));
    CompositionGuard::hold(CboHijunSaki);
    CboHijunSaki->setToolTip(QStringLiteral("比準表名は入力も可能です。"));
    CboChiikiSaki[0] = new QComboBox(saki);
    CboYoutoSaki[0] = new QComboBox(saki);
    LblChiiki[3] = new QLabel(saki);
    LblYouto[3] = new QLabel(saki);
    sakiLayout->addWidget(new QLabel(QStringLiteral("比準表名"), saki), 0, 0);
    sakiLayout->addWidget(CboHijunSaki, 0, 1);
    sakiLayout->addWidget(new QLabel(QStringLiteral("比準表名は入力も可能です。"), saki), 0, 2);
    sakiLayout->addWidget(LblChiiki[3], 1, 0);
    sakiLayout->addWidget(CboChiikiSaki[0], 1, 1);
    sakiLayout->addWidget(LblYouto[3], 2, 0);
    sakiLayout->addWidget(CboYoutoSaki[0], 2, 1);
    Spd = new SpreadGrid(saki);
    Spd->setObjectName(QStringLiteral("Spd"));
    // The wrapper has to be attached to the grid before InitRegionGrid can set up the columns
    // through it.
    m_spd->StartObject(Spd);
    InitRegionGrid(*m_spd);
    sakiLayout->addWidget(Spd, 3, 0, 1, 3);
    sakiLayout->setColumnStretch(1, 1);
    sakiLayout->setRowStretch(3, 1);
    layout->addWidget(saki, 1);

    // activated is emitted for a choice by the user, not for setCurrentIndex. Code that changes
    // one of these combos must therefore refill the dependent lists itself, as CboChiikiMoto_Click
    // does.
    connect(CboHijunMoto, &QComboBox::activated, this, [this] { FillChiikiCombo(2); });
    connect(CboChiikiMoto, &QComboBox::activated, this, [this] { CboChiikiMoto_Click(); });
    connect(CboYoutoMoto, &QComboBox::activated, this, [this] { CboYoutoMoto_Click(); });
    connect(CboChiikiSaki[0], &QComboBox::activated, this, [this] { FillYoutoCombo(3); });
    return panel;
}

// Reloads the source uses for the newly chosen region, then brings the target side into line. With
// a shared folder the target region stays free to choose; with a card it follows the source and is
// locked.
void FrmWizHijunImp::CboChiikiMoto_Click()
{
    FillYoutoCombo(2);
    if (m_bMotoByKind) {
        CboChiikiSaki[0]->setEnabled(true);
        return;
    }
    // A card's table goes to regions of the same side.
    FillChiikiCombo(3);
    // Taking over the index relies on fill modes 2 and 3 listing the regions in the same order.
    CboChiikiSaki[0]->setCurrentIndex(CboChiikiMoto->currentIndex());
    CboChiikiSaki[0]->setEnabled(false);
    FillYoutoCombo(3);
}

// For a card, a new source symbol changes which target regions qualify, because fillCopyTargets
// accepts only regions with the same use. So the use name is shown and the target is filled again.
// In a shared folder the target use is chosen independently and nothing follows.
void FrmWizHijunImp::CboYoutoMoto_Click()
{
    if (m_bMotoByKind)
        return;
    LblYoutoName->setText(CboYoutoMoto->currentData(Qt::UserRole + 2).toString());
    FillYoutoCombo(3);
}

// Appends one grid row for each region whose use equals that of the chosen source. Rows already in
// the grid are kept, so the caller has to empty it before a fresh fill. Without a chosen source
// nothing is added.
void FrmWizHijunImp::fillCopyTargets(const QList<CardRegion>& regions, int side)
{
    if (CboYoutoMoto->currentIndex() < 0)
        return;
    const QString use = CboYoutoMoto->currentData(Qt::UserRole + 2).toString();
    for (const CardRegion& r : regions) {
        if (r.YoutoName != use)
            continue;
        const int row = Spd->maxRows() + 1;
        Spd->setMaxRows(row);
        // Column 1, the tick, is left to the user. CopyRun later reads the code from column 2 and
        // the text from column 3, so these positions must agree in both places.
        m_spd->CellValue(2, row, Variant(r.Code));
        // Side 1, or a region without JyokyoFugou, shows Fugou alone. On another side, Fugou A
        // with JyokyoFugou 1 becomes A-近隣地域1. CopyHijunInFolder compares this text with the source
        // combo to recognise a copy onto itself, so the two spellings must match.
        m_spd->CellValue(3, row, Variant(side == 1 || r.JyokyoFugou.isEmpty()
                                             ? r.Fugou
                                             : r.Fugou + QStringLiteral("-近隣地域") + r.JyokyoFugou));
        m_spd->CellValue(4, row, Variant(r.YoutoName));
    }
}

// Asks for confirmation, then calls CopyHijunInFolder once for a shared folder or once per ticked
// region for a card. Returns false when the user declines or no region is ticked.
// CopyHijunInFolder shows its own messages and returns no result, so true does not tell how each
// copy ended.
bool FrmWizHijunImp::CopyRun()
{
    const bool card = !m_bMotoByKind;
    const QString regionCaption = card ? QStringLiteral("近隣地域・類似地域区分") : QStringLiteral("地域名");
    QStringList question{QStringLiteral("選択された"), QString(),
                         quoted(QStringLiteral("比準表名"), trimmedRight(CboHijunMoto->currentText())),
                         quoted(regionCaption, CboChiikiMoto->currentText()),
                         quoted(card ? QStringLiteral("符号") : QStringLiteral("用途名"), CboYoutoMoto->currentText()),
                         QString(), QStringLiteral("の比準表を"), QString(),
                         quoted(QStringLiteral("比準表名"), trimmedRight(CboHijunSaki->currentText())),
                         quoted(regionCaption, CboChiikiSaki[0]->currentText())};
    // A card can have several ticked targets, so the question names a target use only for a shared
    // folder.
    if (!card)
        question << quoted(QStringLiteral("用途名"), CboYoutoSaki[0]->currentText());
    question << QString() << QStringLiteral("にコピーします。") << QString() << QStringLiteral("よろしいですか？");
    if (MessageService::show(question.join(Conventions::CrLf), QGuiApplication::applicationDisplayName(),
                             MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No)
        != MessageAnswer::Yes)
        return false;
    if (!card) {
        // Both arguments are read only for a card; in a shared folder the target comes from the
        // combos.
        CopyHijunInFolder(0, QString());
    } else {
        // The rows are gathered before the first copy because the progress bar needs their number
        // as its total.
        QList<int> ticked;
        for (int row = 1; row <= Spd->maxRows(); ++row)
            if (m_spd->CellValue(1, row).toString() == QLatin1String("1"))
                ticked << row;
        // This has to be checked here: with no ticked row the loop below would never call
        // CopyHijunInFolder, and CopyChecks would get no chance to report it.
        if (ticked.isEmpty()) {
            Warn(QStringLiteral("符号が選択されていません。選択を行ってください。"));
            return false;
        }
        // For a card the bar counts regions: three ticked rows make three steps. CopyHijunInFolder
        // leaves the bar alone in that case.
        InitProgress(0, int(ticked.size()), 0);
        for (const int row : ticked) {
            const Variant code = m_spd->CellValue(2, row);
            const Variant text = m_spd->CellValue(3, row);
            CopyHijunInFolder(code.isNull() ? 0 : code.toLong(), text.isNull() ? QString() : text.toString());
            StepProgress();
        }
        MessageService::show(QStringLiteral("完了しました。"), QGuiApplication::applicationDisplayName(),
                             MessageIcon::Information);
        InitProgress(0, 100, 0);
    }
    LblMsg->clear();
    return true;
}

// Tests that a source and a target are chosen. The entries are tried in the order of the table,
// and the first failure shows its message, moves the focus to its control and ends the check, so
// the user sees one message at a time.
bool FrmWizHijunImp::CopyChecks()
{
    const bool card = !m_bMotoByKind;
    const QString noRegion = card ? QStringLiteral("近・類似地域区分が選択されていません。選択を行ってください。")
                                  : QStringLiteral("地域が選択されていません。選択を行ってください。");
    const QString noUse = card ? QStringLiteral("符号が選択されていません。選択を行ってください。")
                               : QStringLiteral("用途が選択されていません。選択を行ってください。");
    bool ticked = false;
    for (int row = 1; row <= Spd->maxRows() && !ticked; ++row)
        ticked = m_spd->CellValue(1, row).toString() == QLatin1String("1");
    // The last entry depends on the mode: a card needs at least one ticked grid row, a shared
    // folder a chosen target use. The cast gives both controls the common type QWidget*.
    const std::pair<bool, std::pair<QString, QWidget*>> checks[] = {
        {CboHijunMoto->currentIndex() < 0,
         {QStringLiteral("比準表名が選択されていません。選択を行ってください。"), CboHijunMoto}},
        {CboChiikiMoto->currentIndex() < 0, {noRegion, CboChiikiMoto}},
        {CboYoutoMoto->currentIndex() < 0, {noUse, CboYoutoMoto}},
        {CboChiikiSaki[0]->currentIndex() < 0, {noRegion, CboChiikiSaki[0]}},
        {card ? !ticked : CboYoutoSaki[0]->currentIndex() < 0, {noUse, card ? static_cast<QWidget*>(Spd) : CboYoutoSaki[0]}},
    };
    for (const auto& [failed, message] : checks) {
        if (failed) {
            Warn(message.first);
            MduMain::SetFocusSafe(this, message.second);
            return false;
        }
    }
    return true;
}

// Copies the chosen table to one target. The choices become a filter for reading and a target for
// writing; the copy starts only when both have the same region kind. lnSakiCode and szSakiText
// identify the card's target region.
void FrmWizHijunImp::CopyHijunInFolder(qint32 lnSakiCode, const QString& szSakiText)
{
    if (!CopyChecks())
        return;
    const bool card = !m_bMotoByKind;
    const QString motoName = trimmedRight(CboHijunMoto->currentText());
    const QString sakiName = trimmedRight(CboHijunSaki->currentText());
    // Names compare without trailing blanks, as they are written: a table is never copied onto itself.
    if (sakiName == motoName && CboChiikiSaki[0]->currentText() == CboChiikiMoto->currentText()
        && (card ? szSakiText : CboYoutoSaki[0]->currentText()) == CboYoutoMoto->currentText()) {
        Warn(QStringLiteral("取込元と取込先が同じです。"));
        return;
    }
    // This only informs and carries on. The same two kinds are compared again further down, and
    // there a difference ends the copy.
    if (!card && CboChiikiMoto->currentData().toInt() != CboChiikiSaki[0]->currentData().toInt())
        Warn(QStringLiteral("取込元と取込先の地域が一致しません。"));
    LblMsg->setText(QStringLiteral("コピー準備中です・・・"));
    const BusyCursor busy;
    const QString folder = PathIn(ImTxtMotoPath);
    const QString file = AppPaths::findFile(folder, QStringLiteral("Hijun.MDB"));
    if (!MduMain::IsFile(file)) {
        Warn(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"));
        ShowPage(0);
        return;
    }
    HijunImportStore::ItemFilter filter;
    filter.Name = motoName;
    filter.Kbn = filterKbn(2);
    HijunImportStore::ItemTarget target;
    if (card) {
        const QString terrion = AppPaths::findFile(folder, QStringLiteral("Terrion.MDB"));
        if (!MduMain::IsFile(terrion)) {
            Warn(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"));
            return;
        }
        const int side = CboChiikiMoto->currentData().toInt();
        dao::DatabasePtr db;
        try {
            MduDBCom::OpenDB(db, terrion, false, false, true);
            // A code that is not found gives a default CardRegion instead of an error, and the
            // values below are then taken from that.
            const CardRegion moto = HijunImportStore::FindCardRegion(*db, side, CboYoutoMoto->currentData().toInt())
                                        .value_or(CardRegion{});
            const CardRegion saki = HijunImportStore::FindCardRegion(*db, side, lnSakiCode).value_or(CardRegion{});
            // The regions are held by value, so the database can be closed before they are used.
            MduDBCom::CloseDB(db, true);
            filter.Card = true;
            filter.Side = side;
            filter.Fugou = moto.Fugou;
            filter.Kind = moto.ChiikiKbn;
            filter.Use = moto.YoutoName;
            target = HijunImportStore::CardTarget(saki, side);
            // The use comes from the source region, in keeping with the grid, which offers only
            // regions of that use.
            target.Use = moto.YoutoName;
        } catch (const VbError& e) {
            MduDBCom::CloseDB(db, true);
            MduMain::ShowErrMsg(e);
            return;
        }
    } else {
        filter.Kind = CboChiikiMoto->currentData().toInt();
        // The first entry, index 0, is passed on as an empty use; from index 1 on the entry's text
        // is used. An index of -1 does not get this far, as CopyChecks has turned it away.
        filter.Use = CboYoutoMoto->currentIndex() > 0 ? CboYoutoMoto->currentText() : QString();
        target.Kind = CboChiikiSaki[0]->currentData().toInt();
        target.Use = CboYoutoSaki[0]->currentIndex() > 0 ? CboYoutoSaki[0]->currentText() : QString();
    }
    target.Name = sakiName;
    const qint32 motoKind = card ? filter.Kind : CboChiikiMoto->currentData().toInt();
    // With source kind 1 and target kind 2, for instance, the message appears and no item is
    // written.
    if (motoKind != target.Kind) {
        Warn(QStringLiteral("違う地域のﾃﾞｰﾀは取り込めません。") + Conventions::CrLf
             + QStringLiteral("例えば住宅地の比準表を商業地に取り込むといったことは行えません。"));
        return;
    }
    LblMsg->setText(QStringLiteral("コピー中です・・・"));
    dao::DatabasePtr from;
    dao::DatabasePtr to;
    try {
        // The same file is opened twice: from supplies the items being read, while to carries the
        // transaction and the writes.
        MduDBCom::OpenDB(from, file, false, false, true);
        MduDBCom::OpenDB(to, file, false, false, true);
        // The count uses the same filter as the loop below, so the total matches the items
        // visited.
        if (!card)
            InitProgress(0, HijunImportStore::ItemCount(*from, filter), 0);
        const auto ask = overwriteQuestion(*to);
        // Declared inside the try, so it is destroyed before the handler closes the databases.
        dao::Transaction pass(*to);
        // Once set, the remaining items are still visited but passed over. It is local, so the
        // next ticked region starts uncancelled, whereas m_nCopyAnswer is a member and keeps its
        // value between regions.
        bool cancel = false;
        HijunImportStore::ForEachItem(*from, filter, [&](const ClsTHijunMain& moto) {
            if (cancel)
                return;
            ClsTHijunMain saki;
            HijunImportStore::ToTarget(moto, saki, target);
            // An item whose target is itself has nothing to copy.
            if (!HijunImportStore::SameKey(moto, saki))
                HijunImportStore::CopyItem(*from, *to, moto, saki, m_nCopyAnswer, cancel, ask, dataKbn());
            if (!card)
                StepProgress();
        });
        // Also reached after a cancel, so the items copied up to then are kept.
        pass.commit();
    } catch (const VbError& e) {
        MduDBCom::CloseDB(from, true);
        MduDBCom::CloseDB(to, true);
        if (!card)
            InitProgress(0, 100, 0);
        MduMain::ShowErrMsg(e);
        return;
    }
    MduDBCom::CloseDB(from, true);
    MduDBCom::CloseDB(to, true);
    // For a card, CopyRun resets the bar and reports completion once, after the last region.
    if (!card) {
        InitProgress(0, 100, 0);
        MessageService::show(QStringLiteral("完了しました。"), QGuiApplication::applicationDisplayName(),
                             MessageIcon::Information);
    }
}
