#pragma once

// The proxy setting in force for the session's download manager. A caller that changes the
// proxy applies it to downloadManager first, then records it here and emits ProxyChanged.
// The user name and password go to the download manager only and are never kept here.

#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
} // namespace DownloadManager
} // namespace Core
namespace InstallClient {

// The InstallClient namespace's meta object. Only this header may declare Q_NAMESPACE for
// TarvoInstaller::InstallClient.
Q_NAMESPACE

enum ProxyConfiguration : int
{
    SystemProxy = 0,
    NoProxy = 1,
    CustomProxy = 2
};
Q_ENUM_NS(ProxyConfiguration)

class Proxy : public QObject
{
    Q_OBJECT
public:
    // The manager is not owned; the download manager starts with the system proxy.
    explicit Proxy(Core::DownloadManager::IDownloadManager* downloadManager);

    int mode = SystemProxy;
    Core::DownloadManager::IDownloadManager* downloadManager;
    QString server;
    quint16 port = 0;

signals:
    void ProxyChanged();
};

} // namespace InstallClient
} // namespace TarvoInstaller
