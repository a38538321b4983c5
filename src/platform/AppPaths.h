#pragma once
// The program folder and the fixed file names the system finds in its folders.
#include <QString>

namespace AppPaths {

// The program's file name without extension: databases carry it in their version row.
QString programName();

// The folder of the executable, by its bytes (a folder named by another system in Shift_JIS), or
// the folder set by setProgramFolder; "/" separators.
QString programFolder();
// Puts the program folder elsewhere (tests use temporary folders); empty restores the default.
void setProgramFolder(const QString& folder);

// The user's home folder, by its bytes: $HOME, else the user database's; "/" when neither tells.
QString homeFolder();
// The user's data folder, by its bytes, as the freedesktop.org rule finds it: $XDG_DATA_HOME when
// it holds an absolute path, else $HOME/.local/share (the home from the user database without HOME).
QString userDataFolder();
// The folder for temporary files, by its bytes: $TMPDIR when it holds an absolute path, else /tmp.
QString temporaryFolder();

// The path of the file in the folder, its name compared without regard to case ("Code.Ini"
// finds "code.ini"); the given spelling when no such file exists.
QString findFile(const QString& folder, const QString& name);

} // namespace AppPaths
