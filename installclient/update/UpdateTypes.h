#pragma once

// The records of the product update check and the status it reports.

#include "datamodel/CheckSum.h"
#include "datamodel/Display.h"
#include "installclient/package/ExecutionStatus.h"
#include "installclient/package/Index.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {

// One downloadable file named by a manifest payload.
struct ManifestPayload
{
    QString url;
    QString fileName;
    QVector<DataModel::CheckSum> checkSums;
};

// A manifest file, its detached signature file (all empty when none is named) and the
// local folder of both.
struct ManifestData
{
    ManifestPayload manifest;
    ManifestPayload signature;
    QString directory;
};

using ProductsWithUpdate = QMap<Index, DataModel::Display>;

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::ProductsWithUpdate)
