#pragma once

// Finds which components of a product are installed, from the installer cache database
// and then the package's state manifest, gives them the installed state and their
// directory, and selects them.

#include "core/GlobalVariables.h"
#include "core/Version.h"
#include "datamodel/Enumerations.h"
#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/CacheDatabaseFwd.h"

#include <QSet>
#include <QString>

#include <map>
#include <utility>

namespace TarvoInstaller {
namespace DataModel {
class StateManifest;
}
namespace InstallClient {

class InstalledFilter : public BaseFilter
{
public:
    InstalledFilter(ComponentGraph* graph, Core::InstallMode mode,
        PackageManagerCommon::DB::CacheDatabase* database, DataModel::StateManifest* stateManifest);
    // Throws Core::CoreException when the root is not a product.
    void Execute() override;

private:
    using PackageStates = std::map<QString,
        std::map<Core::Version,
            std::map<QString, std::pair<DataModel::InstallationState, QString>>>>;

    void Visit(ComponentNode* node, bool restrictParent, QSet<ComponentNode*>& visited);
    bool CheckDatabase(ComponentNode* node, bool restrictParent);
    void CheckStateManifest(ComponentNode* node);

    Core::InstallMode mode;
    DataModel::StateManifest* stateManifest;
    PackageManagerCommon::DB::CacheDatabase* database;
    PackageStates packageStates;
};

// Marks node installed; a non-empty directory also locks it there.
void SetInstalledState(ComponentNode* node, const QString& directory);

} // namespace InstallClient
} // namespace TarvoInstaller
