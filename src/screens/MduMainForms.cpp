/*
 * Selects combo-box entries by text or number and keeps a registry that turns form names into
 * widgets. Factories are stored under case-folded names; creating a form looks its factory up,
 * runs it and records the widget in a list of guarded pointers, which the loaded-form queries read
 * and unloading shortens. A name must be registered or declared before it is first created. The
 * focus and position helpers treat a form held by an MDI sub-window differently from a
 * free-standing one.
 */
#include "screens/MduMainForms.h"

#include "foundation/MduMain.h"
#include "platform/Conventions.h"
#include "platform/MessageService.h"
#include "platform/Variant.h"
#include "platform/VbError.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>

#include <algorithm>

namespace MduMain {

void CboSelectText(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(-1);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void CboSelectItemData(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(-1);
    if (text.isEmpty())
        return;
    // The selection is already cleared at this point, so text that fails to convert leaves the
    // combo with nothing selected.
    const std::int32_t data = Variant(text).toLong();
    for (int i = 0; i < combo->count(); ++i) {
        // An entry without item data reads as 0 here, so the text "0" matches it too.
        if (combo->itemData(i).toLongLong() == data) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

QString CboSelText(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
}

// Forms by name.

namespace {

QHash<QString, FormFactory>& formFactories()
{
    // Built at the first call, so a registration made during start-up cannot meet an unconstructed
    // table.
    static QHash<QString, FormFactory> factories;
    return factories;
}

// The forms created by name and not yet unloaded; a destroyed form reads as null.
QList<QPointer<QWidget>>& loadedForms()
{
    static QList<QPointer<QWidget>> forms;
    forms.removeIf([](const QPointer<QWidget>& form) { return form.isNull(); });
    return forms;
}

QMdiSubWindow* subWindowOf(const QWidget* form)
{
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

void showOutOfMemory()
{
    const QStringList lines = {
        QStringLiteral("ﾒﾓﾘが不足しています。"),
        QStringLiteral("他のｱﾌﾟﾘｹｰｼｮﾝを終了するか"),
        QStringLiteral("これ以上『ﾒｯｾｰｼﾞ登録ﾌｫｰﾑ』を開かないで下さい。"),
    };
    MessageService::show(lines.join(Conventions::CrLf) + Conventions::CrLf,
                         QGuiApplication::applicationDisplayName(), MessageIcon::Warning);
}

} // namespace

void RegisterForm(const QString& formName, FormFactory factory)
{
    // The insert overwrites, so a real factory replaces the empty one a declaration left.
    formFactories().insert(formName.toCaseFolded(), std::move(factory));
}

void DeclareForm(const QString& formName)
{
    const QString key = formName.toCaseFolded();
    if (!formFactories().contains(key))
        formFactories().insert(key, FormFactory());
}

QWidget* CreateFormByName(const QString& formName)
{
    try {
        const auto factory = formFactories().constFind(formName.toCaseFolded());
        if (factory == formFactories().cend())
            throw VbError(5, QStringLiteral("Invalid procedure call or argument: ") + formName);
        // An empty function marks a declared form; calling it would throw std::bad_function_call.
        if (!*factory) {
            MessageService::show(QStringLiteral("この画面はまだ使用できません。"), QGuiApplication::applicationDisplayName(),
                                 MessageIcon::Information);
            return nullptr;
        }
        QWidget* form = (*factory)();
        if (form)
            loadedForms().append(form);
        return form;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to come before the
        // general one to reach the memory box.
        showOutOfMemory();
    } catch (const VbError& error) {
        if (error.number() == 7 || error.number() == 50003)
            showOutOfMemory();
        else
            ShowFatalErrMsg(error);
    } catch (const std::exception& error) {
        ShowFatalErrMsg(0, QString::fromLocal8Bit(error.what()));
    }
    return nullptr;
}

void UnloadFormInstance(QWidget* form)
{
    if (!form)
        return;
    // The form counts as unloaded from here on, although the widget itself lives until the event
    // loop deletes it.
    loadedForms().removeAll(form);
    // The sub-window is the form's parent, so deleting it deletes the form too; deleting the form
    // alone would leave an empty frame.
    QWidget* window = subWindowOf(form) ? static_cast<QWidget*>(subWindowOf(form)) : form;
    window->hide();
    window->deleteLater();
}

bool IsFormLoaded(const QWidget* form)
{
    if (!form)
        return false;
    const auto& forms = loadedForms();
    return std::any_of(forms.cbegin(), forms.cend(), [form](const QPointer<QWidget>& f) { return f == form; });
}

QList<QWidget*> LoadedForms()
{
    QList<QWidget*> forms;
    for (const QPointer<QWidget>& form : loadedForms())
        forms.append(form);
    return forms;
}

void SetFocusSafe(QWidget* form, QWidget* control)
{
    if (form) {
        QMdiSubWindow* sub = subWindowOf(form);
        // Inside a workspace the area has to switch sub-windows; activateWindow would only act on
        // the top-level window around it.
        if (sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        else
            form->activateWindow();
    }
    if (control)
        control->setFocus();
}

void GetCtlAbsPos(const QWidget* control, int& left, int& top)
{
    QPoint pos;
    // The walk stops before adding the form's own position: a button at (10, 5) in a panel at
    // (100, 40) gives (110, 45). A null control gives (0, 0).
    for (const QWidget* w = control; w && !w->isWindow() && !subWindowOf(w); w = w->parentWidget()) {
        // The content of a scroll area: positions on it do not move with the scrolling.
        const QWidget* viewport = w->parentWidget();
        const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (area && area->widget() == w)
            break;
        pos += w->pos();
    }
    left = pos.x();
    top = pos.y();
}

} // namespace MduMain
