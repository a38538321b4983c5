#pragma once
// Paths as the chooser writes them, "/" between names, worked on by their text alone.
#include <QString>

namespace ChooserPath {

QString joined(const QString& folder, const QString& name);
// The folder above; "/" above a name in the root.
QString parent(const QString& path);
QString lastName(const QString& path);
// An absolute path without empty names, "." or "..".
QString cleaned(const QString& path);
// The path cleaned, one that is not absolute taken from the folder `from`.
QString absolute(const QString& path, const QString& from);
// The process's working folder, by its bytes; "/" when it cannot be told.
QString workingFolder();

} // namespace ChooserPath
