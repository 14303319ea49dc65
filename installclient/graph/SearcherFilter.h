#pragma once

// Prepares each component's own variables: its display name and version, and the
// searchers its manifest declares.

#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/CacheDatabaseFwd.h"

namespace TarvoInstaller {
namespace InstallClient {

class SearcherFilter : public BaseFilter
{
public:
    // database may be null; it is handed to the searchers that read it.
    SearcherFilter(ComponentGraph* graph, PackageManagerCommon::DB::CacheDatabase* database);
    void Execute() override;

private:
    void Visit(ComponentNode* node);

    PackageManagerCommon::DB::CacheDatabase* database;
};

} // namespace InstallClient
} // namespace TarvoInstaller
