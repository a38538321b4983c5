#pragma once
// What a number box or grid cell of a stored figure takes of "−5", "0", "-0", "0.05", "55", "500"
// and twelve digits, worked by hand from what the figure is (its quantity) and the places the box
// holds: each is refused saying why, or taken, with a word beside it where the value is unusual.
// A box whose figure has no row here fails, so a new kind of figure comes with its worked row.
#include "records/ColumnTable.h"
#include "widgets/grid/SpreadGrid.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/NumberEntry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace FigureInputs {

inline const QString kTyped[] = {QStringLiteral("−5"), QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("0.05"), QStringLiteral("55"), QStringLiteral("500"), QStringLiteral("123456789012")};

// 'R' refused, the refusal holding the words; 'T' taken, nothing said; 'W' taken, the words said.
struct Outcome {
    char verdict;
    const char16_t* words = u"";
};

struct Row {
    const char* quantity;
    int places;
    Outcome typed[7];
};

inline constexpr char16_t kMinus[] = u"マイナスの値は入力できません。";
inline constexpr char16_t kWhole[] = u"小数は入力できません。";
inline constexpr char16_t kOnePlace[] = u"小数は 1 桁までです。";
inline constexpr char16_t kPast[] = u"範囲を超えています。";
inline constexpr char16_t kPassed[] = u"0 はこの補正を行わない（100 と同じ）として計算します。";
inline constexpr char16_t kNear100[] = u"通常は 50 以上 150 以下の値です。";
inline constexpr char16_t kYield[] = u"通常は 0.5 以上 20 以下の値です。";

// clang-format off
inline constexpr Row kRows[] = {
    //                       −5              0                -0              0.05               55                 500                12 digits
    {"price", 0,          {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kWhole},     {'T'},             {'T'},             {'R', u"（整数は 9 桁まで）"}}},
    {"amount", 0,         {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kWhole},     {'T'},             {'T'},             {'R', u"（整数は 11 桁まで）"}}},
    {"balance", 0,        {{'T'},         {'T'},           {'T'},         {'R', kWhole},     {'T'},             {'T'},             {'R', u"（整数は 11 桁まで）"}}},
    {"correction", 2,     {{'R', kMinus}, {'W', kPassed},  {'R', kMinus}, {'W', kNear100},   {'T'},             {'W', kNear100},   {'R', u"（整数は 3 桁まで）"}}},
    {"rentCorrection", 2, {{'R', kMinus}, {'R', kPast},    {'R', kMinus}, {'W', kNear100},   {'T'},             {'W', kNear100},   {'R', u"（整数は 3 桁まで）"}}},
    {"yield", 2,          {{'R', kMinus}, {'R', kPast},    {'R', kMinus}, {'W', kYield},     {'W', kYield},     {'R', u"（整数は 2 桁まで）"}, {'R', u"（整数は 2 桁まで）"}}},
    {"yield", 1,          {{'R', kMinus}, {'R', kPast},    {'R', kMinus}, {'R', kOnePlace},  {'W', kYield},     {'R', u"（整数は 2 桁まで）"}, {'R', u"（整数は 2 桁まで）"}}},
    {"share", 0,          {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kWhole},     {'T'},             {'R', kPast},      {'R', u"（整数は 3 桁まで）"}}},
    {"share", 1,          {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kOnePlace},  {'T'},             {'R', kPast},      {'R', u"（整数は 3 桁まで）"}}},
    {"share", 2,          {{'R', kMinus}, {'T'},           {'R', kMinus}, {'T'},             {'T'},             {'R', kPast},      {'R', u"（整数は 3 桁まで）"}}},
    {"ratio", 0,          {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kWhole},     {'T'},             {'T'},             {'R', u"（整数は 4 桁まで）"}}},
    {"area", 2,           {{'R', kMinus}, {'T'},           {'R', kMinus}, {'T'},             {'T'},             {'T'},             {'R', u"（整数は 8 桁まで）"}}},
    {"length", 1,         {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kOnePlace},  {'T'},             {'T'},             {'R', u"（整数は 4 桁まで）"}}},
    {"term", 0,           {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kWhole},     {'T'},             {'T'},             {'R', u"（整数は 4 桁まで）"}}},
    {"term", 1,           {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kOnePlace},  {'T'},             {'T'},             {'R', u"（整数は 4 桁まで）"}}},
    {"months", 1,         {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kOnePlace},  {'T'},             {'T'},             {'R', u"（整数は 6 桁まで）"}}},
    {"floors", 0,         {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kWhole},     {'T'},             {'T'},             {'R', u"（整数は 3 桁まで）"}}},
    {"factor", 0,         {{'R', kMinus}, {'T'},           {'R', kMinus}, {'R', kWhole},     {'T'},             {'T'},             {'R', u"（整数は 10 桁まで）"}}},
    {"factor", 2,         {{'R', kMinus}, {'T'},           {'R', kMinus}, {'T'},             {'T'},             {'T'},             {'R', u"（整数は 10 桁まで）"}}},
    {"fraction", 4,       {{'R', kMinus}, {'T'},           {'R', kMinus}, {'T'},             {'T'},             {'T'},             {'R', u"（整数は 4 桁まで）"}}},
    {"returnRate", 4,     {{'R', kMinus}, {'T'},           {'R', kMinus}, {'T'},             {'R', u"（整数は 1 桁まで）"}, {'R', u"（整数は 1 桁まで）"}, {'R', u"（整数は 1 桁まで）"}}},
    {"alpha", 4,          {{'R', kMinus}, {'T'},           {'R', kMinus}, {'T'},             {'R', u"（整数は 1 桁まで）"}, {'R', u"（整数は 1 桁まで）"}, {'R', u"（整数は 1 桁まで）"}}},
};
// clang-format on

// The quantity a stored column declares for its figure; "" for none.
inline QString quantityOf(const QString& table, const QString& field)
{
    const Quantity* quantity = ColumnTable::of(table)->quantityOf(field);
    return quantity ? quantity->name : QString();
}

// The box or cell of that range, showing a figure of that quantity, against its worked row.
inline void check(const NumberRange& range, const QString& quantity, const std::string& where)
{
    const Row* row = nullptr;
    for (const Row& r : kRows) {
        if (quantity == QLatin1String(r.quantity) && range.decimals == r.places)
            row = &r;
    }
    if (!row) {
        ADD_FAILURE() << where << ": no worked row for a figure of quantity '" << quantity.toStdString() << "' at "
                      << range.decimals << " places";
        return;
    }
    for (int i = 0; i < 7; ++i) {
        const QString& typed = kTyped[i];
        const Outcome& expected = row->typed[i];
        SCOPED_TRACE(where + " typed " + typed.toStdString());
        const NumberEntry::Reading read = NumberEntry::read(typed, range);
        const QString words = QString::fromUtf16(expected.words);
        if (expected.verdict == 'R') {
            EXPECT_EQ(read.verdict, NumberEntry::Reading::Refused);
            const QString refusal = NumberEntry::refusal(range, typed);
            EXPECT_TRUE(refusal.contains(words)) << refusal.toStdString();
            EXPECT_FALSE(refusal.contains(QStringLiteral("2147483647"))) << refusal.toStdString();
            continue;
        }
        ASSERT_EQ(read.verdict, NumberEntry::Reading::Number);
        const QString said = range.usual.said(read.value);
        if (expected.verdict == 'T')
            EXPECT_EQ(said, QString());
        else
            EXPECT_TRUE(!said.isEmpty() && said.startsWith(words)) << said.toStdString();
    }
}

// The figure each number column of a subject-land grid shows, by the caption it is headed with, against
// what its quantity takes (FigureInputs); a number column of another caption fails.
inline void checkFiguresOfGrid(const SpreadGrid& grid, const char* table, const std::string& where,
                               std::initializer_list<std::pair<const char16_t*, const char*>> fields)
{
    int checked = 0;
    for (int col = 1; col <= grid.maxCols(); ++col) {
        const SpreadCellStyle& cell = grid.cellStyle(col, -1);
        if (!isNumericKind(cell.kind))
            continue;
        const char* field = nullptr;
        for (const auto& [caption, name] : fields) {
            if (grid.text(col, 0).startsWith(QString::fromUtf16(caption)))
                field = name;
        }
        if (!field) {
            ADD_FAILURE() << where << ": a number column without its figure: " << grid.text(col, 0).toStdString();
            continue;
        }
        FigureInputs::check(SpreadText::rangeOf(cell),
                            FigureInputs::quantityOf(QString::fromLatin1(table), QString::fromLatin1(field)),
                            where + " " + field);
        ++checked;
    }
    EXPECT_EQ(checked, int(fields.size())) << where;
}

} // namespace FigureInputs
