/*
 * Answers HTTP requests from a worker object on its own thread, with the fault to play taken from
 * the first part of the path. A connection goes from Accept to Read, which collects the request
 * head, then through Parse to Answer, which sends one response and in most cases closes the
 * socket. The socket buffers and the counts of earlier requests belong to the server thread; the
 * request log is also read by the test's thread and is guarded by a mutex. The constructor returns
 * only after the worker has tried to listen, so the port is set by the time a URL is built.
 */
#include "FaultServer.h"

#include "HttpServers.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace TarvoInstaller {
namespace Test {

namespace {

struct Request
{
    QByteArray method;
    QString path;
    QString behaviour;
    qint64 size = 0;
    bool ranged = false;
    qint64 first = 0;
    // Inclusive, as in the Range header: first 200 and last 499 mean 300 bytes.
    qint64 last = 0;
};

QByteArray StatusLine(int status)
{
    switch (status)
    {
    case 200:
        return "HTTP/1.1 200 OK\r\n";
    case 206:
        return "HTTP/1.1 206 Partial Content\r\n";
    case 400:
        return "HTTP/1.1 400 Bad Request\r\n";
    case 404:
        return "HTTP/1.1 404 Not Found\r\n";
    default:
        return "HTTP/1.1 500 Internal Server Error\r\n";
    }
}

} // namespace

class FaultServer::Worker : public QObject
{
public:
    // Has to run on the server thread, because the QTcpServer is created here as a child of the
    // worker. Port 0 lets the system choose a free port, so servers can run side by side.
    quint16 Listen()
    {
        server = new QTcpServer(this);
        QObject::connect(server, &QTcpServer::newConnection, this, [this] { Accept(); });
        server->listen(QHostAddress::LocalHost, 0);
        return server->serverPort();
    }

    QStringList Log() const
    {
        QMutexLocker lock(&mutex);
        return log;
    }

private:
    void Accept()
    {
        // One newConnection signal may stand for several waiting connections, hence the loop.
        while (QTcpSocket* socket = server->nextPendingConnection())
        {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                [this, socket] { Read(socket); });
        }
    }

    void Read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        // The head may arrive in pieces; the rest is picked up at the next readyRead.
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        // buffer refers to the hash entry and is invalid from here on, which is why head was
        // copied out before.
        buffers.remove(socket);
        const Request request = Parse(head);
        {
            QMutexLocker lock(&mutex);
            log << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path
                    + (request.ranged
                            ? QStringLiteral(" %1-%2").arg(request.first).arg(request.last)
                            : QString());
        }
        // The socket is the timer's context, so the delayed answer is dropped if the client gives
        // up and the socket is deleted first.
        if (request.behaviour == QLatin1String("slow"))
            QTimer::singleShot(3000, socket, [this, socket, request] { Answer(socket, request); });
        else
            Answer(socket, request);
    }

    static Request Parse(const QByteArray& head)
    {
        Request request;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = QString::fromLatin1(first.value(1));
        const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        request.behaviour = parts.value(0);
        request.size = parts.value(1).toLongLong();
        // Needs both ends of the range; "bytes=500-" does not match and is answered as a request
        // without a range.
        static const QRegularExpression range(QStringLiteral("^range:\\s*bytes=(\\d+)-(\\d+)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QByteArray& line : lines)
        {
            const QRegularExpressionMatch match = range.match(QString::fromLatin1(line.trimmed()));
            if (match.hasMatch())
            {
                request.ranged = true;
                request.first = match.captured(1).toLongLong();
                // For size 1000, "bytes=500-1999" is cut to 500-999.
                request.last = qMin(match.captured(2).toLongLong(), request.size - 1);
            }
        }
        return request;
    }

    // The first GET of this path and range?
    bool FirstTime(const Request& request)
    {
        const QString key =
            request.path + QStringLiteral(" %1-%2").arg(request.first).arg(request.last);
        // A new key starts at 0, so the first call returns true and later ones false. Call it only
        // where the behaviour depends on it, since asking also counts.
        return seen[key]++ == 0;
    }

    void Answer(QTcpSocket* socket, const Request& request)
    {
        const QString& kind = request.behaviour;
        const bool head = request.method == "HEAD";
        if (kind.startsWith(QLatin1String("status")))
        {
            Send(socket, kind.mid(6).toInt(), "error page", {}, !head);
            return;
        }
        const QByteArray content = FaultServer::Content(request.size);
        if (kind == QLatin1String("nolength"))
        {
            socket->write(
                StatusLine(200) + "Connection: close\r\n\r\n" + (head ? QByteArray() : content));
            socket->disconnectFromHost();
            return;
        }
        // HEAD returns before the FirstTime checks, so it does not use up the one failure of
        // "failonce" or "dropfirst".
        if (head)
        {
            Send(socket, 200, {}, QByteArray::number(request.size), false);
            return;
        }
        if (kind == QLatin1String("failonce") && FirstTime(request))
        {
            Send(socket, 500, "try again", {}, true);
            return;
        }
        const bool whole = !request.ranged || kind == QLatin1String("ignorerange");
        const qint64 first = whole ? 0 : request.first;
        const QByteArray body = whole
            ? content
            : content.mid(static_cast<int>(first), static_cast<int>(request.last - first + 1));
        QByteArray headers = StatusLine(whole ? 200 : 206)
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        if (!whole)
        {
            // Only the header moves: for 200-499 of 1000 it says 201-500/1000 while the body still
            // holds bytes 200 to 499.
            const qint64 shift = kind == QLatin1String("wrongrange") ? 1 : 0;
            headers += "Content-Range: bytes " + QByteArray::number(first + shift) + '-'
                + QByteArray::number(first + body.size() - 1 + shift) + '/'
                + QByteArray::number(request.size) + "\r\n";
        }
        headers += "Connection: close\r\n\r\n";
        const bool drop = kind == QLatin1String("drop")
            || (kind == QLatin1String("dropfirst") && FirstTime(request));
        if (drop || kind == QLatin1String("stall"))
        {
            // Content-Length already promised the full body, so a client can tell that the
            // transfer is incomplete: of 300 bytes, 150 are sent.
            socket->write(headers + body.left(body.size() / 2));
            socket->flush();
            if (drop)
                socket->disconnectFromHost();
            return;
        }
        socket->write(headers + body);
        socket->disconnectFromHost();
    }

    static void Send(QTcpSocket* socket, int status, const QByteArray& body,
        const QByteArray& length, bool withBody)
    {
        // An empty length means the size of body; HEAD passes the file size here, as its body is
        // empty.
        const QByteArray size = length.isEmpty() ? QByteArray::number(body.size()) : length;
        socket->write(StatusLine(status) + "Content-Length: " + size
            + "\r\nConnection: close\r\n\r\n" + (withBody ? body : QByteArray()));
        socket->disconnectFromHost();
    }

    QTcpServer* server = nullptr;
    QHash<QTcpSocket*, QByteArray> buffers;
    QHash<QString, int> seen;
    mutable QMutex mutex;
    QStringList log;
};

FaultServer::FaultServer()
{
    // Created without a parent, because an object with a parent cannot be moved to another thread.
    worker = new Worker;
    worker->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
    thread.start();
    // Blocks until the worker's thread has stored the port, so it needs that thread's event loop
    // running.
    QMetaObject::invokeMethod(
        worker, [this] { port = worker->Listen(); }, Qt::BlockingQueuedConnection);
}

FaultServer::~FaultServer()
{
    thread.quit();
    thread.wait();
}

QString FaultServer::Url(const QString& path) const
{
    // The path goes in last, so a "%1" inside it is not replaced by the port; it is given without
    // a leading slash.
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path);
}

QByteArray FaultServer::Content(qint64 size)
{
    return PatternBytes(size, 7);
}

QStringList FaultServer::Requests() const
{
    return worker->Log();
}

} // namespace Test
} // namespace TarvoInstaller
