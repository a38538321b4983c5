#pragma once
// The version file of the maker's server (Valmora_V7Ver.Ini): fetched over HTTP into the program
// folder and read there; the version of a program file; opening the maker's addresses.
#include "shell/VersionFile.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class HttpGet;

namespace MduFtpVer {

// The section of this program's edition in the version file.
QString EditionKey();

// The server's address (the build setting VALMORA_VERSION_SERVER unless set here); with none the
// fetch fails. The file lies at the address + "VerCheck/Valmora_V7/Valmora_V7Ver.Ini".
QString ServerAddress();
void SetServerAddress(const QString& address);
// Whether the address is one to fetch from: an http or https address.
bool HasServerAddress();
// The maker's home page (the build setting VALMORA_HOME_PAGE); "" when the build names none.
QString HomePageAddress();

// Time-outs of the fetch in milliseconds: for the connection, for each wait on data once the
// request is sent, and for the whole fetch. 10000, 10000 and 15000 unless set.
void SetTimeouts(int connectMs, int readMs, int totalMs);

// Fetches the version file over HTTP (never from a cache) and replaces the local copy, while the
// event loop runs on: finished(true) once the copy is replaced, finished(false) on any failure
// (no server, refused, a time-out, status outside 200 to 299, more than 1,000,000 bytes), which
// leaves the local copy as it was. Destroying the fetch cancels it.
class VersionFetch : public QObject {
    Q_OBJECT
public:
    explicit VersionFetch(QObject* parent = nullptr);
    ~VersionFetch() override;

    void start();

signals:
    void finished(bool saved);

private:
    void cancel();
    void received(const QByteArray& part);
    void done(bool ok, int status, const QByteArray& rest);

    std::unique_ptr<HttpGet> m_get;
    QByteArray m_body;
    QTimer m_wait;     // the connection, then each wait on data
    QTimer m_deadline; // the whole fetch
    bool m_failed = false;
};

// What the local version file offers this edition.
VersionFile ReadVersionFile(bool bOnRequest);
// Whether the local version file offers a version newer than the program file's.
bool IsNewerVersion(const QString& programPath, bool bOnRequest);

// "7.01.05": major, minor of two digits or more, revision of two digits or more. Only the
// program's own file has a version (the build's); any other path gives "".
QString GetFileVersionText(const QString& path);

// Whether an address may be opened: an http or https URL with a host.
bool IsWebAddress(const QString& address);
// Opens a web address in the user's browser; false (nothing opens) for any other address.
bool OpenAddress(const QString& address);

} // namespace MduFtpVer
