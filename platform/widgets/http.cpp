// The module of the HTTP client's network side (see Transport in http.h).
#include "platform/widgets/http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtGlobal>

namespace platform::http {

namespace {

Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return Failure::None;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return Failure::Redirects;
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return Failure::Timeout;
    default:
        // 201-299 are the server's 4xx answers and 401-499 its 5xx ones; the rest are the connection's.
        return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
                       (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError)
                   ? Failure::Status
                   : Failure::Network;
    }
}

class NetworkTransport : public QObject, public Transport {
public:
    NetworkTransport() : manager_(new QNetworkAccessManager(this)) {}
    ~NetworkTransport() override { cancel(); }

    Reply get(const QUrl& url, const Limits& limits) override;
    void cancel() override;
    bool busy() const override { return reply_ != nullptr; }

private:
    void abandon(Failure why);

    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    Failure abandoned_ = Failure::None;
};

void NetworkTransport::abandon(Failure why)
{
    if (!reply_ || abandoned_ != Failure::None)
        return;
    abandoned_ = why;
    reply_->abort();
}

void NetworkTransport::cancel()
{
    abandon(Failure::Cancelled);
}

Reply NetworkTransport::get(const QUrl& url, const Limits& limits)
{
    Reply result;
    const QString scheme = url.scheme().toLower();
    if (busy()) {
        result.failure = Failure::Busy;
        return result;
    }
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        result.failure = Failure::BadAddress;
        qWarning("HTTP GET refused: not an http(s) address: %s", qPrintable(loggable(url)));
        return result;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(qMax(0, limits.maxRedirects));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Tallyra!"));
    abandoned_ = Failure::None;
    reply_ = manager_->get(request);
    QNetworkReply* reply = reply_;
    // Without a bound on its buffer the network thread takes in everything the peer sends while this
    // thread is busy, hundreds of megabytes of a reply of unknown length before the first readyRead.
    reply->setReadBufferSize(kReadBufferBytes);
    const qint64 maxBytes = qMax<qint64>(0, limits.maxBytes);
    QByteArray body;

    // Read as the data arrives, so a huge reply is abandoned at the bound instead of being buffered.
    auto take = [&] {
        body += reply->read(maxBytes - body.size() + 1);
        if (body.size() > maxBytes)
            abandon(Failure::TooLarge);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            abandon(Failure::TooLarge);
    });
    connect(reply, &QNetworkReply::readyRead, this, take);
    // Counted as the bytes arrive, which also covers a chunked reply that never states its length.
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64) {
        result.received = qMax(result.received, received);
        if (received > maxBytes)
            abandon(Failure::TooLarge);
    });
    // The body of a redirect answer is not the reply.
    connect(reply, &QNetworkReply::redirected, this, [&] {
        body.clear();
        result.received = 0;
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, [this] { abandon(Failure::Timeout); });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(qMax(1, limits.timeoutMs));
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    if (abandoned_ == Failure::None)
        take();
    result.received = qMax(result.received, static_cast<qint64>(body.size()));

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.failure = abandoned_ != Failure::None ? abandoned_ : failureOf(reply->error());
    if (result.failure == Failure::None && (result.status < 200 || result.status > 299))
        result.failure = Failure::Status;
    if (result.failure == Failure::None) {
        result.body = std::move(body);
    } else {
        // The library's words name the whole address; the query and any user info stay out of them.
        result.detail = reply->errorString()
                            .replace(url.toString(QUrl::FullyEncoded), loggable(url))
                            .replace(url.toString(), loggable(url));
        if (result.failure != Failure::Cancelled)
            qWarning("HTTP GET failed (failure %d, error %d, status %d): %s", static_cast<int>(result.failure),
                     static_cast<int>(reply->error()), result.status, qPrintable(loggable(url)));
    }
    // Deleted here, not later: the caller may never return to an event loop that would, and an abandoned
    // reply left alive keeps its connection from serving the next GET. An abandoned exchange also drops
    // the cached connections, so nothing of it (a body still streaming in) is reused.
    reply->disconnect(this);
    reply_ = nullptr;
    abandoned_ = Failure::None;
    delete reply;
    if (!result.ok())
        manager_->clearConnectionCache();
    return result;
}

}  // namespace

}  // namespace platform::http

extern "C" __attribute__((visibility("default"))) platform::http::Transport* tallyra_http_transport()
{
    return new platform::http::NetworkTransport;
}
