#pragma once

// An HTTP server on 127.0.0.1 for what a well-behaved server never does. It runs on a
// thread of its own, so it answers while the test's thread waits. Paths are
// "/<behaviour>/<size>[/<anything>]"; the body of a file of size n is Content(n) (ranges are
// slices of it). Behaviours:
//   file         well-behaved: HEAD with Content-Length, ranged GETs answered with 206
//   status404, status400, status500
//                that status for every request, with a small error page
//   nolength     200 without Content-Length (HEAD and GET), the connection closed at the end
//   ignorerange  GET answered with 200 and the whole body whatever the Range
//   wrongrange   206 whose Content-Range names the range one byte further on
//   drop         GET: headers and half the body, then the connection is closed
//   dropfirst    like drop for the first GET of each range, well-behaved afterwards
//   failonce     500 for the first GET of each range, well-behaved afterwards
//   slow         every answer comes only after 3000 ms
//   stall        GET: headers and half the body, then nothing until the client gives up

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>

namespace TarvoInstaller {
namespace Test {

class FaultServer
{
public:
    FaultServer();
    ~FaultServer();

    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    quint16 Port() const { return port; }
    QString Url(const QString& path) const;
    static QByteArray Content(qint64 size);
    // Every request so far as "METHOD path" followed by " range" when it had one.
    QStringList Requests() const;

    class Worker;

private:
    QThread thread;
    Worker* worker = nullptr;
    quint16 port = 0;
};

} // namespace Test
} // namespace TarvoInstaller
