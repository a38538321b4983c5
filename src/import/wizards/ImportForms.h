#pragma once
// Registers the import wizards by their form names.
#include <QString>
#include <functional>

namespace ImportForms {

// `upgradeFolder` brings a source folder's databases up to the program version before a wizard
// reads them.
void Register(std::function<void(const QString&)> upgradeFolder);

} // namespace ImportForms
