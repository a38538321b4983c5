// Every field a page's code writes exists in its shipped template (a text field where the code
// sets text; any kind where it only shows or hides), every shipped template belongs to a page of
// the page registry, and the registry holds each report page once.
#include "records/ClsTTRSekisan.h"
#include "records/ClsTTRShuekiChoku.h"
#include "records/ClsTTRShuekiKan.h"
#include "records/UnreadableNumbers.h"
#include "reports/kit/FieldLabels.h"
#include "reports/kit/PageSink.h"
#include "reports/runs/PageRegistry.h"
#include "survey_forms/KijunForms.h"
#include "survey_forms/SurveyForms.h"
#include "widgets/report/ReportTemplate.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The contracts of every page of the registry.
QList<ReportContract> pages()
{
    QList<ReportContract> contracts;
    for (const ReportPageEntry& entry : PageRegistry::Pages())
        contracts << entry.contracts();
    return contracts;
}

QString templatePath(const QString& name)
{
    return QStringLiteral(VALMORA_REPORT_TEMPLATES "/") + name + QStringLiteral(".svg");
}

TEST(ReportContract, EveryFieldAPageWritesIsInItsTemplate)
{
    for (const ReportContract& page : pages()) {
        QString error;
        const auto form = ReportTemplate::load(templatePath(page.templateName), &error);
        ASSERT_TRUE(form) << page.templateName.toStdString() << ": " << error.toStdString();
        EXPECT_FALSE(page.fields.isEmpty()) << page.templateName.toStdString();
        for (const QString& field : page.fields) {
            const int index = form->fieldIndex(field);
            EXPECT_GE(index, 0) << page.templateName.toStdString() << " lacks " << field.toStdString();
            if (index >= 0) {
                EXPECT_TRUE(form->fields()[index].isText) << page.templateName.toStdString() << ": " << field.toStdString();
            }
        }
        for (const QString& field : page.shown)
            EXPECT_GE(form->fieldIndex(field), 0) << page.templateName.toStdString() << " lacks " << field.toStdString();
        for (const QString& mark : page.marks) {
            const int index = form->fieldIndex(mark);
            EXPECT_GE(index, 0) << page.templateName.toStdString() << " lacks " << mark.toStdString();
            if (index >= 0) {
                EXPECT_TRUE(form->fields()[index].mark) << page.templateName.toStdString() << ": " << mark.toStdString();
            }
        }
    }
}

TEST(ReportContract, TheRegistryHoldsEachPageOnceWithItsTemplates)
{
    QList<std::int32_t> numbers;
    for (const ReportPageEntry& entry : PageRegistry::Pages()) {
        numbers << entry.page;
        EXPECT_FALSE(entry.contracts().isEmpty()) << entry.page;
        EXPECT_EQ(PageRegistry::Find(entry.page), &entry);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(PageRegistry::Find(15), nullptr);
}

TEST(ReportContract, EveryShippedTemplateBelongsToAPage)
{
    QSet<QString> printed;
    for (const ReportContract& page : pages())
        printed.insert(page.templateName);
    const QStringList shipped = QDir(QStringLiteral(VALMORA_REPORT_TEMPLATES)).entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString& file : shipped)
        EXPECT_TRUE(printed.contains(file.chopped(4))) << file.toStdString() << " is printed by no page";
}

} // namespace

namespace {

// What the print run's notes name, by what the user reads: every field of every page's template,
// drawn by hand or generated, by its label (never a column's name), on a generated sheet a label
// of its own, each page with room for its notes at its foot; the card columns a left-out sheet is
// named by, by their screen captions.
TEST(ReportContract, NotesNameFieldsAndColumnsByTheirLabels)
{
    const QStringList generated = SurveyForms::TemplateNames() + KijunForms::TemplateNames();
    for (const ReportContract& page : pages()) {
        const auto form = ReportTemplate::load(templatePath(page.templateName));
        ASSERT_TRUE(form) << page.templateName.toStdString();
        EXPECT_GE(form->fieldIndex(kPageNotesField), 0) << page.templateName.toStdString();
        QSet<QString> labels;
        for (const ReportFieldDef& field : form->fields()) {
            const QString label = FieldLabels::Of(*form, field.name);
            EXPECT_FALSE(label.isEmpty() || label.contains(QStringLiteral("F_")) || label.contains(QStringLiteral("T_")))
                << page.templateName.toStdString() << ": " << field.name.toStdString() << " " << label.toStdString();
            if (generated.contains(page.templateName)) {
                EXPECT_FALSE(labels.contains(label)) << page.templateName.toStdString() << ": " << label.toStdString();
            }
            labels.insert(label);
        }
    }
    for (const char* kind : {"TJIREI", "SJIREI"})
        for (int nn = 1; nn <= 5; ++nn) {
            const QString column = QStringLiteral("F_%1_0%2_NO1").arg(QLatin1String(kind)).arg(nn);
            EXPECT_FALSE(FieldLabels::OfColumn(column).contains(QStringLiteral("F_"))) << column.toStdString();
        }
    for (const char* column : {"F_KOUJI_NO1", "F_KIJUN_NO1", "F_CHIIKI_KBN"})
        EXPECT_FALSE(FieldLabels::OfColumn(QLatin1String(column)).contains(QStringLiteral("F_"))) << column;
}

// A stored value no conversion takes is named by its screen, its row there and its field's caption,
// the screens' own caption where one names the column otherwise (a slot's case number, the region
// kind); never by the column.
TEST(ReportContract, UnreadableNumbersAreNamedByScreenRowAndCaption)
{
    const QString range = QStringLiteral("範囲外の数値です");
    const struct {
        UnreadableNumber value;
        QString line;
    } cases[] = {
        {{QStringLiteral("近隣地域登録(対象地)"), QStringLiteral("近隣地域1"), QStringLiteral("F_HYOKA_KAKAKU"),
          QStringLiteral("評価格"), range, {}},
         QStringLiteral("近隣地域登録(対象地) 近隣地域1：評価格（範囲外の数値です）")},
        {{QStringLiteral("近隣地域登録(対象地)"), QStringLiteral("近隣地域1"), QStringLiteral("F_CHIIKI_KBN"),
          QStringLiteral("地域区分"), range, {}},
         QStringLiteral("近隣地域登録(対象地) 近隣地域1：地域名（範囲外の数値です）")},
        {{QStringLiteral("近隣地域登録(対象地)"), QStringLiteral("近隣地域1"), QStringLiteral("F_TJIREI_01_NO2"),
          QStringLiteral("取引事例番号01_2"), range, {}},
         QStringLiteral("近隣地域登録(対象地) 近隣地域1：取引事例－１の番号（範囲外の数値です）")},
        {{QStringLiteral("類似地域登録(事例)"), QStringLiteral("類似地域a"), QStringLiteral("F_KOUJI_NO3"),
          QStringLiteral("公示地番号_3"), range, {}},
         QStringLiteral("類似地域登録(事例) 類似地域a：公示地の番号（範囲外の数値です）")},
        {{QStringLiteral("表紙登録"), QString(), QStringLiteral("F_X"), QStringLiteral("事務所名"), range, {}},
         QStringLiteral("表紙登録：事務所名（範囲外の数値です）")},
        {{QString(), QString(), QStringLiteral("F_X"), QStringLiteral("版"), range, {}}, QStringLiteral("版（範囲外の数値です）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.column.toStdString());
        EXPECT_EQ(FieldLabels::OfUnreadable(c.value), c.line);
    }
}

} // namespace

// A page's text as the notes' names are matched against it: full-width forms as ASCII, no spaces.
static QString noteMatchText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(u"\\s"_s));
}

// The words a page prints, as a name's parts must match one whole: each printed text, each of its
// lines and each part of a line between its punctuation, operators and full-width spaces (an
// enumerator "３．" apart, a fraction's "実質賃料／" over its denominator), so that 「地域」 is not
// found inside 「住宅地域」; a caption drawn as two or three texts, one after the other
// ("最寄駅への" over "接近性"), is one text too.
static QSet<QString> printedWords(const QList<QString>& printed)
{
    static const QRegularExpression punctuation(u"[：:()「」・※.×+=\\t]+|/$"_s);
    QList<QString> texts = printed;
    for (qsizetype i = 1; i < printed.size(); ++i) {
        texts << printed[i - 1] + printed[i];
        if (i > 1)
            texts << printed[i - 2] + printed[i - 1] + printed[i];
    }
    QSet<QString> words;
    for (const QString& text : texts) {
        const QString normal = QString(text).replace(u'　', u'\t').normalized(QString::NormalizationForm_KC);
        for (const QString& line : normal.split(QRegularExpression(u"[\\r\\n]+"_s), Qt::SkipEmptyParts)) {
            words.insert(noteMatchText(line));
            for (const QString& part : line.split(punctuation, Qt::SkipEmptyParts))
                words.insert(noteMatchText(part));
        }
    }
    words.remove(QString());
    return words;
}

// A part of a label that says where in a printed cell or row the value stands ("上段", "始め",
// "その1", "2行目", the total line "計"): it needs no printed word of its own.
static bool isPlace(const QString& part)
{
    static const QRegularExpression place(u"^(\\d+(行目|列目|段目)|計|その\\d+|上段|下段|始め|終わり|括弧内|左上|右上|左|右)$"_s);
    return part.contains(place);
}

// The income and cost pages name a number field, in a foot's note, by words the page prints: each
// part of its label ("保証金等（円）：1行目", "算定価格(事例１)") is a whole word the page prints,
// but a part that says where the value stands.
TEST(ReportContract, TheIncomePagesNameTheirNumberFieldsByWordsTheyPrint)
{
    const ClsTTRShuekiKan kan;
    const ClsTTRSekisan sekisan;
    const ClsTTRShuekiChoku choku;
    const std::pair<const char*, const RecordBase*> pages[] = {{"RptShuekiKan", &kan},
                                                                {"Rpt_08-01_Sekisan", &sekisan},
                                                                {"Rpt_07-01_ShuekiChoku1", &choku},
                                                                {"Rpt_07-01_ShuekiChoku2", &choku}};
    for (const auto& [name, row] : pages) {
        SCOPED_TRACE(name);
        const auto form = ReportTemplate::load(templatePath(QLatin1String(name)));
        ASSERT_TRUE(form);
        QList<QString> printed;
        for (const ReportItem& item : form->items()) {
            if (item.kind == ReportItem::Kind::Text && item.field < 0)
                printed << item.text;
        }
        const QSet<QString> words = printedWords(printed);
        int checked = 0;
        for (const ReportFieldDef& field : form->fields()) {
            // a field that prints a column again is named as that column
            const QString column = QString(field.name).remove(QRegularExpression(u"_(R\\d*|2)$"_s));
            if (row->resolveKey(column) > row->ItemCount() || row->ColTypeDB(column) == dao::FieldType::Text
                || row->ColTypeDB(column) == dao::FieldType::Memo)
                continue;
            ++checked;
            for (const QString& part : noteMatchText(field.label).split(QRegularExpression(u"[：:()・]+"_s), Qt::SkipEmptyParts)) {
                if (!isPlace(part)) {
                    EXPECT_TRUE(words.contains(part)) << field.label.toStdString() << ": " << part.toStdString();
                }
            }
        }
        EXPECT_GT(checked, 10);
    }
}

// Every page of the registry names every field its code writes, in a foot's note or the run's end
// box, by words it prints: each part of the field's label is a whole word among the page's own
// texts (captions, and the words a caption field holds before it is filled). A part that says where
// the value stands needs none, nor the column the label ends with ("（比較地１）"): the run names
// that by the heading the page prints over it.
TEST(ReportContract, EveryPageNamesEveryFieldByWordsItPrints)
{
    static const QRegularExpression column(u"\\((\\d+列目|比較地\\d|類似地域\\d|標準地|同一状況地域)\\)$"_s);
    int checked = 0;
    for (const ReportContract& page : pages()) {
        SCOPED_TRACE(page.templateName.toStdString());
        const auto form = ReportTemplate::load(templatePath(page.templateName));
        ASSERT_TRUE(form);
        QList<QString> printed;
        for (const ReportItem& item : form->items())
            if (item.kind == ReportItem::Kind::Text)
                printed << item.text;
        const QSet<QString> words = printedWords(printed);
        for (const QString& field : page.fields) {
            if (field == kPageNotesField)
                continue;
            ++checked;
            const QString label = FieldLabels::Of(*form, field);
            for (const QString& part : noteMatchText(label).remove(column).split(QRegularExpression(u"[：:()「」・]+"_s), Qt::SkipEmptyParts)) {
                if (!isPlace(part)) {
                    EXPECT_TRUE(words.contains(part)) << field.toStdString() << " " << label.toStdString() << ": " << part.toStdString();
                }
            }
        }
    }
    EXPECT_GT(checked, 5000);
}
