/*
 * Resolves the network module's entry point once and keeps the answer for the whole run, so a
 * failed load is not tried again.
 */
#include "shell/HttpGet.h"

#include <QCoreApplication>
#include <QLibrary>

std::unique_ptr<HttpGet> HttpGet::start(const QUrl& url, const QString& userAgent, Handlers handlers)
{
    static const auto entry = reinterpret_cast<HttpGetStart>(
        QLibrary::resolve(QCoreApplication::applicationDirPath() + QStringLiteral("/valmora_http"), "HttpGetEntry"));
    return std::unique_ptr<HttpGet>(entry ? entry(url, userAgent, std::move(handlers)) : nullptr);
}
