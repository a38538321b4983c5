#pragma once
// Registers the screens and dialogs of regions and comparison cases under their form names.
namespace RegionForms {

void Register();

} // namespace RegionForms
