#pragma once
// The difference-criteria sheet templates drawn from the item tables the sheets fill them from:
// per template a ruled form with the region heading, one row block per item with a column per
// rank slot (the rank word over its condition values), and the title captions and fixed
// captions the drivers rewrite. Rank words and condition-column captions come from the built-in
// catalogue of comparison-table items.
#include <QByteArray>
#include <QStringList>

namespace KijunForms {

// Every template the item tables name, in table order.
QStringList TemplateNames();
// The SVG of a template; empty for a name no table has.
QByteArray Generate(const QString& name);

} // namespace KijunForms
