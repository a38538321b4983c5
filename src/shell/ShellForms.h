#pragma once
// The forms of the application shell and of the comparison tables, made known to the form
// registry by their names, and the program's other forms declared as still to come.
namespace ShellForms {

void Register();

} // namespace ShellForms
