/*
 * Fills the top document of a product package from manifest texts. The version and date setters
 * build the complete value before assigning it, so an exception leaves the held member as it was.
 * Packages pass through an identity set that decides whether the list grows, so the set and the
 * list must change together.
 */
#include "datamodel/PackageManifest.h"

#include "core/CoreException.h"
#include "datamodel/DocumentKindTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Checked before anything is stored, so a bad date leaves the document as it was.
QDateTime ParseIsoDate(QString const& text, char const* errorPrefix)
{
    QDateTime const date = QDateTime::fromString(text, Qt::ISODate);
    // Qt returns an invalid QDateTime instead of throwing, so the failure is raised here: for a
    // build date, the text "soon" gives "Incorrect build date: soon".
    if (!date.isValid())
        throw Core::LogicErrorException(QString::fromUtf8(errorPrefix) + text);
    return date;
}

} // namespace

PackageManifest::PackageManifest()
{
    SetType(ManifestType::PackageManifest);
}

void PackageManifest::SetManifestVersion(QString const& version)
{
    manifestVersion = Core::Version(version);
}

void PackageManifest::SetMinimalInstallerVersion(QString const& version)
{
    minimalInstallerVersion = Core::Version(version);
}

void PackageManifest::SetBuildDate(QString const& date)
{
    buildDate = ParseIsoDate(date, Texts::incorrectBuildDate);
}

void PackageManifest::SetPostDate(QString const& date)
{
    postDate = ParseIsoDate(date, Texts::incorrectPostDate);
}

QString PackageManifest::GetBuildDateString() const
{
    return buildDate.toString(Qt::ISODate);
}

QString PackageManifest::GetPostDateString() const
{
    return postDate.toString(Qt::ISODate);
}

void PackageManifest::PushBackInclude(std::shared_ptr<ManifestReference> const& reference)
{
    includes.push_back(reference);
}

void PackageManifest::PushBackPackage(std::shared_ptr<UnifiedPackageManifest> const& package)
{
    if (!package)
        return;
    // The test also records the identity, which is what makes the next equal package a duplicate.
    // It dereferences the pointer, so the null check must come first.
    if (!packageIdentities.Insert(*package))
    {
        LogRecordWarning(QString::fromUtf8(Texts::duplicatePackageManifestPackage)
                             .arg(GetId(), package->GetId()));
        return;
    }
    packages.push_back(package);
}

} // namespace DataModel
} // namespace TarvoInstaller
