#pragma once
#include "screens/MduMainForms.h"
// The print dialogs registered by name for MduMain::CreateFormByName.
namespace ReportForms {

void Register();

} // namespace ReportForms
