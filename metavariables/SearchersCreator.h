#pragma once

// Searchers made from the searcher records of component and product manifests.

#include "datamodel/Searcher.h"
#include "metavariables/ISearcher.h"

#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {
class CacheDatabase;
} // namespace DB
} // namespace PackageManagerCommon
namespace InstallClient {
class ComponentGraph;
} // namespace InstallClient

namespace MetaVariables {

class MetaVariablesManager;

namespace SearcherCreator {

// The searcher of the record's kind (DataModel::Searcher::DetectSearcherType): file,
// environment, rpm, deb, custom program or library, fixed value. Empty for the kinds
// that define nothing on this platform (registry, MSI, none) and, for now, for the
// installed-package (cache database) and component-graph kinds. cacheDatabase is stored,
// never checked here.
std::shared_ptr<ISearcher> CreateSearcher(MetaVariablesManager* manager,
    const DataModel::Searcher& record, PackageManagerCommon::DB::CacheDatabase* cacheDatabase);
// The same; graph is what a component-graph searcher reads.
std::shared_ptr<ISearcher> CreateSearcher(MetaVariablesManager* manager,
    const DataModel::Searcher& record, PackageManagerCommon::DB::CacheDatabase* cacheDatabase,
    InstallClient::ComponentGraph* graph);

} // namespace SearcherCreator

namespace SearchersInitializer {

// Creates the searcher of each record in order and adds it to manager, so a later record
// declaring an id takes it over. A null manager is logged and nothing is created.
// Exceptions of searcher constructors pass through; earlier searchers stay registered.
void Initialize(MetaVariablesManager* manager, const QVector<DataModel::Searcher>& records,
    PackageManagerCommon::DB::CacheDatabase* cacheDatabase, InstallClient::ComponentGraph* graph);

} // namespace SearchersInitializer

} // namespace MetaVariables
} // namespace TarvoInstaller
