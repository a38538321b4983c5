// Aim: the report engine's templates and fields cost little over drawing the page by hand, and
// its PDF stays as small.
// Work: the standard-land price report, 100 pages of 300 neighbourhoods, written to PDF by the
// report engine.
// Baseline: the same texts and lines drawn with a bare QPainter into a QPdfWriter. Each run
// reports its file's size (bytes) beside its time. The sides run in turn, each in a process of its
// own (neither timed in a heap the other has shaped), then together in one process; the end prints
// the ratio of each (see runBenchmarksApart). Aim: at most 1.3 times the baseline in one process.
#include "foundation/MduMain.h"
#include "foundation/MduValmora.h"
#include "platform/AppPaths.h"
#include "platform/Cp932.h"
#include "platform/MessageService.h"
#include "platform/NumberFormat.h"
#include "records/ClsTTRJyokyo.h"
#include "records/ClsTTRTitle.h"
#include "records/MduClsTSub.h"
#include "reports/runs/ClsRpt_CoRpt.h"
#include "reports/kit/MduPrint.h"
#include "widgets/report/ReportTemplate.h"

#include "QtBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kNeighbourhoods = 300; // three to a page
const char* const kPrices[] = {"F_HIJUN_KAKAKU",    "F_SHUEKI_KAKAKU",   "F_SEKISAN_KAKAKU",
                               "F_KIJUN_KAKAKU_A",  "F_KIJUN_KAKAKU_B",  "F_KANTEI_KAKAKU_A",
                               "F_KANTEI_KAKAKU_B", "F_SUITEI_KAKAKU",   "F_HYOKA_KAKAKU"};

// Answers every question No: the written PDF is not opened.
class NoToAll : public MessageService {
protected:
    MessageAnswer present(const MessageRequest&) override { return MessageAnswer::No; }
};

void createTable(dao::Database& db, const RecordBase& obj)
{
    QList<dao::FieldDef> fields;
    for (qint32 i = 1; i <= obj.ItemCount(); ++i)
        fields << MduClsTSub::FieldDefOf(obj, i);
    db.createTable(obj.TableName(), fields, {});
}

// A program folder with the template and a card of 300 residential neighbourhoods, every price filled.
struct Card {
    QTemporaryDir dir;
    dao::DatabasePtr db;
    std::shared_ptr<const ReportTemplate> form;

    Card()
    {
        AppPaths::setProgramFolder(dir.path());
        QDir(dir.path()).mkpath(QStringLiteral("CorV8"));
        const QString name = QStringLiteral("Rpt_02-00_HyojunChosho.svg");
        QFile::copy(QStringLiteral(VALMORA_SOURCE_DIR "/data/reports/") + name, dir.filePath(QStringLiteral("CorV8/") + name));
        form = ReportTemplate::load(dir.filePath(QStringLiteral("CorV8/") + name));
        db = dao::Database::create(dir.filePath(QStringLiteral("Terrion.MDB")));
        createTable(*db, ClsTTRTitle());
        createTable(*db, ClsTTRJyokyo());
        db->execute(QStringLiteral("INSERT INTO \"T_TITLE\" (\"F_CODE\", \"F_JITEN_ERA\", \"F_JITEN_YEAR\", \"F_JITEN_MONTH\", "
                                   "\"F_JITEN_DAY\") VALUES (1, '令和', 6, 4, 1)"));
        for (int n = 1; n <= kNeighbourhoods; ++n) {
            QStringList columns = {QStringLiteral("F_CODE"), QStringLiteral("F_FUGOU"), QStringLiteral("F_CHIIKI_KBN"),
                                   QStringLiteral("F_YOUTO_NAME"), QStringLiteral("F_HYOJUN_FUGOU"), QStringLiteral("F_TOKUCHO"),
                                   QStringLiteral("F_TEKIYO"), QStringLiteral("F_KANTEI_A"), QStringLiteral("F_KANTEI_B")};
            QList<Variant> values = {n, n, 1, QStringLiteral("標準住宅地域"), n,
                                     QStringLiteral("中規模一般住宅が建ち並ぶ住宅地域で、駅から徒歩圏にある。"),
                                     QStringLiteral("前面道路は幅員６ｍの市道"), QStringLiteral("株式会社甲鑑定"),
                                     QStringLiteral("乙不動産鑑定所")};
            const QList<Variant> prices(std::size(kPrices), Variant(std::int32_t(100000 + n * 37)));
            for (const char* price : kPrices)
                columns << QLatin1String(price);
            values += prices;
            QStringList marks(columns.size(), QStringLiteral("?"));
            for (QString& c : columns)
                c = dao::quoteIdent(c);
            db->execute(QStringLiteral("INSERT INTO \"T_JYOKYO\" (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')), values);
        }
    }
};

Card& card()
{
    static Card c;
    return c;
}

qint64 fileSize(const QString& path) { return QFileInfo(path).size(); }

void EnginePdf(benchmark::State& state)
{
    NoToAll answers;
    MessageService::Override quiet(answers);
    const QString path = card().dir.filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        ClsRpt_CoRpt rpt;
        MduPrint::StartPrintJob(rpt.Context().Run(), MduPrint::ePdf, path);
        rpt.DBTerrion(card().db);
        rpt.Print02(MduPrint::ePdf);
        MduPrint::EndPrintJob(rpt.Context().Run(), MduPrint::ePdf, 1);
    }
    state.counters["bytes"] = double(fileSize(path));
}

// The template's drawing and the same texts, with no template engine: lines, boxes and texts
// straight onto the writer.
void RawPdf(benchmark::State& state)
{
    const ReportTemplate& form = *card().form;
    const QString path = card().dir.filePath(QStringLiteral("raw.pdf"));
    // The texts of the page fields of neighbourhood n, as the report prints them.
    auto columnTexts = [](int n, int column) {
        QHash<QString, QString> texts;
        auto name = [&](const char* field) { return QString::fromLatin1(field) + QLatin1Char('_') + QString::number(column); };
        texts.insert(name("F_FUGOU"), MduMain::RomanNumeral(n % 100 + 1, true));
        texts.insert(name("F_TOKUCHO"), QStringLiteral("中規模一般住宅が建ち並ぶ住宅地域で、駅から徒歩圏にある。"));
        texts.insert(name("F_YOUTO_NAME"), QStringLiteral("住宅地(標準住宅地域)"));
        texts.insert(name("F_HYOJUN_FUGOU"), QStringLiteral("標－") + Cp932::toFullWidth(QString::number(n)));
        texts.insert(name("F_TEKIYO"), QStringLiteral("前面道路は幅員６ｍの市道"));
        for (const char* price : kPrices)
            texts.insert(name(price), FormatNumber(100000 + n * 37, QStringLiteral("###,###")));
        return texts;
    };
    for (auto _ : state) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        const double dotsPerMm = writer.logicalDpiX() / 25.4;
        for (int page = 0; page < kNeighbourhoods / 3; ++page) {
            if (page > 0)
                writer.newPage();
            QHash<QString, QString> texts = {{QStringLiteral("F_JITEN_ERA"), QStringLiteral("令和")},
                                             {QStringLiteral("F_JITEN_YEAR"), QStringLiteral("6")},
                                             {QStringLiteral("F_JITEN_MONTH"), QStringLiteral("4")},
                                             {QStringLiteral("F_JITEN_DAY"), QStringLiteral("1")},
                                             {QStringLiteral("F_KANTEI_A"), QStringLiteral("株式会社甲鑑定")},
                                             {QStringLiteral("F_KANTEI_B"), QStringLiteral("乙不動産鑑定所")}};
            for (int column = 1; column <= 3; ++column)
                texts.insert(columnTexts(page * 3 + column, column));
            for (const ReportItem& item : form.items()) {
                painter.setTransform(item.transform * QTransform::fromScale(dotsPerMm, dotsPerMm));
                if (item.kind != ReportItem::Kind::Text) {
                    painter.setPen(QPen(item.stroke, item.strokeWidth));
                    painter.setBrush(Qt::NoBrush);
                    if (item.kind == ReportItem::Kind::Line)
                        painter.drawLine(item.line);
                    else if (item.kind == ReportItem::Kind::Rect)
                        painter.drawRect(item.rect);
                    continue;
                }
                const QString text = item.field >= 0 ? texts.value(form.fields()[item.field].name) : item.text;
                if (text.isEmpty())
                    continue;
                painter.scale(0.01, 0.01);
                QFont font(item.style.family);
                font.setPixelSize(item.style.size);
                painter.setFont(font);
                painter.setPen(Qt::black);
                const QRectF box(item.rect.topLeft() * 100, item.rect.size() * 100);
                if (item.hasBox)
                    painter.drawText(box, int(item.style.align) | (item.style.wrap ? Qt::TextWordWrap : 0), text);
                else
                    painter.drawText(box.topLeft(), text);
            }
        }
        painter.end();
    }
    state.counters["bytes"] = double(fileSize(path));
}

} // namespace

BENCHMARK(EnginePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return runBenchmarksApart<QApplication>(argc, argv, QStringLiteral("RawPdf"));
}
