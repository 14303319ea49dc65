#pragma once

// The unattended run mode: installs, modifies, repairs, removes, downloads or updates one
// product from the command line alone and reports in short console lines.
//
// Run does the synchronous preamble and activation, then runs the event loop; the slots
// carry the run on (selection and locations, prerequisite checks, the update check, the
// completion) until InstallationCompleted ends the loop.

#include "app/InstallExecutor.h"
#include "core/GlobalVariables.h"
#include "datamodel/Display.h"
#include "datamodel/Enumerations.h"
#include "installclient/graph/InstallationDirectorySetter.h"
#include "installclient/package/ExecutionStatus.h"
#include "installclient/package/Index.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QList>
#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

class InstallExecutorSilent : public InstallExecutor
{
    Q_OBJECT
public:
    InstallExecutorSilent(std::unique_ptr<Parser> parser, int argc, char** argv);

    int Run() override;

public slots:
    void CheckPrerequisitesResponse(TarvoInstaller::DataModel::PreRequisiteSequence sequence);
    void LoadProductUnifiedPackagesComplete(bool ok);
    void ProceedInstallationCompleteEvent(TarvoInstaller::InstallClient::ExecutionStatus status);
    void ProductUpdatesChecked(TarvoInstaller::InstallClient::ExecutionStatus status,
        QMap<TarvoInstaller::InstallClient::Index, TarvoInstaller::DataModel::Display> updatesInfo);
    void ConnectionError();
    void PayloadDownloadFailed(QString url);

private:
    // The preamble up to the activation; a non-negative result ends Run with it.
    int Prepare(QString& id, QString& version, QString& language);
    int ChooseVersion(const QString& id, QString& version);
    int Activate(const QString& id, const QString& version, const QString& language);
    void PrintDownloadCacheChange();
    void ConnectSession();
    void PrintFinalLines(const QString& id, const QString& version, const QString& language);

    bool SetComponentsToInstall();
    void ProcessCustomProperties();
    void InstallationLocationProcessed(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString previousValue, QString requestedValue);
    void DownloadLocationProcessed(TarvoInstaller::InstallClient::SetLocationStatus status,
        QString requestedValue);

    bool CheckActiveProductPrerequsites();
    bool CheckPrerequsites();
    void PrintPrerequsitesToConsole(const QList<PreRequisiteManager::PreRequisiteResult>& results);
    bool StopOnCritical(const QList<PreRequisiteManager::PreRequisiteResult>& critical,
        const QList<PreRequisiteManager::PreRequisiteResult>& warnings);
    void StartRun();
    // Ends the run with Error; a run whose operations may have begun is rolled back first
    // and ends when the session reports its completion.
    void StopRun();
    void Complete(int code);
    void PrintUserInterfaceErrors();

    Core::InstallMode installMode = Core::InstallMode::None;
    bool runStarted = false;
    bool stopping = false;
};

} // namespace InstallClient
} // namespace TarvoInstaller
