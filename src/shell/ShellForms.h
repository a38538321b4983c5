#pragma once
// The forms of the application shell and of the comparison tables, made known to the form
// registry by their names, and the program's other forms declared as still to come.
#include <QStringList>

namespace ShellForms {

void Register();
// The names of every form of the program, registered or still to come.
QStringList FormNames();

} // namespace ShellForms
