#pragma once

// The enums the pages import from Tarvo.InstallerEnums 1.0, with the values of the
// installer's own enums (checked in StandInEnums.cpp), for pages loaded without the
// graphical run mode.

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

namespace Ide {
Q_NAMESPACE
enum EclipseSource : int
{
    None = 0,
    Custom = 1,
    Embedded = 2
};
Q_ENUM_NS(EclipseSource)
} // namespace Ide

namespace Xcode {
Q_NAMESPACE
enum XCodeSource : int
{
    None = 0,
    Custom = 1
};
Q_ENUM_NS(XCodeSource)
} // namespace Xcode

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

namespace Modes {
Q_NAMESPACE
enum InstallMode : int
{
    None = 0,
    Install = 1,
    Modify = 2,
    Repair = 3,
    Remove = 4,
    Download = 5,
    ConsoleWriter = 6,
    Update = 7
};
Q_ENUM_NS(InstallMode)
enum ReturnCode : int
{
    Success = 0,
    Error = 1,
    Cancel = 2,
    InvalidCommandLine = 3,
    AdminRightsRequired = 4
};
Q_ENUM_NS(ReturnCode)
} // namespace Modes

// Registers the module Tarvo.InstallerEnums 1.0 with these enums.
void RegisterStandInEnums();

} // namespace GuiStandIn
} // namespace TarvoInstaller
