#pragma once

// The run mode of the full-screen text interface: prepares the session like the other
// interactive modes, picks the product, runs the flow manager until the interface ends and
// returns the exit code of the last completion the session reported.

#include "app/InstallExecutor.h"
#include "installclient/package/ExecutionStatus.h"

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class InstallExecutorCLI : public InstallExecutor
{
    Q_OBJECT

public:
    InstallExecutorCLI(std::unique_ptr<Parser> parser, int argc, char** argv);

    int Run() override;
    static void registerInstallerTypes();

signals:
    void InstallationCompleted();

public slots:
    void ProceedInstallationCompleteEvent(TarvoInstaller::InstallClient::ExecutionStatus status);

private:
    // Steps before the interface starts; a non-negative result ends the run with it.
    int Prepare();
};

// Registers the text run mode with the run-mode choice.
void RegisterTextFrontEnd();

} // namespace InstallClient
} // namespace TarvoInstaller
