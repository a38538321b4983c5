/*
 * Fills the items, subtotals and overall total of a survey-sheet page from the item tables, one
 * entry and column per call. FillItems finds the row an item reads, then writes its data, rank
 * mark and difference through a Writer; ApplyTitles sets the title labels. FieldNames walks the
 * same tables without any data and lists the names a fill can write, so a change to what is filled
 * has to be made there as well. Entry 1 is the region the others are compared with and gets no
 * differences or totals.
 */
#include "reports/sheets/SurveyItemEngine.h"

#include "platform/Val.h"
#include "records/RecordBase.h"
#include "reports/kit/FieldWriter.h"
#include "reports/sheets/SheetSet.h"
#include "widgets/report/ReportFields.h"

#include <algorithm>
#include <optional>

namespace SurveyItemEngine {

using namespace SurveyItems;

namespace {

// Any fits every entry; otherwise both sides must agree, so a field marked First goes with first
// true and the remaining kind with first false.
bool writesFor(const DataField& d, bool first)
{
    return d.entry == DataField::Entry::Any || (d.entry == DataField::Entry::First) == first;
}

// The text of a data field, or nothing to write.
std::optional<QString> dataText(ReportRun& run, const DataField& d, QString value)
{
    if (value.isEmpty() && !d.ifEmpty.isEmpty())
        value = d.ifEmpty;
    // The map is applied after the replacement for an empty value, so that replacement can be
    // mapped too; a value without an entry stays as it is.
    value = d.map.value(value, value);
    if (d.format.isEmpty() && d.zero == DataField::Zero::Keep)
        return d.prefix + value + d.suffix;
    if (!d.format.isEmpty() && value.trimmed().isEmpty())
        return QString(); // a figure not entered prints blank, never as 0
    double number = Val(value);
    // Skip returns nothing and leaves the field untouched, while Empty below writes an empty text
    // into it.
    if (number == 0 && d.zero == DataField::Zero::Skip)
        return std::nullopt;
    if (number == 0 && d.zero == DataField::Zero::Empty)
        return QString();
    // The division shows only through the format: 12500 with divide 1000 is formatted as 12.5, but
    // without a format the undivided value is printed.
    if (d.divide != 0)
        number /= d.divide;
    QString text = value;
    if (!d.format.isEmpty())
        text = PrintNumber(run, number, number == 0 && !d.zeroFormat.isEmpty() ? d.zeroFormat : d.format);
    // This tests the formatted text, not the number: if the format turns 0.04 into 0.0, the field
    // prints blank.
    if (d.zero == DataField::Zero::Formatted && Val(text) == 0)
        return QString();
    return d.prefix + text + d.suffix;
}

QString choiceText(ReportRun& run, const Choice& choice, const QString& value)
{
    return choice.format.isEmpty() ? value : PrintNumber(run, Val(value), choice.format);
}

// The row an entry reads for the item: the item itself, or one of its variants; nullopt when the
// item is not printed in this column.
struct Row {
    QString item;
    QString label;
};

std::optional<Row> rowOf(const Item& item, const SheetSet& set, int entry)
{
    auto ranked = [&](int e, const QString& name) { return !set.RankValue(e, item.cond, name).trimmed().isEmpty(); };
    if (item.variants.isEmpty()) {
        // Whether the item exists is decided by entry 1 whichever entry is asked for, so all
        // columns of a sheet agree.
        const bool exists = item.exists == Item::Exists::Always
                            || (item.exists == Item::Exists::Data ? !set.DataValue(1, item.cond, item.item).trimmed().isEmpty()
                                                                  : ranked(1, item.item));
        return exists ? std::optional<Row>(Row{item.item, QString()}) : std::nullopt;
    }
    // A region without a rank in any variant drops the item from every column.
    const auto first = std::find_if(item.variants.begin(), item.variants.end(), [&](const VariantRow& v) { return ranked(1, v.item); });
    if (first == item.variants.end())
        return std::nullopt;
    if (item.variantBy == Item::VariantBy::First)
        return Row{first->item, first->label};
    // Each entry may use a variant of its own: the region can be ranked in the first and a
    // compared entry in the second, and each then prints its own label.
    for (const VariantRow& v : item.variants)
        if (ranked(entry, v.item))
            return Row{v.item, v.label};
    // An entry without a rank in any variant still gets a row, the last variant without a label,
    // so its data and difference are written.
    return Row{item.variants.last().item, QString()};
}

void fillData(const Item& item, const Row& row, const DataField& d, const SheetSet& set, Writer& out, int entry, int column)
{
    // The condition is checked against the entry being filled, so the same field can be written in
    // one column and left alone in the next.
    if (!d.when.first.isEmpty() && set.DataValue(entry, item.cond, d.when.first) != d.when.second)
        return;
    const QString value = d.variant ? row.label : set.DataValue(entry, item.cond, d.from.isEmpty() ? row.item : d.from);
    if (d.choices.isEmpty()) {
        if (const std::optional<QString> text = dataText(out.run(), d, value))
            out.text(DataName(d.field, column), *text);
        return;
    }
    // The first matching choice ends the search, so a "*" entry has to come last. A value that
    // matches none writes nothing.
    for (const Choice& choice : d.choices) {
        if (value != choice.value && choice.value != QLatin1String("*"))
            continue;
        if (!choice.show.isEmpty())
            out.show(DataName(choice.show, column));
        // A choice that names a field but no source writes an empty text there.
        if (!choice.set.isEmpty())
            out.text(DataName(choice.set, column),
                     choice.from.isEmpty() ? QString() : choiceText(out.run(), choice, set.DataValue(entry, item.cond, choice.from)));
        return;
    }
}

bool blankKakusa(const Item& item, const SheetSet& set, const QString& kakusa)
{
    // A difference other than zero is always printed; a zero is judged by the region's data. With
    // EmptyData a stored "0" still counts as data and the zero is printed, while the other setting
    // blanks it.
    if (item.kakusaBlank == Item::Blank::Never || Val(kakusa) != 0)
        return false;
    const QString data1 = set.DataValue(1, item.cond, item.item);
    return item.kakusaBlank == Item::Blank::EmptyData ? data1.trimmed().isEmpty() : Val(data1) == 0;
}

void fillItem(const Family& family, const Item& item, const SheetSet& set, Writer& out, int entry, int column)
{
    const Shape& shape = ShapeOf(family.factor);
    const std::optional<Row> row = rowOf(item, set, entry);
    if (!row)
        return;
    for (const DataField& d : item.data)
        if (writesFor(d, entry == 1))
            fillData(item, *row, d, set, out, entry, column);
    const QStringList words = family.rankWords(item, set.YoutoName());
    const int r = RankMark(words, set.RankValue(entry, item.cond, row->item));
    if (!item.beside) {
        if (r > 0)
            out.show(MarkName(item.n, r, column));
    } else if (entry > 1) {
        // Items set side by side hold the marks of all compared entries in one run of numbers
        // under the first column. With five words, rank 3 in column 2 is mark 3 + 5 * 1 = 8.
        if (r > 0)
            out.show(MarkName(item.n, r + int(words.size()) * (column - 1), shape.firstColumn));
        if (item.besideSymbol >= 0) {
            const RecordBase* rec = set.DataObj(entry);
            out.text(BesideSymbolName(item, column), rec ? PrintSymbol(out.run(), QString(), rec->Cell(QStringLiteral("F_FUGOU"))) : QString());
        }
    }
    if (entry > 1 && !item.noKakusa) {
        const QString kakusa = set.ShuseiKakusaString(entry, item.cond, row->item);
        if (!blankKakusa(item, set, kakusa)) {
            // Stands directly before the write because it names the next field written, and inside
            // the test so that a blanked difference can't pass the note to another field.
            NoteNoFigureOf(set, out.run(), entry, item.cond, row->item);
            out.text(KakusaName(item, shape.kakusaSuffix(column)), kakusa);
        }
        NoteHijunGapOf(set, out.run(), entry, item.cond, row->item);
    }
}

} // namespace

// Both shapes are built once and returned by reference, so callers may hold on to the result.
const Shape& ShapeOf(Factor factor)
{
    // Individual sheets: entry 1 in column 1, the compared entries in columns 2 and 3 with the
    // difference suffixes 1 and 2. Area sheets: similar regions in columns 1 to 3, the
    // neighbourhood in column 4.
    static const Shape kobetsu{3, 1, 1};
    static const Shape chiiki{4, 4, 0};
    return factor == Factor::Chiiki ? chiiki : kobetsu;
}

// The skipping state of the writer decides whether a failing field is passed over or stops the
// fill; show follows the same rule for marks.
void Writer::text(const QString& name, const QString& value)
{
    WriteField(m_run, &m_page, name, value, m_skipping ? OnFailure::Skip : OnFailure::Stop);
}

void Writer::show(const QString& name)
{
    ShowField(&m_page, name, true, m_skipping ? OnFailure::Skip : OnFailure::Stop);
}

void FillItems(const Family& family, const Page& page, const SheetSet& set, Writer& out, int entry, int column)
{
    const Shape& shape = ShapeOf(family.factor);
    const QString use = set.YoutoName();
    for (qsizetype i = 0; i < page.items.size(); ++i) {
        const Item& item = page.items[i];
        if (family.printsItem(item, use))
            fillItem(family, item, set, out, entry, column);
        if (entry == 1)
            continue;
        // A subtotal belongs to the item's place in the table, so it is written even when this use
        // doesn't print the item itself.
        for (const Total& total : page.totalsAfter(i)) {
            NoteNoFigureOf(set, out.run(), entry, total.cond, QString());
            out.text(TotalName(total.m, shape.kakusaSuffix(column)), set.JyokenShuseiKakusaString(entry, total.cond));
            NoteHijunGapOf(set, out.run(), entry, total.cond, QString());
        }
    }
    if (page.overall && entry > 1) {
        // Two empty names stand for the overall total, as an empty item name alone stands for the
        // subtotal of a condition.
        NoteNoFigureOf(set, out.run(), entry, QString(), QString());
        out.text(OverallName(shape.kakusaSuffix(column)), set.TotalShuseiKakusaString(entry));
        NoteHijunGapOf(set, out.run(), entry, QString(), QString());
    }
}

void ApplyTitles(const Family& family, const Page& page, const QString& use, const std::function<QString(const QString&)>& printTitle,
                 Writer& out)
{
    if (!printTitle)
        return;
    for (const Title& title : page.titles) {
        if (!family.takesTitle(title, use))
            continue;
        // An empty title leaves the template's own label in place. Otherwise a fixed text from the
        // table wins, and only without one is the title printed with its appended part.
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
        const QStringList words = family.rankWords(item, use);
        for (int c = 1; c <= shape.columns; ++c) {
            // The first column stands for entry 1 and every other column for a compared entry,
            // which mirrors the entry tests in fillItem.
            const bool first = c == shape.firstColumn;
            for (const DataField& d : item.data) {
                if (!writesFor(d, first))
                    continue;
                if (d.choices.isEmpty())
                    names.texts << DataName(d.field, c);
                // All choices are listed, not just the one a value would pick, because no data is
                // known here.
                for (const Choice& choice : d.choices) {
                    if (!choice.show.isEmpty())
                        names.marks << DataName(choice.show, c);
                    if (!choice.set.isEmpty())
                        names.texts << DataName(choice.set, c);
                }
            }
            for (int r = 1; r <= words.size(); ++r) {
                // An empty word has no mark but keeps its number: the words A, empty, C give marks
                // 1 and 3.
                if (words[r - 1].isEmpty())
                    continue;
                // Side-by-side marks are listed once, under the first column, for all compared
                // columns: with five words and four columns, rank 2 gives marks 2, 7 and 12, the
                // numbers fillItem reaches with column - 1.
                if (!item.beside)
                    names.marks << MarkName(item.n, r, c);
                else if (first)
                    for (int k = 0; k < shape.columns - 1; ++k)
                        names.marks << MarkName(item.n, r + int(words.size()) * k, c);
            }
            if (first)
                continue;
            if (item.beside && item.besideSymbol >= 0)
                names.texts << BesideSymbolName(item, c);
            if (!item.noKakusa)
                names.texts << KakusaName(item, shape.kakusaSuffix(c));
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
        if (family.takesTitle(title, use))
            names.texts << title.field;
    // Different items or titles may write the same field, so each name is kept once.
    names.texts.removeDuplicates();
    names.marks.removeDuplicates();
    return names;
}

QString BesideSymbolName(const Item& item, int column)
{
    // The symbol fields carry on the item's data numbering under the first column: item 7 with
    // besideSymbol 3 in column 2 gives F_DATA7_5, passed to DataName with column 4.
    return DataName(QStringLiteral("F_DATA%1_%2").arg(item.n).arg(column + item.besideSymbol), ShapeOf(Factor::Chiiki).firstColumn);
}

} // namespace SurveyItemEngine
