#pragma once
// A dialog opened by its form name for one question: created, shown through its Disp, unloaded.
#include "foundation/MduMain.h"
#include "screens/MduMainForms.h"

#include <QWidget>

#include <memory>

namespace MduMain {

// Creates the form of the name and, when it is a T, hands it to disp; unloads it afterwards, also
// when disp throws. False when no T came of the name (the creation showed why).
template <typename T, typename Disp>
bool ShowFormByName(const QString& formName, Disp&& disp)
{
    QWidget* form = CreateFormByName(formName);
    const std::unique_ptr<QWidget, void (*)(QWidget*)> unload(form, UnloadFormInstance);
    T* dialog = qobject_cast<T*>(form);
    if (!dialog)
        return false;
    disp(*dialog);
    return true;
}

} // namespace MduMain
