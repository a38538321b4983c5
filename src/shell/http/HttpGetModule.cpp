// The network module of HttpGet: the request on Qt Network, built as a library of its own.
#include "shell/HttpGet.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The constructor starts the request and the reply's signals drive the handlers, so body bytes
// arrive in pieces through received and the remainder comes with finished.
class NetworkGet final : public HttpGet {
public:
    NetworkGet(const QUrl& url, const QString& userAgent, Handlers handlers) : m_handlers(std::move(handlers))
    {
        m_manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        m_reply = m_manager.get(request);
        // The manager is the context object of these connections, which gives the destructor one
        // receiver to disconnect.
        QObject::connect(m_reply, &QNetworkReply::requestSent, &m_manager, [this] { m_handlers.sent(); });
        QObject::connect(m_reply, &QNetworkReply::readyRead, &m_manager,
                         [this] { m_handlers.received(m_reply->readAll()); });
        QObject::connect(m_reply, &QNetworkReply::finished, &m_manager, [this] {
            const QByteArray rest = m_reply->isOpen() ? m_reply->readAll() : QByteArray(); // an aborted reply is closed
            // Without an HTTP answer the attribute is empty and the status is 0; a 404 gives false
            // together with 404.
            m_handlers.finished(m_reply->error() == QNetworkReply::NoError,
                                m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), rest);
        });
    }
    ~NetworkGet() override
    {
        // Disconnecting comes first because abort() emits finished at once, which would call a
        // handler during destruction.
        m_reply->disconnect(&m_manager);
        m_reply->abort();
    }
    // The connections stay here, so aborting a running request still reports finished, with false.
    void abort() override { m_reply->abort(); }

private:
    Handlers m_handlers;
    QNetworkAccessManager m_manager; // owns the reply
    QNetworkReply* m_reply;
};

} // namespace

// The caller owns the returned object; C linkage keeps the exported name unmangled.
extern "C" Q_DECL_EXPORT HttpGet* HttpGetEntry(const QUrl& url, const QString& userAgent, HttpGet::Handlers handlers)
{
    return new NetworkGet(url, userAgent, std::move(handlers));
}
