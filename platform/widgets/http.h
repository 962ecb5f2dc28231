// A small HTTP client: one GET at a time, bounded in time, size and redirects, that the user can cancel.
// Failures come back as values; nothing here raises or shows a message.
#pragma once

#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace platform::http {

enum class Failure {
    None,
    BadAddress,  // not an http or https address with a host
    Busy,        // another GET of this client is still running
    Network,     // no connection, name not found, TLS refused, the peer broke off
    Status,      // the server answered with an error status
    Redirects,   // too many redirects, or one from https to http
    Timeout,     // no whole reply within the time allowed
    TooLarge,    // the reply is larger than allowed; it was abandoned, not read
    Cancelled,   // cancel() was called
};

// What the network layer may hold of a reply before it is read: the most a reply can overshoot its bound.
inline constexpr qint64 kReadBufferBytes = 64 << 10;

struct Limits {
    int timeoutMs = 30000;  // for the whole exchange, redirects included
    qint64 maxBytes = 4 << 20;
    int maxRedirects = 5;
};

struct Reply {
    Failure failure = Failure::None;
    int status = 0;   // the last HTTP status received, 0 when none
    QByteArray body;  // the whole body when failure is None, else empty
    QString detail;   // the network library's words for a failure
    qint64 received = 0;  // body bytes taken in from the network, also of an abandoned reply
    bool ok() const { return failure == Failure::None; }
};

// The network side of a client: a module of its own (libtallyra_http.so beside the program), opened at the
// first GET, so that Qt Network and the libraries it brings in (Kerberos, the proxy resolver) are not
// loaded at every start of the program.
class Transport {
public:
    virtual ~Transport() = default;
    virtual Reply get(const QUrl& url, const Limits& limits) = 0;
    virtual void cancel() = 0;
    virtual bool busy() const = 0;
};
// The module's one entry: a new transport, owned by the caller.
using MakeTransport = Transport* (*)();
inline constexpr char kMakeTransport[] = "tallyra_http_transport";

class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;

    // GETs url and returns when the reply is complete or has failed. Events keep being delivered
    // meanwhile, so the window stays usable and can call cancel(). A failure is logged without the
    // address's user info, query or fragment. A network module that cannot be opened is a Network failure
    // whose detail says why.
    Reply get(const QUrl& url, const Limits& limits = {});
    // Abandons the running GET, which then returns Failure::Cancelled; nothing when none runs.
    void cancel();
    bool busy() const;

private:
    std::unique_ptr<Transport> transport_;
};

// The address as a log may show it: scheme, host, port and path only.
inline QString loggable(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toDisplayString();
}

}  // namespace platform::http
