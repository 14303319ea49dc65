#pragma once

// Sets each component that is not installed beside its installed versions: the lower and
// higher ones, the installed components it upgrades, and whether a rule forbids the
// downgrade (then it is deselected and disabled).

#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/CacheDatabaseFwd.h"
#include "installclient/graph/ComponentData.h"

#include <QList>
#include <QSet>

namespace TarvoInstaller {
namespace InstallClient {

class CoexistenceFilter : public BaseFilter
{
public:
    CoexistenceFilter(ComponentGraph* graph, PackageManagerCommon::DB::CacheDatabase* database);
    void Execute() override;

private:
    void Walk(ComponentNode* node, QSet<ComponentNode*>& entered);
    void Visit(ComponentNode* node);

    PackageManagerCommon::DB::CacheDatabase* database;
};

// The installed components that node's upgrade rules match, in rule order.
QList<UpgradableComponentData> GetComponentsToUpgrade(ComponentNode* node,
    PackageManagerCommon::DB::CacheDatabase* database);

} // namespace InstallClient
} // namespace TarvoInstaller
