/*
 * Answers the session's two requests for prerequisite checks. Each slot logs its name, runs its
 * checks inside Guarded and emits the finished signal after that, outside the guarded part.
 * Guarded turns an exception into a single critical result, so helpers such as FilterResults can
 * report trouble simply by throwing.
 */
#include "installclient/graph/PreRequisitesChecker.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/graph/PreRequisitesFilter.h"
#include "installclient/graph/WorkerGuard.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteFreeDiskSpace.h"
#include "prerequisites/PreRequisitePermission.h"
#include "prerequisites/PreRequisiteTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

namespace CheckerTexts = PreRequisiteManager::Texts;
using PreRequisiteManager::ExecutedPrerequisites;
using Sequence = DataModel::PreRequisiteSequence;

// One initialiser registers the types that queued calls carry between threads. The lambda returns
// the last id only because the constant needs a value.
const int registered = [] {
    qRegisterMetaType<ExecutedPrerequisites>(CheckerTexts::executedPrerequisitesType);
    qRegisterMetaType<Sequence>(CheckerTexts::sequenceType);
    qRegisterMetaType<Core::InstallMode>(CheckerTexts::installModeType);
    qRegisterMetaType<MetaVariables::MetaVariablesManager*>(CheckerTexts::managerType);
    qRegisterMetaType<ComponentGraph*>("ComponentGraph*");
    return qRegisterMetaType<QHash<QString, int64_t>>(CheckerTexts::directorySizesType);
}();

// The results of work, or, when it throws, one critical result that says why, so that the
// session still gets its answer.
template <class Work> ExecutedPrerequisites Guarded(const char* slotName, Work&& work)
{
    ExecutedPrerequisites results;
    QString reason;
    const bool ran = RunGuarded(slotName, [&] {
        // The reason can be read only from a CoreException, so it is saved here, and the rethrow
        // lets RunGuarded see the failure too. For other exceptions the reason stays empty and the
        // critical result has just its title.
        try
        {
            results = work();
        }
        catch (const Core::CoreException& exception)
        {
            reason = exception.GetReason();
            throw;
        }
    });
    if (ran)
        return results;
    const QString id = QString::fromLatin1(CheckerTexts::internalErrorId);
    results.clear();
    results.insert(id,
        PreRequisiteManager::PreRequisiteResult{
            DataModel::PreRequisiteId(id, DataModel::PreRequisiteType::Critical),
            QString::fromLatin1(CheckerTexts::internalErrorTitle), reason, {} });
    return results;
}

// A null graph is thrown as an error, so the session receives a critical result and not an empty
// set that looks as if nothing had been found.
ExecutedPrerequisites FilterResults(ComponentGraph* graph, Core::InstallMode mode,
    Sequence sequence)
{
    if (!graph)
        throw Core::CoreException(QString::fromLatin1(CheckerTexts::noGraph));
    PreRequisitesFilter filter(graph, mode, sequence, nullptr);
    filter.Execute();
    return filter.GetResults();
}

} // namespace

void PreRequisitesChecker::PreRequisitesCheckAfterComponentSelection(
    MetaVariables::MetaVariablesManager* metaVariablesManager, ComponentGraph* componentGraph,
    Core::InstallMode installMode)
{
    Q_UNUSED(registered);
    Core::Log::LogMessage(QString::fromLatin1(CheckerTexts::checkAfterComponentSelection));
    const ExecutedPrerequisites results = Guarded(CheckerTexts::checkAfterComponentSelection, [&] {
        // Without a manager the filter still runs; only the clearing is left out.
        if (metaVariablesManager)
            metaVariablesManager->ClearUpdatableValues();
        return FilterResults(componentGraph, installMode, Sequence::AfterComponentSelection);
    });
    emit PreRequisitesCheckFinished(results, Sequence::AfterComponentSelection);
}

// The keys of directorySizes are the directories: the disk space check uses the whole map, the
// permission check only the keys. The three groups of results are merged into one set. If one of
// the steps throws, what was collected before it is dropped and the critical result is sent alone.
void PreRequisitesChecker::PreRequisitesCheckBeforeInstall(
    MetaVariables::MetaVariablesManager* metaVariablesManager, ComponentGraph* componentGraph,
    Core::InstallMode installMode, QHash<QString, int64_t> directorySizes)
{
    Core::Log::LogMessage(QString::fromLatin1(CheckerTexts::checkBeforeInstall));
    const ExecutedPrerequisites results = Guarded(CheckerTexts::checkBeforeInstall, [&] {
        // Unlike the check after component selection, this one cannot do without the manager,
        // because the disk space and permission checks take it by reference.
        if (!metaVariablesManager)
            throw Core::CoreException(QString::fromLatin1(CheckerTexts::noManager));
        // Has to come before the first check, since the checks work with this manager's values.
        metaVariablesManager->ClearUpdatableValues();
        const QSet<QString> none;
        PreRequisiteManager::PreRequisiteFreeDiskSpace space({}, directorySizes);
        ExecutedPrerequisites collected =
            space.Execute(*metaVariablesManager, installMode, Sequence::BeforeInstall, none);
        PreRequisiteManager::PreRequisitePermission permission({},
            QVector<QString>::fromList(directorySizes.keys()));
        PreRequisiteManager::Unite(collected,
            permission.Execute(*metaVariablesManager, installMode, Sequence::BeforeInstall, none));
        PreRequisiteManager::Unite(collected,
            FilterResults(componentGraph, installMode, Sequence::BeforeInstall));
        return collected;
    });
    emit PreRequisitesCheckFinished(results, Sequence::BeforeInstall);
}

} // namespace InstallClient
} // namespace TarvoInstaller
