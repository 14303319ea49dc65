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
    PushBackReference(packages, package, GetId(), Texts::duplicateChannelPackage);
}

} // namespace DataModel
} // namespace TarvoInstaller
