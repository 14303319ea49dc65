#pragma once

// The records of a product's component graph: node, edge, edge data and the graph.

#include "core/VersionRange.h"
#include "datamodel/Dependency.h"
#include "datamodel/Enumerations.h"
#include "installclient/package/UnifiedObjectsPool.h"

#include <QMetaType>

#include <list>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

// What one declared dependency says; shared by the two edges it makes.
struct DependencyData
{
    DependencyData(DataModel::DependencyType type, const Core::VersionRange& versionRange,
        DataModel::Visibility visibility)
        : type(type)
        , versionRange(versionRange)
        , visibility(visibility)
    {
    }

    DataModel::DependencyType type;
    Core::VersionRange versionRange;
    DataModel::Visibility visibility;
    bool active = true;
    bool skipped = false;
};

template <class N> struct Edge
{
    N* node;
    std::shared_ptr<DependencyData> data;
};

template <class T> class GraphNode
{
public:
    template <class... Args>
    explicit GraphNode(Args&&... args)
        : data(std::forward<Args>(args)...)
    {
    }
    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;

    T data;
    // The visited flag of every walk; false between two graph operations.
    bool explored = false;
    // The components that depend on this one, and those this one depends on.
    std::list<Edge<GraphNode<T>>> parents;
    std::list<Edge<GraphNode<T>>> children;
};

class ComponentData;
using ComponentNode = GraphNode<ComponentData>;
using NodesPool = UnifiedObjectsPool<ComponentNode>;

// One product's graph; owns nothing.
struct ComponentGraph
{
    ComponentNode* root = nullptr;
    NodesPool* pool = nullptr;
    qint64 downloadSize = 0;
    qint64 installationSize = 0;
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::ComponentGraph*)
