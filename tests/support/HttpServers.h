#pragma once

// The servers that tests/support/http-fixture.sh started for a test, found through the
// state folder that CTest names in an environment variable (see HttpFixtures.cmake).
//
//   const auto nginx = TarvoInstaller::Test::NginxServer::FromEnvironment("TARVO_TEST_NGINX");
//   nginx.WriteFile("dir/a.bin", bytes);
//   manager.GetFile({nginx.Url("dir/a.bin"), target}, true);

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Test {

class NginxServer
{
public:
    // An invalid server (IsValid false) when the variable or the folder is missing.
    static NginxServer FromEnvironment(const char* variable);

    bool IsValid() const { return port != 0; }
    QString Url(const QString& path) const;
    // The same file by a name that only the test's proxies resolve (see http-fixture.sh).
    QString ProxiedUrl(const QString& path) const;
    QString HttpsUrl(const QString& path) const;
    // HTTPS with a certificate of an authority that no test trusts.
    QString ForeignUrl(const QString& path) const;
    QString CaPath() const;
    // Writes a file below the document root (folders created); its full path.
    QString WriteFile(const QString& path, const QByteArray& content) const;
    // The access log lines so far.
    QStringList AccessLog() const;

    QString folder;
    quint16 port = 0;
    quint16 httpsPort = 0;
    quint16 foreignPort = 0;
};

class ProxyServer
{
public:
    static ProxyServer FromEnvironment(const char* variable);

    bool IsValid() const { return port != 0; }
    QString Log() const;

    QString folder;
    quint16 port = 0;
};

// Random-looking bytes that depend only on size and seed.
QByteArray PatternBytes(qint64 size, quint32 seed = 1);

// The whole content of a file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);

} // namespace Test
} // namespace TarvoInstaller
