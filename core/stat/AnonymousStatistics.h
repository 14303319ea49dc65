#pragma once

#include "core/GlobalVariables.h"

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
}

namespace Stat {

// What the session knows of a run when it ends.
struct RunFields
{
    QString productTitle;
    QString productVersion;
    // "success", "fail", "cancel" or empty (see StatTexts.h).
    QString installStatus;
    QString packageId;
    InstallMode mode = InstallMode::None;
};

// Registers the run's fields: product name, status, platform, package id, the three empty
// fields and the install mode's name.
void RegisterRunFields(const RunFields& run);

// Maps the register, writes the event fields to the user and the main log, and posts the
// event unless network access is suppressed, the machine is inside the maker's network,
// the mode is ConsoleWriter, the user refused consent or sending is switched off. True
// when a POST was started; its reply logs the response code and deletes itself.
bool SendAnonymousStatistics(InstallMode mode, bool consentRefused,
    DownloadManager::IDownloadManager* manager);

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller
