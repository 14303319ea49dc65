// The package's IDE integration choices and user log location, kept as setting variables
// of the package so that they travel in its state manifest.
#include "installclient/package/Package.h"

#include "core/GlobalVariables.h"
#include "datamodel/Helpers.h"
#include "metavariables/MetaVariablesManager.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// StoreIDEIntegrationData clears the variables of these years and AvailableVersions probes them,
// so a year that is not listed here is neither cleared nor reported as available.
const char* const supportedYears[] = { "2017", "2019" };

QString Flag(bool selected)
{
    return selected ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Writers, readers and the availability probe all build the name here, so a change of form reaches
// them together. For version 2019, true puts the Build Tools suffix after the year, which gives a
// variable separate from the plain 2019 one.
QString VisualStudioIntegrationVariable(const QString& version, bool buildTools)
{
    return Core::visualStudioNeedIntegrationPrefix() + Core::visualStudioPrefix() + version
        + (buildTools ? Core::visualStudioBuildToolsSuffix() : QString())
        + Core::visualStudioNeedIntegrationSuffix();
}

void Package::SetSetting(const QString& name, const QString& value)
{
    m_packageVariables->SetVariable(name, value, nullptr, false, true);
}

// An unset variable and one holding empty text both come back as an empty string. Where that
// difference matters, as in AvailableVersions, GetValue is called directly.
QString Package::TextVariable(const QString& name) const
{
    const QVariant value = m_packageVariables->GetValue(name, true);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void Package::StoreIDEIntegrationData(const IDEIntegrationData& data)
{
    // This copy stays as given while the variables change; it later supplies the Eclipse path
    // template and the version ranges that SetXcodePath validates against.
    m_ideIntegrationData = data;
    SetSetting(Core::eclipsePathVariableName(), data.GetEmbeddedEclipsePath());
    // A path shown to the user for the previous data must not outlive it; SetEclipsePath sets it
    // again on request.
    m_packageVariables->UnsetVariable(Core::eclipseUserVisiblePathVariableName());
    SetEclipseSelection(data.GetEclipseSelection());
    SetSetting(Core::xcodePathVariableName(), data.GetXcodePath());
    SetXcodeSelection(data.GetXcodeSelection());
    for (const bool buildTools : { false, true })
    {
        // Availability is judged by whether the variable exists, so leftovers are removed before
        // the new ones are written. If 2017 was stored before and the new data has only 2019, 2017
        // would otherwise still be listed.
        for (const char* year : supportedYears)
            m_packageVariables->UnsetVariable(
                VisualStudioIntegrationVariable(QLatin1String(year), buildTools));
        const QList<Core::Version> versions = buildTools
            ? data.GetAvailableVisualStudioBuildToolsVersions()
            : data.GetAvailableVisualStudioVersions();
        for (const Core::Version& version : versions)
        {
            const bool selected = buildTools ? data.IsVisualStudioBuildToolsVersionSelected(version)
                                             : data.IsVisualStudioVersionSelected(version);
            SetSetting(VisualStudioIntegrationVariable(version.ToString(), buildTools),
                Flag(selected));
        }
    }
}

bool Package::SetEclipsePath(const QString& path, QString& reason, bool setUserVisiblePath)
{
    // An empty path skips validation and clears the setting. A rejected path returns before any
    // variable is written, so the previous one stays in force.
    if (!path.isEmpty() && !ValidateEclipsePath(path, reason))
        return false;
    SetSetting(Core::eclipsePathVariableName(), path);
    // Without the flag the user-visible path keeps its earlier value and may differ from the path
    // in use.
    if (setUserVisiblePath)
        m_packageVariables->SetVariable(Core::eclipseUserVisiblePathVariableName(), path);
    return true;
}

bool Package::SetXcodePath(const QString& path, QString& reason)
{
    QString version;
    if (!path.isEmpty())
    {
        // An empty version means rejection, and nothing is written. An empty path skips this call
        // and leaves version empty, so path and version are cleared together.
        version = ValidateXcode(path, m_ideIntegrationData.GetSupportedXcodeVersions(), reason);
        if (version.isEmpty())
            return false;
    }
    SetSetting(Core::xcodePathVariableName(), path);
    SetSetting(Core::xcodeVersionVariableName(), version);
    return true;
}

void Package::SetEclipseSelection(DataModel::EclipseSource source)
{
    SetSetting(Core::eclipseUserSelectionVariableName(), DataModel::EclipseSourceToString(source));
}

void Package::SetXcodeSelection(DataModel::XCodeSource source)
{
    SetSetting(Core::xcodeUserSelectionVariableName(), DataModel::XCodeSourceToString(source));
}

void Package::SetUserLogFileLocation(const QString& path)
{
    SetSetting(Core::userLogFilePathVariableName(), path);
}

void Package::ResolveEmbeddedEclipsePath(MetaVariables::MetaVariablesManager* componentVariables)
{
    if (GetEclipseSource() != DataModel::EclipseSource::Embedded || !componentVariables)
        return;
    bool ok = true;
    // The template comes from the stored data, not from the path variable, so a second call with
    // other component variables starts from the unresolved text again.
    const QString path =
        componentVariables->ResolveAllNames(m_ideIntegrationData.GetEmbeddedEclipsePath(), ok);
    if (ok)
        SetSetting(Core::eclipsePathVariableName(), path);
}

QString Package::GetEclipsePath(bool userVisible) const
{
    return TextVariable(
        userVisible ? Core::eclipseUserVisiblePathVariableName() : Core::eclipsePathVariableName());
}

DataModel::EclipseSource Package::GetEclipseSource() const
{
    return DataModel::StringToEclipseSource(TextVariable(Core::eclipseUserSelectionVariableName()));
}

QString Package::GetXcodePath() const
{
    return TextVariable(Core::xcodePathVariableName());
}

DataModel::XCodeSource Package::GetXcodeSource() const
{
    return DataModel::StringToXCodeSource(TextVariable(Core::xcodeUserSelectionVariableName()));
}

QString Package::GetUserLogFileLocation() const
{
    return TextVariable(Core::userLogFilePathVariableName());
}

QStringList Package::AvailableVersions(bool buildTools) const
{
    QStringList result;
    for (const char* year : supportedYears)
    {
        const QVariant value =
            m_packageVariables->GetValue(VisualStudioIntegrationVariable(QLatin1String(year),
                                             buildTools),
                true);
        // A value of 0 passes too, since only existence counts here; whether the version is
        // selected is a separate question.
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

bool Package::IsVisualStudioVersionSelected(const QString& version) const
{
    return TextVariable(VisualStudioIntegrationVariable(version, false)) == QLatin1String("1");
}

bool Package::IsVisualStudioBuildToolsVersionSelected(const QString& version) const
{
    return TextVariable(VisualStudioIntegrationVariable(version, true)) == QLatin1String("1");
}

// Either value creates the variable if it was absent, and AvailableVersions then lists that
// version if it is one of the supported years.
void Package::SetVisualStudioVersionSelected(const QString& version, bool selected)
{
    SetSetting(VisualStudioIntegrationVariable(version, false), Flag(selected));
}

void Package::SetVisualStudioBuildToolsVersionSelected(const QString& version, bool selected)
{
    SetSetting(VisualStudioIntegrationVariable(version, true), Flag(selected));
}

} // namespace InstallClient
} // namespace TarvoInstaller
