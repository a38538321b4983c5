#pragma once
// The members of MduMain that work on widgets: combo-box selection and the forms by name.
#include <QList>
#include <QString>

#include <functional>

class QComboBox;
class QWidget;

namespace MduMain {

// Combo boxes; the item data of an entry is its user data.
// Selects the first entry whose text equals the text exactly; no selection when none does.
void CboSelectText(QComboBox* combo, const QString& text);
// Selects the first entry whose item data equals the number the text holds; no selection when the
// text is empty or no entry has it. Text that is no number raises TypeMismatch.
void CboSelectItemData(QComboBox* combo, const QString& text);
QString CboSelText(const QComboBox* combo); // "" when nothing is selected

// Forms by name. Every form registers its factory at start-up (a static registration object in a
// static library would be dropped by the linker); names are compared without regard to case.
using FormFactory = std::function<QWidget*()>;
void RegisterForm(const QString& formName, FormFactory factory);
// A form of the program whose screen is not built yet (its registration, whenever it comes, wins).
void DeclareForm(const QString& formName);
// A new instance of the form, loaded until it is unloaded or destroyed. On a failure shows the
// out-of-memory box (errors 7 and 50003, or no memory) or the fatal-error box and returns nullptr;
// a name nobody registered or declared is such a failure (error 5). A declared form without its
// screen shows "この画面はまだ使用できません。" and gives nullptr.
QWidget* CreateFormByName(const QString& formName);
// Hides the form (with its sub-window in a workspace) and deletes it once control returns to the
// event loop, so a form may unload itself from its own handlers.
void UnloadFormInstance(QWidget* form);
bool IsFormLoaded(const QWidget* form);
// The loaded forms in the order they were created.
QList<QWidget*> LoadedForms();
// Activates the form, then focuses the control; either may be null.
void SetFocusSafe(QWidget* form, QWidget* control);
// The control's position in pixels on its form or, inside a scroll area, on the scrolled content
// (independent of the scroll position), summed through its containers.
void GetCtlAbsPos(const QWidget* control, int& left, int& top);

} // namespace MduMain
