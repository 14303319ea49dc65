/*
 * Keeps what one graph node knows about its component: variables, manifest, disable state and
 * installed versions. Construction creates the variable manager and the manifest wrapper, then
 * publishes the manifest's directory as the payload variable, which GetPayloadDirPath later reads
 * back. The manifest getters forward to the wrapper, so the first caller may pay for loading and
 * must be ready for an exception.
 */
#include "installclient/graph/ComponentData.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "installclient/graph/GraphTexts.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace InstallClient {

ComponentData::ComponentData(const ManifestIntegrityData& integrity, const SignedFileSize& size)
    : metaVariables(std::make_shared<MetaVariables::MetaVariablesManager>())
    , manifest(
          std::make_unique<ManifestWrapper<DataModel::UnifiedPackageManifest>>(integrity, size))
{
    metaVariables->SetVariable(Core::payloadVariableName(), manifest->GetDirectory());
    Core::Log::LogMessage(
        QString::fromLatin1(Texts::creatingComponentData).arg(manifest->GetDirectory()));
}

// Delegates first, so the payload variable is already set on this component's own manager when the
// parent is attached.
ComponentData::ComponentData(const ManifestIntegrityData& integrity,
    const std::shared_ptr<MetaVariables::MetaVariablesManager>& parent, const SignedFileSize& size)
    : ComponentData(integrity, size)
{
    metaVariables->SetParent(parent);
}

ComponentData::~ComponentData() = default;

DataModel::UnifiedPackageManifest* ComponentData::GetManifest()
{
    return manifest->GetManifest();
}

DataModel::UnifiedPackageManifest* ComponentData::GetOfflineManifest()
{
    return manifest->GetOfflineManifest();
}

QString ComponentData::GetPayloadDirPath() const
{
    return metaVariables->GetValue(Core::payloadVariableName()).toString();
}

// Goes through GetManifest, so building an index can load the manifest and throw.
Index ComponentData::GetIndex()
{
    const DataModel::UnifiedPackageManifest* loaded = GetManifest();
    return Index{ loaded->GetId(), loaded->GetVersion(), loaded->GetLanguage() };
}

void ComponentData::SetDisableState(DisableState state, const QString& title,
    const QString& description)
{
    if (installationState == DataModel::InstallationState::Installed || state == Enabled)
    {
        disableState = Enabled;
        disableTitle.clear();
        disableDescription.clear();
        return;
    }
    // States replace one another and are not combined: 1 followed by 4 leaves 4, not 5. An
    // installed component asked for 4 took the branch above and stays at 0 with both texts
    // cleared.
    disableState = state;
    disableTitle = title;
    disableDescription = description;
}

void ComponentData::PushBackLowerInstalledVersion(const Core::Version& version)
{
    if (!lowerInstalledVersions.contains(version))
        lowerInstalledVersions.push_back(version);
}

void ComponentData::PushBackHigherInstalledVersion(const Core::Version& version)
{
    if (!higherInstalledVersions.contains(version))
        higherInstalledVersions.push_back(version);
}

} // namespace InstallClient
} // namespace TarvoInstaller
