/*
 * Draws one survey-sheet template as SVG from the page tables that name it. Generate looks the
 * template name up to get a family, a page and a use, and a Form made for that single call then
 * draws the page from top to bottom. Each head block returns its lower edge as the start of the
 * next, and the item table takes the space left above the notes. The Form's members share one Svg,
 * and the column geometry fixed in its constructor. Whether an item, title or rank word appears is
 * asked of the family for the current use.
 */
#include "SurveyForms.h"

#include "foundation/MduMain.h"
#include "reports/sheets/SurveyItemEngine.h"
#include "reports/sheets/SurveyItems.h"
#include "SurveyLayout.h"
#include "SvgForm.h"

#include <QHash>
#include <QSet>

namespace SurveyForms {

using namespace SurveyLayout;
using namespace SurveyItems;

namespace {

// The printed rank word of a mark that several words take: the first one where the others are
// its variants (小, 小さい), all of them otherwise (やや優る・やや劣る).
QString printedWord(const QString& word)
{
    // A word without a bar gives a list of one, so the loop below has nothing to compare and the
    // word comes back as it is.
    const QStringList alternatives = word.split(QLatin1Char('|'));
    // A single alternative that neither contains the first nor is contained in it is enough to
    // print them all. 小|小さい prints 小, because 小さい contains 小; やや優る|やや劣る share only a part, so both
    // are printed with a ・ between them.
    for (const QString& other : alternatives.mid(1))
        if (!other.contains(alternatives.first()) && !alternatives.first().contains(other))
            return alternatives.join(QStringLiteral("・"));
    return alternatives.first();
}

// The width of a number box: two millimetres a character of its pattern.
double numberWidth(const QString& pattern) { return qMax(8.0, 2.0 * pattern.size() + 2); }

// Where a template name was found: the family, the zero-based page index and the use it stands
// for. A null family means that no table has the name, and page and use then mean nothing.
struct Source {
    const Family* family = nullptr;
    int page = -1;
    QString use;
};

// Searches families and pages in table order and stops at the first page with a use for the name.
// Where one name serves several uses of a page, the form is drawn for the first of them.
Source sourceOf(const QString& name)
{
    for (const Family* family : All())
        for (int k = 0; k < family->pages.size(); ++k) {
            const QStringList uses = family->pages[k].usesOf(name);
            if (!uses.isEmpty())
                return {family, k, uses.first()};
        }
    return {};
}

// One generated form.
class Form {
public:
    // Dereferences source.family and indexes its pages, so the source must be a found one;
    // Generate checks this before it makes a Form.
    Form(const Source& source)
        : m_family(*source.family), m_page(m_family.pages[source.page]), m_k(source.page), m_use(source.use),
          m_shape(SurveyItemEngine::ShapeOf(m_family.factor)), m_kobetsu(m_family.factor == Factor::Kobetsu)
    {
        // The condition and item columns have fixed widths, and the compared columns share the
        // rest of the printable width equally, whatever their number.
        const double left = kMarginLeft + kConditionWidth + kItemWidth;
        m_columnWidth = (kPaperWidth - kMarginRight - left) / m_shape.columns;
        m_columnsLeft = left;
    }

    // Places the blocks with a running y: each head returns its bottom edge and the next block
    // starts there. The heads differ in height, so drawItems must get the y that drawTableHead
    // returns to know how much room the items have.
    QByteArray draw(const QString& name)
    {
        const QString title = m_kobetsu ? QStringLiteral("個別的要因調査票及び算定表") : QStringLiteral("地域要因調査票及び算定表");
        m_svg.text(kMarginLeft, kTitleBaseline - kTitleSize, kPaperWidth - kMarginLeft - kMarginRight, kTitleSize + 1, kTitleSize,
                   title, "center", false, true);
        m_svg.text(kPaperWidth - kMarginRight - 40, kTitleBaseline - 4, 40, 5, kCaptionSize,
                   QStringLiteral("（%1／%2）").arg(m_k + 1).arg(m_family.pages.size()), "right");
        drawRegionLine();
        double y = kTableTop;
        // Area sheets have the same head on all their pages. Individual sheets have the long
        // case-data head on the first page (m_k is zero-based) and a single row of symbols on the
        // others.
        if (!m_kobetsu)
            y = drawAreaHead(y);
        else if (m_k == 0)
            y = drawKobetsuHead(y);
        else
            y = drawContinuationHead(y);
        y = drawTableHead(y);
        drawItems(y);
        m_svg.notes();
        return m_svg.finish(name);
    }

private:
    // Columns count from 1 throughout, as they do in the field names, hence the c - 1.
    double columnX(int c) const { return m_columnsLeft + (c - 1) * m_columnWidth; }
    // The column the others are compared with. The shape decides which one it is, so code that
    // treats it specially asks here and does not test for 1, except in heads that only the
    // individual sheets use.
    bool first(int c) const { return c == m_shape.firstColumn; }
    // The first column has no difference box, so its data take the full width; the others give up
    // kKakusaWidth at their right edge.
    double dataWidth(int c) const { return m_columnWidth - (first(c) ? 0 : kKakusaWidth); }
    double right() const { return kPaperWidth - kMarginRight; }

    // A column as the notes name it: "（類似地域１）".
    QString col(int c) const
    {
        // 0xFF10 is the full-width zero. On individual sheets column 1 is the standard lot, so
        // column 2 gives 比較地１ (0xFF10 + 2 - 1); on area sheets the number is the column's own, so
        // column 2 gives 類似地域２.
        const QString name = m_kobetsu ? (c == 1 ? QStringLiteral("標準地") : QStringLiteral("比較地") + QChar(0xFF10 + c - 1))
                                       : (first(c) ? QStringLiteral("同一状況地域") : QStringLiteral("類似地域") + QChar(0xFF10 + c));
        return QStringLiteral("（%1）").arg(name);
    }

    // An item as the notes name it: its caption, after the head of the title standing over it,
    // and after its condition where another item of the page has the same caption.
    QString captionOf(const Item& item) const
    {
        // The head is put in front only where the caption does not already start with it. Without
        // a title the head is empty, which any text starts with, so the caption stays as it is.
        const auto caption = [this](const Item& i) {
            const QString text = (i.caption.isEmpty() ? i.item : i.caption).simplified();
            const Title* t = title(QStringLiteral("caption"), i.n, 0);
            const QString head = t ? headOf(t->defaultText, QString()) : QString();
            return text.startsWith(head) ? text : head + text;
        };
        const QString own = caption(item);
        // Only items printed for this use count as namesakes, so the condition is not added
        // because of an item the reader cannot see. Both namesakes get their prefix, since each
        // finds the other.
        for (const Item& other : m_page.items)
            if (other.n != item.n && other.cond != item.cond && m_family.printsItem(other, m_use) && caption(other) == own)
                return item.cond + QStringLiteral("・") + own;
        return own;
    }

    // The first title of the page at this place that the use takes, or null. Callers pass column 0
    // for titles that belong to no single column, and item 0 as well for the region title.
    const Title* title(const QString& at, int item, int column) const
    {
        for (const Title& t : m_page.titles)
            if (t.at == at && t.item == item && t.column == column && m_family.takesTitle(t, m_use))
                return &t;
        return nullptr;
    }

    // The labels of an item's data line in one column, in table order.
    QList<const Title*> dataTitles(int item, int column) const
    {
        // The pointers refer to entries of m_page.titles, which the Form does not change, so they
        // stay usable while a line is laid out.
        QList<const Title*> list;
        for (const Title& t : m_page.titles)
            if ((t.at == QLatin1String("data") || t.at == QLatin1String("after")) && t.item == item && t.column == column
                && m_family.takesTitle(t, m_use))
                list << &t;
        return list;
    }

    // The region kind with the use name, and on page 1 of the individual sheets the survey
    // date, person and extension.
    void drawRegionLine()
    {
        double x = kMarginLeft;
        const double y = kSubTop;
        const bool useField = !m_kobetsu || m_k == 0;
        if (!useField) {
            // Continuation pages of the individual sheets name the region kind alone.
            m_svg.text(x, y, 60, kSubHeight, kCaptionSize * 1.2, m_family.region);
            return;
        }
        // The opening parenthesis belongs to this text and the closing one is drawn separately
        // after the 60-wide use field, so a change to that field's width has to be made in both
        // calls.
        const QString region = m_family.region + QStringLiteral("　 (");
        const double w = widthOf(region, kCaptionSize * 1.2) + kPad;
        // With a title the region becomes a fillable field with the title's text as its default;
        // otherwise it is plain text. Both take the same width, so the use name starts at the same
        // place. field() takes its size in hundredths of what text() takes: 1.2 times the caption
        // size is written here as times 120.
        if (const Title* t = title(QStringLiteral("region"), 0, 0))
            m_svg.field(t->field, m_family.region, x, y, w, kSubHeight, qRound(kCaptionSize * 120), "left", t->defaultText);
        else
            m_svg.text(x, y, w, kSubHeight, kCaptionSize * 1.2, region);
        x += w;
        m_svg.field(QStringLiteral("F_YOUTO_NAME"), m_family.region + QStringLiteral("・括弧内"), x, y, 60, kSubHeight, qRound(kCaptionSize * 120), "center");
        m_svg.text(x + 60, y, 5, kSubHeight, kCaptionSize * 1.2, QStringLiteral(")"));
        if (!m_kobetsu)
            return;
        const std::pair<const char*, double> parts[] = {{"調査年月日", 52}, {"担当者氏名", 50}, {"内線番号", 30}};
        const char* fields[] = {"F_CHOUSA_DATE", "F_TANTOU", "F_NAISEN"};
        const auto captionWidth = [](const char* caption) { return widthOf(QString::fromUtf8(caption), kCaptionSize) + 2 * kPad; };
        // The last underline ends at the frame's right edge.
        double rx = right() + 2;
        // The start is found by going back from the right end by the width of all three parts.
        // Each underline is 2 shorter than its part, and rx began 2 beyond the frame: the last box
        // starts at right() + 2 - 30 and is 28 long, which ends it at right().
        for (const auto& [caption, width] : parts)
            rx -= captionWidth(caption) + width;
        for (int i = 0; i < 3; ++i) {
            const QString caption = QString::fromUtf8(parts[i].first);
            const double cw = captionWidth(parts[i].first);
            m_svg.text(rx, y, cw, kSubHeight, kCaptionSize, caption);
            // The survey date is padded by bytes: one byte, half a character, each.
            m_svg.field(QString::fromLatin1(fields[i]), caption, rx + cw, y, parts[i].second - 2, kSubHeight, kFieldSize, "left", QString(),
                        false, i == 0);
            m_svg.line(rx + cw, y + kSubHeight, rx + cw + parts[i].second - 2, y + kSubHeight, kThinRule);
            rx += cw + parts[i].second;
        }
    }

    // A head row: its caption over the two left columns, then what each column holds.
    template <typename Fill>
    double headRow(double y, double h, const QString& caption, Fill&& fill)
    {
        // The caption stays inside the two left columns. fill is then called once per column with
        // the column number, the padded x, the row's y, the padded width and the height; a
        // callback that returns early leaves its cell blank.
        m_svg.text(kMarginLeft + kPad, y, kConditionWidth + kItemWidth - 2 * kPad, h, kCaptionSize, caption, "left", true);
        for (int c = 1; c <= m_shape.columns; ++c)
            fill(c, columnX(c) + kPad, y, m_columnWidth - 2 * kPad, h);
        m_svg.line(kMarginLeft, y + h, right(), y + h);
        return y + h;
    }

    // Draws the words one after another and returns the x behind the last one and its padding, so
    // that a caller can go on in the same row. The pattern takes the word's number from 1, then
    // the column: F_RUIKEI%1_%2 gives F_RUIKEI2_3 for the second word in column 3.
    double markedWords(const QString& of, const QStringList& words, const QString& idPattern, int c, double x, double y, double h)
    {
        for (int r = 0; r < words.size(); ++r)
            x += m_svg.markedWord(idPattern.arg(r + 1).arg(c), of, col(c), x, y, h, words[r], kRankSize) + kPad;
        return x;
    }

    // Draws a caption as wide as its text and returns where the box behind it can start. Callers
    // subtract that x from the cell's right edge to size the box, so a longer caption shortens the
    // box and does not push it out.
    double captioned(const QString& caption, double x, double y, double h, double size = kSmallSize)
    {
        const double w = widthOf(caption, size) + kPad;
        m_svg.text(x, y, w, h, size, caption);
        return x + w;
    }

    // Page 1 of the individual sheets: the region in column 1 and the compared entries with
    // their case data in columns 2 and 3.
    double drawKobetsuHead(double y0)
    {
        double y = y0;
        // Joins a field name and its column: F("F_FUGOU", 2) is F_FUGOU_2.
        const auto F = [](const char* name, int c) { return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(c); };
        y = headRow(y, kHeadRow, QStringLiteral("符号"), [&](int c, double x, double yy, double w, double h) {
            // Column 1 holds the region as well as the symbol, split 55 to 45; the other columns
            // give the whole cell to the symbol.
            if (c == 1) {
                m_svg.field(QStringLiteral("F_CHIIKI"), QStringLiteral("符号・地域") + col(c), x, yy, w * 0.55, h, kFieldSize);
                m_svg.field(F("F_FUGOU", c), QStringLiteral("符号") + col(c), x + w * 0.55, yy, w * 0.45, h, kFieldSize);
            } else {
                m_svg.field(F("F_FUGOU", c), QStringLiteral("符号") + col(c), x, yy, w, h, kFieldSize);
            }
        });
        y = headRow(y, kHeadRow, QStringLiteral("地域"), [&](int c, double x, double yy, double, double h) {
            if (c != 1)
                return;
            // each symbol stands clear of its word's circle
            const QString of = QStringLiteral("地域");
            x += m_svg.markedWord(QStringLiteral("F_CHIIKI_KINRIN"), of, col(c), x, yy, h, QStringLiteral("近隣地域"), kRankSize) + kPad;
            m_svg.field(QStringLiteral("F_KINRIN_FUGOU"), QStringLiteral("地域・近隣地域") + col(c), x, yy, 14, h, kFieldSize);
            x += 16;
            x += m_svg.markedWord(QStringLiteral("F_CHIIKI_RUIJI"), of, col(c), x, yy, h, QStringLiteral("類似地域"), kRankSize) + kPad;
            m_svg.field(QStringLiteral("F_RUIJI_FUGOU"), QStringLiteral("地域・類似地域") + col(c), x, yy, 20, h, kFieldSize);
        });
        y = headRow(y, kHeadRow, QStringLiteral("所在及び地番"), [&](int c, double x, double yy, double w, double h) {
            m_svg.field(F("F_SHOZAI", c), QStringLiteral("所在及び地番") + col(c), x, yy, w, h, kLongTextSize);
        });
        y = headRow(y, 2 * kHeadRow - 2, QStringLiteral("所有者"), [&](int c, double x, double yy, double w, double h) {
            // Two lines in one row, for address and name in column 1 and for the owner before and
            // after the sale in the others. Column 1 uses field names without a column number, so
            // F cannot build them.
            const double half = h / 2;
            const QString a = c == 1 ? QStringLiteral("住所") : QStringLiteral("取引前");
            const QString b = c == 1 ? QStringLiteral("氏名") : QStringLiteral("取引後");
            const double xa = captioned(a, x, yy, half), xb = captioned(b, x, yy + half, half);
            m_svg.field(c == 1 ? QStringLiteral("F_SHOYU") : F("F_SHOYU_MAE", c), QStringLiteral("所有者・") + a + col(c), xa, yy, x + w - xa,
                        half, kLongTextSize);
            m_svg.field(c == 1 ? QStringLiteral("F_ADDRESS") : F("F_SHOYU_ATO", c), QStringLiteral("所有者・") + b + col(c), xb, yy + half,
                        x + w - xb, half, kLongTextSize);
        });
        y = headRow(y, kHeadRow, QStringLiteral("類型"), [&](int c, double x, double yy, double, double h) {
            markedWords(QStringLiteral("類型"), {QStringLiteral("更地"), QStringLiteral("建付地"), QStringLiteral("借地"), QStringLiteral("底地")},
                        QStringLiteral("F_RUIKEI%1_%2"), c, x, yy, h);
        });
        y = headRow(y, kHeadRow, QStringLiteral("価格（円／㎡）"), [&](int c, double x, double yy, double w, double h) {
            if (c == 1)
                return;
            double xx = captioned(QStringLiteral("土地"), x, yy, h);
            // This box ends one padding before the middle of the cell, where the caption of the
            // second price starts. The tax value row below divides its cell in the same way.
            m_svg.field(F("F_TOCHI", c), QStringLiteral("価格（円／㎡）・土地") + col(c), xx, yy, w / 2 - (xx - x) - kPad, h, kFieldSize, "right");
            xx = captioned(QStringLiteral("建物"), x + w / 2, yy, h);
            m_svg.field(F("F_TATE", c), QStringLiteral("価格（円／㎡）・建物") + col(c), xx, yy, x + w - xx, h, kFieldSize, "right");
        });
        y = headRow(y, kHeadRow, QStringLiteral("固定資産税評価額・相続税路線価"), [&](int c, double x, double yy, double w, double h) {
            double xx = captioned(QStringLiteral("固定"), x, yy, h);
            m_svg.field(F("F_KOTEI", c), QStringLiteral("固定資産税評価額") + col(c), xx, yy, w / 2 - (xx - x) - kPad, h, kFieldSize, "right");
            xx = captioned(QStringLiteral("路線価"), x + w / 2, yy, h);
            m_svg.field(F("F_SOUZOKU", c), QStringLiteral("相続税路線価") + col(c), xx, yy, x + w - xx, h, kFieldSize, "right");
        });
        y = headRow(y, kHeadRow, QStringLiteral("取引（価格）時点"), [&](int c, double x, double yy, double, double h) {
            if (c == 1)
                return;
            const QString when = QStringLiteral("取引（価格）時点");
            m_svg.field(F("F_TJITEN_ERA", c), when + col(c), x, yy, 12, h, kFieldSize, "right");
            x += 12;
            // Each number box is 7 wide and its unit follows directly; captioned moves x on past
            // the unit to the next box. The era box before them has no unit.
            for (const auto& [field, unit] : {std::pair{"F_TJITEN_YY", "年"}, {"F_TJITEN_MM", "月"}, {"F_TJITEN_DD", "日"}}) {
                m_svg.field(F(field, c), when + QStringLiteral("・") + QString::fromUtf8(unit) + col(c), x, yy, 7, h, kFieldSize, "right");
                x = captioned(QString::fromUtf8(unit), x + 7, yy, h, kCaptionSize);
            }
        });
        y = headRow(y, kHeadRow, QStringLiteral("確認方法"), [&](int c, double x, double yy, double w, double h) {
            if (c == 1)
                return;
            const double xx = markedWords(QStringLiteral("確認方法"), {QStringLiteral("売主"), QStringLiteral("買主"), QStringLiteral("仲介者"), QStringLiteral("鑑定士"),
                                           QStringLiteral("宅建業者"), QStringLiteral("他官庁"), QStringLiteral("地元精通者")},
                                          QStringLiteral("F_HOUHOU%1_%2"), c, x, yy, h);
            // The box for other sources takes what the seven words leave, less 2 for the closing
            // parenthesis at the cell's edge. Longer or additional words therefore shrink this
            // box.
            const double xe = captioned(QStringLiteral("他("), xx, yy, h);
            m_svg.field(F("F_HOUHOU_ETC", c), QStringLiteral("確認方法・他") + col(c), xe, yy, x + w - xe - 2, h, 230);
            m_svg.text(x + w - 2, yy, 2, h, kSmallSize, QStringLiteral(")"));
        });
        y = headRow(y, kHeadRow, QStringLiteral("取引目的"), [&](int c, double x, double yy, double w, double h) {
            if (c != 1)
                m_svg.field(F("F_MOKUTEKI", c), QStringLiteral("取引目的") + col(c), x, yy, w, h, kFieldSize);
        });
        y = headRow(y, kHeadRow, QStringLiteral("事情"), [&](int c, double x, double yy, double w, double h) {
            if (c == 1)
                return;
            const double xx = markedWords(QStringLiteral("事情"), {QStringLiteral("正常"), QStringLiteral("売り急ぎ"), QStringLiteral("買い進み")},
                                          QStringLiteral("F_JIJYO_KBN%1_%2"), c, x, yy, h);
            const double xe = captioned(QStringLiteral("他("), xx, yy, h);
            m_svg.field(F("F_JIJYO_ETC", c), QStringLiteral("事情・他") + col(c), xe, yy, 30, h, 230);
            const double xh = captioned(QStringLiteral(") 補正率"), xe + 30, yy, h);
            m_svg.field(F("F_JIJYO_HOSEI", c), QStringLiteral("事情・補正率") + col(c), xh, yy, x + w - xh, h, kFieldSize, "right");
        });
        // The frame is drawn last because the block's height is only known once its rows have been
        // added up.
        frame(y0, y);
        return y;
    }

    // Continuation pages of the individual sheets: the region and the compared entries' symbols.
    double drawContinuationHead(double y0)
    {
        // Uses the same names F_CHIIKI and F_FUGOU_n as the first page, so both heads of the
        // individual sheets are filled from the same values.
        const double y = headRow(y0, kHeadRow, QStringLiteral("符号"), [&](int c, double x, double yy, double w, double h) {
            const QString fugou = QStringLiteral("F_FUGOU_%1").arg(c);
            if (c == 1) {
                m_svg.field(QStringLiteral("F_CHIIKI"), QStringLiteral("符号・左") + col(c), x, yy, w * 0.55, h, kFieldSize);
                m_svg.field(fugou, QStringLiteral("符号") + col(c), x + w * 0.55, yy, w * 0.45, h, kFieldSize);
            } else {
                m_svg.field(fugou, QStringLiteral("符号") + col(c), x, yy, w, h, kFieldSize);
            }
        });
        frame(y0, y);
        return y;
    }

    // The area sheets: similar regions in columns 1 to 3, the neighbourhood in column 4.
    double drawAreaHead(double y0)
    {
        double y = headRow(y0, kHeadRow, QStringLiteral("地域"), [&](int c, double x, double yy, double w, double h) {
            if (first(c))
                m_svg.field(QStringLiteral("F_CHIIKI"), QStringLiteral("地域") + col(c), x, yy, w, h, kFieldSize, "center");
            else
                m_svg.text(x, yy, w, h, kCaptionSize, QStringLiteral("類似地域"), "center");
        });
        y = headRow(y, kHeadRow, QStringLiteral("標準地・比較地"), [&](int c, double x, double yy, double w, double h) {
            m_svg.field(QStringLiteral("F_DATA0_1_%1").arg(c), QStringLiteral("標準地・比較地・左") + col(c), x, yy, w / 2, h, kFieldSize, "center");
            m_svg.field(QStringLiteral("F_DATA0_2_%1").arg(c), QStringLiteral("標準地・比較地・右") + col(c), x + w / 2, yy, w / 2, h, kFieldSize, "center");
        });
        frame(y0, y);
        return y;
    }

    double drawTableHead(double y)
    {
        // drawItems starts its frame at kHeadRow - 1 above the first item so that it takes in this
        // head row. The two heights have to stay equal, or the frame and the difference rules miss
        // the top of the head.
        const double h = kHeadRow - 1;
        m_svg.text(kMarginLeft, y, kConditionWidth, h, kCaptionSize, QStringLiteral("条件"), "center");
        m_svg.text(kMarginLeft + kConditionWidth, y, kItemWidth, h, kCaptionSize, QStringLiteral("項目"), "center");
        for (int c = 1; c <= m_shape.columns; ++c) {
            m_svg.text(columnX(c), y, dataWidth(c), h, kCaptionSize, QStringLiteral("内容・程度"), "center");
            if (!first(c))
                m_svg.text(columnX(c) + dataWidth(c), y, kKakusaWidth, h, kCaptionSize, QStringLiteral("格差"), "center");
        }
        m_svg.line(kMarginLeft, y + h, right(), y + h, kRule);
        return y + h;
    }

    // The outer frame and the column rules of a block.
    void frame(double top, double bottom)
    {
        // Column 1 needs no rule of its own: its left edge is m_columnsLeft, drawn just below, and
        // the last column's right edge is the frame.
        m_svg.rect(kMarginLeft, top, right() - kMarginLeft, bottom - top, kFrameRule);
        m_svg.line(m_columnsLeft, top, m_columnsLeft, bottom);
        for (int c = 2; c <= m_shape.columns; ++c)
            m_svg.line(columnX(c), top, columnX(c), bottom);
    }

    double itemHeight(const Item& item) const
    {
        // Normally a data line and a line of rank words. An item with its marks beside has one
        // mark row for each compared column instead: four columns give the data line and three
        // rows.
        return item.beside ? kDataLine + (m_shape.columns - 1) * kMarkRowLine : kDataLine + kRankLine;
    }

    // The data line of an item in one column: captions, boxes and marked words. A label of the
    // print titles stands around the next box ("data": the box between its parentheses) or after it.
    void drawData(const Item& item, int c, double x0, double y, double w)
    {
        // One element of the data line, collected first and drawn later, because neither the scale
        // nor the width of the shared boxes is known until all of them are there.
        struct Piece {
            enum Kind { Caption, Box, Word, Label } kind;
            QString id;
            QString text;
            double width = 0; // 0: shares what is left
            const char* align = "left";
            QString label; // of a box or word: the item and the caption before it
        };
        QList<Piece> pieces;
        for (const DataField& d : item.data) {
            // Any goes into every column, First only into the first column, and the remaining kind
            // only into the columns other than the first.
            if (d.entry != DataField::Entry::Any && (d.entry == DataField::Entry::First) != first(c))
                continue;
            const QString of = captionOf(item) + (d.label.isEmpty() ? QString() : QStringLiteral("・") + d.label);
            if (!d.label.isEmpty())
                pieces.append({Piece::Caption, QString(), d.label, widthOf(d.label, kSmallSize) + kPad, "left", QString()});
            if (d.choices.isEmpty()) {
                // A number box has a format and no prefix; its width comes from the pattern, 12
                // for five characters and the minimum of 8 for three. Other boxes get width 0 and
                // share the space left.
                const bool number = !d.format.isEmpty() && d.prefix.isEmpty();
                pieces.append({Piece::Box, DataName(d.field, c), QString(), number ? numberWidth(d.format) : 0.0, number ? "right" : "left",
                               of});
            }
            // Choices with a shown mark become words on the line. Choices that fill a field become
            // boxes, one for each field, however many choices share it, and these boxes follow all
            // the words.
            QStringList sets;
            for (const Choice& choice : d.choices) {
                if (!choice.show.isEmpty())
                    pieces.append({Piece::Word, DataName(choice.show, c), choice.value, widthOf(choice.value, kRankSize) + 2 * kPad, "left", of});
                if (!choice.set.isEmpty() && !sets.contains(choice.set))
                    sets << choice.set;
            }
            for (const QString& set : sets)
                pieces.append({Piece::Box, DataName(set, c), QString(), 0, "left", of});
            if (!d.unit.isEmpty())
                pieces.append({Piece::Caption, QString(), d.unit, widthOf(d.unit, kSmallSize) + kPad, "left", QString()});
        }
        // Boxes of one label in a line are told apart by their order, then named with the column.
        QHash<QString, int> boxes, seen;
        // The counting has to finish before any label is changed, because the first box must
        // already know whether another follows. Two boxes with one label get ・その1 and ・その2, a lone
        // one gets no number, and all end with the column.
        for (const Piece& p : pieces)
            boxes[p.label] += p.kind == Piece::Box ? 1 : 0;
        for (Piece& p : pieces)
            if (p.kind == Piece::Box)
                p.label += (boxes[p.label] > 1 ? QStringLiteral("・その%1").arg(++seen[p.label]) : QString()) + col(c);
        // Each label takes the place of the next box (around it) or follows it.
        qsizetype next = 0;
        // Goes through the labels and the boxes side by side, in their own orders. Pieces that are
        // not boxes are skipped, and once no box is left the remaining labels are not drawn.
        for (const Title* t : dataTitles(item.n, c)) {
            while (next < pieces.size() && pieces[next].kind != Piece::Box)
                ++next;
            if (next == pieces.size())
                break;
            const double width = widthOf(t->defaultText, kSmallSize) + kPad;
            const QString heading = headOf(t->defaultText, captionOf(item)) + col(c);
            if (t->at == QLatin1String("after")) {
                pieces.insert(next + 1, {Piece::Label, t->field, t->defaultText, width, "left", heading});
                // Steps over the box and the label just inserted behind it, so that the next label
                // goes to the following box.
                next += 2;
            } else {
                // the box keeps its label after the heading's
                pieces[next] = {Piece::Label, t->field + QLatin1Char('\n') + pieces[next].id, t->defaultText, width, "left",
                                heading + QLatin1Char('\n') + pieces[next].label};
                ++next;
            }
        }
        // A line too long for its column is drawn narrower, captions and words in smaller type.
        double fixed = 0;
        int shared = 0;
        for (const Piece& p : pieces) {
            fixed += p.width + kPad;
            shared += p.width == 0 ? 1 : 0;
        }
        const double minShare = 8;
        // Every shared box counts with at least 8. For w = 60, fixed = 40 and one shared box the
        // scale stays 1 and the box gets 20. For w = 40 the scale is 40 / 48, about 0.83, and the
        // box gets about 6.7, which fills the line exactly.
        const double scale = qMin(1.0, w / (fixed + shared * minShare));
        const double share = shared ? qMax(minShare * scale, (w - fixed * scale) / shared) : 0;
        double x = x0;
        for (const Piece& p : pieces) {
            const double pw = p.width == 0 ? share : p.width * scale;
            if (p.kind == Piece::Caption) {
                m_svg.text(x, y, pw, kDataLine, kSmallSize * scale, p.text);
            } else if (p.kind == Piece::Word) {
                m_svg.markedWord(p.id, p.label, col(c), x, y, kDataLine, p.text, kRankSize * scale);
            } else if (p.kind == Piece::Box) {
                // The box shrinks with the line, but its type stops at 80 percent so that the
                // entry stays legible.
                m_svg.field(p.id, p.label, x, y, pw, kDataLine, qRound(kFieldSize * qMax(scale, 0.8)), p.align);
            } else {
                // A label drawn after its box has no line break in its id, so the box part is
                // empty and only the label's own field is drawn.
                const QString label = p.id.section(QLatin1Char('\n'), 0, 0);
                const QString box = p.id.section(QLatin1Char('\n'), 1);
                const double size = kSmallSize * scale;
                m_svg.field(label, p.label.section(QLatin1Char('\n'), 0, 0), x, y, pw, kDataLine, qRound(size * 100), "left", p.text);
                if (!box.isEmpty()) {
                    // The box in the blanks after the label's opening parenthesis (before a word
                    // such as 駅 that follows the data).
                    const qsizetype open = p.text.indexOf(QLatin1Char('('));
                    qsizetype end = open + 1;
                    while (end < p.text.size() && (p.text[end] == QChar(0x3000) || p.text[end] == QLatin1Char(' ')))
                        ++end;
                    const double from = widthOf(p.text.left(open + 1), size);
                    const double to = end < p.text.size() ? widthOf(p.text.left(end), size) : pw;
                    m_svg.field(box, p.label.section(QLatin1Char('\n'), 1), x + from, y, qMax(4.0, to - from), kDataLine, 230, "center");
                }
            }
            x += pw + kPad * scale;
        }
    }

    // The rank words of an item in one column, each with its mark.
    void drawRanks(const Item& item, int c, double x0, double y, double w)
    {
        const QStringList words = m_family.rankWords(item, m_use);
        // One row of the words, smaller where they would not fit; the words of marks that the data
        // show stand in the data line.
        auto row = [&](double x, double yy, double h, int offset, double size, const QString& column) {
            // The words are measured at the wanted size first, so that one factor can shrink the
            // whole row; words in a row never differ in size.
            double width = 0;
            for (const QString& word : words)
                if (!word.isEmpty())
                    width += widthOf(printedWord(word), size) + 3 * kPad;
            if (width > w - (x - x0))
                size *= (w - (x - x0)) / width;
            // Empty words are skipped but still counted, so a mark's number follows the word's
            // place in the list: with the second of three words empty, the marks drawn are 1 and
            // 3.
            for (int r = 0; r < words.size(); ++r)
                if (!words[r].isEmpty())
                    x += m_svg.markedWord(MarkName(item.n, r + 1 + offset, c), captionOf(item) + QStringLiteral("・程度"), column, x, yy, h, printedWord(words[r]), size)
                         + kPad;
        };
        if (!item.beside) {
            row(x0, y, kRankLine, 0, kRankSize, col(c));
            return;
        }
        // Marks standing beside are all drawn in the first column, one row for each compared
        // column, so the other columns have nothing to draw here.
        if (!first(c))
            return;
        for (int k = 0; k < m_shape.columns - 1; ++k) {
            const double yy = y + k * kMarkRowLine;
            m_svg.text(x0, yy, 8, kMarkRowLine, kSmallSize, QStringLiteral("類似%1").arg(k + 1));
            double x = x0 + 8;
            if (item.besideSymbol >= 0) {
                m_svg.field(SurveyItemEngine::BesideSymbolName(item, k + 1), captionOf(item) + QStringLiteral("・類似%1").arg(k + 1) + col(c),
                            x, yy, 8, kMarkRowLine, 230);
                x += 9;
            }
            // The offset numbers the marks on through the rows: with three words the first row has
            // marks 1 to 3 and the second 4 to 6. Empty words count here too, which keeps the
            // numbering in step with the list.
            row(x, yy, kMarkRowLine, k * int(words.size()), kSmallSize,
                QStringLiteral("（同一状況地域・類似地域%1）").arg(QChar(0xFF11 + k)));
        }
    }

    void drawItems(double top)
    {
        // Heights: items scaled down together when the page would overflow.
        double itemsHeight = 0;
        int rows = 0;
        for (const Item& item : m_page.items)
            if (m_family.printsItem(item, m_use)) {
                itemsHeight += itemHeight(item);
                ++rows;
            }
        // Total rows keep their full height, so their space is taken off before the items are
        // scaled.
        const double fixedRows = (m_page.totals.size() + (m_page.overall ? 1 : 0)) * kTotalHeight;
        const double available = kPaperHeight - kMarginBottom - kNotesHeight - top - fixedRows;
        // Items are only ever shrunk, not stretched to fill the page: 200 of item height in 180 of
        // space gives 0.9, while 150 keeps scale 1.
        const double scale = itemsHeight > available ? available / itemsHeight : 1.0;

        double y = top;
        QString condition;
        double conditionTop = top;
        // Writes the caption of the condition that ends here, centred over the height it turned
        // out to have, then the rule below it. Before the first item the condition is still empty
        // and only the rule is drawn.
        auto closeCondition = [&](double at) {
            if (!condition.isEmpty())
                m_svg.text(kMarginLeft + kPad, conditionTop, kConditionWidth - 2 * kPad, at - conditionTop, kCaptionSize, condition,
                           "center", true);
            m_svg.line(kMarginLeft, at, right(), at, kRule);
        };
        // Draws at the shared y and moves it on, so a call in the item loop pushes down everything
        // that follows. The caller's function turns a column into the field name, which lets
        // condition totals and the overall rate use the same row.
        auto totalRow = [&](const QString& caption, const std::function<QString(int)>& name) {
            // each difference rate named by its row and column
            m_svg.text(kMarginLeft + kConditionWidth + kPad, y, kItemWidth - 2 * kPad, kTotalHeight, kCaptionSize, caption, "left");
            for (int c = 1; c <= m_shape.columns; ++c) {
                if (first(c))
                    continue;
                const double x = columnX(c) + dataWidth(c);
                m_svg.text(columnX(c), y, dataWidth(c) - kPad, kTotalHeight, kSmallSize, QStringLiteral("計"), "right");
                m_svg.field(name(c), caption + col(c), x, y, kKakusaWidth - kPad, kTotalHeight, kFieldSize, "right");
            }
            m_svg.line(kMarginLeft + kConditionWidth, y, right(), y, kThinRule);
            y += kTotalHeight;
        };
        for (qsizetype i = 0; i < m_page.items.size(); ++i) {
            const Item& item = m_page.items[i];
            // The old block has to be closed before condition and conditionTop change, because
            // closeCondition reads both.
            if (item.cond != condition) {
                closeCondition(y);
                condition = item.cond;
                conditionTop = y;
            }
            if (m_family.printsItem(item, m_use)) {
                const double h = itemHeight(item) * scale;
                drawItem(item, y, h);
                y += h;
                m_svg.line(kMarginLeft + kConditionWidth, y, right(), y, kThinRule);
            }
            // Totals are tied to an item's position in the page's full list, so they are asked for
            // outside the print check: a total placed after an item that this use leaves out is
            // still drawn. It also stays inside the condition's block, which closes only when the
            // condition changes.
            for (const Total& total : m_page.totalsAfter(i))
                totalRow(total.cond + QStringLiteral("の格差率"), [&](int c) { return TotalName(total.m, m_shape.kakusaSuffix(c)); });
        }
        // No further item follows to close the last condition. Closing it before the overall row
        // keeps that row out of the height its caption is centred on.
        closeCondition(y);
        if (m_page.overall) {
            condition.clear();
            totalRow(QStringLiteral("総合格差率"), [&](int c) { return OverallName(m_shape.kakusaSuffix(c)); });
            m_svg.line(kMarginLeft, y, right(), y, kRule);
        }
        frame(top - (kHeadRow - 1), y);
        // The rule between data and difference box runs from the table head through the total
        // rows, so it is drawn once the final y is known.
        for (int c = 1; c <= m_shape.columns; ++c)
            if (!first(c))
                m_svg.line(columnX(c) + dataWidth(c), top - (kHeadRow - 1), columnX(c) + dataWidth(c), y, kThinRule);
    }

    void drawItem(const Item& item, double y, double h)
    {
        const double x = kMarginLeft + kConditionWidth;
        const QString caption = captionOf(item);
        // With a title the caption cell is halved: the title's field above, the item's caption
        // below. Otherwise the caption has the full height.
        if (const Title* t = title(QStringLiteral("caption"), item.n, 0)) {
            m_svg.field(t->field, headOf(t->defaultText, caption), x + kPad, y, kItemWidth - 2 * kPad, h / 2, qRound(kCaptionSize * 100), "left", t->defaultText);
            m_svg.text(x + kPad, y + h / 2, kItemWidth - 2 * kPad, h / 2, kCaptionSize, caption, "left", true);
        } else {
            m_svg.text(x + kPad, y, kItemWidth - 2 * kPad, h, kCaptionSize, caption, "left", true);
        }
        // h / itemHeight(item) is the page scale again, so the rank words start below a data line
        // reduced in the same proportion as the row.
        const double dataH = kDataLine * h / itemHeight(item);
        for (int c = 1; c <= m_shape.columns; ++c) {
            const double cx = columnX(c) + kPad;
            drawData(item, c, cx, y, dataWidth(c) - 2 * kPad);
            drawRanks(item, c, cx, y + dataH, dataWidth(c) - 2 * kPad);
            // An item can do without a difference box through noKakusa. The first column never has
            // one, because the others are rated against it.
            if (!first(c) && !item.noKakusa)
                m_svg.field(KakusaName(item, m_shape.kakusaSuffix(c)), caption + QStringLiteral("・格差") + col(c), columnX(c) + dataWidth(c), y, kKakusaWidth - kPad, h,
                            kFieldSize, "right");
        }
    }

    // Members are initialised in this order, and m_page, m_shape and m_kobetsu are taken from
    // m_family, so it has to stay first. Family, page and shape are held by reference and must
    // outlive the Form.
    const Family& m_family;
    const Page& m_page;
    int m_k;
    QString m_use;
    const SurveyItemEngine::Shape& m_shape;
    bool m_kobetsu;
    double m_columnWidth = 0;
    double m_columnsLeft = 0;
    Svg m_svg;
};

} // namespace

// A name shared by several uses or pages is listed once, at its first place. The search in the
// list itself keeps the table order without a second container.
QStringList TemplateNames()
{
    QStringList names;
    for (const Family* family : All())
        for (const Page& page : family->pages)
            for (const auto& [use, name] : page.templates)
                if (!names.contains(name))
                    names << name;
    return names;
}

// The empty result for an unknown name is returned before a Form exists, since its constructor
// needs a family. Each call builds its own Form and Svg, so nothing carries over from one template
// to the next.
QByteArray Generate(const QString& name)
{
    const Source source = sourceOf(name);
    if (!source.family)
        return QByteArray();
    return Form(source).draw(name);
}

} // namespace SurveyForms
