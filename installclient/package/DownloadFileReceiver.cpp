/*
 * Each call is forwarded to the download layer's receiver, which the constructor creates and this
 * object owns; its result is returned unchanged.
 */
#include "installclient/package/DownloadFileReceiver.h"

#include "core/download/FileReceiver.h"

namespace TarvoInstaller {
namespace InstallClient {

DownloadFileReceiver::DownloadFileReceiver(Core::DownloadManager::IDownloadManager* downloadManager)
    : m_receiver(std::make_unique<Core::DownloadManager::FileReceiver>(downloadManager))
{
}

// Defined here because the header only forward declares FileReceiver, and unique_ptr needs the
// complete type to delete it.
DownloadFileReceiver::~DownloadFileReceiver() = default;

bool DownloadFileReceiver::ReceiveFile(const QString& destination, const QString& url,
    const QVector<DataModel::CheckSum>& checksums)
{
    return m_receiver->ReceiveFile(destination, url, checksums);
}

bool DownloadFileReceiver::ReceiveFiles(const std::list<FileReceiveInfo>& files)
{
    // The two layers have separate record types, so paths, URLs and checksums are copied in list
    // order.
    std::list<Core::DownloadManager::FileReceiveInfo> converted;
    for (const FileReceiveInfo& file : files)
        converted.push_back({ file.path, file.url, file.checkSums });
    return m_receiver->ReceiveFiles(converted);
}

} // namespace InstallClient
} // namespace TarvoInstaller
