/*
 * Fills a channel's two reference lists, dropping repeats with a warning that names the channel.
 * Includes are compared pairwise through the local helper, while packages are checked against a
 * separate identity set that must stay in step with the package list.
 */
#include "datamodel/ChannelManifest.h"

#include "datamodel/DocumentKindTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

void PushBackReference(QVector<std::shared_ptr<ManifestReference>>& list,
    std::shared_ptr<ManifestReference> const& reference, QString const& ownId, char const* warning)
{
    if (!reference)
        return;
    PushBackKeyed(
        list, reference,
        [](std::shared_ptr<ManifestReference> const& held,
            std::shared_ptr<ManifestReference> const& added) {
            return held->GetId() == added->GetId() && held->GetVersion() == added->GetVersion();
        },
        [&] { return QString::fromUtf8(warning).arg(ownId, reference->GetId()); });
}

} // namespace

ChannelManifest::ChannelManifest()
{
    SetType(ManifestType::ChannelManifest);
}

void ChannelManifest::SetManifestVersion(QString const& version)
{
    manifestVersion = Core::Version(version);
}

void ChannelManifest::PushBackInclude(std::shared_ptr<ManifestReference> const& include)
{
    PushBackReference(includes, include, GetId(), Texts::duplicateChannelInclude);
}

void ChannelManifest::PushBackPackage(std::shared_ptr<ManifestReference> const& package)
{
    if (!package)
        return;
    // Insert both tests and records the identity, so a refused package must return before
    // push_back. One id and version in two languages gives two entries.
    if (!packageIdentities.Insert(*package))
    {
        LogRecordWarning(
            QString::fromUtf8(Texts::duplicateChannelPackage).arg(GetId(), package->GetId()));
        return;
    }
    packages.push_back(package);
}

} // namespace DataModel
} // namespace TarvoInstaller
