// The HTTP client against a server in this process: what comes back for good and bad answers, and that
// every bound holds without the client reading what it refuses.
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/widgets/http.h"
#include "tests/platform/local_http_server.h"

using platform::http::Client;
using platform::http::Failure;
using platform::http::Limits;
using Mode = LocalHttpServer::Mode;

namespace {

TEST(HttpClient, GetReturnsTheWholeBodyAndSendsThePathAndQuery)
{
    LocalHttpServer server;
    server.body = QByteArray("Date,Open\r\n") + QByteArray(100000, 'p');
    Client client;
    const auto reply = client.get(QUrl(server.base() + "q/table.csv?s=%5EGSPC&g=d"));
    EXPECT_TRUE(reply.ok()) << reply.detail.toStdString();
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, server.body);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0], "GET /q/table.csv?s=%5EGSPC&g=d HTTP/1.1");
    EXPECT_FALSE(client.busy());
}

TEST(HttpClient, BadAnswersComeBackAsFailures)
{
    struct Case {
        const char* what;
        Mode mode;
        int status;
        Failure failure;
    } cases[] = {
        {"server error", Mode::Answer, 500, Failure::Status},
        {"not found", Mode::Answer, 404, Failure::Status},
        {"silence", Mode::Silent, 200, Failure::Timeout},
        {"endless body", Mode::Endless, 200, Failure::TooLarge},
        {"endless chunked body", Mode::ChunkedEndless, 200, Failure::TooLarge},
        {"ten gigabytes announced", Mode::HugeLength, 200, Failure::TooLarge},
        {"redirect loop", Mode::RedirectLoop, 302, Failure::Redirects},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        server.mode = c.mode;
        server.status = c.status;
        server.body = "no";
        Client client;
        Limits limits;
        // Only silence waits for the time-out; the other answers must fail on their own account.
        limits.timeoutMs = c.mode == Mode::Silent ? 300 : 20000;
        limits.maxBytes = 64 * 1024;
        limits.maxRedirects = 3;
        const auto reply = client.get(QUrl(server.base() + "table.csv"), limits);
        EXPECT_EQ(reply.failure, c.failure) << c.what << ": " << reply.detail.toStdString();
        EXPECT_TRUE(reply.body.isEmpty()) << c.what;
        EXPECT_FALSE(client.busy()) << c.what;
        // Nothing of the failed exchange holds up the next one.
        server.mode = Mode::Answer;
        server.status = 200;
        limits.timeoutMs = 5000;
        EXPECT_EQ(client.get(QUrl(server.base() + "again.csv"), limits).body, "no") << c.what << ", then a good answer";
        server.requests.removeLast();
        if (c.mode == Mode::RedirectLoop) {
            const QSet<QByteArray> hops(server.requests.begin(), server.requests.end());
            EXPECT_EQ(hops.size(), 4) << "the first request and three redirects";
        }
    }
}

// The peak resident size of this process since the last reset, in bytes (Linux: VmHWM).
qint64 peakResident()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

TEST(HttpClient, AChunkedEndlessReplyStopsWithinTheBoundPlusOneBuffer)
{
    // Before the read buffer was bounded, such a reply ran to hundreds of megabytes before it was cut.
    LocalHttpServer server;
    server.mode = Mode::ChunkedEndless;
    Client client;
    Limits limits;
    limits.maxBytes = 4 << 20;
    // The peak is measured from here: writing 5 to clear_refs resets VmHWM to the current size.
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
    }
    const qint64 start = peakResident();
    const auto reply = client.get(QUrl(server.base() + "table.csv"), limits);
    const qint64 peak = peakResident();
    EXPECT_EQ(reply.failure, Failure::TooLarge) << reply.detail.toStdString();
    EXPECT_TRUE(reply.body.isEmpty());
    EXPECT_GT(reply.received, limits.maxBytes);
    EXPECT_LE(reply.received, limits.maxBytes + platform::http::kReadBufferBytes);
    ASSERT_GT(start, 0);
    EXPECT_LT(peak - start, 32 << 20) << "from " << start << " to " << peak;
}

TEST(HttpClient, OnlyHttpAddressesWithAHostAreFetched)
{
    Client client;
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/table.csv", "http:///table.csv", "table.csv", ""})
        EXPECT_EQ(client.get(QUrl(QString::fromLatin1(address))).failure, Failure::BadAddress) << address;
}

TEST(HttpClient, CancelEndsTheRunningGetAndTheClientServesAgain)
{
    LocalHttpServer server;
    server.mode = Mode::Silent;
    Client client;
    QTimer::singleShot(50, &client, [&] {
        EXPECT_TRUE(client.busy());
        EXPECT_EQ(client.get(QUrl(server.base())).failure, Failure::Busy);
        client.cancel();
    });
    EXPECT_EQ(client.get(QUrl(server.base())).failure, Failure::Cancelled);
    server.mode = Mode::Answer;
    server.body = "ok";
    EXPECT_EQ(client.get(QUrl(server.base())).body, "ok");
}

TEST(HttpClient, LoggedAddressesCarryNoUserInfoOrQuery)
{
    EXPECT_EQ(platform::http::loggable(QUrl("https://joe:secret@quotes.example:8443/p/table.csv?s=MSFT&key=k#f")),
              "https://quotes.example:8443/p/table.csv");
}

}  // namespace
