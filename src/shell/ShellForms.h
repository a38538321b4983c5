#pragma once
// The forms of the application shell and of the comparison tables, made known to the form
// registry by their names.
namespace ShellForms {

void Register();

} // namespace ShellForms
