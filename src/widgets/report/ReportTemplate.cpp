/*
 * Reads an SVG form into a flat list of items in page millimetres, with elements that carry an id
 * as named fields, and caches the forms it loads from files. The bytes are decoded and streamed
 * once: the prolog, the root's paper size and scale, then the elements, which pass transform,
 * style and field down to their children. Field positions come last, as they need all items.
 * Limits are checked on the way, and a Refusal thrown at any depth ends in run, so the parser
 * yields a whole template or none.
 */
#include "widgets/report/ReportTemplate.h"

#include "platform/CardFile.h"
#include "platform/NativeName.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numeric>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <tuple>

namespace {

using Style = QHash<QString, QString>;

// Bounds that keep a hand-edited template from exhausting the program.
constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
constexpr int kMaxDepth = 64;                 // elements of any kind nested in the root
constexpr qsizetype kMaxEntityReferences = 1000;
constexpr int kMaxEntityLength = 1024;        // characters one entity expands to
constexpr double kMaxCoordinate = 10000;      // millimetres, in the template's own units and on the page
constexpr double kMinPaper = 50, kMaxPaper = 450;     // millimetres per side: A3 and B4 with room
constexpr double kMinCharSize = 0.1, kMaxCharSize = 200; // millimetres
// What a page may cost to draw: points of polylines and paths, and the dashes their patterns
// cut every outline into.
constexpr qsizetype kMaxPoints = 20000;
constexpr double kMaxDashes = 50000;
// Below the 256 faces ReportFontCache keeps, so the texts of one template, at their given sizes,
// fit there together.
constexpr qsizetype kMaxFaces = 200; // distinct family, weight and size of the texts

// Why a template is refused; the parser turns it into the reader's error at the current line.
struct Refusal {
    QString reason;
};

// Infinity and NaN are refused like a value beyond the limit; 10000 itself passes.
double checked(double value)
{
    if (!std::isfinite(value) || qAbs(value) > kMaxCoordinate)
        throw Refusal{QStringLiteral("数値 %1 が大きすぎます（絶対値 %2 まで）").arg(value).arg(kMaxCoordinate)};
    return value;
}

// Whatever is not part of a number is passed over: "10-5" gives 10 and -5, "210mm" gives 210. Text
// without a number gives an empty list, so callers test the size.
QVector<double> numbers(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    QVector<double> values;
    for (auto it = number.globalMatch(text); it.hasNext();)
        values.append(checked(it.next().captured().toDouble()));
    return values;
}

// The characters of a text element as SVG reads them: runs of XML white space (not the
// ideographic space of Japanese captions) become one blank and the ends are trimmed, unless the
// element keeps its spaces (xml:space="preserve"), where each white-space character is a blank.
QString svgText(QStringView text, bool preserve)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool white = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
        if (!white)
            out += c;
        else if (preserve || (!out.isEmpty() && !out.endsWith(u' ')))
            out += u' ';
    }
    // Runs were collapsed above, so at most one blank is left to cut: "  a   b " ends as "a b".
    if (!preserve && out.endsWith(u' '))
        out.chop(1);
    return out;
}

// The file's characters, decoded as its byte-order mark, its first bytes or its declaration say
// (UTF-8 when none does), so that every bound counts what the reader reads.
QString decoded(const QByteArray& svg)
{
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([A-Za-z0-9._-]+)["'])"));
    const std::optional<QStringConverter::Encoding> found = QStringConverter::encodingForData(svg, u'<');
    // A declaration is looked for in the first 256 bytes only. Latin-1 maps every byte to a
    // character, so this look works before the encoding is known.
    const QString name = found ? QString::fromLatin1(QStringConverter::nameForEncoding(*found))
                               : declaration.match(QString::fromLatin1(svg.left(256))).captured(1);
    QStringDecoder decoder = found           ? QStringDecoder(*found)
                             : name.isEmpty() ? QStringDecoder(QStringConverter::Utf8)
                                              : QStringDecoder(name.toLatin1().constData());
    if (!decoder.isValid())
        throw Refusal{QStringLiteral("文字コード %1 は扱えません").arg(name)};
    QString text = decoder.decode(svg);
    if (decoder.hasError())
        throw Refusal{QStringLiteral("文字コード %1 として読めないバイトがあります").arg(name.isEmpty() ? QStringLiteral("UTF-8") : name)};
    return text;
}

// The first number in the text, whatever unit follows. The fallback stands in only when there is
// none, so "0" stays 0.
double number(const QString& text, double fallback = 0)
{
    const QVector<double> values = numbers(text);
    return values.isEmpty() ? fallback : values.first();
}

// Each step is put in front of the product so far: with "translate(10,0) scale(2)", x = 3 becomes
// 6, then 16. A missing second number means no vertical shift, or the same scale on both axes. A
// step with too few numbers changes nothing.
QTransform parseTransform(const QString& text)
{
    QTransform result;
    static const QRegularExpression step(QStringLiteral(R"((translate|scale|matrix)\s*\(([^)]*)\))"));
    for (auto it = step.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QVector<double> v = numbers(match.captured(2));
        QTransform t;
        if (match.captured(1) == QLatin1String("translate") && !v.isEmpty())
            t.translate(v[0], v.size() > 1 ? v[1] : 0);
        else if (match.captured(1) == QLatin1String("scale") && !v.isEmpty())
            t.scale(v[0], v.size() > 1 ? v[1] : v[0]);
        else if (match.captured(1) == QLatin1String("matrix") && v.size() == 6)
            t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        result = t * result; // later steps apply first
    }
    return result;
}

// An invalid colour stands for "do not paint": draw takes it as no pen or no brush. A name Qt does
// not know ends the same way.
QColor parseColor(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("none"))
        return {};
    return QColor::fromString(text);
}

// Subpaths of a path made of straight segments (M, L, H, V, Z in either case).
QVector<std::pair<QPolygonF, bool>> parsePath(const QString& d)
{
    // Each pair holds a subpath's points and whether Z closed it. Numbers gather in args until the
    // next letter, and flush applies them to the letter before, so it must run ahead of each new
    // letter and once more at the end.
    QVector<std::pair<QPolygonF, bool>> paths;
    static const QRegularExpression token(QStringLiteral(R"([MmLlHhVvZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    QChar command = QLatin1Char('M');
    QPointF current;
    QVector<double> args;
    auto flush = [&] {
        const bool relative = command.isLower();
        const QChar c = command.toUpper();
        const int arity = (c == QLatin1Char('H') || c == QLatin1Char('V')) ? 1 : 2;
        for (qsizetype i = 0; i + arity <= args.size(); i += arity) {
            QPointF next = current;
            if (c == QLatin1Char('H'))
                next.setX(relative ? current.x() + args[i] : args[i]);
            else if (c == QLatin1Char('V'))
                next.setY(relative ? current.y() + args[i] : args[i]);
            else
                next = relative ? current + QPointF(args[i], args[i + 1]) : QPointF(args[i], args[i + 1]);
            if (c == QLatin1Char('M')) {
                paths.append({QPolygonF{next}, false});
                command = relative ? QLatin1Char('l') : QLatin1Char('L');
            } else if (!paths.isEmpty()) {
                paths.last().first.append(next);
            }
            current = next;
        }
        args.clear();
    };
    for (auto it = token.globalMatch(d); it.hasNext();) {
        const QString t = it.next().captured();
        if (t.size() == 1 && t[0].isLetter()) {
            flush();
            command = t[0];
            if (command.toUpper() == QLatin1Char('Z') && !paths.isEmpty()) {
                paths.last().second = true;
                // Closing returns the current point to the subpath's start, from which a following
                // relative command counts.
                current = paths.last().first.first();
            }
        } else {
            args.append(t.toDouble());
        }
    }
    flush();
    return paths;
}

} // namespace

// Good for one run: the reader's place, the depth and the page totals start with the object and
// are not reset. The methods that read an element leave the reader at its end tag, and the loops
// that call them depend on that.
class ReportTemplateParser {
public:
    explicit ReportTemplateParser(const QByteArray& svg) : m_svg(svg)
    {
        m_xml.setEntityExpansionLimit(kMaxEntityLength);
    }

    // The reader's error state is the one record of failure: faults raised in the methods and a
    // Refusal caught here both end there, where the line number is known. A raised error does not
    // unwind the stack, so later stages ask hasError before they start.
    std::shared_ptr<ReportTemplate> run(QString* error)
    {
        auto tpl = std::make_shared<ReportTemplate>();
        m_tpl = tpl.get();
        try {
            if (m_svg.size() > kMaxBytes)
                throw Refusal{QStringLiteral("ファイルが大きすぎます（%1 MB まで）").arg(kMaxBytes / (1024 * 1024))};
            m_text = decoded(m_svg);
            m_xml.addData(m_text);
            if (readProlog()) {
                if (m_xml.name() == QLatin1String("svg"))
                    readRoot();
                else
                    m_xml.raiseError(QStringLiteral("SVG ではありません"));
            }
            if (!m_xml.hasError() && m_tpl->m_paper.isEmpty())
                m_xml.raiseError(QStringLiteral("用紙の大きさ（mm）がありません"));
            if (!m_xml.hasError())
                placeFields();
        } catch (const Refusal& refusal) {
            m_xml.raiseError(refusal.reason);
        }
        if (m_xml.hasError()) {
            if (error)
                *error = QStringLiteral("%1 (%2 行)").arg(m_xml.errorString()).arg(m_xml.lineNumber());
            return nullptr;
        }
        return tpl;
    }

private:
    // The next token. Every element passes here, so one bound holds for nesting of any kind.
    QXmlStreamReader::TokenType next()
    {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        // The root counts as the first level, hence the + 1. The limit also bounds the recursion
        // of readChildren.
        if (token == QXmlStreamReader::StartElement && ++m_depth > kMaxDepth + 1)
            throw Refusal{QStringLiteral("要素の入れ子が深すぎます（%1 段まで）").arg(kMaxDepth)};
        // Lowered at the end tag itself, so there m_depth is already the parent's level.
        if (token == QXmlStreamReader::EndElement)
            --m_depth;
        return token;
    }

    // To the next child element of the current one (true), or to its end (false).
    bool nextChild()
    {
        // The previous child must have been read to its end, or its children would be taken for
        // siblings. False also comes on an error, which run finds afterwards.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
        }
        return false;
    }

    // To the end of the current element; the characters it holds, its children's included.
    QString readToEnd()
    {
        QString text;
        // Entered at level 3, a child's end brings the depth from 4 back to 3 and reading goes on;
        // the element's own end brings it to 2 and stops it.
        const int level = m_depth;
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = next();
            if (token == QXmlStreamReader::Characters)
                text += m_xml.text();
            else if (token == QXmlStreamReader::EndElement && m_depth < level)
                break;
        }
        return text;
    }

    // Moves to the root element. Entities are bounded before any is expanded: each expands to at
    // most kMaxEntityLength characters, so the references are counted.
    bool readProlog()
    {
        while (!m_xml.atEnd()) {
            next();
            if (m_xml.isStartElement())
                return true;
            if (m_xml.isDTD()) {
                // Only names the document declares count, not built-in ones such as amp. The text
                // is searched as a whole, so references inside comments and declarations count
                // too.
                QSet<QString> names;
                qsizetype longest = 0;
                for (const QXmlStreamEntityDeclaration& entity : m_xml.entityDeclarations()) {
                    names.insert(entity.name().toString());
                    longest = qMax(longest, entity.name().size());
                }
                qsizetype references = 0;
                qsizetype end = -1; // the first ';' after the current '&'
                for (qsizetype at = m_text.indexOf(u'&'); at >= 0; at = m_text.indexOf(u'&', at + 1)) {
                    // The ";" is searched for again only once "&" has passed the last one found,
                    // which keeps the scan linear in a text of many "&" and few ";".
                    if (end < at && (end = m_text.indexOf(u';', at)) < 0)
                        break;
                    references += end - at - 1 <= longest && names.contains(m_text.sliced(at + 1, end - at - 1));
                }
                if (references > kMaxEntityReferences)
                    throw Refusal{QStringLiteral("実体参照が多すぎます（%1 個。%2 個まで）").arg(references).arg(kMaxEntityReferences)};
            }
        }
        return false;
    }

    // Each field's left edge on the page; every item must lie within bounds there.
    void placeFields()
    {
        // Works on the page, after each item's transform, because numbers that were within limits
        // when read can leave them once transforms multiply them.
        QVector<QRectF> bounds(m_tpl->m_fields.size());
        std::set<std::tuple<QString, bool, int>> faces;
        for (const ReportItem& item : std::as_const(m_tpl->m_items)) {
            const QRectF r = item.kind == ReportItem::Kind::Line
                                 ? item.transform.map(QPolygonF{item.line.p1(), item.line.p2()}).boundingRect()
                             : item.kind == ReportItem::Kind::Polyline ? item.transform.map(item.points).boundingRect()
                                                                      : item.transform.mapRect(item.rect);
            for (double v : {r.left(), r.top(), r.right(), r.bottom()})
                checked(v);
            if (item.kind == ReportItem::Kind::Text) {
                // The root of the determinant is the mean scale: scale(2) has determinant 4, so
                // text of 3.5 mm counts as 7 mm.
                checkCharSize(item.style.size / 100.0 * std::sqrt(qAbs(item.transform.determinant())));
                faces.emplace(item.style.family, item.style.bold, item.style.size);
                if (qsizetype(faces.size()) > kMaxFaces)
                    throw Refusal{QStringLiteral("文字の書体と大きさの組み合わせが多すぎます（%1 通りまで）").arg(kMaxFaces)};
            }
            if (item.field < 0)
                continue;
            QRectF& b = bounds[item.field];
            b = b.isNull() ? r : b.united(r);
        }
        // ReportPage counts moves from this edge: a group with a rectangle from 20 to 60 and a
        // line from 18 to 70 gets 18. A field without items gets 0.
        for (int i = 0; i < bounds.size(); ++i)
            m_tpl->m_fields[i].x = bounds[i].left();
    }

    static void checkCharSize(double mm)
    {
        // Written as a negation so that NaN, which fails both comparisons, is refused.
        if (!(mm >= kMinCharSize && mm <= kMaxCharSize))
            throw Refusal{QStringLiteral("文字の大きさ %1 mm が範囲外です（%2～%3 mm）").arg(mm).arg(kMinCharSize).arg(kMaxCharSize)};
    }

    void readRoot()
    {
        const auto a = m_xml.attributes();
        const QSizeF paper(number(a.value(QLatin1String("width")).toString()),
                           number(a.value(QLatin1String("height")).toString()));
        // number() ignores units, so without this test 210px would pass as 210 mm.
        if (!a.value(QLatin1String("width")).endsWith(QLatin1String("mm"))
            || !a.value(QLatin1String("height")).endsWith(QLatin1String("mm"))) {
            m_xml.raiseError(QStringLiteral("用紙の大きさは mm で書きます"));
            return;
        }
        if (!(qMin(paper.width(), paper.height()) >= kMinPaper && qMax(paper.width(), paper.height()) <= kMaxPaper))
            throw Refusal{QStringLiteral("用紙 %1×%2 mm は扱えません（1 辺 %3～%4 mm）")
                              .arg(paper.width()).arg(paper.height()).arg(kMinPaper).arg(kMaxPaper)};
        // Set only once the size has passed; run takes an empty paper as a failure.
        m_tpl->m_paper = paper;
        QTransform base;
        const QVector<double> box = numbers(a.value(QLatin1String("viewBox")).toString());
        // Maps viewBox units to millimetres: "0 0 2100 2970" on 210 by 297 mm scales by 0.1, so x
        // = 500 lands at 50 mm. Without a usable viewBox the units are millimetres.
        if (box.size() == 4 && box[2] > 0 && box[3] > 0)
            base = QTransform::fromTranslate(-box[0], -box[1]) * QTransform::fromScale(paper.width() / box[2], paper.height() / box[3]);
        readChildren(base, Style(), -1);
    }

    // Starts from the parent's style; presentation attributes override it, and the style
    // attribute, read last, overrides both, as in CSS.
    Style styleOf(const Style& inherited) const
    {
        Style style = inherited;
        const auto a = m_xml.attributes();
        for (const char* key : {"stroke", "fill", "stroke-width", "stroke-dasharray", "font-size", "font-family",
                                "text-anchor", "font-weight", "display"})
            if (a.hasAttribute(QLatin1String(key)))
                style.insert(QLatin1String(key), a.value(QLatin1String(key)).toString());
        for (const QString& part : a.value(QLatin1String("style")).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const int colon = part.indexOf(QLatin1Char(':'));
            if (colon > 0)
                style.insert(part.left(colon).trimmed(), part.mid(colon + 1).trimmed());
        }
        return style;
    }

    // Registers the element's id as a field; the field of an enclosing group wins.
    int fieldFor(int parentField)
    {
        const QString id = m_xml.attributes().value(QLatin1String("id")).toString();
        // Inside a field, ids are neither registered nor checked for duplicates.
        if (parentField >= 0 || id.isEmpty())
            return parentField;
        if (m_tpl->m_index.contains(id)) {
            // Raising an error puts the reader at its end, which stops the reading loops, so the
            // value returned here no longer matters.
            m_xml.raiseError(QStringLiteral("項目名 %1 が重複しています").arg(id));
            return -1;
        }
        const auto a = m_xml.attributes();
        ReportFieldDef def;
        def.name = id;
        def.mark = a.value(QLatin1String(ReportNamespace), QLatin1String("kind")) == QLatin1String("mark");
        // A mark starts hidden and shows once page code makes it visible.
        def.visible = !def.mark;
        def.label = a.value(QLatin1String(ReportNamespace), QLatin1String("label")).toString();
        m_tpl->m_index.insert(id, m_tpl->m_fields.size());
        m_tpl->m_fields.append(def);
        return m_tpl->m_fields.size() - 1;
    }

    void add(ReportItem item, const Style& style, const QTransform& transform, int field)
    {
        item.transform = transform;
        item.field = field;
        // Defaults depend on the kind: shapes get a black outline and no fill, texts a black fill
        // and no outline.
        item.stroke = parseColor(style.value(QStringLiteral("stroke"), item.kind == ReportItem::Kind::Text ? QString() : QStringLiteral("black")));
        item.fill = parseColor(style.value(QStringLiteral("fill"), item.kind == ReportItem::Kind::Text ? QStringLiteral("black") : QStringLiteral("none")));
        item.strokeWidth = number(style.value(QStringLiteral("stroke-width")), 0.25);
        const QString dashes = style.value(QStringLiteral("stroke-dasharray"));
        // setDashes divides by the width, so a zero width must not reach it.
        if (!dashes.isEmpty() && dashes != QLatin1String("none") && item.strokeWidth > 0 && item.kind != ReportItem::Kind::Text)
            setDashes(item, numbers(dashes));
        // The sum runs over the whole page, so many small outlines are limited like one large one.
        if (item.kind == ReportItem::Kind::Polyline && (m_points += item.points.size()) > kMaxPoints)
            throw Refusal{QStringLiteral("折れ線の点が多すぎます（%1 個まで）").arg(kMaxPoints)};
        m_tpl->m_items.append(item);
    }

    // A dash pattern as SVG reads it: an odd list repeated to an even one, a pattern with a
    // negative length or of no length at all drawn solid. The dashes it cuts the outline into
    // count against the page's bound.
    void setDashes(ReportItem& item, QVector<double> pattern)
    {
        // "2 1 3" becomes "2 1 3 2 1 3", since Qt wants dash and gap in pairs.
        if (pattern.size() % 2)
            pattern += pattern;
        const double period = std::accumulate(pattern.cbegin(), pattern.cend(), 0.0);
        // An empty list has period 0 and also leaves here, before the division.
        if (!(period > 0) || std::any_of(pattern.cbegin(), pattern.cend(), [](double d) { return d < 0; }))
            return;
        // An outline of 100 with the pattern "2 1" has a period of 3 and counts 100 / 3 * 2, about
        // 67. Length and pattern are both in the item's own units, so its transform does not
        // matter.
        m_dashes += outlineLength(item) / period * pattern.size();
        if (m_dashes > kMaxDashes)
            throw Refusal{QStringLiteral("破線の区切りが多すぎます（%1 個まで）").arg(kMaxDashes)};
        for (double d : pattern)
            item.dashes.append(d / item.strokeWidth); // Qt counts dashes in pen widths
    }

    static double outlineLength(const ReportItem& item)
    {
        switch (item.kind) {
        case ReportItem::Kind::Line:
            return item.line.length();
        case ReportItem::Kind::Rect:
            return 2 * (qAbs(item.rect.width()) + qAbs(item.rect.height()));
        case ReportItem::Kind::Ellipse:
            return M_PI / 2 * (qAbs(item.rect.width()) + qAbs(item.rect.height())) * 1.1; // above the true perimeter
        case ReportItem::Kind::Polyline: {
            double length = 0;
            for (qsizetype i = 1; i < item.points.size(); ++i)
                length += QLineF(item.points[i - 1], item.points[i]).length();
            if (item.closed && item.points.size() > 1)
                length += QLineF(item.points.last(), item.points.first()).length();
            return length;
        }
        case ReportItem::Kind::Text:
            break;
        }
        return 0;
    }

    // Recurses into groups and turns shapes and texts into items. The transform maps the parent's
    // units to the page; field is the enclosing field, or -1 outside one.
    void readChildren(const QTransform& transform, const Style& inherited, int field)
    {
        while (nextChild()) {
            const QString name = m_xml.name().toString();
            const auto a = m_xml.attributes();
            const Style style = styleOf(inherited);
            const QTransform t = parseTransform(a.value(QLatin1String("transform")).toString()) * transform;
            auto attr = [&](const char* key) { return number(a.value(QLatin1String(key)).toString()); };
            // Passed over before fieldFor is called, so ids in there give no fields.
            if (style.value(QStringLiteral("display")) == QLatin1String("none")
                || name == QLatin1String("defs") || name == QLatin1String("metadata")) {
                readToEnd();
                continue;
            }
            const int own = fieldFor(field);
            ReportItem item;
            if (name == QLatin1String("g")) {
                // The inner call has read up to this group's end, so readToEnd must not follow: it
                // would run on to the end of the parent. The same holds for readText.
                readChildren(t, style, own);
                continue;
            }
            if (name == QLatin1String("text")) {
                readText(t, style, own);
                continue;
            }
            if (name == QLatin1String("line")) {
                item.kind = ReportItem::Kind::Line;
                item.line = QLineF(attr("x1"), attr("y1"), attr("x2"), attr("y2"));
                add(item, style, t, own);
            } else if (name == QLatin1String("rect")) {
                item.kind = ReportItem::Kind::Rect;
                item.rect = QRectF(attr("x"), attr("y"), attr("width"), attr("height"));
                add(item, style, t, own);
            } else if (name == QLatin1String("ellipse") || name == QLatin1String("circle")) {
                item.kind = ReportItem::Kind::Ellipse;
                const double rx = name == QLatin1String("circle") ? attr("r") : attr("rx");
                const double ry = name == QLatin1String("circle") ? attr("r") : attr("ry");
                // From centre and radii: cx 10 and rx 4 give a left edge of 6 and a width of 8.
                item.rect = QRectF(attr("cx") - rx, attr("cy") - ry, 2 * rx, 2 * ry);
                add(item, style, t, own);
            } else if (name == QLatin1String("polyline") || name == QLatin1String("polygon")) {
                item.kind = ReportItem::Kind::Polyline;
                const QVector<double> v = numbers(a.value(QLatin1String("points")).toString());
                for (int i = 0; i + 1 < v.size(); i += 2)
                    item.points.append(QPointF(v[i], v[i + 1]));
                item.closed = name == QLatin1String("polygon");
                add(item, style, t, own);
            } else if (name == QLatin1String("path")) {
                // Each subpath becomes an item of its own, all under the same field.
                for (const auto& [points, closed] : parsePath(a.value(QLatin1String("d")).toString())) {
                    item.kind = ReportItem::Kind::Polyline;
                    item.points = points;
                    item.closed = closed;
                    add(item, style, t, own);
                }
            }
            // Skips whatever the element contains, so that nextChild finds its sibling.
            readToEnd();
        }
    }

    void readText(const QTransform& transform, const Style& style, int field)
    {
        const auto a = m_xml.attributes();
        ReportItem item;
        item.kind = ReportItem::Kind::Text;
        // Without a box the rectangle stays an empty one at x and y, which drawText takes as the
        // anchor on the first baseline.
        item.rect.moveTopLeft(QPointF(number(a.value(QLatin1String("x")).toString()), number(a.value(QLatin1String("y")).toString())));
        ReportTextStyle& ts = item.style;
        double size = number(style.value(QStringLiteral("font-size")), 3.5);
        // The first name of the list counts: "'A B', serif" gives A B.
        const QString family = style.value(QStringLiteral("font-family")).remove(QLatin1Char('\'')).section(QLatin1Char(','), 0, 0).trimmed();
        if (!family.isEmpty())
            ts.family = family;
        ts.bold = style.value(QStringLiteral("font-weight")) == QLatin1String("bold");
        const QString anchor = style.value(QStringLiteral("text-anchor"));
        Qt::Alignment h = anchor == QLatin1String("middle") ? Qt::AlignHCenter
                          : anchor == QLatin1String("end")  ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        const QString ns = QLatin1String(ReportNamespace);
        const QVector<double> box = numbers(a.value(ns, QLatin1String("box")).toString());
        if (box.size() == 4) {
            item.hasBox = true;
            item.rect = QRectF(box[0], box[1], box[2], box[3]);
        }
        const QString align = a.value(ns, QLatin1String("align")).toString();
        // When given, this overrides text-anchor; an unknown value means left.
        if (!align.isEmpty())
            h = align == QLatin1String("center") ? Qt::AlignHCenter : align == QLatin1String("right") ? Qt::AlignRight : Qt::AlignLeft;
        const QString valign = a.value(ns, QLatin1String("valign")).toString();
        const Qt::Alignment v = valign == QLatin1String("top") ? Qt::AlignTop : valign == QLatin1String("bottom") ? Qt::AlignBottom : Qt::AlignVCenter;
        ts.align = h | v;
        ts.wrap = a.value(ns, QLatin1String("wrap")) == QLatin1String("1");
        ts.monospaced = a.value(ns, QLatin1String("mono")) == QLatin1String("1");
        // In hundredths of a millimetre and ahead of font-size: 350 gives 3.5.
        if (a.hasAttribute(ns, QLatin1String("size")))
            size = number(a.value(ns, QLatin1String("size")).toString()) / 100;
        // Checked before rounding, so the stored size lies between 10 and 20000.
        checkCharSize(size);
        ts.size = qRound(size * 100);
        const QColor fill = parseColor(style.value(QStringLiteral("fill"), QStringLiteral("black")));
        ts.color = fill.isValid() ? fill : QColor(Qt::black);
        // The text, or one line per tspan placed by its own x and y.
        const bool preserve = a.value(QLatin1String("http://www.w3.org/XML/1998/namespace"), QLatin1String("space")) == QLatin1String("preserve");
        QStringList lines;
        QString current;
        // Characters gather in current because the reader may deliver one run in several pieces. A
        // tspan first closes what came before it as a line: "A" followed by a tspan "B" gives two
        // lines, and an empty tspan still gives an empty one.
        while (!m_xml.atEnd()) {
            next();
            if (m_xml.isCharacters()) {
                current += m_xml.text();
            } else if (m_xml.isStartElement() && m_xml.name() == QLatin1String("tspan")) {
                // Unless spaces are preserved, indentation between tspans collapses to nothing and
                // adds no line.
                if (!svgText(current, preserve).isEmpty())
                    lines.append(svgText(current, preserve));
                lines.append(svgText(readToEnd(), preserve));
                current.clear();
            } else if (m_xml.isStartElement()) {
                readToEnd();
            } else if (m_xml.isEndElement()) {
                break;
            }
        }
        if (!svgText(current, preserve).isEmpty())
            lines.append(svgText(current, preserve));
        item.text = lines.join(QLatin1Char('\n'));
        const int own = field;
        add(item, style, transform, own);
        m_tpl->m_items.last().fill = QColor();
        // The first text of a field is the one page code changes; later ones in the same group
        // keep the template's words.
        if (own >= 0 && !m_tpl->m_fields[own].isText) {
            m_tpl->m_fields[own].isText = true;
            m_tpl->m_fields[own].textItem = m_tpl->m_items.size() - 1;
        }
    }

    // A reference: the bytes must outlive the parser, as the temporary in load does until its
    // statement ends.
    const QByteArray& m_svg;
    QString m_text;              // m_svg decoded
    QXmlStreamReader m_xml;
    ReportTemplate* m_tpl = nullptr;
    int m_depth = 0;             // elements open at the current token
    qsizetype m_points = 0;
    double m_dashes = 0;
};

// Works on the bytes alone: nothing is cached and no name is set.
std::shared_ptr<const ReportTemplate> ReportTemplate::parse(const QByteArray& svg, QString* error)
{
    return ReportTemplateParser(svg).run(error);
}

// Compares shorter and longer side, so a landscape 297 by 210 is A4 too, with less than 1 mm of
// play per side. Sizes not in the table are named A4. The B sizes are the JIS ones.
QString ReportTemplate::paperName() const
{
    const double shortSide = qMin(m_paper.width(), m_paper.height());
    const double longSide = qMax(m_paper.width(), m_paper.height());
    static const struct { const char* name; double w, h; } papers[] = {
        {"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}, {"B4", 257, 364}, {"B5", 182, 257}};
    for (const auto& p : papers)
        if (qAbs(shortSide - p.w) < 1 && qAbs(longSide - p.h) < 1)
            return QLatin1String(p.name);
    return QStringLiteral("A4");
}

// Returns the cached template while the file's modification time is unchanged, otherwise reads the
// file anew. Pages that hold an older template keep it through their shared pointer.
std::shared_ptr<const ReportTemplate> ReportTemplate::load(const QString& path, QString* error)
{
    struct Entry {
        qint64 modified;   // in nanoseconds
        std::shared_ptr<const ReportTemplate> tpl;
    };
    static QMutex mutex;
    static QHash<QString, Entry> cache;
    // By the bytes of its path: the program folder may be named by another system in Shift_JIS.
    const QString key = NativeName::realPath(path);
    QFile file;
    if (key.isEmpty() || !CardFile::open(file, key, QIODevice::ReadOnly)) {
        if (error) {
            // Saved first, as the calls that build the message may change errno.
            const int failure = errno;
            const QString notAFile = key.isEmpty() ? QString() : CardFile::refusal(key, failure);
            *error = key.isEmpty()           ? QStringLiteral("帳票 %1 がありません").arg(NativeName::shown(path))
                     : !notAFile.isEmpty() ? notAFile
                                           : qt_error_string(failure);
        }
        return nullptr;
    }
    struct stat status {};
    // Asked of the open file, not the path, so time and size belong to the file read below even if
    // the path is given to another meanwhile.
    if (::fstat(file.handle(), &status) != 0) {
        if (error)
            *error = qt_error_string(errno);
        return nullptr;
    }
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    // Held through parsing, so two threads that ask for the same form parse it once; loads of
    // other forms wait meanwhile.
    QMutexLocker lock(&mutex);
    const auto it = cache.constFind(key);
    if (it != cache.cend() && it->modified == modified)
        return it->tpl;
    // Tested before readAll, so that an oversized file is not brought into memory.
    if (status.st_size > kMaxBytes) {
        if (error)
            *error = QStringLiteral("帳票 %1 が大きすぎます（%2 MB まで）").arg(NativeName::shown(path)).arg(kMaxBytes / (1024 * 1024));
        return nullptr;
    }
    auto parsed = ReportTemplateParser(file.readAll()).run(error);
    // A failure is not cached: the next call tries the file again.
    if (!parsed)
        return nullptr;
    // Set while the template is still private to this call; from the next line on it is shared as
    // const.
    parsed->m_name = QFileInfo(path).completeBaseName();
    std::shared_ptr<const ReportTemplate> tpl = std::move(parsed);
    cache.insert(key, {modified, tpl});
    return tpl;
}
