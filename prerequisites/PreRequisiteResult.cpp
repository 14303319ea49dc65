/*
 * Tells passed results from failed ones and wraps two hash operations that Qt marks as deprecated,
 * so the warnings are silenced in one place.
 */
#include "prerequisites/PreRequisiteResult.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

bool PreRequisiteResult::IsEmpty() const
{
    // Tests for null, not for empty text: a title set to "" already counts as assigned.
    return preRequisiteId.GetId().isNull() && title.isNull() && description.isNull()
        && componentNodes.isEmpty();
}

void PreRequisiteResult::PushBackComponentNode(
    InstallClient::GraphNode<InstallClient::ComponentData>* node)
{
    // A passed result must stay empty, so it takes no nodes.
    if (node && !IsEmpty())
        componentNodes.push_back(node);
}

void Unite(ExecutedPrerequisites& target, const ExecutedPrerequisites& added)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    target.unite(added);
    QT_WARNING_POP
}

QList<QString> UniqueIds(const ExecutedPrerequisites& results)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return results.uniqueKeys();
    QT_WARNING_POP
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller
