#pragma once
// Opening a file with the desktop's application for its kind (xdg-open).
#include <QString>

// Starts the opening and returns; when the desktop cannot open the file (no xdg-open, or it
// reports a failure) the user is told so, with the file's path.
void openWithDesktop(const QString& path);
