#include "shell/MduFtpVer.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "shell/ProgramVersion.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace MduFtpVer {

namespace {
constexpr qint64 kMaxBytes = 1000000;

struct FetchSettings {
    QString server = QStringLiteral(VALMORA_VERSION_SERVER);
    int connectMs = 10000;
    int readMs = 10000;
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
    if (!server.endsWith(QLatin1Char('/')))
        server += QLatin1Char('/');
    return QUrl(server + QStringLiteral("VerCheck/") + AppPaths::programName() + QLatin1Char('/') + versionFileName());
}

// The body of a GET, or nothing on any failure. The deadline covers the connection first, then
// each wait for data once the request is out.
std::optional<QByteArray> fetch(const QUrl& url)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("GetVerFile"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply* reply = manager.get(request); // owned by the manager
    QByteArray body;
    bool failed = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, &deadline, [&] { deadline.start(settings().readMs); });
    QObject::connect(reply, &QNetworkReply::readyRead, &deadline, [&] {
        body += reply->readAll();
        if (body.size() > kMaxBytes) {
            failed = true;
            reply->abort();
        } else {
            deadline.start(settings().readMs);
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(settings().connectMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    if (reply->isOpen()) // an aborted reply is closed
        body += reply->readAll();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failed || reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || body.size() > kMaxBytes)
        return std::nullopt;
    return body;
}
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

QString HomePageAddress()
{
    return QStringLiteral(VALMORA_HOME_PAGE);
}

void SetTimeouts(int connectMs, int readMs)
{
    settings().connectMs = connectMs;
    settings().readMs = readMs;
}

CheckResult CheckVersion(const QString& section, const QString& programPath, bool bOnRequest)
{
    if (!DownloadVersionFile())
        return CheckResult::FetchFailed;
    const QString offered = ReadVersionFileKey(section, bOnRequest ? QStringLiteral("2") : QStringLiteral("1")).trimmed();
    const QString running = GetFileVersionText(programPath).trimmed();
    if (offered.isEmpty() || running.isEmpty())
        return CheckResult::NotNewer;
    // Compared as texts, character by character: 7.01.100 does not follow 7.01.99.
    return running < offered ? CheckResult::Newer : CheckResult::NotNewer;
}

bool IsNewerVersion(const QString& section, const QString& programPath, bool bOnRequest)
{
    return CheckVersion(section, programPath, bOnRequest) == CheckResult::Newer;
}

bool DownloadVersionFile()
{
    if (ServerAddress().isEmpty())
        return false;
    const QUrl url = versionFileUrl();
    if (!IsWebAddress(url.toString()))
        return false;
    const std::optional<QByteArray> body = fetch(url);
    if (!body)
        return false;
    QSaveFile out(QDir(AppPaths::programFolder()).filePath(versionFileName()));
    return out.open(QIODevice::WriteOnly) && out.write(*body) == body->size() && out.commit();
}

QString GetFileVersionText(const QString& path)
{
    const QFileInfo file(path);
    const bool programFile = MduMain::SameText(file.completeBaseName(), AppPaths::programName())
        && file.absoluteDir() == QDir(AppPaths::programFolder());
    if (!programFile)
        return QString();
    const ProgramVersion version = ProgramVersion::running();
    return QStringLiteral("%1.%2.%3")
        .arg(version.Major)
        .arg(version.Minor, 2, 10, QLatin1Char('0'))
        .arg(version.Revision, 2, 10, QLatin1Char('0'));
}

QString ReadVersionFileKey(const QString& section, const QString& key)
{
    return MduMain::ReadIniString(section, key, AppPaths::findFile(AppPaths::programFolder(), versionFileName()));
}

bool IsWebAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool OpenAddress(const QString& address)
{
    return IsWebAddress(address) && QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace MduFtpVer
