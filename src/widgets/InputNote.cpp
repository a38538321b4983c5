/*
 * Keeps at most one current note, tracked by a guarded pointer that turns null once the note is
 * deleted. Showing closes the former note, builds a new one, measures it, places it in screen
 * coordinates and starts its timer; closing it, by timer, input or hide, also deletes it.
 */
#include "widgets/InputNote.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace InputNote {

namespace {

constexpr int kGap = 4;
constexpr int kShownMs = 8000;

// Hides the note at the user's next key or mouse press.
class NoteLabel : public QLabel {
public:
    explicit NoteLabel(QWidget* window) : QLabel(window, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("InputNote"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_DeleteOnClose);
        setForegroundRole(QPalette::ToolTipText);
        setBackgroundRole(QPalette::ToolTipBase);
        setAutoFillBackground(true);
        setFrameShape(QFrame::Box);
        setMargin(3);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
    }

    // Watches for the user only once the event that brought the note has been handled.
    void showFor(int ms)
    {
        show();
        raise();
        m_timer.start(ms);
        // The press that caused the note may still be on its way through parent widgets; a filter
        // installed at once could see it and close the note.
        QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            close();
        // The event is passed on, so the press that closes the note still does its work.
        return false;
    }

private:
    QTimer m_timer;
};

QPointer<NoteLabel> g_note;

} // namespace

void show(QWidget* input, const QString& text)
{
    show(input, input->rect(), text);
}

void show(QWidget* owner, const QRect& area, const QString& text)
{
    QApplication::beep();
    hide();
    g_note = new NoteLabel(owner->window());
    g_note->setText(text);
    // The size must be final here, as the placement below is computed from it.
    g_note->adjustSize();
    const QRect beside(owner->mapToGlobal(area.topLeft()), area.size());
    const QSize size = g_note->size();
    // QRect::right() is the last column inside, hence the + 1: an area at 100 with width 50 ends
    // at 149, and the note starts at 154.
    QPoint at(beside.right() + 1 + kGap, beside.center().y() - size.height() / 2);
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.x() + size.width() > room.right() + 1)
            at.setX(beside.left() - kGap - size.width());
        if (at.x() < room.left()) // no room either side: under it
            at = QPoint(beside.left(), beside.bottom() + 1 + kGap);
    }
    g_note->move(at);
    g_note->showFor(kShownMs);
}

QString text()
{
    // A closed note is deleted later by the event loop, so the pointer alone doesn't prove it is
    // in sight.
    return g_note && g_note->isVisible() ? g_note->text() : QString();
}

QRect geometry()
{
    return g_note && g_note->isVisible() ? g_note->geometry() : QRect();
}

void hide()
{
    if (g_note)
        g_note->close();
}

} // namespace InputNote
