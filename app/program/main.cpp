// The installer program: opens the main log, lets the run-mode choice build the executor of
// this run, drives it and turns every failure into a console line and an exit code.

#include "app/AppTexts.h"
#include "app/InstallExecutor.h"
#include "app/RunModeRegistry.h"
#include "app/cli/sequences/InstallExecutorCLI.h"
#include "app/gui/InstallExecutorGUI.h"
#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/LogNamingPolicy.h"
#include "core/utils/ConsoleWriter.h"
#include "installclient/Installer.h"

#include <exception>
#include <memory>

using namespace TarvoInstaller;
using InstallClient::InstallExecutor;

namespace {

// main's own policy; the executors keep another with the same base name.
Core::LogNamingPolicyUnified logNamingPolicy(QStringLiteral("installer"));

void RegisterProgramParts()
{
    InstallClient::RegisterSessionFactory([](const QString& manifestPath) {
        return std::unique_ptr<InstallClient::IInstaller>(
            std::make_unique<InstallClient::Installer>(manifestPath));
    });
    InstallClient::RegisterFrontEndExecutor(InstallClient::FrontEnd::Graphical,
        [](std::unique_ptr<InstallExecutor::Parser> parser, int argc, char** argv) {
            return std::unique_ptr<InstallExecutor>(
                std::make_unique<InstallClient::InstallExecutorGUI>(std::move(parser), argc, argv));
        });
    InstallClient::RegisterTextFrontEnd();
}

void ReportFailure(const QString& reason)
{
    Core::Utils::ConsoleWriter::Message(
        QString::fromLatin1(InstallClient::AppTexts::FailedWithError).arg(reason), true);
}

} // namespace

int main(int argc, char** argv)
{
    Core::Log::UpdateLocation(logNamingPolicy);
    Core::Log::OpenLogFile(QString(), false);
    Core::Log::SetDebugLogLevel(true);
    Core::Log::LogMessage(QString::fromLatin1(InstallClient::AppTexts::Launched));
    RegisterProgramParts();

    int exitCode = Core::ReturnCode::Error;
    std::unique_ptr<InstallExecutor> executor;
    try
    {
        executor = InstallExecutor::GetInstallExecutor(argc, argv);
        executor->Initialize();
        exitCode = executor->Run();
        executor->SelfRemove();
    }
    catch (const Core::CoreException& exception)
    {
        exitCode =
            exception.GetReason() == QLatin1String(InstallClient::AppTexts::CommandLineException)
            ? Core::ReturnCode::InvalidCommandLine
            : Core::ReturnCode::Error;
        ReportFailure(exception.GetReason());
    }
    catch (const std::exception& exception)
    {
        exitCode = Core::ReturnCode::Error;
        ReportFailure(QString::fromLocal8Bit(exception.what()));
    }

    // The session goes first: its worker thread and pool tasks end before the finish line,
    // which stays the last line of the log.
    executor.reset();
    Core::Log::LogMessage(QString::fromLatin1(InstallClient::AppTexts::FinishedWithCode), exitCode);
    Core::Log::CloseUserLogFile();
    Core::Log::CloseLogFile(false);
    return exitCode;
}
