#pragma once
#include "screens/MduMainForms.h"
// The print dialogs registered by name for MduMain::CreateFormByName, and the preview window a
// preview job shows at its end.
namespace ReportForms {

void Register();

} // namespace ReportForms
