#pragma once
// The check for a newer version of the program.
namespace MduStartUp {

// Mode 1 at start-up: the notice shows only for a newer version, and not when the user asked not
// to see it. Mode 0 on request: the notice, or the box that the version is the newest (or that
// the version information could not be fetched).
void CheckNewVersion(int mode);

} // namespace MduStartUp
