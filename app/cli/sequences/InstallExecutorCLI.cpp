/*
 * Turns the command line into one run of the text interface and yields the process exit code.
 * Prepare loads the configuration, package and cache; Run then settles on a product, checks that
 * the terminal can carry the interface, and hands the starting flow to the manager before entering
 * the event loop. The session's completion signal writes exitCode, and the manager's own
 * completion signal ends the loop.
 */
#include "InstallExecutorCLI.h"

#include "CliInstallationFlowManager.h"
#include "SequenceHelpers.h"
#include "SequenceTexts.h"

#include "app/AppTexts.h"
#include "app/RunModeConsole.h"
#include "app/RunModeRegistry.h"
#include "app/cli/screens/BaseProductInfo.h"
#include "core/utils/ConsoleWriter.h"
#include "datamodel/Manifest.h"
#include "installclient/IInstaller.h"
#include "installclient/ProductUIModel.h"
#include "installclient/Proxy.h"
#include "installclient/graph/PreRequisitesChecker.h"

namespace TarvoInstaller {
namespace InstallClient {

using namespace CLI;

namespace {

void Console(const QString& text)
{
    Core::Utils::ConsoleWriter::Message(text, true);
}

// The flow that starts for the session's mode; None for a mode without one.
InstallFlow FlowOfMode(Core::InstallMode mode)
{
    switch (mode)
    {
    // InstallMode::None and the flow None differ: a session without a mode lands on the dashboard,
    // while an unlisted mode yields the flow None, which Run turns into an error exit.
    case Core::InstallMode::None:
        return Dashboard;
    case Core::InstallMode::Install:
        return Install;
    case Core::InstallMode::Repair:
        return Repair;
    case Core::InstallMode::Remove:
        return Remove;
    case Core::InstallMode::Download:
        return Download;
    case Core::InstallMode::Update:
        return Update;
    default:
        return None;
    }
}

} // namespace

InstallExecutorCLI::InstallExecutorCLI(std::unique_ptr<Parser> parser, int argc, char** argv)
    : InstallExecutor(std::move(parser), argc, argv)
{
    CreateCoreApplication();
}

void InstallExecutorCLI::registerInstallerTypes()
{
    LogInfo(SequenceLog::RegisteringTypes);
    qRegisterMetaType<ProductUIModel*>("Product*");
    qRegisterMetaType<Core::ReturnCode>("Core::ReturnCode");
    qRegisterMetaType<Core::InstallMode>("Core::InstallMode");
    qRegisterMetaType<PreRequisiteManager::ExecutedPrerequisites>(
        "PreRequisiteManager::ExecutedPrerequisites");
    qRegisterMetaType<DataModel::PreRequisiteSequence>("DataModel::PreRequisiteSequence");
    qRegisterMetaType<DataModel::EclipseSource>("EclipseSource");
    qRegisterMetaType<DataModel::XCodeSource>("XCodeSource");
    qRegisterMetaType<TSIPConsentStatus>("TSIPConsentStatus");
    qRegisterMetaType<ProxyConfiguration>("ProxyConfiguration");
    // The same enum is already registered as Core::InstallMode; Qt looks types up by name, so a
    // signature that spells it InstallMode needs this second entry.
    qRegisterMetaType<Core::InstallMode>("InstallMode");
    qRegisterMetaType<BaseProductInfo>("BaseProductInfo");
    LogInfo(SequenceLog::TypesRegistered);
}

void InstallExecutorCLI::ProceedInstallationCompleteEvent(ExecutionStatus status)
{
    // SuccessWithFail also exits as success; any other status gives Error. A later completion
    // overwrites an earlier one, so a failure followed by a success ends with Success.
    exitCode = status == ExecutionStatus::Success || status == ExecutionStatus::SuccessWithFail
        ? Core::ReturnCode::Success
        : Core::ReturnCode::Error;
    emit InstallationCompleted();
}

int InstallExecutorCLI::Prepare()
{
    installer->SetConsoleMode(true);
    const int rc = LoadConfiguration(*installer);
    if (rc != Core::ReturnCode::Success)
        return rc;
    LogDownloadCacheChange(ApplyDownloadCacheOption());
    if (!LoadPackageOption(*installer, parser->IsSet(QStringLiteral("package-path")),
            parser->GetValue(QStringLiteral("package-path"))))
        return Core::ReturnCode::Error;
    LogInfo(SequenceLog::LoadInstallerCache);
    installer->LoadInstallerCache();
    // Qt calls receivers in connection order, so exitCode is already set when a sequence that
    // connects later handles the same completion.
    connect(installer.get(), &IInstaller::installationCompleted, this,
        &InstallExecutorCLI::ProceedInstallationCompleteEvent);
    // Negative means carry on; zero cannot serve, because Run returns it as a final result.
    return -1;
}

int InstallExecutorCLI::Run()
{
    const int prepared = Prepare();
    if (prepared >= 0)
        return prepared;
    QString id = parser->GetValue(QStringLiteral("product-id"));
    QString version = parser->GetValue(QStringLiteral("product-ver"));
    QString language = parser->GetValue(QStringLiteral("product-lang"));
    if (id.isEmpty())
        installer->GetActiveProductFromDownloadConfig(id, version, language);

    auto manager = std::make_unique<CliInstallationFlowManager>(installer.get());
    // A terminal that cannot carry the interface ends the run here, before curses could end
    // the process.
    if (!manager->CanStartNcurses() || !manager->Initialize())
    {
        Core::Utils::ConsoleWriter::Message(SequenceKeys::CLIFailToSetupTerminal, true);
        return Core::ReturnCode::Error;
    }
    // Queued because StartExecution runs before exec: a direct quit at that point would have no
    // effect, whereas the posted call waits until the loop runs.
    connect(manager.get(), &CliInstallationFlowManager::InstallationComplete, application.get(),
        &QCoreApplication::quit, Qt::QueuedConnection);
    try
    {
        InstallFlow flow = Dashboard;
        if (!id.isEmpty())
        {
            const Core::InstallMode action =
                parser->ParseAction(parser->GetValue(QStringLiteral("action")));
            const int result = action != Core::InstallMode::None
                ? installer->SetActiveProduct(id, version, language, action)
                : installer->SetActiveProduct(id, version, language);
            LogInfo(QString::fromUtf8(SequenceLog::ActiveProductSet)
                        .arg(DataModel::Manifest::GenerateObjectId(id, version, language))
                        .arg(static_cast<int>(action))
                        .arg(result));
            manager->SetUpdateModeParameters(parser->GetUpdateModeParametersList());
            // The flow follows the mode the session reports, not the requested action, because
            // without an action the mode is left to the session. With an empty id this block is
            // skipped and the dashboard opens.
            flow = FlowOfMode(installer->GetInstallMode());
            if (flow == None)
            {
                Core::Log::LogError(QString::fromUtf8(SequenceLog::ModeNotImplemented));
                return Core::ReturnCode::Error;
            }
        }
        manager->StartExecution(flow);
        registerInstallerTypes();
        QCoreApplication::exec();
    }
    catch (const Core::CoreException& exception)
    {
        // The manager is destroyed before the message is written, so its screens cannot draw over
        // the text.
        manager.reset();
        exitCode = Core::ReturnCode::Error;
        Console(QString::fromUtf8(AppTexts::FailedWithError).arg(exception.GetReason()));
        return exitCode;
    }
    return exitCode;
}

void RegisterTextFrontEnd()
{
    RegisterFrontEndExecutor(FrontEnd::Text,
        [](std::unique_ptr<InstallExecutor::Parser> parser, int argc, char** argv) {
            // The executor, and with it the core application, is built when this factory is
            // called, not at registration; ownership of the parser moves into it.
            return std::make_unique<InstallExecutorCLI>(std::move(parser), argc, argv);
        });
}

} // namespace InstallClient
} // namespace TarvoInstaller
