/*
 * Walks the graph from its root and gives each component that has both a manifest and a variable
 * manager its display name and version, then initialises the searchers of its manifest on that
 * same manager. The constructor registers the graph searchers, so this has happened before Execute
 * can run.
 */
#include "installclient/graph/SearcherFilter.h"

#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphSearchers.h"
#include "installclient/graph/GraphTexts.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/SearchersCreator.h"

namespace TarvoInstaller {
namespace InstallClient {

SearcherFilter::SearcherFilter(ComponentGraph* graph,
    PackageManagerCommon::DB::CacheDatabase* database)
    : BaseFilter(graph)
    , database(database)
{
    name = QString::fromLatin1(Texts::searcherFilterName);
    RegisterGraphSearchers();
}

void SearcherFilter::Execute()
{
    if (!HasRoot())
        return;
    PostOrderFromRoot(graph, [this](ComponentNode* node) { Visit(node); });
}

void SearcherFilter::Visit(ComponentNode* node)
{
    DataModel::UnifiedPackageManifest* manifest = node ? node->data.GetManifest() : nullptr;
    // Components lacking either one are passed over without an error.
    if (!manifest || !node->data.metaVariables)
        return;
    const DataModel::LocalizedResource display =
        manifest->GetDisplay().GetCurrentLocalizedResource();
    const QString title = display.GetTitle();
    const QString version = display.GetVersion();
    // An empty title falls back to the manifest id and, below, an empty version to the manifest's
    // own version.
    node->data.metaVariables->SetVariable(QString::fromLatin1(Texts::displayNameVariable),
        title.isEmpty() ? manifest->GetId() : title);
    node->data.metaVariables->SetVariable(QString::fromLatin1(Texts::displayVersionVariable),
        version.isEmpty() ? manifest->GetVersion().ToString() : version);
    MetaVariables::SearchersInitializer::Initialize(node->data.metaVariables.get(),
        manifest->GetSearchers(), database, graph);
}

} // namespace InstallClient
} // namespace TarvoInstaller
