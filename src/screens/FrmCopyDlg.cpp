/*
 * Reads the existing record into the record class of the import mode, builds a message that names
 * it and explains the choices, and runs as a modal dialog. Disp does the reading and the text
 * before the dialog is shown, so a failure there ends with a message box and Cancel. The buttons
 * go through answer, which stores the choice in m_answer and closes the dialog; Disp returns that
 * field, not the result of exec.
 */
#include "screens/FrmCopyDlg.h"

#include "foundation/MduMain.h"
#include "platform/MessageService.h"
#include "platform/Twips.h"
#include "records/ClsTHijunMain.h"
#include "records/ClsTKijun.h"
#include "records/ClsTKouji.h"
#include "records/ClsTShueki.h"
#include "records/ClsTToriJirei.h"
#include "records/MduDBCom.h"
#include "records/TableRows.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The record class of an import mode; none for a mode without a table.
std::unique_ptr<RecordBase> recordOf(qint16 mode)
{
    // Mode 2 and other values give null, which Disp reports the same way as a record that is not
    // there.
    switch (mode) {
    case 1: return std::make_unique<ClsTHijunMain>();
    case 3: return std::make_unique<ClsTKouji>();
    case 4: return std::make_unique<ClsTKijun>();
    case 5: return std::make_unique<ClsTToriJirei>();
    case 6: return std::make_unique<ClsTShueki>();
    default: return nullptr;
    }
}

// The lines that name the record.
QStringList identityOf(const RecordBase& rec, qint16 mode)
{
    const auto text = [&rec](const char* field) { return rec.Cell(QString::fromLatin1(field)).Text(); };
    // a part that names no case as stored
    const auto part = [&rec](const char* field) {
        const StoredCell cell = rec.Cell(QString::fromLatin1(field));
        const std::optional<qint32> number = cell.CaseNumber().value;
        // A null cell goes to Named() even if a case number comes with it.
        return number && !cell.IsNull() ? QString::number(*number) : cell.Named();
    };
    const QString dash = QStringLiteral("－");
    switch (mode) {
    case 1:
        return {QStringLiteral("比準表名[") + text("F_HIJUN_NAME") + QLatin1Char(']'),
                QStringLiteral("用途区分[") + text("F_YOUTO_NAME") + QLatin1Char(']'),
                QStringLiteral("条件名　[") + text("F_JYOKEN_NAME") + QLatin1Char(']'),
                QStringLiteral("項目名　[") + text("F_KOMOKU_NAME") + QLatin1Char(']')};
    // Modes 3 and 4 differ only in the label: parts 13, 5 and 2 read 公示地番号[13－5－2] in mode 3.
    case 3:
    case 4:
        return {(mode == 3 ? QStringLiteral("公示地番号[") : QStringLiteral("基準地番号[")) + text("F_NUMBER1") + dash
                + part("F_NUMBER2") + dash + part("F_NUMBER3") + QLatin1Char(']')};
    // Modes 5 and 6 get here, since recordOf gives no record for other values; their number has
    // two parts and leaves out F_NUMBER2.
    default:
        return {(mode == 5 ? QStringLiteral("取引事例番号[") : QStringLiteral("収益事例番号[")) + text("F_NUMBER1")
                + dash + part("F_NUMBER3") + QLatin1Char(']')};
    }
}

QString messageOf(const RecordBase& rec, qint16 mode)
{
    QStringList lines = identityOf(rec, mode);
    lines << QStringLiteral("は、すでに存在しています。　上書きしますか？") << QString()
          << QStringLiteral("『上書き』　　　：このﾃﾞｰﾀを上書きします。")
          << QStringLiteral("『すべて上書き』：このﾃﾞｰﾀ以降全てのﾃﾞｰﾀを上書きします。")
          << QStringLiteral("『無視』　　　　：このﾃﾞｰﾀの上書きを無視します。")
          << QStringLiteral("『全て無視』　　：このﾃﾞｰﾀ以降の上書きを無視します。新規ﾃﾞｰﾀはｺﾋﾟｰ処理します。")
          << QStringLiteral("『ｷｬﾝｾﾙ』　　　 ：このﾃﾞｰﾀ以降のｺﾋﾟｰを中止します。");
    QString message;
    for (const QString& line : lines)
        message += line + QStringLiteral("\r\n");
    return message;
}

// Loads the row of the code into the record; False when the table has none.
bool readRecord(dao::Database& db, RecordBase& rec, const QString& code)
{
    bool ok = false;
    // Blanks around the code are dropped, so " 12 " looks for 12; text that is no number looks for
    // code 0.
    const double key = code.trimmed().toDouble(&ok);
    return readRow(db, rec, {{QStringLiteral("F_CODE"), Variant(ok ? key : 0.0)}});
}

} // namespace

// CustomizeWindowHint with only the title hint leaves the title bar without a close button, so the
// user answers with a button or Escape.
FrmCopyDlg::FrmCopyDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmCopyDlg"));
    setWindowTitle(QStringLiteral("上書き確認"));
    setFont(QFont(QStringLiteral("IPAGothic"), 9));

    imTxt = new QPlainTextEdit(this);
    imTxt->setObjectName(QStringLiteral("imTxt"));
    imTxt->setReadOnly(true);
    imTxt->setFixedSize(Twips::toPixels(9600), Twips::toPixels(2595));

    auto* SSPanel1 = new QWidget(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setFixedHeight(Twips::toPixels(555));
    auto* buttons = new QHBoxLayout(SSPanel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const auto addButton = [&](const char* name, const QString& caption, CopyAnswer n) {
        auto* button = new QPushButton(caption, SSPanel1);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(Twips::toPixels(1875), Twips::toPixels(420));
        buttons->addWidget(button);
        // The answer is captured by value because the parameter is gone when the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, n] { answer(n); });
        return button;
    };
    CsCmdOK = addButton("CsCmdOK", QStringLiteral("上書き"), CopyAnswer::OverWrite);
    CsCmdOverWriteAll = addButton("CsCmdOverWriteAll", QStringLiteral("すべて上書き"), CopyAnswer::OverWriteAll);
    CsCmdNonOverWrite = addButton("CsCmdNonOverWrite", QStringLiteral("無視"), CopyAnswer::Skip);
    CsCmdNonOverWriteAll = addButton("CsCmdNonOverWriteAll", QStringLiteral("全て無視"), CopyAnswer::SkipAll);
    CsCmdCancel = addButton("CsCmdCancel", QStringLiteral("ｷｬﾝｾﾙ"), CopyAnswer::Cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(0);
    layout->addWidget(imTxt);
    layout->addWidget(SSPanel1);
    setFixedSize(Twips::toPixels(9660), Twips::toPixels(3195));
}

CopyAnswer FrmCopyDlg::Disp(dao::Database& obDB, const QString& szCode, qint16 eImportMode)
{
    try {
        const std::unique_ptr<RecordBase> rec = recordOf(eImportMode);
        // The null test comes first, because readRecord takes the record by reference.
        if (!rec || !readRecord(obDB, *rec, szCode)) {
            MessageService::show(QStringLiteral("書き込み先のﾃﾞｰﾀが見つかりませんでした。"),
                                 QGuiApplication::applicationDisplayName(), MessageIcon::Warning);
            return CopyAnswer::Cancel;
        }
        imTxt->setPlainText(messageOf(*rec, eImportMode));
    } catch (const VbError& error) {
        MduMain::ShowErrMsg(error);
        return CopyAnswer::Cancel;
    }
    // move sets the top left corner, so half the dialog is taken off the screen's centre: with
    // 1920 by 1040 available from 0,0 and a 400 by 200 dialog, 959,519 less 199,99 gives 760,420.
    // Without a screen the dialog is not moved.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Set on each call, since the field would otherwise still hold the answer of an earlier Disp.
    m_answer = CopyAnswer::Cancel; // closed without a button (Escape)
    exec();
    return m_answer;
}

void FrmCopyDlg::answer(CopyAnswer n)
{
    // Stored before accept, which ends exec in Disp; the Cancel button closes this way too.
    m_answer = n;
    accept();
}
