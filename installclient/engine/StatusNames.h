#pragma once

// Name tables of the run result and of the usage-data consent, for log lines.

#include "installclient/package/ExecutionStatus.h"

#include <QHash>
#include <QMetaType>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

enum class TSIPConsentStatus : int
{
    Unknown = 0,
    Yes = 1,
    No = 2
};

extern const QHash<QString, ExecutionStatus> executionStatusMap;
extern const QHash<QString, TSIPConsentStatus> tsipStatusMap;

// Through Core::EnumToString: throws Core::CoreException for a value without a name.
QString ExecutionStatusName(ExecutionStatus status);
QString TSIPConsentStatusName(TSIPConsentStatus status);

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::TSIPConsentStatus)
