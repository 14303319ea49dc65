/*
 * Ties a package's manifest to its saved state and download configuration. The package manifest
 * goes through the checked holder and is loaded when a getter first needs it, so those getters can
 * throw. State and download configuration use the unchecked holder, and their load failures are
 * logged instead of thrown. The state is read as soon as its path is set, filling the package
 * states and perhaps the user log location, while the download configuration waits for its first
 * use.
 */
#include "installclient/package/Package.h"

#include "core/Core.h"
#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/DownloadConfigurationManifest.h"
#include "datamodel/Enumerations.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/StateManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/package/PackageTexts.h"
#include "metavariables/MetaVariablesManager.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// With the checksums left empty, a holder built from this data verifies the manifest by its
// signature.
ManifestIntegrityData PathOnly(const QString& location)
{
    ManifestIntegrityData integrity;
    integrity.manifestPath = location;
    return integrity;
}

} // namespace

Package::Package(const QString& location,
    const std::shared_ptr<MetaVariables::MetaVariablesManager>& variables)
    : m_packageVariables(std::make_shared<MetaVariables::MetaVariablesManager>(variables))
    , m_packageManifest(
          std::make_unique<ManifestWrapper<DataModel::PackageManifest>>(PathOnly(location),
              SignedFileSize(location)))
{
}

// Delegating first means the variables and the manifest holder exist before SetStateManifest runs.
// With an empty path no state holder is made, and GetStateManifest returns null.
Package::Package(const QString& location, const QString& stateManifestPath,
    const std::shared_ptr<MetaVariables::MetaVariablesManager>& variables)
    : Package(location, variables)
{
    if (!stateManifestPath.isEmpty())
        SetStateManifest(stateManifestPath);
}

Package::~Package() = default;

DataModel::PackageManifest* Package::GetManifest() const
{
    return m_packageManifest->GetManifest();
}

Index Package::GetIndex()
{
    const DataModel::PackageManifest* manifest = GetManifest();
    return Index{ manifest->GetId(), manifest->GetVersion(), manifest->GetLanguage() };
}

QVector<std::shared_ptr<DataModel::UnifiedPackageManifest>> Package::GetPackages()
{
    return GetManifest()->GetPackages();
}

QString Package::GetObjectId() const
{
    return GetManifest()->GetObjectId();
}

QString Package::GetLocation() const
{
    // This is the folder that contains the manifest, not the path given to the constructor, and
    // asking for it does not load the manifest.
    return m_packageManifest->GetDirectory();
}

void Package::AddLoadedContentManifest(const QString& path)
{
    // Paths are compared as text, so two spellings of the same file count as different entries.
    if (!m_loadedContentManifests.contains(path))
        m_loadedContentManifests.push_back(path);
}

void Package::SetStateManifest(const QString& path)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::stateJsonPath).arg(path));
    try
    {
        // The holder is stored before loading, and GetManifest parses the file at once, so a bad
        // state file shows up here and not in a later getter.
        m_stateManifest = std::make_unique<UnsafeManifestWrapper<DataModel::StateManifest>>(path,
            SignedFileSize());
        const DataModel::StateManifest* manifest = m_stateManifest->GetManifest();
        for (const DataModel::PackageState& state : manifest->GetPackages())
        {
            Core::Log::LogMessage(QString::fromLatin1(Texts::stateFromStateJson)
                                      .arg(state.GetId(),
                                          Core::EnumToString(state.GetInstallationState(),
                                              DataModel::InstallationStateMap())));
            m_packageStates.NewIndexed(Index{ state.GetId(), state.GetVersion(),
                                           state.GetLanguage() },
                state);
        }
        // The settings are kept in a named local because the iterators below point into it; a
        // temporary would be gone before they are compared.
        const QHash<QString, QString> settings = manifest->GetSettings();
        const auto userLog = settings.constFind(Core::userLogFilePathVariableName());
        if (userLog != settings.constEnd())
            SetUserLogFileLocation(userLog.value());
    }
    catch (const Core::CoreException& e)
    {
        // Dropping the holder makes GetStateManifest return null and GetStateManifestPath an empty
        // text, the same as when no state was set. The error ends here, so the package can still
        // be constructed.
        m_stateManifest.reset();
        Core::Log::LogError(QString::fromLatin1(Texts::stateLoadingFailed).arg(e.GetReason()));
    }
}

DataModel::StateManifest* Package::GetStateManifest() const
{
    return m_stateManifest ? m_stateManifest->GetManifest() : nullptr;
}

QString Package::GetStateManifestPath() const
{
    return m_stateManifest ? m_stateManifest->GetPath() : QString();
}

void Package::SetDownloadConfig(const QString& path)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::downloadConfigPath).arg(path));
    // Only the holder is created, so a missing or malformed file goes unnoticed until
    // GetDownloadConfig. Setting another path destroys the old holder together with any manifest
    // pointer it handed out.
    m_downloadConfig =
        std::make_unique<UnsafeManifestWrapper<DataModel::DownloadConfigurationManifest>>(path,
            SignedFileSize());
}

DataModel::DownloadConfigurationManifest* Package::GetDownloadConfig() const
{
    if (!m_downloadConfig)
        return nullptr;
    try
    {
        return m_downloadConfig->GetManifest();
    }
    catch (const Core::CoreException& e)
    {
        // A failed load leaves the holder empty, so each later call reads the file again and logs
        // again. Callers see null both for a failed load and for a configuration that was never
        // set.
        Core::Log::LogError(
            QString::fromLatin1(Texts::downloadConfigLoadingFailed).arg(e.GetReason()));
        return nullptr;
    }
}

QVector<DataModel::LinkResource> Package::GetProductLinks(const QString& id,
    const Core::Version& version, const QString& language) const
{
    // This id only labels the log messages; the search below compares the fields themselves.
    const std::string objectId =
        DataModel::Manifest::GenerateObjectId(id, version.ToString(), language).toStdString();
    const DataModel::PackageManifest* manifest = GetManifest();
    if (!manifest)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::linksNoManifest), objectId);
        return {};
    }
    // Language is not part of the match, it only picks the localized resource. The first entry
    // with the same id and version decides the result, so if its link list is empty, that is
    // returned without the warning below.
    for (const auto& entry : manifest->GetPackages())
        if (entry->GetId() == id && entry->GetVersion() == version)
            return entry->GetDisplay().GetLocalizedResource(language).GetLinks();
    Core::Log::LogWarning(QString::fromLatin1(Texts::linksNotFound), objectId);
    return {};
}

} // namespace InstallClient
} // namespace TarvoInstaller
