#pragma once
// The print dialogs registered by name for MduMain::CreateFormByName.
namespace ReportForms {

void Register();

} // namespace ReportForms
