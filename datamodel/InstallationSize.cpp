#include "datamodel/InstallationSize.h"

#include "core/GlobalVariables.h"

#include <limits>

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Sizes come from manifests: a sum past the range of long stops at its end instead of
// overflowing.
void AddSaturating(long& sum, long value)
{
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value > 0 ? std::numeric_limits<long>::max() : std::numeric_limits<long>::min();
}

} // namespace

long AddInstallationPathSpace(long installationDirectorySize,
    QVector<InstallationSize> const& additionalSizes, QHash<QString, long>& spaces)
{
    QString const installDirKey =
        QLatin1Char('[') + Core::installDirVariableName() + QLatin1Char(']');
    // operator[] inserts a missing key with 0 first.
    AddSaturating(spaces[installDirKey], installationDirectorySize);
    long total = installationDirectorySize;
    for (InstallationSize const& size : additionalSizes)
    {
        AddSaturating(spaces[size.GetLocation()], size.GetSize());
        AddSaturating(total, size.GetSize());
    }
    return total;
}

} // namespace DataModel
} // namespace TarvoInstaller
