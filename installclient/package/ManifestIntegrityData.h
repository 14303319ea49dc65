#pragma once

// Where a component manifest lies and how it is checked before it is read.

#include "datamodel/CheckSum.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {

struct ManifestIntegrityData
{
    QString manifestPath;
    QString manifestUrl;
    QVector<DataModel::CheckSum> manifestCheckSums;
    QString signatureUrl;
    QVector<DataModel::CheckSum> signatureCheckSums;
};

} // namespace InstallClient
} // namespace TarvoInstaller
