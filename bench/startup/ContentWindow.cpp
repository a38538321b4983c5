// The start-up bench's second reference: a Qt main window holding the kinds of content the
// program's first screen shows, made of Qt's widgets alone: a maximized window with a status bar,
// an MDI child with a menu bar, a toolbar of standard icons, a folder tree and a panel of Japanese
// captions in group boxes. It reads no file and opens no database. Shown and ended as the
// program's is, it tells Qt's own cost of the first text, icons and layout from the program's.
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>

namespace {

const char* const kMenus[] = {"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ﾂｰﾙ(&T)", "ｳｨﾝﾄﾞｳ(&W)", "ﾍﾙﾌﾟ(&H)"};
const QStyle::StandardPixmap kTools[] = {QStyle::SP_ArrowBack, QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon,
                                         QStyle::SP_DialogOpenButton, QStyle::SP_TrashIcon};
const char* const kToolCaptions[] = {"戻る", "上書き保存", "コピー", "貼り付け", "切り取り"};
const char* const kGroups[] = {"表紙・設定", "近隣・類似", "基準表・比準表", "事例", "個別要因・地域要因", "その他"};
const char* const kButtons[] = {
    "表紙", "基本設定", "価格時点の設定", "近隣地域の概要", "類似地域の概要", "地域要因の比較", "基準表の作成",
    "比準表の選択", "比準表の修正", "取引事例の入力", "事例の選択", "事例の比較", "時点修正率", "個別的要因の設定",
    "格差率の算定", "地域要因格差", "収益価格の算定", "積算価格の算定", "買収地価格調書", "土地価格調整内訳表",
    "評価調書の印刷", "公示地・基準地", "標準地の選定", "画地条件", "ぶら下げ地", "残地補償", "補償額の集計",
    "書式の設定"};
const int kGroupSizes[] = {3, 3, 3, 5, 3, 11};
const char* const kInfo[] = {"価格時点：", "事務所名：", "路線(河川)名：", "工事箇所：", "工事番号："};

QWidget* menuPanel()
{
    auto* panel = new QWidget;
    auto* page = new QVBoxLayout(panel);
    auto* title = new QLabel(QStringLiteral("土地評価 ﾒｲﾝﾒﾆｭｰ"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    page->addWidget(title);
    auto* info = new QFormLayout;
    for (const char* caption : kInfo)
        info->addRow(QString::fromUtf8(caption), new QLabel);
    page->addLayout(info);
    auto* columns = new QHBoxLayout;
    int button = 0;
    for (int g = 0; g < 6; ++g) {
        auto* box = new QGroupBox(QString::fromUtf8(kGroups[g]));
        auto* column = new QVBoxLayout(box);
        for (int i = 0; i < kGroupSizes[g]; ++i)
            column->addWidget(new QPushButton(QString::fromUtf8(kButtons[button++])));
        column->addStretch();
        columns->addWidget(box);
    }
    page->addLayout(columns);
    page->addStretch();
    return panel;
}

QWidget* firstScreen(QStyle* style)
{
    auto* screen = new QWidget;
    auto* layout = new QVBoxLayout(screen);
    auto* menus = new QMenuBar;
    for (const char* caption : kMenus)
        menus->addMenu(QString::fromUtf8(caption))->addAction(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞの変更(&C)..."));
    layout->setMenuBar(menus);
    auto* tools = new QToolBar;
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (int i = 0; i < 5; ++i)
        tools->addAction(style->standardIcon(kTools[i]), QString::fromUtf8(kToolCaptions[i]));
    layout->addWidget(tools);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞ")});
    root->setIcon(0, style->standardIcon(QStyle::SP_DriveHDIcon));
    auto* masters = new QTreeWidgetItem(root, {QStringLiteral("ﾏｽﾀ")});
    masters->setIcon(0, style->standardIcon(QStyle::SP_DirClosedIcon));
    tree->expandAll();
    auto* split = new QSplitter;
    split->addWidget(tree);
    split->addWidget(menuPanel());
    layout->addWidget(split, 1);
    return screen;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.statusBar()->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞを選択してください")), 1);
    window.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("INS")));
    window.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("NUM")));
    area->addSubWindow(firstScreen(window.style()))->showMaximized();
    window.showMaximized();
    QTimer::singleShot(0, &app, [] {
        std::printf("%lld\n", static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
