#pragma once

// Runs the prerequisites of one sequence over a graph, disables and deselects what a
// critical failure blocks, and for installation conditions enables again what is no
// longer blocked.

#include "core/GlobalVariables.h"
#include "datamodel/Enumerations.h"
#include "installclient/graph/BaseFilter.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QList>
#include <QSet>

namespace TarvoInstaller {
namespace InstallClient {

class PreRequisitesFilter : public BaseFilter
{
public:
    // results may be null; when given it receives a copy of this filter's results.
    PreRequisitesFilter(ComponentGraph* graph, Core::InstallMode mode,
        DataModel::PreRequisiteSequence sequence,
        PreRequisiteManager::ExecutedPrerequisites* results);
    void Execute() override;

    const PreRequisiteManager::ExecutedPrerequisites& GetResults() const { return ownResults; }

private:
    QList<ComponentNode*> CollectBlockedByCondition();
    void EnableBack(ComponentNode* node, QList<ComponentNode*>& collected,
        QSet<ComponentNode*>& visited);

    Core::InstallMode mode;
    DataModel::PreRequisiteSequence sequence;
    PreRequisiteManager::ExecutedPrerequisites ownResults;
    PreRequisiteManager::ExecutedPrerequisites* results;
};

} // namespace InstallClient
} // namespace TarvoInstaller
