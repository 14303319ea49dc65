/*
 * Runs an installation, change, update or removal without user interaction. Prepare turns the
 * options into a loaded session with an active product, and any result other than proceed ends the
 * run with that return code. After that the work is driven by events: ConnectSession attaches the
 * handlers, loading the product packages starts the chain, and Run waits in the event loop until
 * InstallationCompleted makes it quit. The exitCode member then decides the closing lines and is
 * returned. The session from Initialize must exist before Run.
 */
#include "app/InstallExecutorSilent.h"

#include "app/RunModeConsole.h"
#include "app/RunModeKeys.h"
#include "core/Log.h"
#include "datamodel/Manifest.h"
#include "installclient/IInstaller.h"
#include "installclient/ProductUIModel.h"

#include <QDir>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Results of IInstaller::SetActiveProduct.
constexpr int alreadyInstalled = 1;
// These numbers have to match what ActivateProduct returns; 0 stands for success and is tested
// directly in Activate.
constexpr int notInstalled = 2;
constexpr int notFound = 3;
constexpr int notSupported = 4;
// Prepare's answer for "go on".
constexpr int proceed = -1;

// Remove shares the default branch with any mode not named here, so a new mode that can meet this
// result needs its own case.
const char* NotInstalledKey(Core::InstallMode mode)
{
    switch (mode)
    {
    case Core::InstallMode::Modify:
        return RunModeKeys::NotInstalledModify;
    case Core::InstallMode::Repair:
        return RunModeKeys::NotInstalledRepair;
    case Core::InstallMode::Update:
        return RunModeKeys::NotInstalledUpdate;
    default:
        return RunModeKeys::NotInstalledRemove;
    }
}

// These modes work on a product that is already there, so a missing version can be looked up among
// the installed ones. Install is left out, since it has nothing installed to look at.
bool NeedsInstalledVersion(Core::InstallMode mode)
{
    return mode == Core::InstallMode::Modify || mode == Core::InstallMode::Repair
        || mode == Core::InstallMode::Remove || mode == Core::InstallMode::Update;
}

} // namespace

InstallExecutorSilent::InstallExecutorSilent(std::unique_ptr<Parser> parser, int argc, char** argv)
    : InstallExecutor(std::move(parser), argc, argv)
{
    CreateCoreApplication();
}

int InstallExecutorSilent::Run()
{
    // Queued, so that a completion signalled before exec() starts is still handled once the loop
    // runs; a direct quit() at that point would be lost. The errors are connected first and so are
    // printed before the loop is told to quit.
    connect(this, &InstallExecutor::InstallationCompleted, this,
        &InstallExecutorSilent::PrintUserInterfaceErrors, Qt::QueuedConnection);
    connect(this, &InstallExecutor::InstallationCompleted, QCoreApplication::instance(),
        &QCoreApplication::quit, Qt::QueuedConnection);

    QString id;
    QString version;
    QString language;
    // Prepare fills the three strings, and the closing lines need them again to find the log file.
    const int early = Prepare(id, version, language);
    if (early != proceed)
        return early;

    // The handlers must be attached before the loading starts, or a signal sent during the call
    // would reach nobody and the loop could wait for good.
    ConnectSession();
    installer->LoadProductUnifiedPackages();
    QCoreApplication::exec();
    PrintFinalLines(id, version, language);
    return exitCode;
}

// The order of the steps matters: the configuration comes before the package, the package and the
// cache come before the product, and the version is settled before the product is activated.
// Returns proceed or a Core::ReturnCode, so no return code may ever have the value -1.
int InstallExecutorSilent::Prepare(QString& id, QString& version, QString& language)
{
    if (parser->IsSet(Parser::InstallAction))
        installMode = parser->ParseAction(parser->GetValue(Parser::InstallAction));
    if (installMode == Core::InstallMode::None)
    {
        installMode = Core::InstallMode::Install;
        Core::Log::LogWarning(QStringLiteral(
            "<Installer> Install mode is not set or incorrect. Set mode to 'install'"));
    }

    // Without the option the consent counts as No. A value that is neither Yes nor No leaves the
    // session's status untouched.
    auto consent = Core::CommandLine::YesNoParameter::No;
    if (parser->IsSet(Parser::TarvoSWImprovementProgramConsent))
        consent = parser->ParseYesNoParameterValue(
            parser->GetValue(Parser::TarvoSWImprovementProgramConsent));
    if (consent == Core::CommandLine::YesNoParameter::Yes)
        installer->SetTSIPConsentStatus(TSIPConsentStatus::Yes);
    else if (consent == Core::CommandLine::YesNoParameter::No)
        installer->SetTSIPConsentStatus(TSIPConsentStatus::No);

    installer->SetConsoleMode(true);
    const int loaded = LoadConfiguration(*installer);
    if (loaded != Core::ReturnCode::Success)
        return loaded;

    // Only Install asks for the licence. The check stands before the download cache is moved and
    // the package is loaded, so a run without acceptance ends before either happens.
    if (installMode == Core::InstallMode::Install
        && parser->ParseEulaAcceptance(parser->GetValue(Parser::Eula))
            != Core::CommandLine::EulaAcceptCode::Accept)
    {
        PrintKey(RunModeKeys::EulaNotAccepted);
        return Core::ReturnCode::InvalidCommandLine;
    }

    // Comes before the package and the cache are loaded, so both steps already find the new
    // location set.
    PrintDownloadCacheChange();
    if (!LoadPackageOption(*installer, parser->IsSet(Parser::PackagePath),
            parser->GetValue(Parser::PackagePath)))
        return Core::ReturnCode::Error;
    Core::Log::LogMessage(QStringLiteral("Load installer cache"));
    installer->LoadInstallerCache();

    id = parser->GetValue(Parser::ProductId);
    version = parser->GetValue(Parser::ProductVersion);
    language = parser->GetValue(Parser::ProductLanguage);
    // The download configuration is asked only when the command line names no product. The call
    // gets all three strings, so the product it names can bring its own version and language.
    if (id.isEmpty())
        installer->GetActiveProductFromDownloadConfig(id, version, language);
    if (id.isEmpty())
    {
        PrintKey(RunModeKeys::ProductIdNotSet);
        return Core::ReturnCode::InvalidCommandLine;
    }
    const int chosen = ChooseVersion(id, version);
    if (chosen != proceed)
        return chosen;
    return Activate(id, version, language);
}

// Console counterpart of LogDownloadCacheChange; like it, it stays silent when nothing was
// requested or the folder is already in use.
void InstallExecutorSilent::PrintDownloadCacheChange()
{
    const DownloadCacheChange change = ApplyDownloadCacheOption();
    if (change.result == DownloadCacheChange::Changed)
        PrintKey(RunModeKeys::DownloadCacheChanged, { change.requested });
    else if (change.result == DownloadCacheChange::Locked)
        PrintKey(RunModeKeys::DownloadCacheLocked, { change.requested, change.current });
}

// Fills in version only when exactly one installed version fits. A version from the command line
// is kept as it is, and with no match version stays empty and Activate deals with the product.
int InstallExecutorSilent::ChooseVersion(const QString& id, QString& version)
{
    if (!version.isEmpty() || !NeedsInstalledVersion(installMode))
        return proceed;
    QList<Core::Version> candidates;
    for (const auto& product : installer->GetInstalledProducts())
    {
        const Index index = product->GetIndex();
        // The same version may be installed in several languages and counts once. Version 1.0 in
        // two languages gives one candidate and goes on with 1.0; versions 1.0 and 2.0 give two,
        // which are printed, and the run ends with Error.
        if (index.id == id && !candidates.contains(index.version))
            candidates.append(index.version);
    }
    if (candidates.size() == 1)
    {
        version = candidates.first().ToString();
        Core::Log::LogMessage(
            QStringLiteral("A unique version of the product has been found %1, continuing with it")
                .arg(version));
    }
    else if (candidates.size() > 1)
    {
        PrintKey(RunModeKeys::AmbiguousVersions, { QString::number(candidates.size()) });
        for (const Core::Version& candidate : candidates)
            PrintLine(QStringLiteral("        %1").arg(candidate.ToString()));
        return Core::ReturnCode::Error;
    }
    return proceed;
}

// Translates the result of the activation into a message. Only 0 lets the run go on; the others
// print their reason and share the return code Error.
int InstallExecutorSilent::Activate(const QString& id, const QString& version,
    const QString& language)
{
    Core::Log::LogMessage(QStringLiteral("Setting active product."));
    const int result = ActivateProduct(*installer, id, version, language, installMode);
    const QStringList objectId{ DataModel::Manifest::GenerateObjectId(id, version, language) };
    switch (result)
    {
    case 0:
        return proceed;
    case alreadyInstalled:
        PrintKey(RunModeKeys::AlreadyInstalled, objectId);
        break;
    case notInstalled:
        PrintKey(NotInstalledKey(installMode), objectId);
        break;
    case notFound:
        PrintKey(RunModeKeys::ProductNotFound, objectId);
        break;
    case notSupported:
    // Shares the text for an unsupported action, so a result unknown to this code also stops the
    // run with a message.
    default:
        PrintKey(RunModeKeys::ActionNotSupported, objectId);
        break;
    }
    return Core::ReturnCode::Error;
}

// Must run before the packages are loaded and only once per session, since a second call would
// attach each handler twice.
void InstallExecutorSilent::ConnectSession()
{
    IInstaller* session = installer.get();
    connect(session, &IInstaller::PrerequisitesChecked, this,
        &InstallExecutorSilent::CheckPrerequisitesResponse);
    connect(session, &IInstaller::LoadProductUnifiedPackagesComplete, this,
        &InstallExecutorSilent::LoadProductUnifiedPackagesComplete);
    connect(session, &IInstaller::installationCompleted, this,
        &InstallExecutorSilent::ProceedInstallationCompleteEvent);
    connect(session, &IInstaller::connectionFailed, this, &InstallExecutorSilent::ConnectionError);
    connect(session, &IInstaller::PayloadDownloadFailed, this,
        &InstallExecutorSilent::PayloadDownloadFailed);
    connect(session, &IInstaller::CheckOfProductUpdateFinished, this,
        &InstallExecutorSilent::ProductUpdatesChecked);
}

void InstallExecutorSilent::PrintFinalLines(const QString& id, const QString& version,
    const QString& language)
{
    if (exitCode == Core::ReturnCode::Success)
    {
        // An update is reported as started rather than completed, unlike a removal or an
        // installation.
        if (installMode == Core::InstallMode::Remove)
            PrintKey(RunModeKeys::UninstallationCompleted);
        else if (installMode == Core::InstallMode::Update)
            PrintKey(RunModeKeys::UpdateStarted);
        else
            PrintKey(RunModeKeys::InstallationCompleted);
    }
    else if (exitCode == Core::ReturnCode::Cancel)
    {
        // For an update, Cancel is reported as no updates found; in the other modes it prints no
        // closing message, only the log file if there is one.
        if (installMode == Core::InstallMode::Update)
            PrintKey(RunModeKeys::NoUpdatesFound);
    }
    else
    {
        PrintKey(RunModeKeys::CompletedWithCode, { QString::number(exitCode) });
    }
    // Uses the version that Prepare ended up with, so a version found by ChooseVersion also leads
    // to the right log. An empty location prints no line.
    const QString log =
        installer->GetUserLogFileLocation(Index{ id, Core::Version(version), language });
    if (!log.isEmpty())
        PrintLine(QStringLiteral("Log file: %1").arg(log));
}

void InstallExecutorSilent::PrintUserInterfaceErrors()
{
    // Runs from the event loop, so exitCode must be set by the time the queued call is delivered.
    // Codes other than Error print no details here.
    if (exitCode != Core::ReturnCode::Error)
        return;
    for (const QString& error : installer->GetUserInterfaceErrors())
        PrintLine(error);
}

} // namespace InstallClient
} // namespace TarvoInstaller
