#pragma once

// The session's enumerations as QML reads them (ExecutionStatus.Success, SetLocationStatus.
// Changed, ...). The session's own enumerations carry no meta-object, so they are mirrored
// here value for value; the static_asserts in QmlEnums.cpp keep the two in step.

#include <QObject>

namespace TarvoInstaller {
namespace InstallClient {
namespace QmlEnums {
Q_NAMESPACE

enum ExecutionStatus : int
{
    Unknown = 0,
    Success = 1,
    Rollback = 2,
    Fail = 3,
    SuccessWithFail = 4,
    Cancel = 5
};
Q_ENUM_NS(ExecutionStatus)

enum TSIPConsentStatus : int
{
    // Unknown shares its value with ExecutionStatus::Unknown.
    Yes = 1,
    No = 2
};
Q_ENUM_NS(TSIPConsentStatus)

enum ProxyConfiguration : int
{
    SystemProxy = 0,
    NoProxy = 1,
    CustomProxy = 2
};
Q_ENUM_NS(ProxyConfiguration)

enum SetLocationStatus : int
{
    Changed = 0,
    Skipped = 1,
    FailedInternalError = 2,
    FailedDirectoryLocked = 3,
    FailedInsufficientPermissions = 4,
    FailedNoDirectory = 5
};
Q_ENUM_NS(SetLocationStatus)

// Registers the types the presenter hands to QML and the module Tarvo.InstallerEnums 1.0.
void RegisterInstallerTypes();

} // namespace QmlEnums
} // namespace InstallClient
} // namespace TarvoInstaller
