#pragma once

// Makes a file present at a path with matching checksums, downloading it when needed.

#include "datamodel/CheckSum.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {

class IFileReceiver
{
public:
    virtual ~IFileReceiver() = default;
    // True when the file is at destination and matches checksums afterwards.
    virtual bool ReceiveFile(const QString& destination, const QString& url,
        const QVector<DataModel::CheckSum>& checksums) = 0;
};

} // namespace InstallClient
} // namespace TarvoInstaller
