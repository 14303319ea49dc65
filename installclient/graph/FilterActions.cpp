/*
 * Assembles the filter steps that prepare a component graph for a download or for work on an
 * installation, then runs them as one sequence. Both Execute methods build a fresh sequence on
 * every call and give it ownership of the filters, which all work on the same graph and pass
 * results along through its state. The order in which the steps are added is therefore part of the
 * behaviour. If a step throws out of Execute, the closing log message is not written.
 */
#include "installclient/graph/FilterActions.h"

#include "core/Log.h"
#include "core/utils/ExecutionSequence.h"
#include "installclient/graph/CoexistenceFilter.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/graph/IDEIntegrationDataFilter.h"
#include "installclient/graph/InstalledFilter.h"
#include "installclient/graph/LockInstallationDirectoryFilter.h"
#include "installclient/graph/PreRequisitesFilter.h"
#include "installclient/graph/SearcherFilter.h"
#include "installclient/graph/SizeFilter.h"
#include "installclient/package/Package.h"

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Sequence = DataModel::PreRequisiteSequence;

struct ModeTexts
{
    const char* run;
    const char* done;
};

ModeTexts TextsOf(Core::InstallMode mode)
{
    switch (mode)
    {
    case Core::InstallMode::Modify:
        return { Texts::runModify, Texts::doneModify };
    case Core::InstallMode::Repair:
        return { Texts::runRepair, Texts::doneRepair };
    case Core::InstallMode::Remove:
        return { Texts::runRemove, Texts::doneRemove };
    // Install lands here, as would any mode without a case of its own.
    default:
        return { Texts::runInstall, Texts::doneInstall };
    }
}

} // namespace

DownloadFilterAction::DownloadFilterAction(ComponentGraph* graph,
    const QString& unifiedPackagesCachePath, const QString& downloadCacheLocation)
    : BaseFilterAction(graph)
    , unifiedPackagesCachePath(unifiedPackagesCachePath)
    , downloadCacheLocation(downloadCacheLocation)
{
}

void DownloadFilterAction::Execute()
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::runDownload));
    auto sequence = std::make_unique<Core::Sequence::ExecutionSequence>();
    // The graph is reset before the other steps, so a download starts from a clean state; the
    // installation pipeline has no such step and works on the state it finds.
    sequence->AddStep(std::make_unique<ResetFilter>(graph));
    // No database is involved in a download, hence the null pointer.
    sequence->AddStep(std::make_unique<SearcherFilter>(graph, nullptr));
    sequence->AddStep(std::make_unique<DefaultSelectionFilter>(graph));
    // The empty arguments take the places where the installation pipeline passes the package cache
    // path, the package location and the loaded content manifests.
    sequence->AddStep(std::make_unique<SizeFilter>(graph, QString(), unifiedPackagesCachePath,
        downloadCacheLocation, QString(), QList<QString>()));
    sequence->Execute();
    Core::Log::LogMessage(QString::fromLatin1(Texts::doneDownload));
}

// Copies the paths but keeps plain pointers, so the graph, package, database and results must
// outlive the call to Execute.
InstallationFilterAction::InstallationFilterAction(Core::InstallMode mode, ComponentGraph* graph,
    Package* package, PackageManagerCommon::DB::CacheDatabase* database,
    const QString& packageCachePath, const QString& unifiedPackagesCachePath,
    const QString& downloadCacheLocation, PreRequisiteManager::ExecutedPrerequisites* results)
    : BaseFilterAction(graph)
    , mode(mode)
    , package(package)
    , database(database)
    , packageCachePath(packageCachePath)
    , unifiedPackagesCachePath(unifiedPackagesCachePath)
    , downloadCacheLocation(downloadCacheLocation)
    , results(results)
{
}

// Install adds ten steps, Modify and Repair nine, Remove seven. The difference comes from default
// selection, which is for Install alone, and from the coexistence and installation-condition
// steps, which Remove leaves out.
void InstallationFilterAction::Execute()
{
    const QList<IDEType> ideTypes{ IDEType::Eclipse };
    const ModeTexts texts = TextsOf(mode);
    Core::Log::LogMessage(QString::fromLatin1(texts.run));
    const bool install = mode == Core::InstallMode::Install;
    const bool remove = mode == Core::InstallMode::Remove;
    // Without a package the filters receive a null state manifest, an empty location and an empty
    // list.
    DataModel::StateManifest* stateManifest = package ? package->GetStateManifest() : nullptr;
    const QString location = package ? package->GetLocation() : QString();
    const QList<QString> contentManifests =
        package ? package->GetLoadedContentManifests() : QList<QString>();
    auto sequence = std::make_unique<Core::Sequence::ExecutionSequence>();
    sequence->AddStep(std::make_unique<SearcherFilter>(graph, database));
    // In the other modes no default selection is applied, so they keep the selection the graph
    // already has.
    if (install)
        sequence->AddStep(std::make_unique<DefaultSelectionFilter>(graph));
    sequence->AddStep(std::make_unique<InstallationDirectoryFilter>(graph));
    sequence->AddStep(std::make_unique<InstalledFilter>(graph, mode, database, stateManifest));
    sequence->AddStep(std::make_unique<LockInstallationDirectoryFilter>(graph, database));
    if (!remove)
        sequence->AddStep(std::make_unique<CoexistenceFilter>(graph, database));
    sequence->AddStep(
        std::make_unique<PreRequisitesFilter>(graph, mode, Sequence::AfterLoading, results));
    sequence->AddStep(std::make_unique<IDEIntegrationDataFilter>(graph, mode, package, ideTypes));
    // The same filter class as above for another group of checks; this pass gets no results
    // object, so the caller's results reach the AfterLoading pass alone.
    if (!remove)
        sequence->AddStep(std::make_unique<PreRequisitesFilter>(graph, mode,
            Sequence::InstallationCondition, nullptr));
    sequence->AddStep(std::make_unique<SizeFilter>(graph, packageCachePath,
        unifiedPackagesCachePath, downloadCacheLocation, location, contentManifests));
    sequence->Execute();
    Core::Log::LogMessage(QString::fromLatin1(texts.done));
}

} // namespace InstallClient
} // namespace TarvoInstaller
