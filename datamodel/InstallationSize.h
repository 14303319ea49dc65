#pragma once

// The bytes a component needs at one location, and the sum of a package's needs by
// location.

#include <QHash>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class InstallationSize
{
public:
    InstallationSize() = default;
    InstallationSize(QString const& location, long size)
        : location(location)
        , size(size)
    {
    }

    // Stored unchanged: neither resolved nor normalised.
    void SetLocation(QString const& value) { location = value; }
    void SetSize(long const& value) { size = value; }

    QString GetLocation() const { return location; }
    long GetSize() const { return size; }

private:
    QString location;
    long size = 0;
};

// Adds installationDirectorySize under "[InstallDir]" (inserted even when the size is 0)
// and each further size under its location, in list order, into spaces; entries already
// there are added to, never replaced. Keys are compared exactly. Returns the sum of the
// sizes added. Sums that would leave the range of long stay at its nearer end.
long AddInstallationPathSpace(long installationDirectorySize,
    QVector<InstallationSize> const& additionalSizes, QHash<QString, long>& spaces);

// The same for one package manifest, from its GetInstallationDirectorySize and
// GetAdditionalDirectorySizes.
template <typename PackageManifest>
long GetInstallationPathSpace(PackageManifest const& manifest, QHash<QString, long>& spaces)
{
    return AddInstallationPathSpace(manifest.GetInstallationDirectorySize(),
        manifest.GetAdditionalDirectorySizes(), spaces);
}

} // namespace DataModel
} // namespace TarvoInstaller
