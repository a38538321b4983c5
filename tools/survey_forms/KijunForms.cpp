/*
 * Draws one form template as SVG by looking up its name in the item tables and laying out the page
 * that carries it. Generate finds the family and page and hands them to a Form, whose draw writes
 * the title, region line and table head, then the item rows. formItem first merges the cells of an
 * item over the uses that share the template, because heights and slot counts must be known before
 * drawItems can scale the rows to the paper. The drawing methods all append to one Svg, and its
 * notes and finish come last, once the fields are in place.
 */
#include "KijunForms.h"

#include "hijun/ClsKomokuData.h"
#include "reports/kijun/KijunItems.h"
#include "SurveyLayout.h"
#include "SvgForm.h"

#include <QMap>

#include <algorithm>

namespace KijunForms {

using namespace SurveyLayout;
using namespace KijunItems;
using SurveyForms::headOf;
using SurveyForms::Svg;
using SurveyForms::widthOf;

namespace {

// One cell of the form: where it prints, what it shows beside it.
struct FormCell {
    Cell cell;
    QString unit;    // the caption of its condition column, for a number
    QString rank;    // the rank word of its rank row
};

// An item as the form draws it: the cells every use of the template can write, by field suffix.
struct FormItem {
    const Item* item = nullptr;
    QString caption;
    // Sorted by suffix, not in table order; code that needs the table order goes through
    // item->cells and looks each one up here.
    QMap<QString, FormCell> cells;
    int slotCount = 0;
    bool text = true; // every cell a text

    // Position 0 is a lone cell over the full slot width, 1 and 2 share the first line, and 3 and
    // up fall on the second, so a single cell past 2 doubles the value height.
    bool twoLines() const
    {
        for (const FormCell& c : cells)
            if (c.cell.pos > 2)
                return true;
        return false;
    }
    // An item with switch labels stands its ranks one under the other, each label before its
    // cell, so that the cells moved to the first label's position stay in their rows.
    bool stacked() const { return !item->sw.labels.isEmpty(); }
    // Unscaled height, without the line that fixed captions need above the item; drawItems adds
    // that line and applies the scale.
    double height() const { return stacked() ? cells.size() * kValueLine : kSlotWordLine + valueHeight(); }
    double valueHeight() const
    {
        if (text)
            return kTextValueHeight;
        return twoLines() ? 2 * kValueLine : kValueLine;
    }
};

class Form {
public:
    // Family and page are kept as references, so the tables must outlive the form. k is the
    // zero-based page index, printed as k + 1 in the page count.
    Form(const Family& family, int k, const QString& name)
        : m_family(family), m_page(family.pages[k]), m_k(k), m_uses(UsesOf(family, name))
    {
    }

    QString title() const
    {
        return m_family.factor == Factor::Kobetsu ? QStringLiteral("個別格差認定基準表") : QStringLiteral("地域格差認定基準表");
    }

    QByteArray draw(const QString& name)
    {
        const bool kobetsu = m_family.factor == Factor::Kobetsu;
        m_svg.text(kMarginLeft, kTitleBaseline - kTitleSize, kPaperWidth - kMarginLeft - kMarginRight, kTitleSize + 1, kTitleSize,
                   title(), "center", false, true);
        m_svg.text(right() - 40, kTitleBaseline - 4, 40, 5, kCaptionSize,
                   QStringLiteral("（%1／%2）").arg(m_k + 1).arg(m_family.pages.size()), "right");
        drawRegionLine(!kobetsu || m_page.youto);
        drawItems(drawTableHead(kTableTop));
        m_svg.notes();
        return m_svg.finish(name);
    }

private:
    double right() const { return kPaperWidth - kMarginRight; }
    double valuesLeft() const { return kMarginLeft + kConditionWidth + kItemWidth; }

    // Item 0 stands for the region heading. F_YOUTO_NAME is passed over because drawRegionLine
    // places that field itself. The result points into the page's table and is null when no title
    // prints for one of this template's uses.
    const Title* titleAt(int item) const
    {
        for (const Title& t : m_page.titles)
            if (t.item == item && t.field != QLatin1String("F_YOUTO_NAME"))
                for (const QString& use : m_uses)
                    if (t.printsFor(use))
                        return &t;
        return nullptr;
    }

    void drawRegionLine(bool youto)
    {
        const double y = kSubTop;
        // Fields take their size as a whole number of hundredths while text takes it directly, so
        // 120 here matches the 1.2 used for the fixed text below.
        const int size = qRound(kCaptionSize * 120);
        // the region's heading stands under the title, with no caption of its own
        m_svg.field(QStringLiteral("F_CHIIKI"), title() + QStringLiteral("・左上"), kMarginLeft, y, 70, kSubHeight, size);
        double x = kMarginLeft + 72;
        const QString region = m_family.region + (youto ? QStringLiteral("　 (") : QString());
        // Measured with the opening bracket included, so that the name field, placed at x + w,
        // starts right behind it.
        const double w = widthOf(region, kCaptionSize * 1.2) + kPad;
        if (const Title* t = titleAt(0))
            m_svg.field(t->field, m_family.region, x, y, w, kSubHeight, size, "left", t->defaultText);
        else
            m_svg.text(x, y, w, kSubHeight, kCaptionSize * 1.2, region);
        if (!youto)
            return;
        x += w;
        m_svg.field(QStringLiteral("F_YOUTO_NAME"), m_family.region + QStringLiteral("・括弧内"), x, y, 60, kSubHeight, size, "center");
        m_svg.text(x + 60, y, 5, kSubHeight, kCaptionSize * 1.2, QStringLiteral(")"));
    }

    // Returns the height of the rule under the head, where the rows start. drawItems works back
    // from it by the same kHeadRow - 1 to find the top of the frame, so the two must change
    // together.
    double drawTableHead(double y)
    {
        const double h = kHeadRow - 1;
        m_svg.text(kMarginLeft, y, kConditionWidth, h, kCaptionSize, QStringLiteral("条件"), "center");
        m_svg.text(kMarginLeft + kConditionWidth, y, kItemWidth, h, kCaptionSize, QStringLiteral("項目"), "center");
        m_svg.text(valuesLeft(), y, right() - valuesLeft(), h, kCaptionSize, QStringLiteral("格差の区分と条件"), "center");
        m_svg.line(kMarginLeft, y + h, right(), y + h);
        return y + h;
    }

    // The cells of an item over every use of the template that prints it, with the rank words and
    // column captions of the first such use's catalogue entry.
    FormItem formItem(const Item& item) const
    {
        FormItem form;
        form.item = &item;
        ClsKomokuData catalogue;
        for (const QString& use : m_uses) {
            if (!item.printsFor(use))
                continue;
            // Moves the catalogue to the entry of this item and use; Enable, JyokenTitle and Rank
            // below read from that entry. When it is not found, captions and rank words stay
            // empty.
            const bool known = catalogue.SeekYouinData(m_family.kind, use, m_family.factor == Factor::Kobetsu ? 1 : 2, item.cond,
                                                       item.name(use));
            if (form.caption.isEmpty())
                form.caption = item.name(use);
            const bool first = known && catalogue.Enable(1, 1);
            const QList<Cell> cells = item.type > 0 ? GridCells(item.typeOf(use), first ? 1 : 2, first ? 2 : 1) : item.cells;
            for (const Cell& cell : cells) {
                // The first use that brings a suffix decides its cell, unit and rank word; later
                // uses only add suffixes not yet present.
                if (form.cells.contains(cell.suffix()))
                    continue;
                const bool number = cell.kind != CellKind::Text;
                form.text = form.text && !number;
                form.cells.insert(cell.suffix(), {cell, number && known ? catalogue.JyokenTitle(cell.col) : QString(),
                                                  known ? catalogue.Rank(cell.row) : QString()});
                form.slotCount = qMax(form.slotCount, cell.slot);
            }
        }
        // A fixed caption may stand in a slot that has no cell: with cells up to slot 3 and a
        // caption in slot 4, the item gets four columns.
        for (const Label& label : m_page.labels)
            if (label.item == item.n)
                form.slotCount = qMax(form.slotCount, label.slot);
        return form;
    }

    // What the notes call a cell: its item, rank word and column caption.
    static QString labelOf(const FormItem& form, const FormCell& c)
    {
        QString label = form.caption.simplified();
        if (!c.rank.isEmpty())
            label += QStringLiteral("「%1」").arg(c.rank);
        if (!c.unit.isEmpty())
            label += QStringLiteral("・") + c.unit;
        return label;
    }

    // A number box with the caption of its column behind it.
    void numberBox(const QString& id, const QString& label, const QString& unit, double x, double y, double w)
    {
        // The caption takes at most half the box, so a long one cannot squeeze out the number: in
        // a box 20 wide it gets no more than 10.
        const double uw = unit.isEmpty() ? 0 : qMin(w / 2, widthOf(unit, kSmallSize) + kPad);
        m_svg.field(id, label, x, y, w - uw - kPad, kValueLine, kValueSize, "right");
        if (!unit.isEmpty())
            m_svg.text(x + w - uw, y, uw, kValueLine, kSmallSize, unit);
    }

    void drawSlot(const FormItem& form, int slot, double x, double y, double w, double h)
    {
        const QString prefix = form.item->prefix();
        QString rank;
        // The slot shows one rank word, the first non-empty one among its cells in suffix order.
        for (const FormCell& c : form.cells)
            if (c.cell.slot == slot && rank.isEmpty())
                rank = c.rank;
        m_svg.text(x, y, w, kSlotWordLine, kSmallSize, rank, "center");
        // Number lines stand in the middle of the room under the rank word; texts take all of it.
        const double room = h - kSlotWordLine;
        // With 10 of room and values 4 high, the lines start 3 lower. The lower limit of 0 keeps
        // them from rising into the rank word when the rows were shrunk.
        const double vy = y + kSlotWordLine + (form.text ? 0 : qMax(0.0, (room - form.valueHeight()) / 2));
        for (const FormCell& c : form.cells) {
            const Cell& cell = c.cell;
            if (cell.slot != slot)
                continue;
            const QString id = prefix + cell.suffix();
            if (cell.pos == 0) {
                const double fx = x + kPad;
                if (cell.kind == CellKind::Text)
                    m_svg.field(id, labelOf(form, c), fx, vy, x + w - kPad - fx, y + h - vy, kTextValueSize, "left", QString(), true);
                else
                    numberBox(id, labelOf(form, c), c.unit, fx, vy, x + w - kPad - fx);
            } else {
                // Positions from 1 run left to right, two to a line: position 3 gives line (3 - 1)
                // / 2 = 1 and column (3 - 1) % 2 = 0, the left half of the second line.
                const double half = (w - 2 * kPad) / 2;
                // the cells of a second line told apart by their line
                const int line = (cell.pos - 1) / 2;
                const QString label = labelOf(form, c) + (form.twoLines() ? QStringLiteral("・%1段目").arg(line + 1) : QString());
                numberBox(id, label, c.unit, x + kPad + ((cell.pos - 1) % 2) * half, vy + line * kValueLine, half);
            }
        }
        // Printed above the slot's own top edge, in the line drawItems has left free for items
        // with fixed captions.
        for (const Label& label : m_page.labels)
            if (label.item == form.item->n && label.slot == slot)
                m_svg.field(label.field, headOf(label.text, form.caption.simplified()), x, y - kSlotWordLine, w, kSlotWordLine, qRound(kSmallSize * 100), "center", label.text);
    }

    // Per cell of the item in table order: the rank word, the switch label (no caption of its
    // own: the rank word stands once), the cell.
    void drawStacked(const FormItem& form, double y, double h)
    {
        const QStringList& labels = form.item->sw.labels;
        const double line = h / form.item->cells.size();
        const double labelX = valuesLeft() + kPad + 30;
        const double fieldX = labelX + 70;
        // Runs over the item's own list because switch labels are matched to cells by index. Rows
        // beyond the last label get a cell but no label field.
        for (qsizetype i = 0; i < form.item->cells.size(); ++i) {
            const FormCell c = form.cells.value(form.item->cells[i].suffix());
            const double ly = y + i * line;
            if (i > 0)
                m_svg.line(valuesLeft(), ly, right(), ly, kThinRule);
            m_svg.text(valuesLeft() + kPad, ly, 28, line, kSmallSize, c.rank, "center");
            if (i < labels.size())
                m_svg.field(labels[i], labelOf(form, c) + QStringLiteral("の区分"), labelX, ly, 68, line, kTextValueSize, "left", QString(), true);
            m_svg.field(form.item->prefix() + c.cell.suffix(), labelOf(form, c), fieldX, ly, right() - fieldX - kPad, line, kTextValueSize, "left",
                        QString(), true);
        }
    }

    void drawItem(const FormItem& form, double y, double h)
    {
        const double x = kMarginLeft + kConditionWidth;
        if (const Title* t = titleAt(form.item->n)) {
            // The title caption stands for the head of the item's name; the rest follows below it.
            const QString rest = form.caption.startsWith(t->defaultText) ? form.caption.mid(t->defaultText.size()) : form.caption;
            const double th = rest.isEmpty() ? h : h / 2;
            m_svg.field(t->field, headOf(t->defaultText, form.caption.simplified()), x + kPad, y, kItemWidth - 2 * kPad, th, qRound(kCaptionSize * 100), "left", t->defaultText);
            if (!rest.isEmpty())
                m_svg.text(x + kPad, y + th, kItemWidth - 2 * kPad, h - th, kCaptionSize, rest, "left", true);
        } else {
            m_svg.text(x + kPad, y, kItemWidth - 2 * kPad, h, kCaptionSize, form.caption, "left", true);
        }
        if (form.stacked()) {
            drawStacked(form, y, h);
            return;
        }
        const double w = (right() - valuesLeft()) / form.slotCount;
        for (int s = 1; s <= form.slotCount; ++s) {
            const double sx = valuesLeft() + (s - 1) * w;
            if (s > 1)
                m_svg.line(sx, y, sx, y + h, kThinRule);
            drawSlot(form, s, sx, y, w, h);
        }
    }

    void drawItems(double top)
    {
        QList<FormItem> items;
        double total = 0;
        for (const Item& item : m_page.items) {
            const bool printed = std::any_of(m_uses.cbegin(), m_uses.cend(), [&](const QString& use) { return item.printsFor(use); });
            // An item number is drawn once, from its first printed entry, since formItem has
            // already gathered the cells of the template's uses.
            if (!printed || std::any_of(items.cbegin(), items.cend(), [&](const FormItem& f) { return f.item->n == item.n; }))
                continue;
            items << formItem(item);
            total += items.last().height() + (hasLabels(item.n) ? kSlotWordLine : 0);
        }
        const double available = kPaperHeight - kMarginBottom - kNotesHeight - top;
        // Stretches or shrinks all rows alike: 200 available for a total of 160 gives 1.25, unless
        // kMaxRowGrowth is lower, and a total of 250 gives 0.8. The cap keeps a page with few
        // items from being blown up to fill the sheet.
        const double scale = qMin(available / total, kMaxRowGrowth);
        double y = top;
        QString condition;
        double conditionTop = top;
        // Ends the block of rows sharing a condition and centres its text over their joint height.
        // It reads condition and conditionTop by reference, so it must run before they are set to
        // the next block. On the first call the condition is still empty and only the rule is
        // drawn.
        const auto closeCondition = [&](double at) {
            if (!condition.isEmpty())
                m_svg.text(kMarginLeft + kPad, conditionTop, kConditionWidth - 2 * kPad, at - conditionTop, kCaptionSize, condition,
                           "center", true);
            m_svg.line(kMarginLeft, at, right(), at);
        };
        for (const FormItem& form : items) {
            if (form.item->cond != condition) {
                closeCondition(y);
                condition = form.item->cond;
                conditionTop = y;
            }
            // The free line for fixed captions goes above the item, so y must move before
            // drawItem; the same line was counted in total.
            if (hasLabels(form.item->n))
                y += kSlotWordLine * scale;
            const double h = form.height() * scale;
            drawItem(form, y, h);
            y += h;
            m_svg.line(kMarginLeft + kConditionWidth, y, right(), y, kThinRule);
        }
        // The loop closes a block only when the condition changes, so the last one is closed here.
        closeCondition(y);
        const double head = top - (kHeadRow - 1);
        m_svg.rect(kMarginLeft, head, right() - kMarginLeft, y - head, kFrameRule);
        m_svg.line(kMarginLeft + kConditionWidth, head, kMarginLeft + kConditionWidth, y);
        m_svg.line(valuesLeft(), head, valuesLeft(), y);
    }

    bool hasLabels(int n) const
    {
        return std::any_of(m_page.labels.cbegin(), m_page.labels.cend(), [n](const Label& l) { return l.item == n; });
    }

    const Family& m_family;
    const Page& m_page;
    int m_k;
    QStringList m_uses;
    Svg m_svg;
};

} // namespace

QStringList TemplateNames()
{
    QStringList names;
    for (const Family* family : All())
        for (const Page& page : family->pages)
            for (const auto& entry : page.templates)
                if (!names.contains(entry.second))
                    names << entry.second;
    return names;
}

QByteArray Generate(const QString& name)
{
    // The first page naming the template supplies the layout. Its other uses are not lost, because
    // the Form constructor collects them with UsesOf.
    for (const Family* family : All())
        for (int k = 0; k < family->pages.size(); ++k)
            for (const auto& entry : family->pages[k].templates)
                if (entry.second == name)
                    return Form(*family, k, name).draw(name);
    return QByteArray();
}

} // namespace KijunForms
