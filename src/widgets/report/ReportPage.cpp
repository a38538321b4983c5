/*
 * Keeps the changeable state of one report page and draws it over a shared template that it leaves
 * unchanged. The states run parallel to the template's field list, so one index, found by name,
 * serves both. Drawing walks the template's items in order, takes the state of an item's field
 * where it has one, and hands texts to drawText, which fits them to their boxes. Fonts and widths
 * come from a cache that a job can pass to many pages.
 */
#include "widgets/report/ReportPage.h"

#include "platform/Cp932.h"
#include "platform/VbError.h"

#include <QPaintDevice>

#include <algorithm>

ReportPage::ReportPage(std::shared_ptr<const ReportTemplate> tpl) : m_tpl(std::move(tpl))
{
    for (const ReportFieldDef& def : m_tpl->fields()) {
        State state;
        state.visible = def.visible;
        if (def.isText) {
            const ReportItem& item = m_tpl->items()[def.textItem];
            state.text = item.text;
            state.size = item.style.size;
        }
        m_state.append(state);
    }
}

// Throws before any state is touched, so a failed call leaves the page as it was. Text and size
// need a text field; visibility and position work for every field.
int ReportPage::indexOf(const QString& name, bool needText) const
{
    const int index = m_tpl->fieldIndex(name);
    if (index < 0)
        throw VbError(VbError::SubscriptOutOfRange, QStringLiteral("帳票に項目「%1」がありません。").arg(name));
    if (needText && !m_tpl->fields()[index].isText)
        throw VbError(VbError::TypeMismatch, QStringLiteral("項目「%1」は文字の項目ではありません。").arg(name));
    return index;
}

QString ReportPage::text(const QString& name) const { return m_state[indexOf(name, true)].text; }

void ReportPage::setText(const QString& name, const QString& text)
{
    QString lines = text;
    // The pairs go first: the other way round, CR LF would turn into two breaks. drawText splits
    // on LF alone.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_state[indexOf(name, true)].text = lines;
}

bool ReportPage::visible(const QString& name) const { return m_state[indexOf(name, false)].visible; }
void ReportPage::setVisible(const QString& name, bool visible) { m_state[indexOf(name, false)].visible = visible; }
int ReportPage::charSize(const QString& name) const { return m_state[indexOf(name, true)].size; }

void ReportPage::setCharSize(const QString& name, int hundredthsMm)
{
    m_state[indexOf(name, true)].size = qMax(1, hundredthsMm);
}

void ReportPage::setCharSizePoints(const QString& name, double points)
{
    // A point is 1/72 inch and an inch 2540 hundredths of a millimetre: 10 points give 352.8,
    // stored as 353.
    setCharSize(name, qRound(points * 2540.0 / 72.0));
}

int ReportPage::x(const QString& name) const
{
    const int index = indexOf(name, false);
    return qRound((m_tpl->fields()[index].x + m_state[index].dx) * 100);
}

void ReportPage::setX(const QString& name, int hundredthsMm)
{
    const int index = indexOf(name, false);
    // Kept as a shift from the template's place so that all items of a group move together: a
    // field at 20 mm set to 2500 gets dx 5.
    m_state[index].dx = hundredthsMm / 100.0 - m_tpl->fields()[index].x;
}

void ReportPage::draw(QPainter& painter) const
{
    ReportFontCache fonts;
    draw(painter, fonts);
}

void ReportPage::draw(QPainter& painter, ReportFontCache& fonts) const
{
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    // The left factor applies first: the page is scaled, then shifted by the unscaled offset in
    // millimetres, then turned into device dots, about 11.8 per millimetre at 300 dpi.
    const QTransform page = QTransform::fromScale(scale, scale) * QTransform::fromTranslate(offsetX / 100.0, offsetY / 100.0)
                            * QTransform::fromScale(dotsPerMm, dotsPerMm);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ReportItem& item : m_tpl->items()) {
        const State* state = item.field >= 0 ? &m_state[item.field] : nullptr;
        if (state && !state->visible)
            continue;
        // Placed after the item's own transform, the shift runs along the page's X axis even when
        // the item is scaled or turned.
        const QTransform moved = state ? QTransform::fromTranslate(state->dx, 0) : QTransform();
        painter.setTransform(item.transform * moved * page);
        if (item.kind == ReportItem::Kind::Text) {
            // A group can hold several texts: the one textItem names shows the state's text and
            // size, the others keep the template's. The item's index is its distance from the
            // start of the list.
            const bool own = state && m_tpl->fields()[item.field].textItem == int(&item - m_tpl->items().data());
            drawText(painter, fonts, item, own ? state->text : item.text, own ? state->size : item.style.size);
            continue;
        }
        QPen pen(item.stroke.isValid() ? QPen(item.stroke, item.strokeWidth) : QPen(Qt::NoPen));
        if (!item.dashes.isEmpty())
            pen.setDashPattern(item.dashes);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        switch (item.kind) {
        case ReportItem::Kind::Line: painter.drawLine(item.line); break;
        case ReportItem::Kind::Rect: painter.drawRect(item.rect); break;
        case ReportItem::Kind::Ellipse: painter.drawEllipse(item.rect); break;
        case ReportItem::Kind::Polyline:
            item.closed ? painter.drawPolygon(item.points) : painter.drawPolyline(item.points);
            break;
        case ReportItem::Kind::Text: break;
        }
    }
    painter.restore();
}

// Lays the text out at its size, shrinks it while it overflows the box, and breaks and clips it as
// a last resort. The scale set here stays on the painter; draw sets a new transform for each item.
void ReportPage::drawText(QPainter& painter, ReportFontCache& fonts, const ReportItem& item, const QString& text, int size)
{
    if (text.isEmpty())
        return;
    const ReportTextStyle& style = item.style;
    // Drawn in hundredths of a millimetre so that the size is a whole pixel size.
    painter.scale(0.01, 0.01);
    const auto faceAt = [&](int s) -> ReportFontCache::Face& { return fonts.face(style.family, style.bold, s); };
    // Monospaced text counts half the size per Cp932 byte: at size 300 a one-byte character takes
    // 150 and a two-byte one 300, whatever the font's own advances.
    const auto widthAt = [&](ReportFontCache::Face& face, int s, const QString& line) {
        return style.monospaced ? Cp932::byteLength(line) * s / 2.0 : face.width(line);
    };
    const QRectF box(item.rect.topLeft() * 100, item.rect.size() * 100);
    // The lines at a size: broken at the box width where the field wraps (or must, to stay inside).
    const auto layout = [&](int s, bool wrap) {
        const QStringList given = text.split(QLatin1Char('\n'));
        if (!wrap)
            return given;
        ReportFontCache::Face& face = faceAt(s);
        QStringList wrapped;
        for (const QString& line : given) {
            QString rest = line;
            // Each pass takes at least one character, so the loop ends even in a box narrower than
            // that character.
            while (!rest.isEmpty()) {
                // Characters are added while their summed advances fit the box.
                int n = 1;
                double used = widthAt(face, s, rest.left(1));
                for (double next = 0;
                     n < rest.size() && used + (next = widthAt(face, s, rest.mid(n, 1))) <= box.width(); ++n)
                    used += next;
                wrapped.append(rest.left(n));
                rest = rest.mid(n);
            }
        }
        return wrapped;
    };
    const auto pitchAt = [](int s) { return s * 1.2; };
    // The last line adds its size, not a full pitch: three lines at 300 take 2 * 360 + 300 = 1020.
    const auto blockAt = [&](int s, qsizetype count) { return pitchAt(s) * double(count - 1) + s; };
    const auto widest = [&](int s, const QStringList& lines) {
        ReportFontCache::Face& face = faceAt(s);
        double w = 0;
        for (const QString& line : lines)
            w = std::max(w, widthAt(face, s, line));
        return w;
    };

    QStringList lines = layout(size, style.wrap && item.hasBox);
    bool clip = false;
    if (item.hasBox) {
        // Too long for its box: smaller down to a legible size, then broken at the box width, and
        // what still does not fit is cut at the box's edges.
        constexpr int kLegibleSize = 180;
        constexpr double kTolerance = 1;
        // A text set smaller than the legible size is not enlarged; if it overflows, it goes
        // straight to breaking.
        const int smallest = std::min(size, kLegibleSize);
        // How much smaller the lines must become to fit: 1 or more when they fit.
        const auto room = [&](int s, const QStringList& l) {
            const double wide = (box.width() + kTolerance) / std::max(widest(s, l), 1.0);
            return l.size() > 1 ? std::min(wide, (box.height() + kTolerance) / blockAt(s, l.size())) : wide;
        };
        double ratio = room(size, lines);
        while (ratio < 1 && size > smallest) {
            // The ratio aims at the fitting size, and size - 1 makes every pass progress. A
            // monospaced line of 20 bytes at 400 is 4000 wide; in a box of 3000 the ratio is 0.75
            // and the next size 300, which fits.
            size = std::max(smallest, std::min(size - 1, int(size * ratio)));
            lines = layout(size, style.wrap);
            ratio = room(size, lines);
        }
        if (ratio < 1) {
            lines = layout(size, true);
            clip = true;
        }
    }
    // Taken after the last layout because faceAt can drop earlier faces; it is not called again
    // while this reference is in use.
    ReportFontCache::Face& face = faceAt(size);
    // Each setFont makes the painter resolve its font engine again: only a change is set.
    if (painter.font() != face.font())
        painter.setFont(face.font());
    painter.setPen(style.color);
    const double pitch = pitchAt(size);
    const double ascent = size * 0.88;
    double top = box.top();
    const double block = blockAt(size, lines.size());
    // Centring or bottom alignment would push a block taller than the box up past its top edge and
    // cut off the first lines.
    if (item.hasBox && clip && block > box.height()) {
        // the first lines are kept
    } else if (item.hasBox) {
        if (style.align & Qt::AlignVCenter)
            top += (box.height() - block) / 2;
        else if (style.align & Qt::AlignBottom)
            top += box.height() - block;
    } else {
        top -= ascent; // the point given is the first baseline
    }
    if (clip) {
        painter.save();
        // The clip area takes in the first line's height, so a box lower than one line does not
        // cut that line.
        painter.setClipRect(box.united(QRectF(box.left(), top, box.width(), size)));
    }
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const double w = widthAt(face, size, line);
        double x = box.left();
        if (style.align & Qt::AlignHCenter)
            x += item.hasBox ? (box.width() - w) / 2 : -w / 2;
        else if (style.align & Qt::AlignRight)
            x += item.hasBox ? box.width() - w : -w;
        const double baseline = top + i * pitch + ascent;
        if (!style.monospaced) {
            painter.drawText(QPointF(x, baseline), line);
            continue;
        }
        // Drawn one by one so that each character lands on the grid widthAt counts, not at the
        // font's own advance.
        for (const QChar c : line) {
            const QString s(c);
            painter.drawText(QPointF(x, baseline), s);
            x += widthAt(face, size, s);
        }
    }
    if (clip)
        painter.restore();
}
