/*
 * Shows and edits two free texts of one similar region, its land-use character and its remarks,
 * and prints the outline of the card. The region list comes from ReadRegions; LoadRegion reads the
 * row with the chosen code into the two boxes and writes the guide line, and WriteRegion puts the
 * two texts back under the code it is given. The constructor builds both boxes, which loading and
 * saving share. The guide line also draws on the neighbourhood that the region's row points to.
 */
#include "sheets/price/FrmRuijiGaiyo.h"

#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRRuiji.h"
#include "records/TableRows.h"
#include "reports/kit/FieldWriter.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "screens/FormDialog.h"
#include "screens/MainFrame.h"
#include "sheets/price/PriceSheetParts.h"
#include "widgets/TextInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// clang-format off
const CommandBar::Layout kRuijiBar{
    .hidden = {"ID_DATA", "ID_HELP", "ID_TOOL", "ID_VIEW", "ID_WINDOW", "ID_FILE_EXIT", "ID_EDIT_RENAME"},
    .disabled = {"ID_FILE_COMPACT", "ID_EDIT_COPY", "ID_EDIT_CUT", "ID_EDIT_PASTE"},
    .extraTools = {{"ID_FILE", {"ID_FILE_OPTION", "書式設定(&O)..."}, "ID_FILE_PRINT"}},
    .buttons = {"ID_FILE_HOME", "ID_FILE_SAVE", "ID_FILE_PREVIEW", "ID_FILE_PRINT"},
};
// clang-format on

QString text(const RecordBase& rec, const char* column)
{
    return rec.Cell(QString::fromLatin1(column)).Text();
}

} // namespace

FrmRuijiGaiyo::FrmRuijiGaiyo()
    : SheetScreen({.formName = QStringLiteral("FrmRuijiGaiyo"),
                   .title = QStringLiteral("類似地域概要説明書作成"),
                   .listTitle = QStringLiteral(" 類似地域編集"),
                   .listLabel = QStringLiteral("類似地域"),
                   .closesCardDb = false,
                   .bar = &kRuijiBar})
{
    PanMainTitle->setText(QStringLiteral("類似地域概要説明書"));
    QGroupBox* frame = PriceSheetParts::ScrollingFrame(BodyLayout, QStringLiteral("VsVp"), QStringLiteral("情報"));
    frame->setObjectName(QStringLiteral("Frame1"));
    // The selector carries the object name set just above, so the two must change together or the
    // red is lost.
    frame->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { color: red; }"));
    auto* grid = new QGridLayout(frame);
    m_tokucho = new TextInput(frame, TextInput::Lines::Multi);
    m_tokucho->setObjectName(QStringLiteral("ImTxt(0)"));
    m_tokucho->setMinimumHeight(160);
    m_tekiyo = new TextInput(frame, TextInput::Lines::Multi);
    m_tekiyo->setObjectName(QStringLiteral("ImTxt(1)"));
    // The limit is the record class's own length for F_TEKIYO, so no second copy of the number has
    // to be kept in step here.
    m_tekiyo->setMaxBytes(ClsTTRRuiji().FieldDBLength(QStringLiteral("F_TEKIYO")));
    m_tekiyo->setMinimumHeight(90);
    grid->addWidget(new QLabel(QStringLiteral("当該地域の用途的特徴"), frame), 0, 0, Qt::AlignTop);
    grid->addWidget(m_tokucho, 0, 1);
    grid->addWidget(PhraseButtons(0, 12, m_tokucho), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("摘要"), frame), 1, 0, Qt::AlignTop);
    grid->addWidget(m_tekiyo, 1, 1);
    grid->addWidget(PhraseButtons(1, 13, m_tekiyo), 1, 2);
    // The text column takes the spare width; captions and phrase buttons keep their own.
    grid->setColumnStretch(1, 1);
}

QList<RegionListEntry> FrmRuijiGaiyo::ReadRegions(dao::Database& db)
{
    return ReadRegionList(db, false, true);
}

void FrmRuijiGaiyo::LoadRegion(qint32 code)
{
    try {
        ClsTTRRuiji ruiji;
        ruiji.COLDATA(QStringLiteral("F_CODE"), code);
        // The key column must be set before this read. When no row answers, the load ends before
        // the boxes, the guide line or the open code are touched.
        if (!ruiji.ReadPrimary(cardDb())) {
            WarnMissing(QStringLiteral("類似地域"));
            return;
        }
        PanGuide->clear();
        m_tokucho->setText(text(ruiji, "F_TOKUCHO"));
        m_tekiyo->setText(text(ruiji, "F_TEKIYO"));
        MainFrame::SBarClear();
        // A missing neighbourhood leaves its symbol, kind and use empty.
        ClsTTRJyokyo jyokyo;
        // A neighbourhood code without a whole number is looked up as -1. The result only decides
        // what the guide line shows; the region loads either way.
        const bool parent = ReadJyokyo(ruiji.Cell(QStringLiteral("F_JYOKYO_CODE")).Whole().value.value_or(-1), jyokyo);
        const auto parentText = [&](const char* column) { return parent ? SymbolText(jyokyo.Cell(QString::fromLatin1(column))) : QString(); };
        // For a region A of neighbourhood 1 the line begins 類似地域：A(近隣地域符号1)『 and goes on with kind
        // and use; without the neighbourhood it reads 類似地域：A(近隣地域符号)『：』.
        PanGuide->setText(QStringLiteral("類似地域：") + text(ruiji, "F_FUGOU") + QStringLiteral("(近隣地域符号")
                          + parentText("F_FUGOU") + QStringLiteral(")『")
                          + (parent ? MduValmora::RegionKindName(
                                          jyokyo.Cell(QStringLiteral("F_CHIIKI_KBN")).Key().value.value_or(-1))
                                    : QString())
                          + QStringLiteral("：") + parentText("F_YOUTO_NAME") + QStringLiteral("』"));
        // Comes last, so an exception from the reads above skips it and ends in the warning.
        SetOpenCode(code);
    } catch (const std::exception&) {
        WarnMissing(QStringLiteral("類似地域"));
    }
}

// The callback given to editRow sets only the two edited columns; the symbol and the neighbourhood
// code in the guide line are not written from here.
bool FrmRuijiGaiyo::WriteRegion(qint32 code)
{
    ClsTTRRuiji ruiji;
    editRow(cardDb(), ruiji, code, [&] {
        ruiji.COLDATA(QStringLiteral("F_TOKUCHO"), m_tokucho->text());
        ruiji.COLDATA(QStringLiteral("F_TEKIYO"), m_tekiyo->text());
    });
    return true;
}

// 書式設定: the print-option dialog of the card, modal.
bool FrmRuijiGaiyo::HandleCommand(const QString& id)
{
    if (id != QLatin1String("ID_FILE_OPTION"))
        return false;
    // Disp is called by name through the meta-object, so this code needs no header of the dialog.
    // Its name and argument types are matched at run time: a change to them there still compiles
    // here.
    MduMain::ShowFormByName<QWidget>(QStringLiteral("FrmPrintOption"), [&](QWidget& dialog) {
        QMetaObject::invokeMethod(&dialog, "Disp", Q_ARG(QString, Folder()), Q_ARG(qint32, 1));
    });
    return true;
}

void FrmRuijiGaiyo::PrintPages(ClsRpt_CoRpt& rpt, qint32 ePrintMode)
{
    rpt.DBPath(Folder());
    rpt.Print06(ePrintMode);
}
