/*
 * Reaches running HTTP servers through a state folder that an environment variable names: port
 * files there give the addresses, and log files there show what was requested. The two
 * FromEnvironment functions fill plain value objects, and the methods build URLs or read and write
 * below the same folder. Nothing is cached but the folder and the ports, so each log call reads
 * its file afresh. The free functions supply file content and repeatable test data.
 */
#include "HttpServers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TarvoInstaller {
namespace Test {

namespace {

// A missing, empty or non-numeric file gives 0, which IsValid reports as no server.
quint16 ReadPort(const QString& path)
{
    return static_cast<quint16>(ReadAll(path).trimmed().toUInt());
}

} // namespace

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray PatternBytes(qint64 size, quint32 seed)
{
    // The buffer may start uninitialised because the loop writes every byte. The size must fit an
    // int.
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    quint32 state = seed * 2654435761u + 1;
    for (qint64 i = 0; i < size; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^32, so equal seeds give equal bytes on every run. The
        // top eight bits of the state become the output byte.
        state = state * 1664525u + 1013904223u;
        bytes[static_cast<int>(i)] = static_cast<char>(state >> 24);
    }
    return bytes;
}

NginxServer NginxServer::FromEnvironment(const char* variable)
{
    NginxServer server;
    server.folder = qEnvironmentVariable(variable);
    // Ports stay 0 here, so an unset variable yields an invalid server. IsValid looks at the main
    // port only.
    if (server.folder.isEmpty())
        return server;
    server.port = ReadPort(server.folder + QStringLiteral("/port"));
    server.httpsPort = ReadPort(server.folder + QStringLiteral("/https-port"));
    server.foreignPort = ReadPort(server.folder + QStringLiteral("/foreign-port"));
    return server;
}

QString NginxServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path);
}

QString NginxServer::ProxiedUrl(const QString& path) const
{
    return QStringLiteral("http://files.tarvo.test:%1/%2").arg(port).arg(path);
}

QString NginxServer::HttpsUrl(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(httpsPort).arg(path);
}

QString NginxServer::ForeignUrl(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(foreignPort).arg(path);
}

QString NginxServer::CaPath() const
{
    return folder + QStringLiteral("/ca.pem");
}

QString NginxServer::WriteFile(const QString& path, const QByteArray& content) const
{
    const QString full = folder + QStringLiteral("/www/") + path;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    // A folder that could not be made shows up here as a failed open. The file closes on return,
    // so buffered bytes are flushed before the caller uses the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return full;
}

QStringList NginxServer::AccessLog() const
{
    const QString text = QString::fromUtf8(ReadAll(folder + QStringLiteral("/access.log")));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ProxyServer ProxyServer::FromEnvironment(const char* variable)
{
    ProxyServer server;
    server.folder = qEnvironmentVariable(variable);
    if (!server.folder.isEmpty())
        server.port = ReadPort(server.folder + QStringLiteral("/port"));
    return server;
}

QString ProxyServer::Log() const
{
    return QString::fromUtf8(ReadAll(folder + QStringLiteral("/tinyproxy.log")));
}

} // namespace Test
} // namespace TarvoInstaller
