#pragma once

#include "core/download/IDownloadManager.h"
#include "datamodel/CheckSum.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <list>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// One file a manifest names: where it goes, where it comes from and what it must hash to.
struct FileReceiveInfo
{
    QString path;
    QString url;
    QVector<DataModel::CheckSum> checkSums;
};

// Makes sure a file named in a manifest is on disk with the expected content: a present
// file that passes its checksums is used as it is, anything else is downloaded and then
// verified; a download that fails its checksums is removed and reported as a failure.
// Both operations wait for the download on the caller's thread.
class FileReceiver : public QObject
{
    Q_OBJECT
public:
    // downloadManager is not owned and must outlive the receiver.
    explicit FileReceiver(IDownloadManager* downloadManager);

    bool ReceiveFile(const QString& path, const QString& url,
        const QVector<DataModel::CheckSum>& checkSums);
    bool ReceiveFiles(const std::list<FileReceiveInfo>& files);

signals:
    void DownloadStarted(QString url);
    void Downloaded(QString url);
    void DownloadError(QString url, Core::DownloadManager::ResponseCode responseCode);

private:
    bool ProcessResponse(const NetResponse& response, const QString& url);

    IDownloadManager* m_downloadManager;
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller
