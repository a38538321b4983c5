// The whole report of a card: the pages of page order and of binding order for a fixture card,
// the runs' edge cases, the screen's messages, a failing page and a cancelled run (nothing of
// either is printed), and the report as one PDF file.
#include "CaptionCheck.h"
#include "records/RecordAccess.h"
#include "EveryBoxAnswered.h"
#include "foundation/MduMain.h"
#include "HostileValues.h"
#include "KillPoint.h"
#include "PriceCard.h"
#include "pricing/ClsJitenShusei.h"
#include "records/ClsTKobetsuSettei.h"
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/ColumnTable.h"
#include "records/TableRows.h"
#include "reports/kit/FieldLabels.h"
#include "reports/kit/ReportRun.h"
#include "reports/kit/RunProgress.h"
#include "reports/runs/PageRegistry.h"
#include "reports/runs/PrintRun.h"
#include "reports/screens/FrmHyokaPrint.h"
#include "reports/screens/PrintProgressDialog.h"
#include "reports/screens/ReportForms.h"
#include "screens/MainFrame.h"
#include "screens/MduMainForms.h"
#include "screens/ScreenForm.h"
#include "ScriptedMessages.h"
#include "SmallDisk.h"
#include "UserDocuments.h"
#include "widgets/report/ReportTemplate.h"
#include "youin/ClsYouinAll.h"

#include <QCheckBox>
#include <QSet>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <limits>
#include <sys/resource.h>

namespace {

constexpr int kPages = 14;

std::array<bool, kPages> pagesOn(std::initializer_list<int> pages)
{
    std::array<bool, kPages> on{};
    for (int page : pages)
        on[size_t(page - 1)] = true;
    return on;
}

std::array<bool, kPages> allPages()
{
    std::array<bool, kPages> on{};
    on.fill(true);
    return on;
}

// The sheets of one survey set, first to third page: the residential templates with the region
// label and the entry of column 2.
QStringList kobetsu(const QString& region, const QString& entry)
{
    return {u"Rpt_06-01_KobetsuJyutakuHyojun1 "_s + region + u" "_s + entry,
            u"Rpt_06-01_KobetsuJyutakuHyojun2 "_s + region + u" "_s + entry,
            u"Rpt_06-01_KobetsuJyutaku3 "_s + region + u" "_s + entry};
}
QStringList chiiki(const QString& region)
{
    return {u"Rpt_06-03_ChiikiJyutakuHyojun1 "_s + region, u"Rpt_06-03_ChiikiJyutakuHyojun2 "_s + region,
            u"Rpt_06-03_ChiikiJyutakuHyojun3 "_s + region};
}
// The criteria sheets of one region: three individual pages, one area page (residential).
QStringList kijunKobetsu(const QString& region)
{
    return {u"Rpt_06-02_KijunKobetsuJyutaku1 "_s + region, u"Rpt_06-02_KijunKobetsuJyutaku2 "_s + region,
            u"Rpt_06-02_KijunKobetsuJyutaku3 "_s + region};
}
QStringList kijunChiiki(const QString& region) { return {u"Rpt_06-04_KijunChiikiJyutaku "_s + region}; }

// The boxes shown, each with the text the status bar held while it waited.
class BoxesWithStatus : public ScriptedMessages {
public:
    QStringList status;

protected:
    MessageAnswer present(const MessageRequest& request) override
    {
        status << MainFrame::SBarMsg();
        return ScriptedMessages::present(request);
    }
};

// Two residential neighbourhoods: I (standard land 11) with the similar regions A (21, cases t1
// and p1) and B (22, case t2), the subject lands a1 and a2, the cases t3 and p3 and every income
// and cost sheet; II (standard land 12) with the subject land b1, the income case s5 and a cost
// sheet.
struct WholeReport : PriceCard {
    qint32 n1 = 0, n2 = 0;
    BoxesWithStatus messages;
    QString pdfFile; // the file a PDF run is handed, as the screen hands the one chosen

    void SetUp() override
    {
        PriceCard::SetUp();
        createTableOf(*db, ClsTKobetsuSettei());
        n1 = CaseDb::addNeighbourhood(*db, 1, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 11}});
        n2 = CaseDb::addNeighbourhood(*db, 2, 1, u"標準住宅地域"_s, {{"F_HYOJUN_FUGOU", 12}});
        const qint32 a = CaseDb::addSimilar(*db, n1, u"A"_s, 1, {{"F_HYOJUN_FUGOU", u"21"_s}});
        const qint32 b = CaseDb::addSimilar(*db, n1, u"B"_s, 2, {{"F_HYOJUN_FUGOU", u"22"_s}});
        addJirei("T_RUIJI", a, CaseDb::ToriJirei, 1, 1, u"t1"_s);
        addLand("T_RUIJI", a, CaseDb::Kouji, 1, u"p1"_s);
        addJirei("T_RUIJI", b, CaseDb::ToriJirei, 1, 2, u"t2"_s);
        addJirei("T_JYOKYO", n1, CaseDb::ToriJirei, 1, 3, u"t3"_s);
        addLand("T_JYOKYO", n1, CaseDb::Kouji, 3, u"p3"_s);
        addJirei("T_JYOKYO", n2, CaseDb::Shueki, 1, 5, u"s5"_s);
        addTaisho(n1, 1, {{"F_FUGOU", u"a1"_s}, {"F_CHISEKI", 100.0}, {"F_BAISHU_KAKAKU", 50000}});
        addTaisho(n1, 2, {{"F_FUGOU", u"a2"_s}, {"F_CHISEKI", 120.0}, {"F_BAISHU_KAKAKU", 52000}});
        addTaisho(n2, 1, {{"F_FUGOU", u"b1"_s}, {"F_CHISEKI", 90.0}, {"F_BAISHU_KAKAKU", 48000}});
        store<ClsTTRShuekiKan>(n1, {{u"F_SHUEKI"_s, 81000.0}});
        store<ClsTTRShuekiChoku>(n1, {{u"F_TOCHI_SHUEKI"_s, 82000.0}});
        store<ClsTTRSekisan>(n1, {{u"F_SEKISAN"_s, 83000.0}});
        store<ClsTTRSekisan>(n2, {{u"F_SEKISAN"_s, 84000.0}});
        for (const QString& name : QDir(program.file(u"CorV8"_s)).entryList({u"*.svg"_s}))
            m_names.insert(ReportTemplate::load(program.file(u"CorV8/"_s + name)).get(), QFileInfo(name).completeBaseName());
    }

    template <class Row>
    void store(qint32 jyokyo, const QList<std::pair<QString, Variant>>& values)
    {
        Row row;
        row.Clear();
        row.COLDATA(u"F_JYOKYO_CODE"_s, jyokyo);
        for (const auto& [field, value] : values)
            row.COLDATA(field, value);
        insertNewRow(*db, row);
    }

    // A page as the sequences name it: its template, and on a survey sheet the region and the
    // entry of column 2.
    QString label(const ReportPage& page) const
    {
        QString text = m_names.value(&page.form(), u"?"_s);
        if (!text.startsWith(u"Rpt_06-"_s))
            return text;
        for (const char* field : {"F_CHIIKI", "F_FUGOU_2"}) {
            const QString name = QLatin1String(field);
            if (page.hasField(name) && !page.text(name).simplified().isEmpty())
                text += u" "_s + page.text(name).simplified();
        }
        return text;
    }

    // The pages of a run of the report-print screen, as output.
    QStringList run(const std::array<bool, kPages>& pages, bool binding, std::int32_t mode = MduPrint::ePreview,
                    RunProgress* progress = nullptr, WholeReportResult expected = WholeReportResult::Printed)
    {
        PageRecorder recorder;
        const qsizetype boxes = messages.status.size();
        EXPECT_EQ(PrintWholeReport(mode, card.path(), pages, binding, progress, pdfFile), expected);
        // Every box of the run (the notes, the offer to open the PDF) waits with the bar clear.
        EXPECT_EQ(messages.status.mid(boxes), QStringList(messages.status.size() - boxes, QString()));
        QStringList labels;
        for (const ReportPage& page : recorder.pages)
            labels << label(page);
        return labels;
    }

    // The report as a PDF file, whose pages must be those of `pages`: its text, and the warning
    // the job ended with.
    struct Printed {
        QString text;
        QString warning;
    };
    Printed printPdf(const QString& name, const QStringList& pages)
    {
        pdfFile = card.file(name);
        messages.answer(MessageAnswer::Ok).answer(MessageAnswer::No);
        EXPECT_EQ(run(allPages(), false, MduPrint::ePdf), pages);
        if (qEnvironmentVariableIsSet("VALMORA_PDF_DIR"))
            QFile::copy(pdfFile, qEnvironmentVariable("VALMORA_PDF_DIR") + u"/"_s + name);
        return {pdfPages(pdfFile).join(u"\f"_s), messages.shown().isEmpty() ? QString() : messages.shown().first().text};
    }

    // A number that is no number as a text prints it: "inf", "-INF", "nan" in any case.
    static QRegularExpression noNumber()
    {
        return QRegularExpression(u"\\b(inf|nan)\\b"_s, QRegularExpression::CaseInsensitiveOption);
    }

    // The warning names values printed blank, these among them.
    static void expectBlanks(const QString& warning, const QStringList& lines)
    {
        EXPECT_TRUE(warning.startsWith(u"次の値は印刷できないため、空欄にしました。"_s)) << warning.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(warning.contains(line)) << line.toStdString() << "\n" << warning.toStdString();
    }

    static QStringList head()
    {
        return {u"Rpt_01-00_Hyoshi"_s,      u"Rpt_02-00_HyojunChosho"_s, u"Rpt_03-00_HijunKakaku"_s, u"Rpt_03-00_HijunKakaku"_s,
                u"Rpt_05-00_BaishuKakaku"_s, u"Rpt_05-00_BaishuKakaku"_s, u"RptChosei"_s,            u"RptChosei"_s,
                u"RptRuijiGaiyo"_s,         u"Rpt_04-01_JitenShusei"_s,  u"Rpt_04-01_JitenShusei"_s};
    }
    static QStringList incomeAndCost()
    {
        return {u"RptShuekiKan"_s, u"Rpt_07-01_ShuekiChoku1"_s, u"Rpt_07-01_ShuekiChoku2"_s, u"Rpt_08-01_Sekisan"_s,
                u"Rpt_08-01_Sekisan"_s};
    }

    QHash<const ReportTemplate*, QString> m_names;
};

// The survey and criteria sheets name a similar region by its own symbol.
const QString I = u"同一状況地域 XI"_s, II = u"同一状況地域 XII"_s, A = u"類似地域 A"_s, B = u"類似地域 B"_s;

TEST_F(WholeReport, PageOrderAndBindingOrder)
{
    const QStringList pageOrder = head() + kobetsu(I, u"対象地 － a1"_s) + kobetsu(II, u"対象地 － b1"_s)
                                  + kobetsu(I, u"取引事例地 － t3"_s) + kobetsu(II, u"収益還元地 － s5"_s)
                                  + kobetsu(A, u"取引事例地 － t1"_s) + kobetsu(B, u"取引事例地 － t2"_s)
                                  + kijunKobetsu(I) + kijunKobetsu(II) + kijunKobetsu(A) + kijunKobetsu(B)
                                  + chiiki(I) + chiiki(II) + kijunChiiki(I) + kijunChiiki(II) + incomeAndCost();
    EXPECT_EQ(run(allPages(), false), pageOrder);
    EXPECT_EQ(preview.shown, QList<std::int32_t>{1});

    const QStringList bindingOrder = head() + kobetsu(A, u"取引事例地 － t1"_s) + kijunKobetsu(A)
                                     + kobetsu(B, u"取引事例地 － t2"_s) + kijunKobetsu(B) + chiiki(I) + kijunChiiki(I)
                                     + kobetsu(I, u"対象地 － a1"_s) + kobetsu(I, u"取引事例地 － t3"_s) + kijunKobetsu(I)
                                     + chiiki(II) + kijunChiiki(II) + kobetsu(II, u"対象地 － b1"_s)
                                     + kobetsu(II, u"収益還元地 － s5"_s) + kijunKobetsu(II) + incomeAndCost();
    EXPECT_EQ(run(allPages(), true), bindingOrder);
    EXPECT_TRUE(messages.shown().isEmpty());

    // The older order: pages 1 to 6, the indirect income and cost sheets, then pages 8 and 10.
    PageRecorder recorder;
    {
        ClsRpt_CoRpt rpt;
        for (int page = 1; page <= kPages; ++page)
            rpt.PrintEnable(page, true);
        rpt.DBPath(card.path());
        rpt.CreateRptObj_bak(MduPrint::ePreview);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePreview, 1);
    }
    QStringList older;
    for (const ReportPage& page : recorder.pages)
        older << label(page);
    const QStringList incomeAndCost{u"RptShuekiKan"_s, u"Rpt_08-01_Sekisan"_s, u"Rpt_08-01_Sekisan"_s};
    EXPECT_EQ(older, head().mid(0, 9) + incomeAndCost + pageOrder.mid(11, 18 + 12) + chiiki(I) + chiiki(II)
                         + kijunChiiki(I) + kijunChiiki(II));
}

TEST_F(WholeReport, EdgeCasesOfTheRuns)
{
    // 14 before 13 in both orders; binding order with only the cover prints it alone.
    for (bool binding : {false, true}) {
        EXPECT_EQ(run(pagesOn({13, 14}), binding), (QStringList{u"Rpt_07-01_ShuekiChoku1"_s, u"Rpt_07-01_ShuekiChoku2"_s,
                                                               u"Rpt_08-01_Sekisan"_s, u"Rpt_08-01_Sekisan"_s}))
            << binding;
        EXPECT_EQ(run(pagesOn({1}), binding), QStringList{u"Rpt_01-00_Hyoshi"_s}) << binding;
    }
    // Pages 8 and 10 in binding order without similar regions.
    db->execute(u"DELETE FROM \"T_RUIJI\""_s);
    EXPECT_EQ(run(pagesOn({8, 10}), true), chiiki(I) + kobetsu(I, u"対象地 － a1"_s) + kobetsu(I, u"取引事例地 － t3"_s)
                                               + chiiki(II) + kobetsu(II, u"対象地 － b1"_s)
                                               + kobetsu(II, u"収益還元地 － s5"_s));
    EXPECT_TRUE(messages.shown().isEmpty());

    // All off: nothing printed, but the title row read and the time correction loaded.
    ClsRpt_CoRpt rpt;
    rpt.DBPath(card.path());
    rpt.CreateRptObj(MduPrint::ePreview);
    EXPECT_EQ(rpt.Context().Run().PageCount(), 0);
    EXPECT_EQ(RecordAccess::Value(rpt.TitleRec(), u"F_JITEN_YEAR"_s).toLong(), 5);
    EXPECT_EQ(rpt.JitenShusei().KinrinHikakuCnt(*jyokyo(n1)), 2);
}

TEST_F(WholeReport, MessagesOfTheScreen)
{
    messages.answer(MessageAnswer::Ok);
    EXPECT_TRUE(run({}, false, MduPrint::ePreview, nullptr, WholeReportResult::NothingChosen).isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, u"印刷物が選択されていません。印刷対象にチェックを入れてください。"_s);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Warning);

    // A card without neighbourhoods and only the survey and criteria sheets ticked.
    db->execute(u"DELETE FROM \"T_JYOKYO\""_s);
    messages.answer(MessageAnswer::Ok);
    EXPECT_TRUE(run(pagesOn({8, 9, 10, 11}), true, MduPrint::ePreview, nullptr, WholeReportResult::NothingPrinted).isEmpty());
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].text, u"印刷物はありません。"_s);
    EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Information);
    EXPECT_TRUE(preview.shown.isEmpty());
}

// A user's template that lost a field the direct income sheet writes: the run ends with the
// print-error box, the PDF begun is removed and the preview shows nothing.
TEST_F(WholeReport, AFailingPageSendsNothing)
{
    const QString path = program.file(u"CorV8/Rpt_07-01_ShuekiChoku2.svg"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray svg = file.readAll();
    file.close();
    const QRegularExpression firstField(u"id=\"(F_[A-Z0-9_]+)\""_s);
    const QString field = firstField.match(QString::fromUtf8(svg)).captured(1);
    ASSERT_FALSE(field.isEmpty());
    svg.replace("id=\"" + field.toUtf8() + "\"", "id=\"F_RENAMED\"");
    program.write(u"CorV8/Rpt_07-01_ShuekiChoku2.svg"_s, svg);

    const QString pdf = card.file(u"whole.pdf"_s);
    pdfFile = pdf;
    for (std::int32_t mode : {MduPrint::ePdf, MduPrint::ePreview}) {
        messages.answer(MessageAnswer::Ok);
        const QStringList pages = run(allPages(), true, mode, nullptr, WholeReportResult::Failed);
        EXPECT_EQ(pages.size(), 51) << mode; // up to the first direct income page
        // The box names the page and region the run stopped at and the field the template lacks.
        const QString told = messages.shown().last().text;
        EXPECT_TRUE(told.startsWith(u"印刷中にエラーが発生しました。処理を中断します。\r\n\r\n収益価格算出表(直接) 同一状況地域 I\r\n"_s))
            << told.toStdString();
        EXPECT_TRUE(told.contains(field)) << told.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_TRUE(preview.pages.isEmpty());
    }
    EXPECT_TRUE(preview.shown.isEmpty());
}

// Stops the run at a page; records the steps it was told.
class StopAt : public RunProgress {
public:
    explicit StopAt(int page) : m_page(page) {}
    void step(const QString& page, const QString& region) override { steps << page + u"|"_s + region; }
    void pageOutput(std::int32_t pages) override
    {
        if (pages == m_page)
            throw PrintCancelled();
    }
    void built() override { ++builtCount; }
    QStringList steps;
    int builtCount = 0;

private:
    int m_page;
};

TEST_F(WholeReport, ACancelledRunPrintsNothing)
{
    const QString pdf = card.file(u"whole.pdf"_s);
    pdfFile = pdf;
    StopAt stop(20);
    EXPECT_EQ(run(allPages(), true, MduPrint::ePdf, &stop, WholeReportResult::Cancelled).size(), 20);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(stop.builtCount, 1);
    EXPECT_EQ(stop.steps.mid(0, 3), (QStringList{u"表紙|"_s, u"標準地価格調書|"_s, u"比準価格算出表|"_s}));
    EXPECT_TRUE(stop.steps.contains(u"比準価格算出表|同一状況地域 II"_s));
    EXPECT_TRUE(stop.steps.contains(u"個別的要因調査票及び算定表|同一状況地域 I"_s));

    StopAt never(0);
    EXPECT_EQ(run(allPages(), false, MduPrint::ePreview, &never).size(), 54);
    EXPECT_TRUE(never.steps.contains(u"地域要因調査票及び算定表|同一状況地域 II"_s));
}

// The whole report as one PDF file: a page for every page output, each with its title.
TEST_F(WholeReport, OnePdfFile)
{
    const QString pdf = card.file(u"whole.pdf"_s);
    pdfFile = pdf;
    messages.answer(MessageAnswer::No); // the offer to open the file
    const QStringList labels = run(allPages(), true, MduPrint::ePdf);
    ASSERT_EQ(labels.size(), 54);
    const QString info = runTool(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+54\\n"_s))) << info.toStdString();
    const QHash<QString, QString> titles{
        {u"Rpt_01-00_Hyoshi"_s, u"土地評価調書"_s},          {u"Rpt_02-00_HyojunChosho"_s, u"標準地価格調書"_s},
        {u"Rpt_03-00_HijunKakaku"_s, u"比準価格算出表"_s},   {u"Rpt_05-00_BaishuKakaku"_s, u"買収地価格調書"_s},
        {u"RptChosei"_s, u"土地価格調整内訳表"_s},           {u"RptRuijiGaiyo"_s, u"類似地域概要説明表"_s},
        {u"Rpt_04-01_JitenShusei"_s, u"時点修正変動率認定表"_s}, {u"Rpt_06-01"_s, u"個別的要因調査票及び算定表"_s},
        {u"Rpt_06-03"_s, u"地域要因調査票及び算定表"_s},     {u"RptShuekiKan"_s, u"収益価格算出表（間接法）"_s},
        {u"Rpt_06-02"_s, u"個別格差認定基準表"_s},           {u"Rpt_06-04"_s, u"地域格差認定基準表"_s},
        {u"Rpt_07-01"_s, u"収益価格算出表（直接法）"_s},     {u"Rpt_08-01_Sekisan"_s, u"積算価格算出表"_s}};
    const QStringList texts = pdfPages(pdf);
    ASSERT_EQ(texts.size(), labels.size());
    for (qsizetype p = 0; p < labels.size(); ++p) {
        QString title;
        for (auto it = titles.begin(); it != titles.end(); ++it)
            if (labels[p].startsWith(it.key()))
                title = it.value();
        QString text = texts[p];
        text.remove(QRegularExpression(u"\\s"_s));
        EXPECT_TRUE(!title.isEmpty() && text.contains(title)) << p << " " << labels[p].toStdString();
    }
    if (const QString folder = qEnvironmentVariable("VALMORA_SHOTS"); !folder.isEmpty()) {
        QFile::remove(folder + u"/WholeReport.pdf"_s);
        QFile::copy(pdf, folder + u"/WholeReport.pdf"_s);
    }
}

// The screen: its boxes in screen order with their defaults, all on and off, the warning of no
// page, and the bound report written to the PDF file the user chooses.
TEST_F(WholeReport, TheScreen)
{
    ReportForms::Register();
    MduMain::RegisterForm(u"ProbeOpener"_s, [] { return new QWidget; });
    QWidget* opener = MduMain::CreateFormByName(u"ProbeOpener"_s);
    opener->show();
    auto* screen = qobject_cast<FrmHyokaPrint*>(ScreenForm::Open(opener, u"FrmHyokaPrint"_s, card.path()));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), u"評価書印刷:【"_s + card.path() + u"】"_s);
    EXPECT_FALSE(opener->isVisible());

    const struct {
        int box;
        const char* caption;
        bool ticked;
    } boxes[] = {{0, "表紙", true},
                 {1, "標準地価格調書", true},
                 {2, "比準価格算出表", true},
                 {3, "買収地価格調書", true},
                 {4, "土地価格調整内訳表", true},
                 {5, "類似地域概要説明表", true},
                 {6, "時点修正変動率認定表", true},
                 {11, "収益価格算出表(間接)", false},
                 {13, "収益価格算出表(直接)", false},
                 {12, "積算価格算出表", false},
                 {7, "個別的要因調査票及び算定表", true},
                 {8, "個別格差認定基準表", true},
                 {9, "地域要因調査票及び算定表", true},
                 {10, "地域格差認定基準表", true}};
    int lastY = -1;
    for (const auto& b : boxes) {
        QCheckBox* box = screen->Check(b.box);
        EXPECT_EQ(box->objectName(), u"Check(%1)"_s.arg(b.box));
        EXPECT_EQ(box->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(box->isChecked(), b.ticked) << b.box;
        const int y = box->mapTo(screen, QPoint()).y();
        EXPECT_GT(y, lastY) << b.box;
        lastY = y;
    }
    QStringList texts;
    for (const QLabel* label : screen->findChildren<QLabel*>())
        texts << label->text();
    for (const char* text : {"↓製本順", "※製本順とは", "■類似地域Ａ（標準地-事例）", "次の類似地域Ｂへ", "次の地域へ"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    showAsScreen(*screen);
    checkCaptions(*screen, u"FrmHyokaPrint"_s);
    if (const QString folder = qEnvironmentVariable("VALMORA_SCREENSHOTS"); !folder.isEmpty()) {
        screen->resize(1100, 760);
        screen->grab().save(folder + u"/FrmHyokaPrint.png"_s);
    }

    screen->CsCmdAllOff_Click();
    messages.answer(MessageAnswer::Ok);
    screen->TBar_ToolClick(u"ID_製本プレビュー"_s);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, u"印刷物が選択されていません。印刷対象にチェックを入れてください。"_s);

    screen->CsCmdAllOn_Click();
    for (int i = 0; i < kPages; ++i)
        EXPECT_TRUE(screen->Check(i)->isChecked()) << i;
    const QString pdf = card.file(u"bound.pdf"_s);
    const UserDocuments documents;
    ScriptedFileDialogs files;
    files.answer(QString()).answer(pdf); // the first choice cancelled: nothing runs
    screen->TBar_ToolClick(u"ID_製本PDF"_s);
    EXPECT_FALSE(QFile::exists(pdf));
    messages.answer(MessageAnswer::No); // the offer to open the file
    screen->TBar_ToolClick(u"ID_製本PDF"_s);
    EXPECT_TRUE(runTool(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+54\\n"_s)));
    ASSERT_EQ(files.requests().size(), 2);
    EXPECT_EQ(QFileInfo(files.requests()[1].folder).path(), documents.path()) << "not in the card's folder";
    EXPECT_TRUE(files.requests()[1].folder.endsWith(u"_評価書.pdf"_s));
    EXPECT_TRUE(screen->isEnabled());

    screen->close();
    EXPECT_TRUE(opener->isVisible());
    for (QWidget* form : MduMain::LoadedForms())
        MduMain::UnloadFormInstance(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every byte of a file; empty when it cannot be read.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The process may write files up to `bytes` long; a write past it fails, or with `killed` the
// process dies at it as if killed.
void limitFileSize(qint64 bytes, bool killed)
{
    signal(SIGXFSZ, killed ? [](int) { raise(SIGKILL); } : SIG_IGN);
    const rlimit limit{rlim_t(bytes), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The whole report over an existing PDF file: a cancel, a full disk (writes past a size fail)
// and kills at writes spread over the file all leave the file as it was; the failed write is
// told, never "作成しました".
TEST_F(WholeReport, AnExistingPdfSurvivesACancelAFullDiskAndKills)
{
    const QString measured = card.file(u"measured.pdf"_s);
    pdfFile = measured;
    messages.answer(MessageAnswer::No);
    run(allPages(), true, MduPrint::ePdf);
    const qint64 size = QFileInfo(measured).size();
    ASSERT_GT(size, 64 * 1024);

    const QString pdf = card.write(u"whole.pdf"_s, "%PDF-1.4 the report printed before\n%%EOF\n");
    const QByteArray before = contents(pdf);
    pdfFile = pdf;
    StopAt stop(20);
    run(allPages(), true, MduPrint::ePdf, &stop, WholeReportResult::Cancelled);
    EXPECT_EQ(contents(pdf), before);

    const auto full = KillPoint::KilledAt(std::numeric_limits<int>::max(), [&] {
        limitFileSize(size / 2, false);
        messages.answer(MessageAnswer::Ok);
        const WholeReportResult result = PrintWholeReport(MduPrint::ePdf, card.path(), allPages(), true, nullptr, pdf);
        const QString told = messages.shown().isEmpty() ? QString() : messages.shown().last().text;
        if (result != WholeReportResult::Failed || !told.contains(u"ＰＤＦファイルを作成できませんでした。"_s)
            || told.contains(u"作成しました"_s))
            throw std::runtime_error("a failed write was not told");
    });
    EXPECT_EQ(full, KillPoint::End::Finished);
    EXPECT_EQ(contents(pdf), before);

    constexpr int kKills = 6;
    int killed = 0;
    for (int k = 0; k < kKills; ++k) {
        const qint64 limit = KillPoint::Spread(k, kKills, int(size - 1));
        killed += KillPoint::KilledAt(std::numeric_limits<int>::max(), [&] {
                      limitFileSize(limit, true);
                      messages.answer(MessageAnswer::No);
                      PrintWholeReport(MduPrint::ePdf, card.path(), allPages(), true, nullptr, pdf);
                  }) == KillPoint::End::Killed;
        EXPECT_EQ(contents(pdf), before) << "killed at byte " << limit;
    }
    EXPECT_EQ(killed, kKills);
}

// The whole report as a PDF on a disk too small for it: the run stops at the page whose
// write failed, tells the file and that the disk is full, and leaves nothing on the disk.
TEST_F(WholeReport, APdfOnAFullDiskStopsAtTheFailedWriteAndSaysTheDiskIsFull)
{
    pdfFile = card.file(u"measured.pdf"_s);
    messages.answer(MessageAnswer::No);
    const qsizetype allPagesCount = run(allPages(), true, MduPrint::ePdf).size();
    const qint64 size = QFileInfo(pdfFile).size();
    ASSERT_GT(size, 64 * 1024);

    const SmallDisk disk(32 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk can be mounted here (no user namespace, not root)";
    pdfFile = disk.file(u"whole.pdf"_s);
    messages.answer(MessageAnswer::Ok);
    const qsizetype printed = run(allPages(), true, MduPrint::ePdf, nullptr, WholeReportResult::Failed).size();
    EXPECT_LT(printed, allPagesCount * 3 / 4) << "the run went on after the failed write";
    ASSERT_EQ(messages.shown().size(), 2);
    const QString told = messages.shown().last().text;
    EXPECT_TRUE(told.contains(u"「"_s + pdfFile + u"」"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"ＰＤＦファイルを作成できませんでした。\r\nディスクの空き容量が不足しています。"_s)) << told.toStdString();
    EXPECT_EQ(messages.shown().last().icon, MessageIcon::Warning);
    EXPECT_TRUE(QDir(QFileInfo(pdfFile).path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Card data no page can print: amounts that are not finite (past every range) and an impossible
// price date print blank, the run's warning naming page, region and field; texts with invalid
// UTF-8 print with replacement characters on the same pages as before.
TEST_F(WholeReport, ValuesThatCannotPrintAreBlankAndNamed)
{
    const QStringList clean = run(allPages(), false);
    const double inf = std::numeric_limits<double>::infinity();
    db->execute(u"UPDATE \"T_SEKISAN\" SET \"F_SEKISAN\" = ? WHERE \"F_JYOKYO_CODE\" = ?"_s, {Variant(inf), Variant(n1)});
    db->execute(u"UPDATE \"T_SEKISAN\" SET \"F_SEKISAN\" = ? WHERE \"F_JYOKYO_CODE\" = ?"_s, {Variant(-inf), Variant(n2)});
    db->execute(u"UPDATE \"T_SHUEKIKAN\" SET \"F_SHUEKI\" = ?"_s, {Variant(inf)});
    setTitle({{"F_JITEN_YEAR", 99999}, {"F_JITEN_MONTH", 13}, {"F_JITEN_DAY", -5}});
    for (const char* sql : {"UPDATE \"T_JYOKYO\" SET \"F_TOKUCHO\" = CAST(x'e6a899ff41fe' AS TEXT)",
                            "UPDATE \"T_SEKISAN\" SET \"F_RIYU\" = CAST(x'c3' AS TEXT)",
                            "UPDATE \"T_TAISHO\" SET \"F_SHOZAI\" = CAST(x'ff' || CAST(\"F_FUGOU\" AS BLOB) AS TEXT)"})
        db->execute(QString::fromLatin1(sql));
    // A published price of day 99999999 (in its case and its slot) and a case of an era not known.
    db->execute(u"UPDATE \"T_JYOKYO\" SET \"F_KOUJI_JITEN\" = '99999999' WHERE \"F_CODE\" = ?"_s, {Variant(n1)});
    hikaku->execute(u"UPDATE \"T_KOUJI\" SET \"F_JITEN\" = '99999999' WHERE \"F_NUMBER1\" = 'P3'"_s);
    hikaku->execute(u"UPDATE \"T_TORIJIREI\" SET \"F_JIREI_JITEN_ERA\" = '未知元号' WHERE \"F_NUMBER1\" = 'T3'"_s);

    const auto [text, warning] = printPdf(u"hostile.pdf"_s, clean);
    for (const QString& unprintable : {u"inf"_s, u"INF"_s, u"nan"_s, u"99999"_s, u"13月"_s, u"7981"_s})
        EXPECT_FALSE(text.contains(unprintable, Qt::CaseSensitive)) << unprintable.toStdString();
    expectBlanks(warning, {u"表紙：価格時点（日付になりません）"_s, u"比準価格算出表 同一状況地域 I：取引時点・価格時点（3列目・取-t3）（日付になりません）"_s,
                           u"比準価格算出表 同一状況地域 I：取引時点・価格時点（6列目・公-p3）（日付になりません）"_s,
                           u"積算価格算出表 同一状況地域 I：積算価格（範囲外の数値です）"_s,
                           u"積算価格算出表 同一状況地域 II：積算価格（範囲外の数値です）"_s,
                           u"収益価格算出表(間接) 同一状況地域 I：収益価格（範囲外の数値です）"_s});
}

// Numbers that are none where pages compute with them (a valuation price, a plot's area, the
// standard land's symbol): the run goes on, each such value blank and named.
TEST_F(WholeReport, NumbersThatAreNoneLeaveEveryPage)
{
    const QStringList clean = run(allPages(), false);
    const double inf = std::numeric_limits<double>::infinity();
    update("T_JYOKYO", n1, {{"F_HYOKA_KAKAKU", inf}});
    update("T_JYOKYO", n2, {{"F_HYOJUN_FUGOU", -inf}});
    db->execute(u"UPDATE \"T_TAISHO\" SET \"F_CHISEKI\" = ? WHERE \"F_FUGOU\" = 'a1'"_s, {Variant(inf)});

    // Region II's survey sheets lose its numeral.
    const QStringList pages = clean.join(u"\n"_s).replace(u"同一状況地域 XII"_s, u"同一状況地域"_s).split(u"\n"_s);
    const auto [text, warning] = printPdf(u"numbers.pdf"_s, pages);
    EXPECT_FALSE(text.contains(noNumber())) << text.toStdString();
    // The survey sheet says on itself why its cells are blank.
    const QStringList sheets = text.split(u'\f').filter(u"個別的要因調査票及び算定表"_s);
    EXPECT_FALSE(sheets.filter(u"空欄："_s).filter(u"（範囲外の数値です）"_s).isEmpty()) << sheets.join(u"\n"_s).toStdString();
    // The symbol printed as a text blanks too, on every page that prints it.
    expectBlanks(warning, {u"買収地価格調書 同一状況地域 I：試算価格（1行目）（範囲外の数値です）"_s,
                           u"土地価格調整内訳表 同一状況地域 I：地積（2行目）（範囲外の数値です）"_s,
                           u"土地価格調整内訳表 同一状況地域 I：合計・調整前の価格（範囲外の数値です）"_s,
                           u"個別的要因調査票及び算定表 同一状況地域 II：符号・地域（標準地）（範囲外の数値です）"_s,
                           u"比準価格算出表 同一状況地域 II：標準地符号（1列目・収-s5）（範囲外の数値です）"_s,
                           u"買収地価格調書 同一状況地域 II：標準地番号（範囲外の数値です）"_s,
                           u"個別的要因調査票及び算定表 同一状況地域 II：符号（標準地）（範囲外の数値です）"_s});
}

// The valuation price kept as the text "NaN" stops none of the pages that compute from it: the
// purchase-land page and the survey sheets print, the price and what rests on it blank and named.
TEST_F(WholeReport, AValuationPriceKeptAsNaNStopsNoPage)
{
    db->execute(u"UPDATE T_JYOKYO SET F_HYOKA_KAKAKU = 'NaN'"_s);
    EveryBoxAnswered boxes;
    PageRecorder recorder;
    EXPECT_EQ(PrintWholeReport(MduPrint::ePreview, card.path(), pagesOn({3, 4, 8}), false), WholeReportResult::Printed)
        << (boxes.shown.isEmpty() ? std::string() : boxes.shown.last().text.toStdString());
    QSet<QString> printed;
    for (const ReportPage& page : recorder.pages) {
        printed << label(page).section(u' ', 0, 0);
        for (const ReportFieldDef& field : page.form().fields())
            EXPECT_FALSE(field.isText && page.text(field.name).contains(noNumber())) << label(page).toStdString() << " " << field.name.toStdString();
    }
    for (const QString& name : {u"Rpt_03-00_HijunKakaku"_s, u"Rpt_05-00_BaishuKakaku"_s})
        EXPECT_TRUE(printed.contains(name)) << name.toStdString();
    EXPECT_TRUE(std::any_of(printed.cbegin(), printed.cend(), [](const QString& name) { return name.startsWith(u"Rpt_06-"_s); }));
    ASSERT_FALSE(boxes.shown.isEmpty());
    EXPECT_TRUE(boxes.shown.last().text.contains(u"（数値ではありません）"_s)) << boxes.shown.last().text.toStdString();
}

// Each number column of the regions' and the cases' tables set, one at a time, to a number that
// is none, a text, the text "NaN" and, in a column of fractions, one past the money range, over
// pages that read the table: every page prints, none holding such a number as a text, not even a
// part of a slot's case number (its slot is left out, named without the value's word). Of the
// numbered slots (cases 01 to 05 and the like) the first stands for all.
TEST_F(WholeReport, NumberColumnsThatCannotConvertPrintBlankAndEveryPagePrints)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* table;
        std::initializer_list<int> pages;
    } tables[] = {{"T_JYOKYO", {3, 4}}, {"T_RUIJI", {3}},  {"T_TAISHO", {5, 6}}, {"T_TITLE", {1}},
                  {"T_TORIJIREI", {3}}, {"T_SHUEKI", {3}}, {"T_KOUJI", {3}}};
    const QRegularExpression laterSlot(u"(0[2-9]|[1-9][0-9])(_|$)"_s);
    const QRegularExpression slotKey(u"_NO[23]$"_s);
    for (const auto& t : tables) {
        const QString table = QLatin1String(t.table);
        dao::Database& d = table.startsWith(u"T_TORIJIREI"_s) || table == u"T_SHUEKI"_s || table == u"T_KOUJI"_s ? *hikaku : *db;
        d.execute(u"CREATE TABLE \"SAVED\" AS SELECT * FROM %1"_s.arg(table));
        for (const ColInfo& column : ColumnTable::of(table)->columns()) {
            if (column.text || column.type == dao::FieldType::Boolean || column.fieldName.endsWith(u"CODE"_s)
                || column.fieldName.contains(laterSlot))
                continue;
            QList<Variant> values{Variant(inf), Variant(u"abc"_s), Variant(u"NaN"_s)};
            if (column.type == dao::FieldType::Double)
                values << Variant(1e300);
            for (const Variant& value : values) {
                SCOPED_TRACE((table + u"."_s + column.fieldName + u" = "_s + value.toString()).toStdString());
                d.execute(u"UPDATE %1 SET %2 = ?"_s.arg(table, dao::quoteIdent(column.fieldName)), {value});
                EveryBoxAnswered boxes;
                PageRecorder recorder;
                const WholeReportResult result = PrintWholeReport(MduPrint::ePreview, card.path(), pagesOn(t.pages), false);
                EXPECT_EQ(result, WholeReportResult::Printed) << (boxes.shown.isEmpty() ? std::string() : boxes.shown.last().text.toStdString());
                for (const ReportPage& page : recorder.pages)
                    for (const ReportFieldDef& field : page.form().fields())
                        EXPECT_FALSE(field.isText && page.text(field.name).contains(noNumber()))
                            << label(page).toStdString() << " " << field.name.toStdString() << " " << page.text(field.name).toStdString();
                const QString told = boxes.shown.isEmpty() ? QString() : boxes.shown.last().text;
                EXPECT_FALSE(told.contains(noNumber())) << told.toStdString();
                // a filled slot whose case number part is none is left out, so named
                const QString no1 = QString(column.fieldName).replace(slotKey, u"_NO1"_s);
                if (column.fieldName.contains(slotKey)
                    && RecordAccess::Field(*(d.openSnapshot(u"SELECT COUNT(*) AS N FROM \"SAVED\" WHERE %1 <> ''"_s.arg(dao::quoteIdent(no1)))), u"N"_s).toLong() > 0) {
                    EXPECT_TRUE(told.contains(QRegularExpression(u"の番号[23]（[^）]*）が読めないため印刷していません"_s))) << told.toStdString();
                }
                d.execute(u"DELETE FROM %1"_s.arg(table));
                d.execute(u"INSERT INTO %1 SELECT * FROM \"SAVED\""_s.arg(table));
            }
        }
        d.execute(u"DROP TABLE \"SAVED\""_s);
    }
}

// Case numbers whose bytes are not UTF-8, the same in the case and in the slots naming it: every
// case is still found, so each page prints as before; a printed text with such bytes is named.
TEST_F(WholeReport, TextsThatAreNotUtf8KeepEveryPageAndAreNamed)
{
    const QStringList clean = run(allPages(), false);
    const auto unreadable = [](const char* table, const char* column) {
        return u"UPDATE \"%1\" SET \"%2\" = CAST(x'ff' || CAST(\"%2\" AS BLOB) AS TEXT) WHERE \"%2\" <> ''"_s.arg(
            QLatin1String(table), QLatin1String(column));
    };
    for (const char* table : {"T_JYOKYO", "T_RUIJI"})
        for (const char* slot : {"F_TJIREI_01_NO1", "F_SJIREI_01_NO1", "F_KOUJI_NO1"})
            db->execute(unreadable(table, slot));
    for (const char* table : {"T_TORIJIREI", "T_SHUEKI", "T_KOUJI"})
        hikaku->execute(unreadable(table, "F_NUMBER1"));
    hikaku->execute(u"UPDATE \"T_TORIJIREI\" SET \"F_JIREI_SHOYU_MAE\" = CAST(x'e6a899ff' AS TEXT)"_s);

    const auto [text, warning] = printPdf(u"unreadable.pdf"_s, clean);
    for (const QString& price : {u"100,001"_s, u"100,002"_s, u"100,003"_s, u"100,005"_s, u"200,001"_s, u"200,003"_s})
        EXPECT_TRUE(text.contains(price)) << price.toStdString();
    EXPECT_TRUE(warning.startsWith(u"次の文字列には読めない文字があるため、「\uFFFD」で印刷しました。"_s)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(u"個別的要因調査票及び算定表 同一状況地域 I：所有者・取引前（取引事例地－t1）"_s)) << warning.toStdString();

    // The owner's name as stored: only bytes that are not UTF-8 make it unreadable; U+FFFD stored
    // as its UTF-8 bytes is a character like any other, printed and not named, even in the run
    // after one that read the same text from bytes that are not UTF-8.
    const struct {
        const char* bytes;
        QString printed;
        bool named;
    } owners[] = {
        {"e69db1ff", u"東\uFFFD"_s, true},
        {"e69db1efbfbd", u"東\uFFFD"_s, false},
        {"efbfbde4baac", u"\uFFFD京"_s, false},
        {"e5a4a7ff", u"大\uFFFD"_s, true},
        {"e998aae5", u"阪\uFFFD"_s, true},
    };
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner.bytes);
        hikaku->execute(u"UPDATE \"T_TORIJIREI\" SET \"F_JIREI_SHOYU_MAE\" = CAST(x'%1' AS TEXT)"_s.arg(QLatin1String(owner.bytes)));
        ScriptedMessages boxes; // the warning when named, then whether to open the PDF
        if (owner.named)
            boxes.answer(MessageAnswer::Ok);
        boxes.answer(MessageAnswer::No);
        pdfFile = card.file(u"owner.pdf"_s);
        EXPECT_EQ(run(allPages(), false, MduPrint::ePdf), clean);
        EXPECT_TRUE(pdfPages(pdfFile).join(u"\f"_s).contains(owner.printed));
        ASSERT_EQ(boxes.shown().size(), owner.named ? 2 : 1);
        if (owner.named) {
            EXPECT_TRUE(boxes.shown().first().text.contains(u"個別的要因調査票及び算定表 同一状況地域 I：所有者・取引前（取引事例地－t1）"_s))
                << boxes.shown().first().text.toStdString();
        }
    }
}

// What a page's output shows of the card: its template; on page 3 the cases of its columns, on a
// survey or criteria sheet its region and, on page 8, the entries of its columns.
QString printedSheet(const ReportPage& page, const QString& name)
{
    const auto texts = [&](const char* pattern, int first, int last) {
        QStringList filled;
        for (int k = first; k <= last; ++k)
            if (const QString field = QString::fromLatin1(pattern).arg(k); page.hasField(field) && !page.text(field).simplified().isEmpty())
                filled << page.text(field).simplified();
        return filled;
    };
    if (name.startsWith(u"Rpt_03-"_s))
        return name + u" "_s + texts("F_NUMBER_%1", 1, 9).join(u","_s);
    if (!name.startsWith(u"Rpt_06-"_s))
        return name;
    const QString region = page.text(u"F_CHIIKI"_s).simplified();
    if (!name.startsWith(u"Rpt_06-01"_s))
        return name + u" "_s + region;
    return name + u" "_s + region + u" "_s + texts("F_FUGOU_%1", 2, 3).join(u","_s);
}

// Each page that can leave something of the card out, made to by one change of the card: a slot
// naming a case the case tables lack (a similar region's transaction case, the same with a date
// that cannot be read, a neighbourhood's income case, a published price's key with bytes that are
// not UTF-8, a case whose key text changed) and a region kind no sheet knows. Printed alone (on
// the report-print screen with one page ticked, and by the page's own screen) and in the whole
// report in either order, each page names each of its skips once, at the place it skips, and
// prints exactly the sheets and columns the card still holds.
TEST_F(WholeReport, EachPageNamesWhatItLeavesOutWhereItLeavesItOut)
{
    const QString heading = u"次の帳票・事例は印刷していません。"_s;
    const QString kobetsuPage = u"個別的要因調査票及び算定表"_s, hijunPage = u"比準価格算出表"_s;
    const auto missing = [](const QString& page, const QString& region, const QString& slot, const QString& number,
                            const QString& why = u"が見つからない"_s) {
        return page + u" "_s + region + u"："_s + slot + u" 事例（"_s + number + u"）"_s + why + u"ため印刷していません"_s;
    };
    const auto unknownKind = [](const QString& page, const QString& kind = u"-1"_s) {
        return page + u" 同一状況地域 II：地域名（"_s + kind + u"）が不明なため印刷していません"_s;
    };
    const struct {
        const char* name;
        bool cases; // the change is in the case tables
        QString sql;
        QMap<int, QString> lines; // by page
        QStringList entries;      // the columns left out: on page 3, then on page 8
        QString region;           // the region whose survey and criteria sheets are left out
    } cases[] = {
        {"similar region's case", false, u"UPDATE T_RUIJI SET F_TJIREI_01_NO2 = 7 WHERE F_FUGOU = 'B'"_s,
         {{3, missing(hijunPage, u"同一状況地域 I 類似地域 B"_s, u"取引事例－１"_s, u"T2－7"_s)},
          {8, missing(kobetsuPage, u"同一状況地域 I 類似地域 B"_s, u"取引事例－１"_s, u"T2－7"_s)}},
         {u"取-t2"_s, u"取引事例地 － t2"_s}, QString()},
        {"similar region's case day not UTF-8 and no case of its number", false,
         u"UPDATE T_RUIJI SET F_TJIREI_01_NO2 = 7, F_TJIREI_01_JITEN = CAST(x'ff' || CAST(F_TJIREI_01_JITEN AS BLOB) AS TEXT) WHERE F_FUGOU = 'B'"_s,
         {{3, missing(hijunPage, u"同一状況地域 I 類似地域 B"_s, u"取引事例－１"_s, u"T2－7"_s, u"の時点が読めない"_s)},
          {8, missing(kobetsuPage, u"同一状況地域 I 類似地域 B"_s, u"取引事例－１"_s, u"T2－7"_s, u"の時点が読めない"_s)}},
         {u"取-t2"_s, u"取引事例地 － t2"_s}, QString()},
        {"income case", false, u"UPDATE T_JYOKYO SET F_SJIREI_01_NO2 = 9 WHERE F_FUGOU = 2"_s,
         {{3, missing(hijunPage, u"同一状況地域 II"_s, u"収益還元地－１"_s, u"S5－9"_s)},
          {8, missing(kobetsuPage, u"同一状況地域 II"_s, u"収益還元地－１"_s, u"S5－9"_s)}},
         {u"収-s5"_s, u"収益還元地 － s5"_s}, QString()},
        {"published price key not UTF-8", false,
         u"UPDATE T_JYOKYO SET F_KOUJI_NO1 = CAST(x'ff' || CAST(F_KOUJI_NO1 AS BLOB) AS TEXT) WHERE F_FUGOU = 1"_s,
         {{3, missing(hijunPage, u"同一状況地域 I"_s, u"公示地"_s, u"\uFFFDP3－5－3"_s)},
          {8, missing(kobetsuPage, u"同一状況地域 I"_s, u"公示地"_s, u"\uFFFDP3－5－3"_s)}},
         {u"公-p3"_s, u"公示地 － p3"_s}, QString()},
        {"case key text changed", true, u"UPDATE T_TORIJIREI SET F_NUMBER1 = 'T3x' WHERE F_NUMBER1 = 'T3'"_s,
         {{3, missing(hijunPage, u"同一状況地域 I"_s, u"取引事例－１"_s, u"T3－3"_s)},
          {8, missing(kobetsuPage, u"同一状況地域 I"_s, u"取引事例－１"_s, u"T3－3"_s)}},
         {u"取-t3"_s, u"取引事例地 － t3"_s}, QString()},
        {"region kind", false, u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = -1 WHERE F_FUGOU = 2"_s,
         {{8, unknownKind(kobetsuPage)}, {9, unknownKind(u"個別格差認定基準表"_s)},
          {10, unknownKind(u"地域要因調査票及び算定表"_s)}, {11, unknownKind(u"地域格差認定基準表"_s)}},
         {}, II},
        // a kind that is no number is named as stored, never as a number nobody stored
        {"region kind no number", false, u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = 'abc' WHERE F_FUGOU = 2"_s,
         {{8, unknownKind(kobetsuPage, u"abc"_s)}, {9, unknownKind(u"個別格差認定基準表"_s, u"abc"_s)},
          {10, unknownKind(u"地域要因調査票及び算定表"_s, u"abc"_s)}, {11, unknownKind(u"地域格差認定基準表"_s, u"abc"_s)}},
         {}, II},
    };
    // Each page's own screen, as it prints the card's neighbourhoods.
    const auto ownScreen = [&](int page) {
        return [this, page](ClsRpt_CoRpt& rpt) {
            rpt.CreateJitenShuseiObj(card.path());
            if (page == 8)
                return rpt.Print08(card.path(), MduPrint::ePreview);
            for (const qint32 code : {n1, n2}) {
                const auto row = jyokyo(code);
                const RegionKind kind(row->Cell(u"F_CHIIKI_KBN"_s));
                ClsYouinAll areas;
                switch (page) {
                case 3: rpt.Print03(*row, MduPrint::ePreview); break;
                case 9:
                    rpt.Print09Single(*row, kind, RecordAccess::Value(*row, u"F_HYOJUN_HIJUN_NAME"_s).toString(),
                                      RecordAccess::Value(*row, u"F_YOUTO_NAME"_s).toString(), 1, MduPrint::ePreview);
                    break;
                case 10:
                    rpt.Context().PrepareFactors(areas, 2, 3);
                    areas.LoadData(*row);
                    rpt.Print10(areas, MduPrint::ePreview);
                    break;
                case 11: rpt.Print11Single(*row, MduPrint::ePreview); break;
                }
            }
        };
    };
    // A run's sheets and the lines of its box, which must be its only one.
    struct Printed {
        QStringList sheets;
        QStringList lines;
    };
    const auto printed = [&](const std::function<QList<ReportPage>()>& print) {
        EveryBoxAnswered boxes;
        Printed out;
        for (const ReportPage& page : print())
            out.sheets << printedSheet(page, m_names.value(&page.form()));
        EXPECT_LE(boxes.shown.size(), 1);
        if (!boxes.shown.isEmpty()) {
            // the lines of what was left out; a region kind without a name is also named where
            // pages 2, 4, 5 and 6 print it blank, after them
            const QStringList parts = boxes.shown.first().text.split(u"\r\n\r\n"_s);
            EXPECT_EQ(parts.first(), heading) << boxes.shown.first().text.toStdString();
            out.lines = parts.value(1).split(u"\r\n"_s);
            out.lines.sort();
        }
        return out;
    };
    const auto whole = [&](std::array<bool, kPages> pages, bool binding) {
        return [=, this] {
            PageRecorder recorder;
            PrintWholeReport(MduPrint::ePreview, card.path(), pages, binding);
            return recorder.pages;
        };
    };
    const auto screen = [&](int page) { return [=, this] { return print(ownScreen(page)); }; };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The runs: the whole report in either order, then each page alone on both screens.
        QList<std::pair<std::function<QList<ReportPage>()>, QStringList>> runs;
        QStringList all = c.lines.values();
        all.sort();
        runs.append({whole(allPages(), false), all});
        runs.append({whole(allPages(), true), all});
        for (auto it = c.lines.cbegin(); it != c.lines.cend(); ++it) {
            runs.append({whole(pagesOn({it.key()}), false), {it.value()}});
            runs.append({screen(it.key()), {it.value()}});
        }
        QList<Printed> clean;
        for (const auto& run : runs)
            clean << printed(run.first);

        dao::Database& changed = c.cases ? *hikaku : *db;
        changed.execute(u"CREATE TABLE SAVED AS SELECT * FROM %1"_s.arg(c.sql.section(u' ', 1, 1)));
        changed.execute(c.sql);
        for (qsizetype r = 0; r < runs.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_TRUE(clean[r].lines.isEmpty());
            // The clean run's sheets without the columns and sheets the change leaves out.
            QStringList expected;
            for (QString sheet : clean[r].sheets) {
                if (!c.region.isEmpty() && sheet.startsWith(u"Rpt_06-"_s) && (sheet + u" "_s).contains(u" "_s + c.region + u" "_s))
                    continue;
                const bool entries = sheet.startsWith(u"Rpt_03-"_s) || sheet.startsWith(u"Rpt_06-01"_s);
                for (const QString& entry : c.entries) {
                    if (!entries)
                        break;
                    sheet.replace(QRegularExpression(u"(?<=[ ,])"_s + QRegularExpression::escape(entry) + u"(,|$)"_s), QString());
                    if (sheet.endsWith(u','))
                        sheet.chop(1);
                }
                // A survey sheet of no entry is none.
                if (!sheet.startsWith(u"Rpt_06-01"_s) || !sheet.endsWith(u' '))
                    expected << sheet;
            }
            const Printed now = printed(runs[r].first);
            EXPECT_EQ(now.sheets, expected);
            EXPECT_EQ(now.lines, runs[r].second);
        }
        changed.execute(u"DELETE FROM %1"_s.arg(c.sql.section(u' ', 1, 1)));
        changed.execute(u"INSERT INTO %1 SELECT * FROM SAVED"_s.arg(c.sql.section(u' ', 1, 1)));
        changed.execute(u"DROP TABLE SAVED"_s);
    }
}

// Stored values pages 3, 4 and 14 printed wrongly or stopped on, each alone: the field is blank
// and named, and the rest of the run prints.
TEST_F(WholeReport, StoredValuesThatCannotPrintWhereTheyPrint)
{
    // Neighbourhood I takes the published prices' rates: page 3 prints its periods.
    update("T_JYOKYO", n1, {{"F_SAIYO", 1}});
    addLand("T_JYOKYO", n1, CaseDb::Kijun, 4, u"b4"_s);
    for (const auto& [from, price] : {std::pair{"20220101", 100000}, std::pair{"20230101", 102000}})
        addRow(*db, u"T_JITENSHUSEICALC"_s,
               {{"F_CODE", price}, {"F_JYOKYO_CODE", n1}, {"F_KBN", 0}, {"F_FROM", QString::fromLatin1(from)}, {"F_HENDO", price}});
    const auto blank = [](const QString& place, const QString& field, const QString& reason) {
        return place + u"："_s + field + u"（"_s + reason + u"）"_s;
    };
    const QString hijun = u"比準価格算出表 同一状況地域 I"_s, choku = u"収益価格算出表(直接) 同一状況地域 I"_s;
    struct Change {
        bool cases; // in the case tables
        const char* table;
        QString sql;
    };
    const struct {
        const char* name;
        QList<Change> changes;
        int page;
        QList<std::pair<QString, QString>> blanks; // template and field printed blank
        QStringList told;                          // lines of the run's box
    } cases[] = {
        {"impossible case day",
         {{false, "T_JYOKYO", u"UPDATE T_JYOKYO SET F_KOUJI_JITEN = '99999999' WHERE F_FUGOU = 1"_s},
          {true, "T_KOUJI", u"UPDATE T_KOUJI SET F_JITEN = '99999999' WHERE F_NUMBER1 = 'P3'"_s}},
         3, {{u"Rpt_03-00_HijunKakaku"_s, u"F_JITEN_6"_s}}, {blank(hijun, u"取引時点・価格時点（6列目・公-p3）"_s, u"日付になりません"_s)}},
        {"published day not UTF-8",
         {{false, "T_JYOKYO", u"UPDATE T_JYOKYO SET F_KOUJI_JITEN = CAST(x'ff' || CAST(F_KOUJI_JITEN AS BLOB) AS TEXT) WHERE F_FUGOU = 1"_s},
          {true, "T_KOUJI", u"UPDATE T_KOUJI SET F_JITEN = CAST(x'ff' || CAST(F_JITEN AS BLOB) AS TEXT) WHERE F_NUMBER1 = 'P3'"_s}},
         3, {{u"Rpt_03-00_HijunKakaku"_s, u"F_JITEN_6"_s}}, {blank(hijun, u"取引時点・価格時点（6列目・公-p3）"_s, u"日付になりません"_s)}},
        {"base day not UTF-8",
         {{false, "T_JYOKYO", u"UPDATE T_JYOKYO SET F_KIJUN_JITEN = CAST(x'ff' || CAST(F_KIJUN_JITEN AS BLOB) AS TEXT) WHERE F_FUGOU = 1"_s},
          {true, "T_KIJUN", u"UPDATE T_KIJUN SET F_JITEN = CAST(x'ff' || CAST(F_JITEN AS BLOB) AS TEXT) WHERE F_NUMBER1 = 'B4'"_s}},
         3, {{u"Rpt_03-00_HijunKakaku"_s, u"F_JITEN_8"_s}}, {blank(hijun, u"取引時点・価格時点（8列目・基-b4）"_s, u"日付になりません"_s)}},
        // The case is the one of the slot's number: its column prints, its date blank.
        {"similar region's case day not UTF-8",
         {{false, "T_RUIJI", u"UPDATE T_RUIJI SET F_TJIREI_01_JITEN = CAST(x'ff' || CAST(F_TJIREI_01_JITEN AS BLOB) AS TEXT) WHERE F_FUGOU = 'B'"_s}},
         3, {{u"Rpt_03-00_HijunKakaku"_s, u"F_JITEN_2"_s}}, {blank(hijun, u"取引時点・価格時点（2列目・取-t2）"_s, u"日付になりません"_s)}},
        // The appraiser's periods start on the oldest case day; one of month 81 is no day and
        // starts none: the case's date is blank, named, and every period date printed is a date.
        {"impossible case day",
         {{false, "T_JYOKYO", u"UPDATE T_JYOKYO SET F_SAIYO = 3, F_JITEN_KBN = 0, F_FIRSTROW_KBN = 0, F_KOUJI_JITEN = '20198101' WHERE F_FUGOU = 1"_s},
          {true, "T_KOUJI", u"UPDATE T_KOUJI SET F_JITEN = '20198101' WHERE F_NUMBER1 = 'P3'"_s}},
         3, {{u"Rpt_03-00_HijunKakaku"_s, u"F_JITEN_6"_s}}, {blank(hijun, u"取引時点・価格時点（6列目・公-p3）"_s, u"日付になりません"_s)}},
        {"subnormal percent", {{false, "T_SHUEKICHOKU", u"UPDATE T_SHUEKICHOKU SET F_KIJUNKENPEI = 4.94065645841247e-324, F_YUKOU = 4.94065645841247e-324"_s}},
         14, {{u"Rpt_07-01_ShuekiChoku1"_s, u"F_KIJUNKENPEI"_s}, {u"Rpt_07-01_ShuekiChoku1"_s, u"F_YUKOU"_s}},
         {blank(choku, u"基準建ぺい率(％)"_s, u"範囲外の数値です"_s), blank(choku, u"有効率(％)"_s, u"範囲外の数値です"_s)}},
        {"smallest whole number", {{false, "T_JYOKYO", u"UPDATE T_JYOKYO SET F_HYOKA_KAKAKU = -9223372036854775808 WHERE F_FUGOU = 1"_s}},
         4, {{u"Rpt_05-00_BaishuKakaku"_s, u"F_HYOJUN_KAKAKU"_s}, {u"Rpt_05-00_BaishuKakaku"_s, u"F_SANTEI_KAKAKU_1"_s}},
         {blank(u"買収地価格調書 同一状況地域 I"_s, u"評価格"_s, u"範囲外の数値です"_s),
          blank(u"買収地価格調書 同一状況地域 I"_s, u"試算価格（1行目）"_s, u"範囲外の数値です"_s)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Change& change : c.changes) {
            dao::Database& d = change.cases ? *hikaku : *db;
            d.execute(u"CREATE TABLE \"SAVED_%1\" AS SELECT * FROM %1"_s.arg(QLatin1String(change.table)));
            d.execute(change.sql);
        }
        EveryBoxAnswered boxes;
        PageRecorder recorder;
        EXPECT_EQ(PrintWholeReport(MduPrint::ePreview, card.path(), pagesOn({c.page}), false), WholeReportResult::Printed);
        EXPECT_EQ(boxes.shown.size(), 1);
        if (boxes.shown.isEmpty())
            continue;
        const QString told = boxes.shown.first().text;
        for (const QString& line : c.told)
            EXPECT_TRUE(told.contains(u"\r\n"_s + line)) << line.toStdString() << "\n" << told.toStdString();
        EXPECT_FALSE(told.contains(u"印刷していません"_s)) << told.toStdString(); // nothing left out
        for (const auto& [name, field] : c.blanks) {
            bool seen = false;
            for (const ReportPage& page : recorder.pages)
                // On page 3 the sheet of neighbourhood I, whose first period prints.
                if (m_names.value(&page.form()) == name && (!name.startsWith(u"Rpt_03-"_s) || !page.text(u"F_HENDO_1"_s).isEmpty())) {
                    seen = seen || page.text(field).isEmpty();
                    EXPECT_FALSE(page.text(field).contains(u"E-"_s)) << field.toStdString();
                }
            EXPECT_TRUE(seen) << name.toStdString() << " " << field.toStdString();
        }
        // Every period date printed is a date.
        for (const ReportPage& page : recorder.pages)
            for (int m = 1; m <= 8 && m_names.value(&page.form()).startsWith(u"Rpt_03-"_s); ++m)
                for (const char* end : {"FROM", "TO"}) {
                    const QString month = page.text(u"F_MM_%1_%2"_s.arg(QLatin1String(end)).arg(m));
                    EXPECT_TRUE(month.isEmpty() || (month.toInt() >= 1 && month.toInt() <= 12)) << end << m << month.toStdString();
                }
        for (const Change& change : c.changes) {
            dao::Database& d = change.cases ? *hikaku : *db;
            const QString table = QLatin1String(change.table);
            d.execute(u"DELETE FROM %1"_s.arg(table));
            d.execute(u"INSERT INTO %1 SELECT * FROM \"SAVED_%1\""_s.arg(table));
            d.execute(u"DROP TABLE \"SAVED_%1\""_s.arg(table));
        }
    }
}

// A region kind without a name, a number no kind has or no number, leaves the land type or the
// region's name blank where a page prints it, and the page names it as stored.
TEST_F(WholeReport, ARegionKindWithoutANameIsNamedWhereItPrintsBlank)
{
    const struct {
        const char* stored;
        const char16_t* named;
    } kinds[] = {{"99", u"99：該当する地域名がありません"}, {"'abc'", u"abc：数値ではありません"}};
    for (const auto& k : kinds)
        for (const int page : {2, 4, 5, 6}) {
            SCOPED_TRACE(std::string(k.stored) + " page " + std::to_string(page));
            db->execute(u"UPDATE T_JYOKYO SET F_CHIIKI_KBN = %1"_s.arg(QLatin1String(k.stored)));
            EveryBoxAnswered boxes;
            EXPECT_EQ(PrintWholeReport(MduPrint::ePreview, card.path(), pagesOn({page}), false), WholeReportResult::Printed);
            ASSERT_EQ(boxes.shown.size(), 1);
            EXPECT_TRUE(boxes.shown.first().text.contains(u"：地域名（"_s + QString::fromUtf16(k.named) + u"）"_s))
                << boxes.shown.first().text.toStdString();
        }
}

// The field writers' hostile values stored in every number column of the card's regions, lands,
// sheets and cases (their keys and codes aside), one value at a time, and bytes that are not UTF-8
// in their date texts: the whole report prints every page; no page prints such a value as digits
// or as a word; the run's one box names what it printed blank, each line with its page.
TEST_F(WholeReport, HostileStoredValuesPrintBlankAndNamedOnEveryPage)
{
    const struct {
        const char* table;
        bool cases; // in Hikaku.MDB
    } tables[] = {{"T_TITLE", false},       {"T_JYOKYO", false},    {"T_RUIJI", false},    {"T_TAISHO", false},
                  {"T_SHUEKICHOKU", false}, {"T_SHUEKIKAN", false}, {"T_SEKISAN", false},  {"T_JITENSHUSEICALC", false},
                  {"T_TORIJIREI", true},    {"T_SHUEKI", true},     {"T_KOUJI", true},     {"T_KIJUN", true}};
    const QRegularExpression key(u"CODE$|^F_NUMBER[1-3]$|_NO[1-3]$|^F_GYO$"_s);
    const QRegularExpression date(u"(^F_JITEN|_JITEN|^F_FROM)$"_s);
    // Digits no stored figure of a card reaches, or a number's word.
    const QRegularExpression printedHostile(u"[0-9]{16}|[0-9](,[0-9]{3}){5}|[0-9][Ee][+-]?[0-9]|\\b(inf|nan)\\b"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList pageNames;
    for (const ReportPageEntry& entry : PageRegistry::Pages())
        pageNames << QString::fromUtf16(entry.name);
    // Per table its number columns ("%1" for the value) and its date texts made unreadable.
    QList<std::pair<QStringList, QStringList>> changes(std::size(tables));
    for (size_t t = 0; t < std::size(tables); ++t) {
        const QString table = QLatin1String(tables[t].table);
        (tables[t].cases ? *hikaku : *db).execute(u"CREATE TABLE \"SAVED_%1\" AS SELECT * FROM %1"_s.arg(table));
        for (const ColInfo& column : ColumnTable::of(table)->columns()) {
            const QString name = dao::quoteIdent(column.fieldName);
            if (column.fieldName.contains(key))
                continue;
            if (!column.text && column.type != dao::FieldType::Boolean)
                changes[t].first << name + u" = %1"_s;
            else if (column.text && column.fieldName.contains(date))
                changes[t].second << name + u" = CAST(x'ff' || CAST(%1 AS BLOB) AS TEXT)"_s.arg(name);
        }
    }
    QStringList runs;
    for (const HostileValue& value : kHostileValues)
        runs << QLatin1String(value.stored);
    runs << QString(); // the unreadable dates
    for (const QString& value : runs) {
        SCOPED_TRACE(value.isEmpty() ? std::string("dates not UTF-8") : value.toStdString());
        for (size_t t = 0; t < std::size(tables); ++t) {
            const QString columns = value.isEmpty() ? changes[t].second.join(u", "_s) : changes[t].first.join(u", "_s).arg(value);
            if (!columns.isEmpty())
                (tables[t].cases ? *hikaku : *db).execute(u"UPDATE %1 SET %2"_s.arg(QLatin1String(tables[t].table), columns));
        }
        EveryBoxAnswered boxes;
        PageRecorder recorder;
        EXPECT_EQ(PrintWholeReport(MduPrint::ePreview, card.path(), allPages(), false), WholeReportResult::Printed)
            << (boxes.shown.isEmpty() ? std::string() : boxes.shown.first().text.toStdString());
        for (size_t t = 0; t < std::size(tables); ++t) {
            dao::Database& d = tables[t].cases ? *hikaku : *db;
            d.execute(u"DELETE FROM %1"_s.arg(QLatin1String(tables[t].table)));
            d.execute(u"INSERT INTO %1 SELECT * FROM \"SAVED_%1\""_s.arg(QLatin1String(tables[t].table)));
        }
        EXPECT_FALSE(recorder.pages.isEmpty());
        for (const ReportPage& page : recorder.pages)
            for (const ReportFieldDef& field : page.form().fields())
                EXPECT_FALSE(field.isText && page.text(field.name).contains(printedHostile))
                    << label(page).toStdString() << " " << field.name.toStdString() << " " << page.text(field.name).toStdString();
        ASSERT_EQ(boxes.shown.size(), 1);
        const QStringList parts = boxes.shown.first().text.split(u"\r\n\r\n"_s);
        EXPECT_TRUE(parts.contains(u"次の値は印刷できないため、空欄にしました。"_s)) << parts.join(u"\n"_s).toStdString();
        for (qsizetype i = 1; i < parts.size(); i += 2)
            for (const QString& line : parts[i].split(u"\r\n"_s)) {
                const QString place = line.section(u"："_s, 0, 0);
                EXPECT_TRUE(line.startsWith(u"ほか "_s)
                            || std::any_of(pageNames.cbegin(), pageNames.cend(), [&](const QString& name) { return place.startsWith(name + u" "_s) || place == name; }))
                    << line.toStdString();
            }
    }
}

// A similar region whose adopted table holds items for neighbourhood 1 only: its ranked factor
// is named at the run's end with the table and the region; an item for it removes the line.
TEST_F(WholeReport, FactorsTheAdoptedTableCannotComputeAreNamedAtTheEnd)
{
    const dao::DatabasePtr hijun = dao::Database::open(card.file(u"Hijun.MDB"_s));
    const auto item = [&](qint32 code, qint32 jrKbn, qint32 fugou, const QString& ruiji) {
        addRow(*hijun, u"T_MAIN"_s, {{"F_CODE", code}, {"F_KBN", 1}, {"F_CHIIKI_KBN", 1}, {"F_JR_KBN", jrKbn},
                                      {"F_JYOKYO_FUGOU", fugou}, {"F_RUIJI_FUGOU", ruiji}, {"F_HIJUN_NAME", u"表A"_s},
                                      {"F_YOUTO_NAME", u"標準住宅地域"_s}, {"F_JYOKEN_NAME", u"街路条件"_s},
                                      {"F_KOMOKU_NAME", u"幅員"_s}});
    };
    item(1, 1, 1, QString());
    db->execute(u"UPDATE T_RUIJI SET F_HYOJUN_HIJUN_NAME = '表A'"_s);
    const auto rs = db->openSnapshot(u"SELECT F_CODE FROM T_RUIJI WHERE F_FUGOU = 'A'"_s);
    addRow(*db, u"T_RUIJI_HYOJUN"_s, {{"F_CODE", 1}, {"F_PARENT_CODE", RecordAccess::Field(*rs, u"F_CODE"_s)}, {"F_JYOKEN_NAME", u"街路条件"_s},
                                      {"F_KOMOKU_NAME", u"幅員"_s}, {"F_PRINT_KBN", 0}, {"F_DATA", QString()},
                                      {"F_RANK", u"普通"_s}, {"F_SHUSEI_KAKUSA", 0}, {"F_CALC_KAKUSA", 0}});

    const QString warning = u"次の要因は採用した比準表に項目がないため、格差を計算していません。\r\n\r\n"
                            u"比準表「表A」に類似地域Aの項目がありません：個別的要因 街路条件：幅員\r\n"
                            u"比準表「表A」に類似地域Aの項目がありません：個別的要因 街路条件の格差率及び総合格差率"_s;
    for (bool binding : {false, true}) {
        SCOPED_TRACE(binding);
        ScriptedMessages boxes;
        boxes.answer(MessageAnswer::Ok);
        run(pagesOn({8}), binding);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, warning);
        EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Warning);
    }
    item(2, 2, 0, u"A"_s);
    run(pagesOn({8}), false);
    EXPECT_TRUE(messages.shown().isEmpty());

    // A table that cannot be read is named too, by the page that reads it; its sheets still print.
    const QStringList sheets = run(pagesOn({8}), false);
    hijun->execute(u"ALTER TABLE T_KAKUSA RENAME TO T_GONE"_s);
    ScriptedMessages boxes;
    boxes.answer(MessageAnswer::Ok);
    EXPECT_EQ(run(pagesOn({8}), false), sheets);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(u"\r\n類似地域Aの比準表を読めません：個別的要因（"_s))
        << boxes.shown().first().text.toStdString();
}

// The progress window names the page, the neighbourhood and the page number; its cancel button
// stops the run at the next page.
TEST(PrintProgress, ShowsTheStepAndStopsTheRunWhenCancelled)
{
    PrintProgressDialog progress;
    EXPECT_FALSE(progress.isVisible());
    progress.step(u"比準価格算出表"_s, u"同一状況地域 II"_s);
    progress.pageOutput(12);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.labelText().contains(u"比準価格算出表　同一状況地域 II"_s));
    EXPECT_TRUE(progress.labelText().contains(u"13 ページ目"_s));
    if (const QString folder = qEnvironmentVariable("VALMORA_SCREENSHOTS"); !folder.isEmpty())
        progress.grab().save(folder + u"/PrintProgress.png"_s);
    QPushButton* cancel = progress.findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    cancel->click();
    EXPECT_THROW(progress.pageOutput(13), PrintCancelled);
    progress.built();
    EXPECT_FALSE(progress.isVisible());
}

} // namespace

