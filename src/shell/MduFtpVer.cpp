/*
 * Fetches the version file from the server into the program folder, and later reads it there to
 * compare versions. VersionFetch runs one request under two timers and reports through finished,
 * while the free functions supply the address, the limits and the comparison. Fetching and reading
 * meet only in the stored file, so after a failed fetch ReadVersionFile works with whatever file
 * is already there. The server address and the timeouts are shared by the whole process.
 */
#include "shell/MduFtpVer.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "platform/NativeName.h"
#include "platform/SavedFile.h"
#include "shell/HttpGet.h"
#include "shell/ProgramVersion.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace MduFtpVer {

namespace {
constexpr qint64 kMaxBytes = 1000000;

struct FetchSettings {
    QString server = QStringLiteral(VALMORA_VERSION_SERVER);
    int connectMs = 10000;
    int readMs = 10000;
    int totalMs = 15000;
};

FetchSettings& settings()
{
    static FetchSettings s;
    return s;
}

QString versionFileName()
{
    return AppPaths::programName() + QStringLiteral("Ver.Ini");
}

QUrl versionFileUrl()
{
    QString server = ServerAddress();
    // The slash is added only when absent, so a server address works with or without one at its
    // end.
    if (!server.endsWith(QLatin1Char('/')))
        server += QLatin1Char('/');
    return QUrl(server + QStringLiteral("VerCheck/") + AppPaths::programName() + QLatin1Char('/') + versionFileName());
}
}

VersionFetch::VersionFetch(QObject* parent) : QObject(parent)
{
    // m_wait covers the current silence and is restarted as the request moves on; m_deadline
    // covers the whole request and is started once. Either one running out cancels.
    m_wait.setSingleShot(true);
    m_deadline.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &VersionFetch::cancel);
    connect(&m_deadline, &QTimer::timeout, this, &VersionFetch::cancel);
}

VersionFetch::~VersionFetch() = default;

void VersionFetch::start()
{
    if (!HasServerAddress()) {
        // This and the failure below are emitted from within start, so the receiver must be
        // connected before the call.
        emit finished(false);
        return;
    }
    m_get = HttpGet::start(versionFileUrl(), QStringLiteral("GetVerFile"),
                           {[this] { m_wait.start(settings().readMs); },
                            [this](const QByteArray& part) { received(part); },
                            [this](bool ok, int status, const QByteArray& rest) { done(ok, status, rest); }});
    if (!m_get) {
        emit finished(false);
        return;
    }
    // The handlers run from the event loop, so this connecting limit is in force before the sent
    // handler replaces it with the reading limit.
    m_wait.start(settings().connectMs);
    m_deadline.start(settings().totalMs);
}

void VersionFetch::cancel()
{
    // Set before the abort, so that done, whenever it follows, saves nothing.
    m_failed = true;
    m_get->abort(); // finishes the request
}

void VersionFetch::received(const QByteArray& part)
{
    m_body += part;
    if (m_body.size() > kMaxBytes)
        cancel();
    else
        m_wait.start(settings().readMs);
}

void VersionFetch::done(bool ok, int status, const QByteArray& rest)
{
    m_wait.stop();
    m_deadline.stop();
    m_body += rest;
    // The size is tested again because the last part arrives here without passing through
    // received. With 999,000 bytes held and 2,000 more in rest, the body is over the limit and is
    // not saved.
    bool saved = !m_failed && ok && status >= 200 && status <= 299 && m_body.size() <= kMaxBytes;
    if (saved) {
        SavedFile out(AppPaths::programFolder() + QLatin1Char('/') + versionFileName());
        // The file is committed only after every byte was written; a short write counts as a
        // failed fetch.
        saved = out.open() && out.file().write(m_body) == m_body.size() && out.commit();
    }
    m_body.clear();
    emit finished(saved);
}

QString EditionKey()
{
    return AppPaths::programName();
}

QString ServerAddress()
{
    return settings().server;
}

void SetServerAddress(const QString& address)
{
    settings().server = address;
}

bool HasServerAddress()
{
    // The complete address is tested, not just the server part, so an address without a scheme or
    // host counts as none and start gives up at once.
    return !ServerAddress().isEmpty() && IsWebAddress(versionFileUrl().toString());
}

QString HomePageAddress()
{
    return QStringLiteral(VALMORA_HOME_PAGE);
}

void SetTimeouts(int connectMs, int readMs, int totalMs)
{
    settings().connectMs = connectMs;
    settings().readMs = readMs;
    settings().totalMs = totalMs;
}

VersionFile ReadVersionFile(bool bOnRequest)
{
    return VersionFile::read(AppPaths::findFile(AppPaths::programFolder(), versionFileName()), EditionKey(), bOnRequest);
}

bool IsNewerVersion(const QString& programPath, bool bOnRequest)
{
    return ReadVersionFile(bOnRequest).isNewerThan(GetFileVersionText(programPath));
}

QString GetFileVersionText(const QString& path)
{
    const QFileInfo file(path);
    const QString folder = NativeName::realPath(file.path());   // by its bytes
    // Only the program itself has a version here: the base name must match and the folder must
    // resolve to the same real path. Any other file gives an empty text.
    const bool programFile = MduMain::SameText(file.completeBaseName(), AppPaths::programName()) && !folder.isEmpty()
        && folder == NativeName::realPath(AppPaths::programFolder());
    if (!programFile)
        return QString();
    // The numbers come from the running program, not from the file at the path. Minor and revision
    // are padded to two digits: 7, 2 and 5 give 7.02.05.
    const ProgramVersion version = ProgramVersion::running();
    return QStringLiteral("%1.%2.%3")
        .arg(version.Major)
        .arg(version.Minor, 2, 10, QLatin1Char('0'))
        .arg(version.Revision, 2, 10, QLatin1Char('0'));
}

bool IsWebAddress(const QString& address)
{
    // Strict parsing refuses a malformed address where Qt's tolerant mode would try to repair it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool OpenAddress(const QString& address)
{
    // Tested again at the point of opening, so other schemes, such as file, never reach the
    // desktop whoever calls this.
    return IsWebAddress(address) && QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace MduFtpVer
