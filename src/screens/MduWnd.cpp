/*
 * Stores window places and pane sizes in an ini file and puts them back. Pixels become twips on
 * writing and pixels again on reading; a missing or non-numeric entry travels as an empty
 * optional, so each loader chooses its own fallback. Form places are taken from the outer window,
 * which may be an MDI sub-window, while the ini section is named after the form itself. The pane
 * functions differ only in direction and orientation and build their keys in one place, so a saved
 * size is found again.
 */
#include "screens/MduWnd.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/Twips.h"
#include "platform/Variant.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace MduWnd {

namespace {

QString iniFile()
{
    return AppPaths::findFile(AppPaths::programFolder(), QStringLiteral("WindowPos.ini"));
}

QString section(const QWidget* form)
{
    // Forms that resolve to the same name share one section, and the last one saved wins. Changing
    // a form's object name between saving and loading makes its stored place unreachable.
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

// The stored number of the key; none when the key is missing or holds no number.
std::optional<double> readNumber(const QWidget* form, const QString& key)
{
    double value = 0;
    if (!parseVbNumber(IniFile::readString(iniFile(), section(form), key), value))
        return std::nullopt;
    // The bounds keep the later conversions to int in range: 1e9 still fits a 32-bit int, and as
    // twips it is about 66.7 million pixels.
    return std::clamp(value, -1e9, 1e9);
}

std::optional<int> readPixels(const QWidget* form, const QString& key)
{
    const std::optional<double> twips = readNumber(form, key);
    if (!twips)
        return std::nullopt;
    // Rounds to the nearest pixel: 310 twips / 15 = 20.67 gives 21.
    return int(std::lround(*twips / Twips::PerPixel));
}

void writePixels(const QWidget* form, const QString& key, int pixels)
{
    // 100 pixels are stored as 1500. A float holds whole numbers exactly up to 16,777,216, which
    // is over a million pixels.
    IniFile::writeString(iniFile(), section(form), key, Variant(float(pixels * Twips::PerPixel)).toString());
}

// The widget that is moved and sized: the MDI sub-window that holds the form, or the form.
QWidget* windowOf(QWidget* form)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

// Where the window may be: the MDI area it lives in, or the available area of the screen that
// holds the point (a screen no longer attached gives the window's own screen).
QRect screenArea(QWidget* window, std::optional<QPoint> at)
{
    // The viewport's rectangle starts at (0, 0), in the same coordinates as the positions of the
    // sub-windows in it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea())
        return sub->mdiArea()->viewport()->rect();
    QScreen* screen = at ? QGuiApplication::screenAt(*at) : nullptr;
    if (!screen)
        screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

bool isSizable(const QWidget* form)
{
    // A form fixed along one axis only still counts as sizable, because the two sizes then differ.
    return form->minimumSize() != form->maximumSize();
}

// "PanWidth:" + panel name, "SptPanesWidth:" + splitter name + ":" + pane, or the same with
// "Height"; empty for an unknown kind.
QString paneKey(const QWidget* control, int kind, int pane, Qt::Orientation orientation)
{
    const QString what = orientation == Qt::Horizontal ? QStringLiteral("Width") : QStringLiteral("Height");
    if (kind == Panel)
        return QStringLiteral("Pan") + what + QLatin1Char(':') + control->objectName();
    if (kind == SplitterPane)
        return QStringLiteral("SptPanes") + what + QLatin1Char(':') + control->objectName() + QLatin1Char(':')
               + QString::number(pane);
    return QString();
}

// The size of the panel or pane along the orientation, or none when there is no such pane.
std::optional<int> extent(QWidget* control, int kind, int pane, Qt::Orientation orientation)
{
    QWidget* target = control;
    if (kind == SplitterPane) {
        auto* splitter = qobject_cast<QSplitter*>(control);
        // QSplitter::widget gives null for an index out of range, so such a pane has no size and
        // nothing is saved for it.
        target = splitter ? splitter->widget(pane) : nullptr;
    }
    if (!target)
        return std::nullopt;
    return orientation == Qt::Horizontal ? target->width() : target->height();
}

void setExtent(QWidget* control, int kind, int pane, Qt::Orientation orientation, int value)
{
    if (kind == Panel) {
        // Only the asked dimension changes. A panel managed by a layout keeps this size only until
        // the layout next arranges it.
        if (orientation == Qt::Horizontal)
            control->resize(value, control->height());
        else
            control->resize(control->width(), value);
        return;
    }
    auto* splitter = qobject_cast<QSplitter*>(control);
    if (!splitter || splitter->orientation() != orientation || pane < 0 || pane >= splitter->count())
        return;
    QList<int> sizes = splitter->sizes();
    // What the pane gains its neighbour loses, so the total stays the same: sizes 200 and 300 with
    // pane 0 set to 250 become 250 and 250.
    const int delta = value - sizes[pane];
    sizes[pane] = value;
    // With a single pane this gives -1, and no neighbour is adjusted.
    const int neighbour = pane + 1 < sizes.size() ? pane + 1 : pane - 1;
    if (neighbour >= 0)
        sizes[neighbour] = std::max(0, sizes[neighbour] - delta);
    splitter->setSizes(sizes);
}

void savePane(QWidget* form, QWidget* control, int kind, int pane, Qt::Orientation orientation)
{
    if (!form || !control)
        return;
    const QString key = paneKey(control, kind, pane, orientation);
    const std::optional<int> size = extent(control, kind, pane, orientation);
    // Without a key or a size nothing is written, and an earlier entry stays in the file.
    if (!key.isEmpty() && size)
        writePixels(form, key, *size);
}

void loadPane(QWidget* form, QWidget* control, int kind, int pane, Qt::Orientation orientation)
{
    if (!form || !control)
        return;
    const QString key = paneKey(control, kind, pane, orientation);
    const std::optional<int> size = key.isEmpty() ? std::nullopt : readPixels(form, key);
    if (size)
        setExtent(control, kind, pane, orientation, std::max(0, *size));
}

} // namespace

void SaveFormPos(QWidget* form)
{
    if (!form)
        return;
    QWidget* window = windowOf(form);
    writePixels(form, QStringLiteral("FormTop"), window->y());
    writePixels(form, QStringLiteral("FormLeft"), window->x());
    if (isSizable(form)) {
        writePixels(form, QStringLiteral("FormWidth"), window->width());
        writePixels(form, QStringLiteral("FormHeight"), window->height());
    }
    const Qt::WindowStates state = window->windowState();
    // The minimised flag is tested first, so a window that carries both flags is stored as 1.
    const int code = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    IniFile::writeString(iniFile(), section(form), QStringLiteral("FormState"), QString::number(code));
}

void LoadFormPos(QWidget* form)
{
    if (!form)
        return;
    QWidget* window = windowOf(form);
    const std::optional<double> state = readNumber(form, QStringLiteral("FormState"));
    const int code = state ? int(std::lround(*state)) : 0;
    // The stored top decides whether a place counts as saved: without it the left, width and
    // height entries are ignored and the window is centred. A missing left alone reads as 0.
    const std::optional<int> top = readPixels(form, QStringLiteral("FormTop"));
    const int left = readPixels(form, QStringLiteral("FormLeft")).value_or(0);
    const QSize present = window->size();

    // The screen is chosen by the stored top left corner, so a window returns to the monitor it
    // was saved on, not the one it is on now.
    const QRect screen = screenArea(window, top ? std::optional<QPoint>(QPoint(left, *top)) : std::nullopt);
    if (code == 0 && !screen.isEmpty()) {
        QSize size = present;
        if (top && isSizable(form)) {
            // A stored size that is missing or not positive keeps the designed one.
            const int width = readPixels(form, QStringLiteral("FormWidth")).value_or(0);
            const int height = readPixels(form, QStringLiteral("FormHeight")).value_or(0);
            size = QSize(width > 0 ? width : present.width(), height > 0 ? height : present.height());
        }
        // Centred without a stored place; kept wholly on the screen; at its edge when too large.
        int y = screen.top();
        // The strict comparison also keeps the clamp's lower bound below its upper one. For a
        // height of 600 on a screen from 0 to 1000, no stored place gives 200 and a stored top of
        // 700 becomes 400.
        if (size.height() < screen.height())
            y = std::clamp(top ? *top : screen.top() + (screen.height() - size.height()) / 2, screen.top(),
                           screen.top() + screen.height() - size.height());
        int x = screen.left();
        if (size.width() < screen.width())
            x = std::clamp(top ? left : screen.left() + (screen.width() - size.width()) / 2, screen.left(),
                           screen.left() + screen.width() - size.width());
        window->move(x, y);
        window->resize(std::min(size.width(), screen.width()), std::min(size.height(), screen.height()));
    } else if (code == 1 && !screen.isEmpty()) {
        window->move(screen.topLeft());
    }

    // Clears just these two flags, so others such as full screen survive.
    const Qt::WindowStates kept = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    window->setWindowState(code == 2 ? kept | Qt::WindowMaximized : kept);
}

void SavePaneWidth(QWidget* form, QWidget* control, int kind, int pane)
{
    savePane(form, control, kind, pane, Qt::Horizontal);
}

void LoadPaneWidth(QWidget* form, QWidget* control, int kind, int pane)
{
    loadPane(form, control, kind, pane, Qt::Horizontal);
}

void SavePaneHeight(QWidget* form, QWidget* control, int kind, int pane)
{
    savePane(form, control, kind, pane, Qt::Vertical);
}

// A panel takes the stored height whatever its surroundings, a splitter pane only when the
// splitter is vertical.
void LoadPaneHeight(QWidget* form, QWidget* control, int kind, int pane)
{
    loadPane(form, control, kind, pane, Qt::Vertical);
}

} // namespace MduWnd
