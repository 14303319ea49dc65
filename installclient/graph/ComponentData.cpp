#include "installclient/graph/ComponentData.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/utils/DataIntegrity.h"
#include "core/utils/Signature.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/package/PackageTexts.h"
#include "manifestloader/ManifestLoader.h"
#include "manifestloader/UnifiedPackageManifestReader.h"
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

ComponentData::ComponentData(const ManifestIntegrityData& integrity,
    const std::shared_ptr<MetaVariables::MetaVariablesManager>& parent, const SignedFileSize& size)
    : ComponentData(integrity, size)
{
    metaVariables->SetParent(parent);
}

ComponentData::~ComponentData() = default;

DataModel::UnifiedPackageManifest* ComponentData::Load()
{
    manifest->SetManifest(
        ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(manifest->GetPath()));
    return manifest->GetManifest();
}

DataModel::UnifiedPackageManifest* ComponentData::GetManifest()
{
    if (DataModel::UnifiedPackageManifest* loaded = manifest->GetManifest())
        return loaded;
    const QString& path = manifest->GetPath();
    const ManifestIntegrityData& integrity = manifest->GetIntegrityData();
    if (IFileReceiver* receiver = manifest->GetFileReceiver())
    {
        if (!integrity.signatureUrl.isEmpty() && !integrity.signatureCheckSums.isEmpty()
            && !receiver->ReceiveFile(Core::Utils::Signature::GetFileName(path),
                integrity.signatureUrl, integrity.signatureCheckSums))
            throw Core::CoreException(QString::fromLatin1(Texts::signatureNotReceived).arg(path));
        if (!receiver->ReceiveFile(path, integrity.manifestUrl, integrity.manifestCheckSums))
            throw Core::CoreException(QString::fromLatin1(Texts::manifestNotReceived).arg(path));
    }
    if (!integrity.manifestCheckSums.isEmpty())
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::verifyingChecksum).arg(path));
        if (!Core::Utils::VerifyFileChecksum(path, integrity.manifestCheckSums))
            throw Core::ChecksumException(QString::fromLatin1(Texts::checksumIncorrect).arg(path));
    }
    else
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::checkingSignature).arg(path));
        if (!Core::Utils::Signature::Verify(path, nullptr))
            throw Core::SignatureException(
                QString::fromLatin1(Texts::signatureIncorrect).arg(path));
    }
    return Load();
}

DataModel::UnifiedPackageManifest* ComponentData::GetOfflineManifest()
{
    if (DataModel::UnifiedPackageManifest* loaded = manifest->GetManifest())
        return loaded;
    const QString& path = manifest->GetPath();
    try
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::checkingSignature).arg(path));
        if (!Core::Utils::Signature::Verify(path, nullptr))
            throw Core::SignatureException(
                QString::fromLatin1(Texts::signatureIncorrect).arg(path));
        return Load();
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogWarning(
            QString::fromLatin1(Texts::manifestLoadWarning).arg(path, e.GetReason()));
        throw;
    }
}

QString ComponentData::GetPayloadDirPath() const
{
    return metaVariables->GetValue(Core::payloadVariableName()).toString();
}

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
