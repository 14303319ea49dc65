#include "installclient/package/Package.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "datamodel/Helpers.h"
#include "datamodel/StateManifest.h"
#include "installclient/package/PackageTexts.h"
#include "manifestloader/ManifestLoader.h"
#include "manifestloader/StateManifestReader.h"
#include "metavariables/MetaVariablesManager.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

const char* const supportedYears[] = { "2017", "2019" };

} // namespace

QString VisualStudioIntegrationVariable(const QString& version, bool buildTools)
{
    return Core::visualStudioNeedIntegrationPrefix() + Core::visualStudioPrefix() + version
        + (buildTools ? Core::visualStudioBuildToolsSuffix() : QString())
        + Core::visualStudioNeedIntegrationSuffix();
}

Package::Package(const QString& location, const QString& stateManifestPath, QObject* parent)
    : QObject(parent)
    , location(location)
    , stateManifestPath(stateManifestPath)
    , variables(std::make_shared<MetaVariables::MetaVariablesManager>())
{
}

Package::~Package() = default;

DataModel::StateManifest* Package::GetStateManifest()
{
    if (stateManifest || stateManifestPath.isEmpty() || !QFileInfo::exists(stateManifestPath))
        return stateManifest.get();
    try
    {
        stateManifest = ManifestLoader::FromFile<DataModel::StateManifest>(stateManifestPath);
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogWarning(
            QString::fromLatin1(Texts::manifestLoadWarning).arg(stateManifestPath, e.GetReason()));
        throw;
    }
    return stateManifest.get();
}

void Package::AddLoadedContentManifest(const QString& path)
{
    if (!contentManifests.contains(path))
        contentManifests.push_back(path);
}

void Package::StoreIDEIntegrationData(const IDEIntegrationData& data)
{
    ideData = data;
    variables->SetVariable(Core::eclipsePathVariableName(), data.GetEmbeddedEclipsePath());
    variables->UnsetVariable(Core::eclipseUserVisiblePathVariableName());
    SetEclipseSelection(data.GetEclipseSelection());
    variables->SetVariable(Core::xcodePathVariableName(), data.GetXcodePath());
    SetXcodeSelection(data.GetXcodeSelection());
    for (const bool buildTools : { false, true })
    {
        for (const char* year : supportedYears)
            variables->UnsetVariable(
                VisualStudioIntegrationVariable(QLatin1String(year), buildTools));
        const QList<Core::Version> versions = buildTools
            ? data.GetAvailableVisualStudioBuildToolsVersions()
            : data.GetAvailableVisualStudioVersions();
        for (const Core::Version& version : versions)
        {
            const bool selected = buildTools ? data.IsVisualStudioBuildToolsVersionSelected(version)
                                             : data.IsVisualStudioVersionSelected(version);
            variables->SetVariable(VisualStudioIntegrationVariable(version.ToString(), buildTools),
                selected ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
}

bool Package::SetEclipsePath(const QString& path, QString& reason, bool setUserVisiblePath)
{
    if (!path.isEmpty() && !ValidateEclipsePath(path, reason))
        return false;
    variables->SetVariable(Core::eclipsePathVariableName(), path);
    if (setUserVisiblePath)
        variables->SetVariable(Core::eclipseUserVisiblePathVariableName(), path);
    return true;
}

bool Package::SetXcodePath(const QString& path, QString& reason)
{
    QString version;
    if (!path.isEmpty())
    {
        version = ValidateXcode(path, ideData.GetSupportedXcodeVersions(), reason);
        if (version.isEmpty())
            return false;
    }
    variables->SetVariable(Core::xcodePathVariableName(), path);
    variables->SetVariable(Core::xcodeVersionVariableName(), version);
    return true;
}

void Package::SetEclipseSelection(DataModel::EclipseSource source)
{
    variables->SetVariable(Core::eclipseUserSelectionVariableName(),
        DataModel::EclipseSourceToString(source));
}

void Package::SetXcodeSelection(DataModel::XCodeSource source)
{
    variables->SetVariable(Core::xcodeUserSelectionVariableName(),
        DataModel::XCodeSourceToString(source));
}

DataModel::EclipseSource Package::GetEclipseSource() const
{
    const QVariant value = variables->GetValue(Core::eclipseUserSelectionVariableName(), true);
    if (!value.isValid() || value.isNull())
        return DataModel::EclipseSource::None;
    return DataModel::StringToEclipseSource(value.toString());
}

QStringList Package::AvailableVersions(bool buildTools) const
{
    QStringList result;
    for (const char* year : supportedYears)
    {
        const QVariant value =
            variables->GetValue(VisualStudioIntegrationVariable(QLatin1String(year), buildTools),
                true);
        if (value.isValid() && !value.isNull())
            result.push_back(QLatin1String(year));
    }
    return result;
}

QStringList Package::GetAvailableVisualStudioVersions() const
{
    return AvailableVersions(false);
}

QStringList Package::GetAvailableVisualStudioBuildToolsVersions() const
{
    return AvailableVersions(true);
}

void Package::SetVisualStudioVersionSelected(const QString& version, bool selected)
{
    variables->SetVariable(VisualStudioIntegrationVariable(version, false),
        selected ? QStringLiteral("1") : QStringLiteral("0"));
}

void Package::SetVisualStudioBuildToolsVersionSelected(const QString& version, bool selected)
{
    variables->SetVariable(VisualStudioIntegrationVariable(version, true),
        selected ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace InstallClient
} // namespace TarvoInstaller
