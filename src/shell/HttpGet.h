#pragma once
// An HTTP GET (no proxy, never from a cache) run by the program's network module, which is loaded
// beside the executable at the first request: the program starts without Qt Network and its
// libraries. The handlers run from the event loop.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class HttpGet {
public:
    struct Handlers {
        std::function<void()> sent;                      // the request went out
        std::function<void(const QByteArray&)> received; // the next part of the body
        // The end: ok without a transport error, the HTTP status, the part of the body not yet
        // received.
        std::function<void(bool ok, int status, const QByteArray& rest)> finished;
    };

    virtual ~HttpGet() = default; // cancels without a call of finished
    // Cancels; finished follows with ok false.
    virtual void abort() = 0;

    // Starts the request; null when the network module cannot be loaded.
    static std::unique_ptr<HttpGet> start(const QUrl& url, const QString& userAgent, Handlers handlers);
};

// The module's entry point, named HttpGetEntry.
using HttpGetStart = HttpGet* (*)(const QUrl& url, const QString& userAgent, HttpGet::Handlers handlers);
