/*
 * Pairs status values with text names in two tables, which the functions below hand to
 * Core::EnumToString to turn a value into its name.
 */
#include "installclient/engine/StatusNames.h"

#include "core/Core.h"

namespace TarvoInstaller {
namespace InstallClient {

// A new ExecutionStatus value needs an entry here: PackageCollectorFinished logs its status
// through this table, and the exception for a nameless value would end the run.
const QHash<QString, ExecutionStatus> executionStatusMap{
    { QStringLiteral("Unknown"), ExecutionStatus::Unknown },
    { QStringLiteral("Success"), ExecutionStatus::Success },
    { QStringLiteral("Rollback"), ExecutionStatus::Rollback },
    { QStringLiteral("Fail"), ExecutionStatus::Fail },
    { QStringLiteral("SuccessWithFail"), ExecutionStatus::SuccessWithFail },
    { QStringLiteral("Cancel"), ExecutionStatus::Cancel },
};

const QHash<QString, TSIPConsentStatus> tsipStatusMap{
    { QStringLiteral("Unknown"), TSIPConsentStatus::Unknown },
    { QStringLiteral("Yes"), TSIPConsentStatus::Yes },
    { QStringLiteral("No"), TSIPConsentStatus::No },
};

QString ExecutionStatusName(ExecutionStatus status)
{
    return Core::EnumToString(status, executionStatusMap);
}

QString TSIPConsentStatusName(TSIPConsentStatus status)
{
    return Core::EnumToString(status, tsipStatusMap);
}

} // namespace InstallClient
} // namespace TarvoInstaller
