#pragma once

// The records of the product update check and the status it reports.

#include "datamodel/CheckSum.h"
#include "datamodel/Display.h"
#include "installclient/package/Index.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {

// The result of a run; the numbering of the session's run status.
enum class ExecutionStatus : int
{
    Unknown = 0,
    Success = 1,
    Rollback = 2,
    Fail = 3,
    SuccessWithFail = 4,
    Cancel = 5
};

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

// Orders indexes by id, version and language, as the pools do; the result maps are keyed by
// them.
inline bool operator<(const Index& left, const Index& right)
{
    if (left.id != right.id)
        return left.id < right.id;
    if (left.version != right.version)
        return left.version < right.version;
    return left.language < right.language;
}

using ProductsWithUpdate = QMap<Index, DataModel::Display>;

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::ExecutionStatus)
Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::ProductsWithUpdate)
