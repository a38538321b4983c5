#pragma once
// The check for a newer version of the program.
class QObject;

namespace MduFtpVer {
class VersionFetch;
}

namespace MduStartUp {

// Starts the check and returns at once; the answer shows when the version file arrives. Mode 1
// at start-up: the notice shows only for a newer version, and not when the user asked not to see
// it. Mode 0 on request: the notice, or the box that the version is the newest (or that the
// version information could not be fetched). The check belongs to the owner: destroying the
// owner cancels it, and while one runs for the owner that one is returned.
MduFtpVer::VersionFetch* CheckNewVersion(int mode, QObject* owner);

} // namespace MduStartUp
