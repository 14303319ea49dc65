#pragma once

// Makes a file present at a path with matching checksums, downloading it when needed.

#include "datamodel/CheckSum.h"

#include <QString>
#include <QVector>

#include <list>

namespace TarvoInstaller {
namespace InstallClient {

// One file a manifest names: where it goes, where it comes from, what it must hash to.
struct FileReceiveInfo
{
    QString path;
    QString url;
    QVector<DataModel::CheckSum> checkSums;
};

class IFileReceiver
{
public:
    virtual ~IFileReceiver() = default;
    // True when the file is at destination and matches checksums afterwards.
    virtual bool ReceiveFile(const QString& destination, const QString& url,
        const QVector<DataModel::CheckSum>& checksums) = 0;
    // True when every file is present and matches afterwards. This form takes one file
    // after the other; the download receiver fetches the missing ones in one batch.
    virtual bool ReceiveFiles(const std::list<FileReceiveInfo>& files)
    {
        for (const FileReceiveInfo& file : files)
            if (!ReceiveFile(file.path, file.url, file.checkSums))
                return false;
        return true;
    }
};

} // namespace InstallClient
} // namespace TarvoInstaller
