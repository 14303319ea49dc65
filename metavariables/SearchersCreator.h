#pragma once

// Searchers made from the searcher records of component and product manifests.

#include "datamodel/Searcher.h"
#include "metavariables/ISearcher.h"

#include <QVector>

#include <functional>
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

// Makes the searchers of a kind whose class lives in a later layer (installed-package
// database, component graph); that layer registers it before it initializes searchers.
using SearcherMaker =
    std::function<std::shared_ptr<ISearcher>(MetaVariablesManager*, const DataModel::Searcher&,
        PackageManagerCommon::DB::CacheDatabase*, InstallClient::ComponentGraph*)>;
void RegisterSearcherMaker(DataModel::SearcherType kind, const SearcherMaker& maker);

// The searcher of the record's kind (DataModel::Searcher::DetectSearcherType): file,
// environment, rpm, deb, custom program or library, fixed value, and the installed-package
// kind through its registered maker. Empty for the kinds that define nothing on this
// platform (registry, MSI, none), for the component-graph kind, and for a kind without a
// registered maker. cacheDatabase is stored, never checked here.
std::shared_ptr<ISearcher> CreateSearcher(MetaVariablesManager* manager,
    const DataModel::Searcher& record, PackageManagerCommon::DB::CacheDatabase* cacheDatabase);
// The same; graph is what a component-graph searcher (registered maker) reads.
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
