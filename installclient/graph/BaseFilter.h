#pragma once

// A filter is one step that changes a product graph's state; a filter action builds the
// filters of one install mode into a sequence and runs it.

#include "core/utils/IAction.h"
#include "core/utils/ISequenceStep.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/GraphNode.h"

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

class BaseFilter : public Core::Sequence::ISequenceStep
{
public:
    explicit BaseFilter(ComponentGraph* graph);
    ~BaseFilter() override;

    void Execute() override = 0;
    // A filter never undoes what it did.
    void Rollback() override { }
    QString GetName() const override { return name; }
    // A failing filter stops its sequence.
    bool IsRollbackOnFailure() const override { return true; }

protected:
    // The graph exists and has a root node.
    bool HasRoot() const { return graph && graph->root; }

    QString name;
    ComponentGraph* graph;
};

class BaseFilterAction : public Core::Sequence::IAction
{
public:
    explicit BaseFilterAction(ComponentGraph* graph)
        : graph(graph)
    {
    }
    void Execute() override = 0;

protected:
    ComponentGraph* graph;
};

// Selects what selecting the root yields.
class DefaultSelectionFilter : public BaseFilter
{
public:
    explicit DefaultSelectionFilter(ComponentGraph* graph);
    void Execute() override;
};

// Brings every node of the pool back to its initial state.
class ResetFilter : public BaseFilter
{
public:
    explicit ResetFilter(ComponentGraph* graph);
    void Execute() override;
};

// Settles which installation directory record each component uses: a component without
// one takes its parent's, one with a path but no id gets an id from its object id.
class InstallationDirectoryFilter : public BaseFilter
{
public:
    explicit InstallationDirectoryFilter(ComponentGraph* graph);
    void Execute() override;

private:
    void Visit(ComponentNode* node);
};

} // namespace InstallClient
} // namespace TarvoInstaller
