#pragma once
// A stored figure as a number box or grid cell shows it.
#include "platform/Variant.h"

#include <QStringList>

class StoredCell;

// The number; Null as blank (an empty text, which a number box and a grid cell show blank); a
// value that holds no figure blank, named in `unshown` by the caption the screen gives it
// (StoredCell::Unshown), for the screen's UnshownNote.
Variant ShownFigure(const StoredCell& cell, const QString& caption, QStringList& unshown);
