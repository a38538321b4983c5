#pragma once
// The program folder and the fixed file names the system finds in its folders.
#include <QString>

namespace AppPaths {

// The program's file name without extension: databases carry it in their version row.
QString programName();

// The folder of the executable, or the folder set by setProgramFolder; "/" separators.
QString programFolder();
// Puts the program folder elsewhere (tests use temporary folders); empty restores the default.
void setProgramFolder(const QString& folder);

// The path of the file in the folder, its name compared without regard to case ("Code.Ini"
// finds "code.ini"); the given spelling when no such file exists.
QString findFile(const QString& folder, const QString& name);

} // namespace AppPaths
