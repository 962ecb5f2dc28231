// A one-thread HTTP server on 127.0.0.1 for the download tests: it records each request line and answers
// as the test says, also badly (an error status, silence, a reply without end).
#pragma once

#include <functional>

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

class LocalHttpServer : public QObject {
public:
    enum class Mode {
        Answer,       // status and body as set
        Silent,       // reads the request, never answers
        Endless,      // 200 without a length, then data until the client goes away
        HugeLength,   // 200 announcing ten gigabytes
        RedirectLoop,    // 302 to another path of its own, for ever
        ChunkedEndless   // 200 in chunks of 64 KiB without a length, until the client goes away
    };

    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }

    Mode mode = Mode::Answer;
    int status = 200;
    QByteArray body;
    QList<QByteArray> requests;  // the request lines, as "GET /path?query HTTP/1.1"
    qint64 sent = 0;             // body bytes written by the endless modes

private:
    void onData(QTcpSocket* socket)
    {
        QByteArray& pending = pending_[socket];
        pending += socket->readAll();
        const qsizetype end = pending.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        requests << pending.left(pending.indexOf("\r\n"));
        pending.clear();
        switch (mode) {
        case Mode::Answer:
            socket->write("HTTP/1.1 " + QByteArray::number(status) + " Whatever\r\nContent-Type: text/csv\r\n"
                          "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                          body);
            socket->disconnectFromHost();
            break;
        case Mode::Silent:
            break;
        case Mode::Endless: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nConnection: close\r\n\r\n");
            auto more = [socket] {
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 16))
                    socket->write(QByteArray(1 << 16, 'x'));
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            break;
        }
        case Mode::ChunkedEndless: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nTransfer-Encoding: chunked\r\n\r\n");
            auto more = [this, socket] {
                if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < (1 << 16)) {
                    socket->write("10000\r\n" + QByteArray(1 << 16, 'x') + "\r\n");
                    sent += 1 << 16;
                }
            };
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
            break;
        }
        case Mode::HugeLength:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 10737418240\r\n\r\n" + QByteArray(1000, 'x'));
            break;
        case Mode::RedirectLoop:
            // Each hop names a new path, so that a request the client repeats on a closed connection
            // still counts as one hop.
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + base().toLatin1() + "again" +
                          QByteArray::number(requests.size()) + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            break;
        }
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
