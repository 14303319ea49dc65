#pragma once

// The enums of Tarvo.InstallerEnums 1.0 whose namespaces have no meta-object of their own
// outside the graphical run mode, with the values of the installer's enums (checked in
// StandInEnums.cpp). Core and DataModel register their own meta-objects.

#include <QObject>

namespace TarvoInstaller {
namespace GuiStandIn {

namespace Page {
Q_NAMESPACE
enum InstallerPage : int
{
    Undefined = 0,
    Welcome = 1,
    Components = 2,
    ComponentsForDownloadOnly = 3,
    IdeIntegration = 4,
    TarvoSIP = 5,
    Install = 6,
    Remove = 7,
    Modify = 8,
    Repair = 9,
    Download = 10,
    Dashboard = 11,
    InstallationFail = 12,
    Prerequisites = 13,
    PrerequisitesAfterLoading = 14,
    Proxy = 15,
    ProductUpdate = 16
};
Q_ENUM_NS(InstallerPage)
} // namespace Page

namespace Client {
Q_NAMESPACE
enum class ExecutionStatus : int
{
    Unknown = 0,
    Success = 1,
    Rollback = 2,
    Fail = 3,
    SuccessWithFail = 4,
    Cancel = 5
};
Q_ENUM_NS(ExecutionStatus)
enum class TSIPConsentStatus : int
{
    Unknown = 0,
    Yes = 1,
    No = 2
};
Q_ENUM_NS(TSIPConsentStatus)
enum class ProxyConfiguration : int
{
    SystemProxy = 0,
    NoProxy = 1,
    CustomProxy = 2
};
Q_ENUM_NS(ProxyConfiguration)
enum class SetLocationStatus : int
{
    Changed = 0,
    Skipped = 1,
    FailedInternalError = 2,
    FailedDirectoryLocked = 3,
    FailedInsufficientPermissions = 4,
    FailedNoDirectory = 5
};
Q_ENUM_NS(SetLocationStatus)
} // namespace Client

// Registers the module Tarvo.InstallerEnums 1.0 as the graphical run mode does.
void RegisterStandInEnums();

} // namespace GuiStandIn
} // namespace TarvoInstaller
