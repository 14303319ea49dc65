#pragma once

// The pages of the graphical wizard, known to QML as InstallerPage.

#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {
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
    ProductUpdate = 16,
    _InstallerPageCount_ = 17
};
Q_ENUM_NS(InstallerPage)

// The log name of a page; every value of the enumeration has one.
QString GetInstallerPageName(InstallerPage page);

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
