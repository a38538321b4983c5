#include "reports/sheets/SurveyItemEngine.h"

#include "platform/NumberFormat.h"
#include "reports/engine/PageFields.h"
#include "reports/engine/Skipping.h"
#include "reports/sheets/SheetSet.h"
#include "youin/YouinRankRule.h"

namespace SurveyItemEngine {

using namespace SurveyItems;

namespace {

const QString kFukuroji = QStringLiteral("袋地");
// The rank of a similar region marked in the neighbourhood's column, a row of marks per column.
const QString kNoise = QStringLiteral("騒音");

bool writesFor(const DataField& d, bool first)
{
    return d.entry == DataField::Entry::Any || (d.entry == DataField::Entry::First) == first;
}

QString dataText(const DataField& d, const QString& value)
{
    if (d.format.isEmpty() && !d.zeroEmpty)
        return d.prefix + value + d.suffix;
    const double number = YouinRankRule::LeadingNumber(value);
    if (d.zeroEmpty && number == 0)
        return QString();
    return d.prefix + (d.format.isEmpty() ? value : FormatNumber(number, d.format)) + d.suffix;
}

void fillData(const Item& item, const DataField& d, const SheetSet& set, Writer& out, int entry, int column)
{
    const QString value = set.DataValue(entry, item.cond, d.from.isEmpty() ? item.item : d.from);
    if (d.choices.isEmpty()) {
        out.text(DataName(d.field, column), dataText(d, value));
        return;
    }
    for (const Choice& choice : d.choices) {
        if (value != choice.value)
            continue;
        out.show(DataName(choice.show, column));
        if (!choice.set.isEmpty())
            out.text(DataName(choice.set, column), choice.from.isEmpty() ? QString() : set.DataValue(entry, item.cond, choice.from));
        return;
    }
}

void fillItem(const Family& family, const Item& item, const SheetSet& set, Writer& out, int entry, int column)
{
    const Shape& shape = ShapeOf(family.factor);
    const bool fukuroji = item.hook == kFukuroji;
    if (!fukuroji) {
        const QString probe = item.existsByData ? set.DataValue(1, item.cond, item.item) : set.RankValue(1, item.cond, item.item);
        if (probe.trimmed().isEmpty())
            return;
    }
    for (const DataField& d : item.data)
        if (writesFor(d, entry == 1))
            fillData(item, d, set, out, entry, column);
    const QStringList words = family.rankWords(item, set.YoutoName());
    const int r = RankMark(words, set.RankValue(entry, item.cond, item.item));
    if (r > 0) {
        if (item.hook != kNoise)
            out.show(MarkName(item.n, r, column));
        else if (entry > 1)
            out.show(MarkName(item.n, r + int(words.size()) * (column - 1), shape.firstColumn));
    }
    if (entry > 1) {
        const QString kakusa = set.ShuseiKakusaString(entry, item.cond, item.item);
        const bool blank = fukuroji && set.DataValue(1, item.cond, item.item).trimmed().isEmpty()
                           && YouinRankRule::LeadingNumber(kakusa) == 0;
        if (!blank)
            out.text(KakusaName(item.n, shape.kakusaSuffix(column)), kakusa);
    }
}

} // namespace

const Shape& ShapeOf(Factor factor)
{
    // Individual sheets: entry 1 in column 1, the compared entries in columns 2 and 3 with the
    // difference suffixes 1 and 2. Area sheets: similar regions in columns 1 to 3, the
    // neighbourhood in column 4.
    static const Shape kobetsu{3, 1, 1};
    static const Shape chiiki{4, 4, 0};
    return factor == Factor::Chiiki ? chiiki : kobetsu;
}

void Writer::text(const QString& name, const QString& value)
{
    if (m_skipping)
        Skipping([&] { m_page.setText(name, value); });
    else
        m_page.setText(name, value);
}

void Writer::show(const QString& name)
{
    if (m_skipping)
        Skipping([&] { m_page.setVisible(name, true); });
    else
        m_page.setVisible(name, true);
}

void FillItems(const Family& family, const Page& page, const SheetSet& set, Writer& out, int entry, int column)
{
    const Shape& shape = ShapeOf(family.factor);
    const QString use = set.YoutoName();
    for (const Item& item : page.items) {
        if (family.printsItem(item, use))
            fillItem(family, item, set, out, entry, column);
        if (entry == 1)
            continue;
        for (const Total& total : page.totals)
            if (total.after == item.n)
                out.text(TotalName(total.m, shape.kakusaSuffix(column)), set.JyokenShuseiKakusaString(entry, total.cond));
    }
    if (page.overall && entry > 1)
        out.text(OverallName(shape.kakusaSuffix(column)), set.TotalShuseiKakusaString(entry));
}

void ApplyTitles(const Page& page, const std::function<QString(const QString&)>& printTitle, Writer& out)
{
    if (!printTitle)
        return;
    for (const Title& title : page.titles) {
        const QString t = printTitle(title.key);
        if (!t.isEmpty())
            out.text(title.field, title.text.isEmpty() ? t + title.append : title.text);
    }
}

Names FieldNames(const Family& family, const Page& page, const QString& use)
{
    const Shape& shape = ShapeOf(family.factor);
    Names names;
    for (const Item& item : page.items) {
        if (!family.printsItem(item, use))
            continue;
        const int words = int(family.rankWords(item, use).size());
        for (int c = 1; c <= shape.columns; ++c) {
            const bool first = c == shape.firstColumn;
            for (const DataField& d : item.data) {
                if (!writesFor(d, first))
                    continue;
                if (d.choices.isEmpty())
                    names.texts << DataName(d.field, c);
                for (const Choice& choice : d.choices) {
                    names.marks << DataName(choice.show, c);
                    if (!choice.set.isEmpty())
                        names.texts << DataName(choice.set, c);
                }
            }
            if (item.hook != kNoise)
                for (int r = 1; r <= words; ++r)
                    names.marks << MarkName(item.n, r, c);
            else if (first)
                for (int r = 1; r <= words * (shape.columns - 1); ++r)
                    names.marks << MarkName(item.n, r, c);
            if (!first)
                names.texts << KakusaName(item.n, shape.kakusaSuffix(c));
        }
    }
    for (int c = 1; c <= shape.columns; ++c) {
        if (c == shape.firstColumn)
            continue;
        for (const Total& total : page.totals)
            names.texts << TotalName(total.m, shape.kakusaSuffix(c));
        if (page.overall)
            names.texts << OverallName(shape.kakusaSuffix(c));
    }
    for (const Title& title : page.titles)
        names.texts << title.field;
    names.texts.removeDuplicates();
    names.marks.removeDuplicates();
    return names;
}

} // namespace SurveyItemEngine
