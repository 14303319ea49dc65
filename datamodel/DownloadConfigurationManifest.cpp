/*
 * Builds the record of a download folder, fixing its manifest kind at construction and keeping its
 * list of package headers free of duplicates.
 */
#include "datamodel/DownloadConfigurationManifest.h"

#include "datamodel/CacheDocumentTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

DownloadConfigurationManifest::DownloadConfigurationManifest()
{
    SetType(ManifestType::DownloadConfig);
}

void DownloadConfigurationManifest::SetManifestVersion(QString const& text)
{
    manifestVersion = Core::Version(text);
}

void DownloadConfigurationManifest::PushBackPackage(Manifest const& package)
{
    PushBackKeyed(
        packages, package,
        [](Manifest const& held, Manifest const& added) {
            // All three parts must agree for a duplicate: the same id and version in en-us and
            // de-de gives two entries.
            return held.GetId() == added.GetId() && held.GetVersion() == added.GetVersion()
                && held.GetLanguage() == added.GetLanguage();
        },
        [&] {
            return QString::fromUtf8(Texts::duplicateDownloadPackage).arg(GetId(), package.GetId());
        });
}

} // namespace DataModel
} // namespace TarvoInstaller
