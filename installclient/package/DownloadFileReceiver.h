#pragma once

// The installer's file receiver: the download layer's receiver behind IFileReceiver.

#include "installclient/package/IFileReceiver.h"

#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class FileReceiver;
class IDownloadManager;
} // namespace DownloadManager
} // namespace Core
namespace InstallClient {

class DownloadFileReceiver : public IFileReceiver
{
public:
    // downloadManager is not owned and must outlive the receiver.
    explicit DownloadFileReceiver(Core::DownloadManager::IDownloadManager* downloadManager);
    ~DownloadFileReceiver() override;

    bool ReceiveFile(const QString& destination, const QString& url,
        const QVector<DataModel::CheckSum>& checksums) override;
    bool ReceiveFiles(const std::list<FileReceiveInfo>& files) override;

private:
    std::unique_ptr<Core::DownloadManager::FileReceiver> m_receiver;
};

} // namespace InstallClient
} // namespace TarvoInstaller
