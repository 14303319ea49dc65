// The silent mode once the product's packages are loaded: selection, custom properties,
// locations and the step that follows.

#include "app/InstallExecutorSilent.h"

#include "app/RunModeConsole.h"
#include "app/RunModeKeys.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/Version.h"
#include "datamodel/Helpers.h"
#include "installclient/IInstaller.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Selection = Core::CommandLine::ComponentsSelection;

} // namespace

// Takes the run from the loaded packages to the next request, in a fixed order: prerequisites of
// the product, component selection, custom properties, location, then the step for the mode. Each
// branch that makes an asynchronous request returns straight after it, and the matching slot
// carries on.
void InstallExecutorSilent::LoadProductUnifiedPackagesComplete(bool ok)
{
    Core::Log::LogMessage(QStringLiteral("Load product unified packages completed."));
    if (!ok)
    {
        PrintKey(RunModeKeys::FailLoadPackage, { parser->GetValue(Parser::PackagePath) });
        Complete(Core::ReturnCode::Error);
        return;
    }
    // On false the exit code is set and the run already ended, so Complete must not be called
    // here.
    if (!CheckActiveProductPrerequsites())
        return;
    // The mode is tested first, so a components option given in another mode is not even parsed.
    if ((installMode == Core::InstallMode::Install || installMode == Core::InstallMode::Modify)
        && !SetComponentsToInstall())
    {
        PrintKey(RunModeKeys::FailSelectComponents);
        Complete(Core::ReturnCode::InvalidCommandLine);
        return;
    }
    // Applied ahead of the location and prerequisite requests below, so that they are made with
    // the product's properties already set.
    ProcessCustomProperties();

    if (installMode == Core::InstallMode::Install && parser->IsSet(Parser::InstallDir))
    {
        // A queued connection copies its arguments into an event, which Qt can do only for types
        // known to its meta-object system. The registration therefore has to come before the
        // connect.
        qRegisterMetaType<SetLocationStatus>("TarvoInstaller::InstallClient::SetLocationStatus");
        // Connected before the location is requested so that the answer cannot be missed. Being
        // queued, the slot runs from the event loop, after this method has returned.
        connect(installer.get(), &IInstaller::InstallationLocationProcessed, this,
            &InstallExecutorSilent::InstallationLocationProcessed, Qt::QueuedConnection);
        installer->SetInstallationLocation(parser->GetValue(Parser::InstallDir));
        return;
    }
    if (installMode == Core::InstallMode::Download)
    {
        if (parser->IsSet(Parser::DownloadDir))
        {
            const QString folder = parser->GetValue(Parser::DownloadDir);
            Core::Log::LogMessage(QStringLiteral("Setting download directory to '%1'").arg(folder));
            // With the default connection type the slot may run inside SetDownloadLocation, and
            // may even have started or ended the run when that call returns. Nothing but the
            // return may follow it.
            connect(installer.get(), &IInstaller::DownloadLocationProcessed, this,
                &InstallExecutorSilent::DownloadLocationProcessed);
            installer->SetDownloadLocation(folder);
            return;
        }
        exitCode = Core::ReturnCode::Success;
        // Download mode starts directly, without the checks after component selection and before
        // installation.
        StartRun();
        return;
    }
    // A provisional result: StopOnCritical, StopRun and Complete replace it if a later step ends
    // the run differently.
    exitCode = Core::ReturnCode::Success;
    if (installMode == Core::InstallMode::Update)
    {
        PrintKey(RunModeKeys::CheckUpdateStarted);
        // The answer arrives in ProductUpdatesChecked, which starts the download or ends the run.
        installer->StartProductUpdateCheck();
        return;
    }
    // Reached by the remaining modes and by an installation without an install directory option;
    // CheckPrerequisitesResponse takes over from here.
    installer->CheckPrerequisitesAfterComponentSelection();
}

// Resumes an installation that was waiting for its directory. Changed is the one status that lets
// it go on; the others print their reason and share the Error ending below the switch.
void InstallExecutorSilent::InstallationLocationProcessed(SetLocationStatus status,
    QString previousValue, QString requestedValue)
{
    switch (status)
    {
    case SetLocationStatus::Changed:
        // LoadProductUnifiedPackagesComplete returned before storing its provisional Success, so
        // it is stored here.
        exitCode = Core::ReturnCode::Success;
        installer->CheckPrerequisitesAfterComponentSelection();
        return;
    case SetLocationStatus::FailedDirectoryLocked:
        // The order matters: the requested directory fills %1 and the previous one %2.
        PrintKey(RunModeKeys::InstallDirLocked, { requestedValue, previousValue });
        break;
    case SetLocationStatus::FailedInsufficientPermissions:
        PrintKey(RunModeKeys::InstallDirPermissions, { requestedValue });
        break;
    case SetLocationStatus::FailedNoDirectory:
        PrintKey(RunModeKeys::InstallDirNoDirectory, { requestedValue });
        break;
    // Skipped counts as a failure too, as the directory asked for was not set; a status unknown to
    // this switch ends the same way.
    case SetLocationStatus::Skipped:
    case SetLocationStatus::FailedInternalError:
    default:
        PrintKey(RunModeKeys::InstallDirInternalError, { requestedValue });
        break;
    }
    Complete(Core::ReturnCode::Error);
}

void InstallExecutorSilent::DownloadLocationProcessed(SetLocationStatus status,
    QString requestedValue)
{
    // A download folder that cannot be used ends the run; nothing is downloaded elsewhere.
    if (status != SetLocationStatus::Changed)
    {
        PrintKey(RunModeKeys::DownloadDirFailed, { requestedValue });
        Complete(Core::ReturnCode::Error);
        return;
    }
    exitCode = Core::ReturnCode::Success;
    StartRun();
}

// False makes the caller end the run with InvalidCommandLine. A missing option and the Default
// type both leave the session's selection untouched and count as success.
bool InstallExecutorSilent::SetComponentsToInstall()
{
    if (!parser->IsSet(Parser::Components))
    {
        Core::Log::LogMessage(
            QStringLiteral("<Installer> No components set, select default components"));
        return true;
    }
    const Selection selection =
        parser->ParseComponentsParameter(parser->GetValue(Parser::Components));
    switch (selection.type)
    {
    case Selection::Default:
        Core::Log::LogMessage(QStringLiteral("<Installer> Select default components"));
        return true;
    case Selection::All:
        Core::Log::LogMessage(QStringLiteral("<Installer> Select all components"));
        installer->SelectAllComponents();
        return true;
    case Selection::List:
    {
        Core::Log::LogMessage(QStringLiteral("<Installer> Select components list"));
        QList<QString> notFound;
        const bool selected = installer->SelectComponentsByList(selection.ids, notFound);
        // The ids that were not found go on one line, so missing "a" and "b" are shown as "a b".
        // If the selection fails with none missing, nothing is printed here, and the caller's
        // general message is the only one.
        if (!selected && !notFound.isEmpty())
            PrintKey(RunModeKeys::FailSelectComponentsList,
                { QStringList(notFound).join(QLatin1Char(' ')) });
        return selected;
    }
    case Selection::Invalid:
        break;
    }
    Core::Log::LogError(QStringLiteral("<Installer> Selection components value is incorrect"));
    return false;
}

// Passes the recognised extra parameters of the command line to the session. A property that is
// absent leaves the matching setting as it was.
void InstallExecutorSilent::ProcessCustomProperties()
{
    const auto& properties = parser->GetAdditionalParameters();
    if (properties.isEmpty())
        return;
    struct Integration
    {
        const QString& name;
        const char* year;
        bool buildTools;
    };
    const Integration integrations[] = {
        { Core::visualStudio2017NeedIntegration(), "2017", false },
        { Core::visualStudio2019NeedIntegration(), "2019", false },
        { Core::visualStudio2017BuildToolsNeedIntegration(), "2017", true },
        { Core::visualStudio2019BuildToolsNeedIntegration(), "2019", true },
    };
    for (const Integration& integration : integrations)
    {
        // An absent property reads as an empty string, and like other text that is not exactly "1"
        // or "0" it is skipped, so "true" changes nothing. For example, "0" for the 2019 build
        // tools property calls SetVisualStudioBuildToolsVersionSelected with version 2019 and
        // false.
        const QString value = properties.value(integration.name);
        if (value != QLatin1String("1") && value != QLatin1String("0"))
            continue;
        const Core::Version version(QString::fromLatin1(integration.year));
        const bool selected = value == QLatin1String("1");
        if (integration.buildTools)
            installer->SetVisualStudioBuildToolsVersionSelected(version, selected);
        else
            installer->SetVisualStudioVersionSelected(version, selected);
    }
    if (properties.contains(Core::eclipseUserSelectionVariableName()))
    {
        const DataModel::EclipseSource source = DataModel::StringToEclipseSource(
            properties.value(Core::eclipseUserSelectionVariableName()));
        installer->SetEclipseSource(source);
        // The path matters for a custom source alone. Without one the source stays Custom and the
        // run goes on with a warning in the log.
        if (source == DataModel::EclipseSource::Custom)
        {
            if (properties.contains(Core::eclipsePathVariableName()))
                installer->SetEclipsePath(properties.value(Core::eclipsePathVariableName()));
            else
                Core::Log::LogWarning(QStringLiteral("Path to external Eclipse is not specified."));
        }
    }
    // No separate source property exists here: giving the path is itself what selects the custom
    // source.
    if (properties.contains(Core::xcodePathVariableName()))
    {
        installer->SetXCodePath(properties.value(Core::xcodePathVariableName()));
        installer->SetXCodeSource(DataModel::XCodeSource::Custom);
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller
