#pragma once
// Registers the comparison-table screens and dialogs under their form names.
namespace HijunForms {

void Register();

} // namespace HijunForms
