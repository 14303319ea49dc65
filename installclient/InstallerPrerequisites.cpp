// The session's prerequisite checks: requests to the checker worker, the install-condition
// step before installation, and the latest results split by severity.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/SessionRequestTexts.h"
#include "installclient/WorkerRequest_p.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/PreRequisitesFilter.h"
#include "installclient/graph/SizeFilter.h"
#include "installclient/product/Product.h"

namespace TarvoInstaller {
namespace InstallClient {

using PreRequisiteManager::PreRequisiteResult;
using Sequence = DataModel::PreRequisiteSequence;

// Each supported sequence goes to its own method, which either sends a request to the worker or
// answers at once. Any other value, InstallationCondition included, only logs its number: no
// PrerequisitesChecked signal follows, so a caller must not wait for one.
void Installer::CheckPrerequisites(DataModel::PreRequisiteSequence sequence)
{
    switch (sequence)
    {
    case Sequence::AfterComponentSelection:
        CheckPrerequisitesAfterComponentSelection();
        return;
    case Sequence::BeforeInstall:
        CheckPrerequisitesBeforeInstall();
        return;
    case Sequence::AfterLoading:
        CheckPrerequisitesAfterLoading();
        return;
    default:
        Core::Log::LogError(
            QString::fromLatin1(Texts::sequenceNotImplemented).arg(static_cast<qint32>(sequence)));
    }
}

// At most one worker request is open at a time. If workerRequestPending is already taken, this
// check is dropped with a warning, not queued, and the caller has to ask again later.
void Installer::CheckPrerequisitesAfterComponentSelection()
{
    WorkerRequest request(workerRequestPending);
    if (!request.Taken())
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::skipCheckAfterSelection));
        return;
    }
    // This throws when there is no active product or graph. The request has not been marked as
    // sent yet, so its destructor gives the flag back.
    ComponentGraph* graph = RequireActiveGraph();
    // From here the flag belongs to the answer: it stays set until ProcessPreRequisitesResults
    // clears it. Marking comes before the emit, so a receiver that runs directly finds the request
    // already handed over.
    request.Sent();
    emit PreRequisitesCheckAfterComponentSelection(metaVariablesManager.get(), graph, installMode);
}

void Installer::CheckPrerequisitesBeforeInstall()
{
    WorkerRequest request(workerRequestPending);
    if (!request.Taken())
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::skipCheckBeforeInstall));
        return;
    }
    ComponentGraph* graph = RequireActiveGraph();
    // Preparing may throw; the request then clears the flag on the way out.
    PrepareSizeFilter(graph);
    // The install condition is evaluated here, on the calling thread, and so is finished before
    // the worker gets the graph. Other modes, such as Remove and Download, skip it.
    if (installMode == Core::InstallMode::Install || installMode == Core::InstallMode::Modify
        || installMode == Core::InstallMode::Repair)
        PreRequisitesFilter(graph, installMode, Sequence::InstallationCondition, nullptr).Execute();
    // The sizes are taken into a local value that travels with the signal. PrepareSizeFilter must
    // have run, since sizeFilter may be empty before it.
    const QHash<QString, int64_t> directorySizes = sizeFilter->GetInstallationDirectoriesSizes();
    request.Sent();
    emit PreRequisitesCheckBeforeInstall(metaVariablesManager.get(), graph, installMode,
        directorySizes);
}

// Nothing is checked and no flag is taken: the signal goes out at once, and listeners read the
// results stored earlier.
void Installer::CheckPrerequisitesAfterLoading()
{
    emit PrerequisitesChecked(Sequence::AfterLoading);
}

// The reference is to the member itself, which the next batch of results clears and refills. Copy
// the list to keep it longer.
const QList<PreRequisiteResult>& Installer::GetCriticalPrerequisites() const
{
    return criticalPrerequisites;
}

const QList<PreRequisiteResult>& Installer::GetWarningPrerequisites() const
{
    return warningPrerequisites;
}

// Keeps the stored results that name the active product among their nodes; without an active
// product the list is empty.
QList<PreRequisiteResult> Installer::GetPrerequisitesForActiveProduct(
    DataModel::PreRequisiteType type) const
{
    QList<PreRequisiteResult> results;
    if (!activeProduct)
        return results;
    const Index product = activeProduct->GetIndex();
    const QList<PreRequisiteResult>& source =
        type == DataModel::PreRequisiteType::Warning ? warningPrerequisites : criticalPrerequisites;
    for (const PreRequisiteResult& result : source)
        for (ComponentNode* node : result.componentNodes)
            if (node && node->data.GetIndex() == product)
            {
                // One match is enough. A result whose nodes are null, the product and the product
                // again is added once, because the break ends the walk over its nodes.
                results.append(result);
                break;
            }
    return results;
}

QList<PreRequisiteResult>
Installer::GetPrerequisitesForSequence(DataModel::PreRequisiteSequence sequence,
    DataModel::PreRequisiteType type) const
{
    // Only AfterLoading narrows the results to the active product. For other sequences the whole
    // list comes back, whichever sequence produced it, because only the latest batch is stored.
    if (sequence == Sequence::AfterLoading)
        return GetPrerequisitesForActiveProduct(type);
    return type == DataModel::PreRequisiteType::Warning ? warningPrerequisites
                                                        : criticalPrerequisites;
}

void Installer::ProcessPreRequisitesResults(PreRequisiteManager::ExecutedPrerequisites
                                                prerequisitesResults,
    DataModel::PreRequisiteSequence preRequisiteSequence)
{
    // The flag is released before the results are announced, so a listener of PrerequisitesChecked
    // can start the next check straight away.
    workerRequestPending.exchange(false);
    ProcessPreRequisitesResultsSync(prerequisitesResults, preRequisiteSequence);
}

void Installer::ProcessPreRequisitesResultsSync(const PreRequisiteManager::ExecutedPrerequisites&
                                                    prerequisitesResults,
    DataModel::PreRequisiteSequence preRequisiteSequence)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::processPrerequisitesResults));
    // Each batch replaces the one before it. Empty results are left out, and every type other than
    // Warning counts as critical.
    criticalPrerequisites.clear();
    warningPrerequisites.clear();
    for (auto it = prerequisitesResults.cbegin(); it != prerequisitesResults.cend(); ++it)
    {
        if (it.value().IsEmpty())
            continue;
        if (it.value().preRequisiteId.GetType() == DataModel::PreRequisiteType::Warning)
            warningPrerequisites.append(it.value());
        else
            criticalPrerequisites.append(it.value());
    }
    // Emitted last, so that listeners find both lists complete.
    emit PrerequisitesChecked(preRequisiteSequence);
}

} // namespace InstallClient
} // namespace TarvoInstaller
