#pragma once

// The worker object that changes the component selection of a product's graph on request
// of the installer session: select one, select all, select by ids, deselect, and a
// deselection that first reports the selected parents it would affect.

#include "installclient/graph/GraphNode.h"
#include "installclient/package/Index.h"

#include <QList>
#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

class ComponentSelector : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void ComponentsSelectionChanged();
    void ComponentsDeselectionTried(Index component, QList<Index> requiredParents,
        QList<Index> recommendedAndOptionalParents);

public slots:
    void Select(ComponentGraph* graph, Index nodeToSelect, QList<Index> parentsToSelect);
    void SelectAll(ComponentGraph* graph);
    // Called directly, not queued: replaces the selection by the highest versions of ids.
    bool SelectByList(ComponentGraph* graph, QList<QString> nodesToSelect,
        QList<QString>& notSelectedComponents);
    void Deselect(ComponentGraph* graph, Index nodeToDeselect);
    void TryToDeselect(ComponentGraph* graph, Index nodeToDeselect, QList<Index> parentsToIgnore);

private:
    void SelectParents(ComponentGraph* graph, ComponentNode* node,
        const QList<Index>& parentsToSelect, bool selectAllParents);
    void DoSelect(ComponentGraph* graph, const Index& index, const QList<Index>& parentsToSelect);
    void DoSelectAll(ComponentGraph* graph);
    bool DoSelectByList(ComponentGraph* graph, const QList<QString>& ids,
        QList<QString>& notSelected);
    void DoDeselect(ComponentGraph* graph, const Index& index);
    void DoTryToDeselect(ComponentGraph* graph, const Index& index,
        const QList<Index>& parentsToIgnore);
};

} // namespace InstallClient
} // namespace TarvoInstaller
