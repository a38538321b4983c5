#include "shell/MduFtpVer.h"

#include "foundation/MduMain.h"
#include "platform/AppPaths.h"
#include "shell/ProgramVersion.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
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
    if (!server.endsWith(QLatin1Char('/')))
        server += QLatin1Char('/');
    return QUrl(server + QStringLiteral("VerCheck/") + AppPaths::programName() + QLatin1Char('/') + versionFileName());
}
}

VersionFetch::VersionFetch(QObject* parent) : QObject(parent)
{
    m_wait.setSingleShot(true);
    m_deadline.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &VersionFetch::cancel);
    connect(&m_deadline, &QTimer::timeout, this, &VersionFetch::cancel);
}

VersionFetch::~VersionFetch()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void VersionFetch::start()
{
    const QUrl url = versionFileUrl();
    if (ServerAddress().isEmpty() || !IsWebAddress(url.toString())) {
        emit finished(false);
        return;
    }
    auto* manager = new QNetworkAccessManager(this);
    manager->setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("GetVerFile"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_reply = manager->get(request);
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_wait.start(settings().readMs); });
    connect(m_reply, &QNetworkReply::readyRead, this, &VersionFetch::received);
    connect(m_reply, &QNetworkReply::finished, this, &VersionFetch::done);
    m_wait.start(settings().connectMs);
    m_deadline.start(settings().totalMs);
}

void VersionFetch::cancel()
{
    m_failed = true;
    m_reply->abort(); // finishes the reply
}

void VersionFetch::received()
{
    m_body += m_reply->readAll();
    if (m_body.size() > kMaxBytes)
        cancel();
    else
        m_wait.start(settings().readMs);
}

void VersionFetch::done()
{
    m_wait.stop();
    m_deadline.stop();
    if (m_reply->isOpen()) // an aborted reply is closed
        m_body += m_reply->readAll();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool saved = !m_failed && m_reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299
        && m_body.size() <= kMaxBytes;
    m_reply->deleteLater();
    m_reply = nullptr;
    if (saved) {
        QSaveFile out(QDir(AppPaths::programFolder()).filePath(versionFileName()));
        saved = out.open(QIODevice::WriteOnly) && out.write(m_body) == m_body.size() && out.commit();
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
