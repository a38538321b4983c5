/*
 * Draws a grid cell from the style and stored value the SpreadModel holds for its column and row,
 * and opens, fills and commits its editor. paint picks a branch by cell kind, while createEditor
 * picks a widget that setEditorData and setModelData later recognise by its class alone. Keys
 * typed in an editor pass through eventFilter, which commits, closes and then announces the key so
 * that the owner can move the active cell. Clicks on check boxes, buttons and combo arrows leave
 * editorEvent as signals. The only state that changes between calls is m_dropNext, which
 * createEditor uses up.
 */
#include "widgets/grid/SpreadDelegate.h"

#include "widgets/CompositionGuard.h"
#include "widgets/EditKeys.h"
#include "widgets/grid/SpreadModel.h"
#include "widgets/grid/SpreadText.h"
#include "widgets/NumberEntry.h"
#include "widgets/ScreenFont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <qdrawutil.h>

#include <functional>

namespace {

constexpr int arrowWidth = 15;

// Keeps the characters of an edit cell's character set, applies its case and holds its limit.
class EditCellValidator : public TextLimitValidator {
public:
    EditCellValidator(const SpreadCellStyle& style, std::function<void()> onCut, QObject* parent)
        : TextLimitValidator(style.limit(), std::move(onCut), parent), m_charSet(style.charSet),
          m_charCase(style.charCase)
    {
    }

    // The case is applied first, so the character set and the limit both judge the text as it will
    // stand in the editor. One character outside the set makes the whole input Invalid, and a line
    // edit then refuses that change. The base class sees only text whose characters have passed.
    State validate(QString& input, int& pos) const override
    {
        input = SpreadText::cased(m_charCase, input);
        for (QChar c : std::as_const(input)) {
            if (!allowed(c))
                return Invalid;
        }
        return TextLimitValidator::validate(input, pos);
    }

private:
    bool allowed(QChar c) const
    {
        // Letters and digits are the ASCII ones only: an accented or full-width letter fails
        // Letters, and a full-width digit fails Digits. Sets without a case of their own take any
        // character.
        const char16_t u = c.unicode();
        const bool letter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        const bool digit = u >= u'0' && u <= u'9';
        switch (m_charSet) {
        case SpreadCharSet::Ascii: return u >= 0x20 && u < 0x7F;
        case SpreadCharSet::Letters: return letter;
        case SpreadCharSet::LettersDigits: return letter || digit;
        case SpreadCharSet::Digits: return digit;
        default: return true;
        }
    }

    SpreadCharSet m_charSet;
    SpreadCharCase m_charCase;
};

// The enum values serve as table indexes and are clamped to 0..2, so a style holding 7 reads the
// last entry, centred, instead of running past the table.
Qt::Alignment alignmentOf(const SpreadCellStyle& style)
{
    static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static constexpr Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignVCenter};
    return horizontal[qBound(0, int(style.effectiveHAlign()), 2)] | vertical[qBound(0, int(style.vAlign), 2)];
}

Qt::PenStyle penOf(SpreadBorderStyle borderStyle)
{
    switch (borderStyle) {
    case SpreadBorderStyle::None: return Qt::NoPen;
    case SpreadBorderStyle::Dash: return Qt::DashLine;
    case SpreadBorderStyle::Dot: return Qt::DotLine;
    case SpreadBorderStyle::DashDot: return Qt::DashDotLine;
    case SpreadBorderStyle::DashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The pixmap comes from the shared cache when it is there; otherwise it is loaded and stored for
// the next repaint. On false, paint falls back to the style's own indicator.
bool loadPicture(const QString& path, QPixmap& pixmap)
{
    return QPixmapCache::find(path, &pixmap) || (pixmap.load(path) && QPixmapCache::insert(path, pixmap));
}

QRect arrowRect(const QRect& cell)
{
    // QRect::right() is the last pixel inside the cell, hence the + 1: a cell at x 0 and 100 wide
    // has right 99, and the arrow takes 85 to 99. paint ends the combo's text at 84, and
    // editorEvent tests clicks against this same strip.
    return QRect(cell.right() - arrowWidth + 1, cell.top(), arrowWidth, cell.height());
}

void drawBorders(QPainter* painter, const QRect& r, const SpreadCellStyle& style)
{
    if (style.borderEdges == 0 || style.borderStyle == SpreadBorderStyle::None)
        return;
    // The lines lie on the cell's own outermost pixels, so they stay inside the area this cell
    // repaints.
    painter->setPen(QPen(Qt::black, 1, penOf(style.borderStyle)));
    if (style.borderEdges & BorderLeft)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    if (style.borderEdges & BorderRight)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (style.borderEdges & BorderTop)
        painter->drawLine(r.topLeft(), r.topRight());
    if (style.borderEdges & BorderBottom)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
}

// A single line is placed by its advance and drawn directly, clipped only when it overflows:
// the cheap path for the thousands of cells a page repaints.
void drawCellText(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, Qt::Alignment align,
                  const SpreadCellStyle& style, const QString& text)
{
    // Wrapped or multi-line text needs real layout, so it goes to the rectangle form of drawText;
    // the arithmetic below knows one line only.
    if (style.wordWrap || style.multiLine || text.contains(QLatin1Char('\n'))) {
        painter->drawText(rect, int(align) | Qt::TextWordWrap, text);
        return;
    }
    const QFontMetrics& metrics = option.fontMetrics;
    int width = 0; // plain ASCII (numbers) by per-character advances, which need no shaping
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            // The measured width replaces the partial sum, since per-character advances do not add
            // up reliably once shaping or kerning matters.
            width = metrics.horizontalAdvance(text);
            break;
        }
        width += metrics.horizontalAdvance(c);
    }
    // x is the left end of the text. For a rectangle with right 96 and a text 40 wide, right
    // alignment gives 96 + 1 - 40 = 57, so the text fills 57 to 96.
    int x = rect.left();
    if (align & Qt::AlignRight)
        x = rect.right() + 1 - width;
    else if (align & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    // drawText with a point takes the baseline, not the top. With a height of 20, a font height of
    // 12 and an ascent of 10, centring gives 4 + 10 = 14 below the top.
    int y = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    if (align & Qt::AlignTop)
        y = rect.top() + metrics.ascent();
    else if (align & Qt::AlignBottom)
        y = rect.bottom() + 1 - metrics.descent();
    const bool fits = width <= rect.width() && metrics.height() <= rect.height();
    if (!fits) {
        painter->save();
        // IntersectClip narrows the clip the painter already has; replacing it would let the cell
        // draw outside the region being repainted. The save and restore pair keeps this clip from
        // reaching the next cell.
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    painter->drawText(QPoint(x, y), text);
    if (!fits)
        painter->restore();
}

// A number too wide for its cell is never shown cut (500,000,000 as "00,000,000"): the cell fills
// with "#" instead, and its tip shows the whole number.
bool numberFits(const QStyleOptionViewItem& option, const QRect& rect, const QString& text)
{
    return option.fontMetrics.horizontalAdvance(text) <= rect.width();
}

QString cutNumberMark(const QStyleOptionViewItem& option, const QRect& rect)
{
    // The inner qMax keeps a zero advance from dividing, the outer one leaves at least one mark in
    // a cell narrower than a "#". A width of 50 and marks of 7 give seven.
    return QString(qMax(1, rect.width() / qMax(1, option.fontMetrics.horizontalAdvance(QLatin1Char('#')))),
                   QLatin1Char('#'));
}

// The list opens in the screens' type size, not the grid's small one.
void listInScreenFont(QComboBox& combo)
{
    // pointSize() is -1 for a font set in pixels, and the lower bound of 10 covers that too. The
    // font is set item by item, so this must run after the items have been added.
    const QFont font = Conventions::ScreenFont(qMax(10, combo.font().pointSize()));
    for (int i = 0; i < combo.count(); ++i)
        combo.setItemData(i, font, Qt::FontRole);
}

}

SpreadDelegate::SpreadDelegate(SpreadModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

// Layers go on from back to front: background, label panel, selection tint, the kind's control,
// text, borders, focus frame. The kind branches also settle textRect, align and fore, which the
// shared text code after them relies on.
void SpreadDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int col = SpreadModel::colOf(index), row = SpreadModel::rowOf(index);
    const SpreadCellStyle& s = m_model->style(col, row);
    const SpreadStored& stored = m_model->stored(col, row);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect rect = option.rect;

    painter->fillRect(rect, s.backColor.isValid() ? s.backColor : option.palette.color(QPalette::Base));
    if (s.kind == SpreadCellKind::Label && s.shadow)
        qDrawShadePanel(painter, rect, option.palette, false, 1, &option.palette.brush(QPalette::Button));
    // The tint is translucent, so the cell's own background still shows through. The cell with the
    // focus goes without it and gets the frame at the end instead.
    if ((option.state & QStyle::State_Selected) && !(option.state & QStyle::State_HasFocus)) {
        QColor highlight = option.palette.color(QPalette::Highlight);
        highlight.setAlpha(60);
        painter->fillRect(rect, highlight);
    }

    // helpEvent measures with these same margins when it decides whether a text is cut, so the two
    // must change together.
    QRect textRect = rect.adjusted(3, 1, -3, -1);
    Qt::Alignment align = alignmentOf(s);
    QColor fore = s.foreColor.isValid() ? s.foreColor : option.palette.color(QPalette::Text);
    QString text = SpreadText::display(s, stored);

    if (s.kind == SpreadCellKind::Button) {
        QStyleOptionButton button;
        button.rect = rect.adjusted(1, 1, -1, -1);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.palette = option.palette;
        if (s.buttonFace.isValid())
            button.palette.setColor(QPalette::Button, s.buttonFace);
        style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, widget);
        // The button's own text colour wins, then the cell's foreground, and only when neither is
        // set the palette's ButtonText.
        if (s.buttonText.isValid())
            fore = s.buttonText;
        else if (!s.foreColor.isValid())
            fore = option.palette.color(QPalette::ButtonText);
        align = (s.centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    } else if (s.kind == SpreadCellKind::Check) {
        QStyleOptionButton box;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
        // The box is centred only when it has no caption; with one it stays at the left so that
        // the text can follow. A 40 wide cell and a 13 wide box leave (40 - 13) / 2 = 13 pixels
        // before it.
        const int x = s.centered && text.isEmpty() ? rect.left() + (rect.width() - w) / 2 : rect.left() + 3;
        box.rect = QRect(x, rect.top() + (rect.height() - h) / 2, w, h);
        box.state = QStyle::State_Enabled | (stored.text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        box.palette = option.palette;
        const bool checked = stored.text == QLatin1String("1");
        const QString& picture = checked ? s.checkedPicture : s.uncheckedPicture;
        // A picture that is unset or cannot be loaded leaves the cell with the style's standard
        // check box, so the state stays visible.
        if (QPixmap pixmap; !picture.isEmpty() && loadPicture(picture, pixmap))
            painter->drawPixmap(box.rect.topLeft(), pixmap.scaled(box.rect.size(), Qt::KeepAspectRatio));
        else
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        textRect.setLeft(box.rect.right() + 4);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (s.kind == SpreadCellKind::Combo) {
        QStyleOption arrow;
        arrow.rect = arrowRect(rect).adjusted(3, 0, -3, 0);
        arrow.palette = option.palette;
        arrow.state = QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        textRect.setRight(rect.right() - arrowWidth);
    }

    // This has to wait for the branches above, because they may have narrowed textRect. Only the
    // local text is replaced; the stored value is untouched.
    if (isNumericKind(s.kind) && !text.isEmpty() && !numberFits(option, textRect, text))
        text = cutNumberMark(option, textRect);
    if (!text.isEmpty()) { // the view's painter carries the view's font
        // The light copy, one pixel down and right, is drawn first so that the real text covers it
        // and leaves just an edge showing.
        if (s.kind == SpreadCellKind::Label && s.shadow) {
            painter->setPen(option.palette.color(QPalette::Light));
            drawCellText(painter, option, textRect.translated(1, 1), align, s, text);
        }
        painter->setPen(fore);
        drawCellText(painter, option, textRect, align, s, text);
    }

    drawBorders(painter, rect, s);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        // A pen two pixels wide straddles its line, so moving the frame in by one keeps it within
        // the cell, where the cell's next repaint will cover it.
        painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    }
}

QWidget* SpreadDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const SpreadCellStyle& s = m_model->style(SpreadModel::colOf(index), SpreadModel::rowOf(index));
    // The flag is cleared before the kind is looked at, so a request never lingers until some
    // later combo. It is mutable because createEditor is const.
    const bool drop = std::exchange(m_dropNext, false);
    if (s.kind == SpreadCellKind::Combo) {
        auto* combo = new QComboBox(parent);
        combo->addItems(s.items);
        combo->setEditable(s.comboEditable);
        listInScreenFont(*combo);
        CompositionGuard::hold(combo);
        combo->setFrame(false);
        // activated comes from a choice by the user, not from setCurrentIndex, so filling the
        // combo in setEditorData does not close it at once.
        connect(combo, &QComboBox::activated, this, &SpreadDelegate::commitAndClose);
        // The view places and shows the editor only after this function returns, so the popup
        // waits for the next turn of the event loop. With the combo as context, the call is
        // dropped if the editor is gone by then.
        if (drop)
            QTimer::singleShot(0, combo, &QComboBox::showPopup);
        return combo;
    }
    const int col = SpreadModel::colOf(index), row = SpreadModel::rowOf(index);
    // The editor outlives this const call; its cuts are the delegate's to announce.
    const auto onCut = [self = const_cast<SpreadDelegate*>(this), col, row] { emit self->limitReached(col, row); };
    if (s.kind == SpreadCellKind::Edit && s.multiLine) {
        auto* text = new QPlainTextEdit(parent);
        text->setFrameShape(QFrame::NoFrame);
        connect(text, &QPlainTextEdit::textChanged, this, [text, limit = s.limit(), onCut] {
            if (limit.cut(text))
                onCut();
        });
        return text;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    line->setAlignment(alignmentOf(s));
    if (isNumericKind(s.kind)) {
        // Both validators have the line edit as parent and are destroyed with it.
        line->setValidator(new NumberEntryValidator(SpreadText::rangeOf(s), line));
    } else if (s.kind == SpreadCellKind::Edit) {
        line->setValidator(new EditCellValidator(s, onCut, line));
        if (s.password)
            line->setEchoMode(QLineEdit::Password);
    }
    return line;
}

void SpreadDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 for a text that is not in the list, which leaves nothing selected. An
        // editable combo then still shows the text through setEditText.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        const QSignalBlocker quiet(plain); // the cell's own text is no input to cut
        plain->setPlainText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void SpreadDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    // A fixed list with nothing selected yields an empty text, while an editable one hands over
    // what was typed, listed or not.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->isEditable() || combo->currentIndex() >= 0 ? combo->currentText() : QString();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        text = plain->toPlainText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = line->text();
    model->setData(index, text, Qt::EditRole); // the model refuses what a number cell cannot take
}

bool SpreadDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // a text or number the cell shows cut has its whole in the tip
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool cut = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char('\n'); })
                     || !numberFits(option, option.rect.adjusted(3, 1, -3, -1), text);
    // hideText also removes a tip left over from a neighbouring cell. Passing option.rect makes
    // the tip vanish once the pointer leaves this cell.
    if (!text.isEmpty() && cut)
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    else
        QToolTip::hideText();
    return true;
}

void SpreadDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

bool SpreadDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    const int col = SpreadModel::colOf(index), row = SpreadModel::rowOf(index);
    const SpreadCellStyle& s = m_model->style(col, row);
    const bool clickable = s.kind == SpreadCellKind::Check || s.kind == SpreadCellKind::Button;
    // Returning true tells the view that the double click is dealt with, which stops it from
    // opening an editor.
    if (event->type() == QEvent::MouseButtonDblClick)
        return clickable; // no editor for these
    if (event->type() != QEvent::MouseButtonRelease || s.locked)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The button must be released inside the cell, so dragging off it cancels the click.
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    switch (s.kind) {
    case SpreadCellKind::Check:
        // The new state is stored before the signal goes out, so a listener that reads the cell
        // sees the toggled value.
        model->setData(index, m_model->storedText(col, row) == QLatin1String("1") ? Qt::Unchecked : Qt::Checked,
                       Qt::CheckStateRole);
        emit buttonClicked(col, row);
        return true;
    case SpreadCellKind::Button: emit buttonClicked(col, row); return true;
    case SpreadCellKind::Combo:
        // A click beside the arrow is left to the view and does not drop the list.
        if (!arrowRect(option.rect).contains(mouse->position().toPoint()))
            return false;
        emit dropDownRequested(index);
        return true;
    default: return false;
    }
}

bool SpreadDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (EditKeys::redoIn(editor, *key))
            return true;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In a multi-line editor Enter with Shift, Ctrl or Alt breaks the line, and Enter
            // alone finishes. The keypad's own modifier is not in the mask, so its plain Enter
            // finishes as well.
            if (auto* plain = qobject_cast<QPlainTextEdit*>(editor);
                plain && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
                plain->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            return finish(editor, key->key(), key->modifiers());
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return finish(editor, key->key(), key->modifiers());
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Only a line edit gives up Up and Down; a combo needs them to step through its items
            // and a plain-text edit to move between lines.
            if (qobject_cast<QLineEdit*>(editor))
                return finish(editor, key->key(), key->modifiers());
            break;
        // No commitData is emitted here, so what was typed is dropped and the cell keeps its
        // value.
        case Qt::Key_Escape: emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache); return true;
        default: break;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// The order matters: commitData needs the editor alive, closeEditor lets the view dispose of it,
// and editorKey comes last so that the move starts from a cell already stored. NoHint keeps the
// view from moving on its own. The result is true so that eventFilter can return it directly.
bool SpreadDelegate::finish(QWidget* editor, int key, Qt::KeyboardModifiers modifiers)
{
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    emit editorKey(key, modifiers);
    return true;
}

void SpreadDelegate::commitAndClose()
{
    // sender() is set only while a signal is being delivered, so this slot cannot be called
    // directly. It emits no editorKey, and the active cell stays after a choice from the list.
    auto* editor = qobject_cast<QWidget*>(sender());
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
