#pragma once

// One entry of a state manifest: the header of a package's manifest with the package's
// installation state, installation directory and installed size.

#include "datamodel/Enumerations.h"
#include "datamodel/Manifest.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class PackageState : public Manifest
{
public:
    // An empty header, not installed, no directory, size 0.
    PackageState() = default;

    void SetInstallationState(InstallationState const& value) { installationState = value; }
    void SetInstallationDirectory(QString const& value) { installationDirectory = value; }
    void SetInstallationSize(long const& value) { installationSize = value; }

    InstallationState GetInstallationState() const { return installationState; }
    QString GetInstallationDirectory() const { return installationDirectory; }
    // Bytes.
    long GetInstallationSize() const { return installationSize; }

private:
    InstallationState installationState = InstallationState::NotInstalled;
    QString installationDirectory;
    long installationSize = 0;
};

} // namespace DataModel
} // namespace TarvoInstaller
