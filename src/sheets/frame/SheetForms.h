#pragma once
// Registers the sheet screens of price determination and of income and cost under their form
// names.
namespace SheetForms {

void Register();

} // namespace SheetForms
