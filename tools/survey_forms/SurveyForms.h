#pragma once
// The survey-sheet templates drawn from the item tables the sheets fill them from: per template a
// ruled form with the column heads, one row block per item (data boxes, the rank words with a
// hidden mark over each, the difference box), the condition totals and the overall rate.
#include <QByteArray>
#include <QStringList>

namespace SurveyForms {

// Every template the item tables name, in table order.
QStringList TemplateNames();
// The SVG of a template; empty for a name no table has.
QByteArray Generate(const QString& name);

} // namespace SurveyForms
