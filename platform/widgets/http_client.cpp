// The HTTP client over the network module it opens at its first GET.
#include "platform/widgets/http.h"

#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "platform/shared_library.h"

namespace platform::http {

namespace {

constexpr char kModuleName[] = "libtallyra_http.so";

// Beside the program, else in the build's own folder (where the test programs find it).
MakeTransport openModule(QString& failure)
{
    QStringList places{QCoreApplication::applicationDirPath(), QStringLiteral(TALLYRA_MODULE_DIR)};
    for (const QString& place : places) {
        const QString file = place + QLatin1Char('/') + QLatin1String(kModuleName);
        if (!QFile::exists(file))
            continue;
        MakeTransport make = nullptr;
        SharedLibrary module(QFile::encodeName(file).constData());
        if (module.bind(make, kMakeTransport))
            return make;
        failure = QString::fromStdString(module.failure());
        return nullptr;
    }
    failure = QStringLiteral("%1 was not found beside the program").arg(QLatin1String(kModuleName));
    return nullptr;
}

}  // namespace

Client::Client(QObject* parent) : QObject(parent) {}

Client::~Client() = default;

Reply Client::get(const QUrl& url, const Limits& limits)
{
    if (!transport_) {
        static QString failure;
        static const MakeTransport make = openModule(failure);
        if (!make) {
            qWarning("HTTP GET failed: the network module could not be opened: %s", qPrintable(failure));
            Reply reply;
            reply.failure = Failure::Network;
            reply.detail = failure;
            return reply;
        }
        transport_.reset(make());
    }
    return transport_->get(url, limits);
}

void Client::cancel()
{
    if (transport_)
        transport_->cancel();
}

bool Client::busy() const { return transport_ && transport_->busy(); }

}  // namespace platform::http

// The client's meta-object: its header is named for the module's source, not for this one.
#include "moc_http.cpp"
