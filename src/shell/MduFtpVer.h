#pragma once
// The version file of the maker's server (Valmora_V7Ver.Ini): fetched over HTTP into the program
// folder and read there; the version of a program file; opening the maker's addresses.
#include <QString>

namespace MduFtpVer {

// The section of this program's edition in the version file.
QString EditionKey();

// The server's address (the build setting VALMORA_VERSION_SERVER unless set here); with none the
// fetch fails. The file lies at the address + "VerCheck/Valmora_V7/Valmora_V7Ver.Ini".
QString ServerAddress();
void SetServerAddress(const QString& address);
// The maker's home page (the build setting VALMORA_HOME_PAGE); "" when the build names none.
QString HomePageAddress();

// Time-outs of the fetch in milliseconds: for the connection, and for each wait on data once
// the request is sent. Both 10000 unless set.
void SetTimeouts(int connectMs, int readMs);

enum class CheckResult { Newer, NotNewer, FetchFailed };
// Fetches the version file and compares the offered version (key "2" on request, "1" otherwise)
// with the program file's, as texts.
CheckResult CheckVersion(const QString& section, const QString& programPath, bool bOnRequest);
bool IsNewerVersion(const QString& section, const QString& programPath, bool bOnRequest);

// Fetches the version file over HTTP (never from a cache) and replaces the local copy; false on
// any failure (no server, refused, time-out, status outside 200 to 299, more than 1,000,000
// bytes), which leaves the local copy as it was. Waits in a local event loop that paints and
// runs timers but takes no user input.
bool DownloadVersionFile();

// "7.01.05": major, minor of two digits or more, revision of two digits or more. Only the
// program's own file has a version (the build's); any other path gives "".
QString GetFileVersionText(const QString& path);

// A value of the local version file; "" when absent.
QString ReadVersionFileKey(const QString& section, const QString& key);

// Whether an address may be opened: an http or https URL with a host.
bool IsWebAddress(const QString& address);
// Opens a web address in the user's browser; false (nothing opens) for any other address.
bool OpenAddress(const QString& address);

} // namespace MduFtpVer
