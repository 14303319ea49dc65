/*
 * Answers metavariable lookups about another component, from the installer cache database or from
 * the product's component graph. RegisterGraphSearchers gives the searcher factory one maker for
 * each kind, and a made searcher is then asked for one variable at a time through Execute. Both
 * Execute methods begin with Start, which puts a null value under the asked name, and replace that
 * value only when the component is found. A null database, a null graph or a component that is not
 * found therefore ends in a logged warning and a null value, not in an exception or an empty hash.
 */
#include "installclient/graph/GraphSearchers.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"
#include "metavariables/SearchersCreator.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QSet>

#include <mutex>

namespace TarvoInstaller {
namespace MetaVariables {

namespace {

// Logs the call and returns a hash that already holds the variable with a null QVariant. Callers
// can return it unchanged on failure, since a later insert under the same key replaces the null.
QHash<QString, QVariant> Start(const QString& type, const QString& variable)
{
    Core::Log::LogMessage(
        QString::fromLatin1(InstallClient::Texts::searcherCalled).arg(type, variable));
    QHash<QString, QVariant> result;
    result.insert(variable, QVariant());
    return result;
}

} // namespace

UnifiedPackageDatabaseSearcher::UnifiedPackageDatabaseSearcher(MetaVariablesManager* manager,
    const QVector<QString>& ids, const QString& upName, const Core::VersionRange& upVersion,
    const QString& upLanguage, const QString& upProductName,
    const Core::VersionRange& upProductVersion, const QString& upProductLanguage,
    PackageManagerCommon::DB::CacheDatabase* database)
    : ISearcher(manager, QString::fromLatin1(InstallClient::Texts::databaseSearcherType))
    , upName(upName)
    , upVersion(upVersion)
    , upLanguage(upLanguage)
    , upProductName(upProductName)
    , upProductVersion(upProductVersion)
    , upProductLanguage(upProductLanguage)
    , database(database)
{
    AddSupportedVariables(ids);
}

QHash<QString, QVariant> UnifiedPackageDatabaseSearcher::Execute(const QString& variable)
{
    QHash<QString, QVariant> result = Start(type, variable);
    if (!database)
    {
        Core::Log::LogWarning(QString::fromLatin1(InstallClient::Texts::databaseMissing));
        return result;
    }
    // The query takes the component's and the product's name, version range and language together,
    // so equal component names in other products can be told apart.
    const auto rows = database->GetComponentStates(upName, upVersion, upLanguage, upProductName,
        upProductVersion, upProductLanguage);
    if (rows.isEmpty())
    {
        Core::Log::LogWarning(
            QString::fromLatin1(InstallClient::Texts::databaseComponentMissing).arg(upName));
        return result;
    }
    // Only the first row counts, even if several placements match; the isEmpty test above is what
    // makes first() valid here. The third tuple element holds the values, from which "path" is
    // read.
    result.insert(variable,
        QVariant(std::get<2>(rows.first()).Get<QString>(QStringLiteral("path"))));
    return result;
}

UnifiedPackageGraphSearcher::UnifiedPackageGraphSearcher(MetaVariablesManager* manager,
    const QVector<QString>& ids, const QString& graphUpName,
    const Core::VersionRange& graphUpVersion, const QString& graphUpLanguage,
    InstallClient::ComponentGraph* graph)
    : ISearcher(manager, QString::fromLatin1(InstallClient::Texts::graphSearcherType))
    , graphUpName(graphUpName)
    , graphUpVersion(graphUpVersion)
    , graphUpLanguage(graphUpLanguage)
    , graph(graph)
{
    // Names are built from the same suffix functions that Execute tests with endsWith, so a new
    // suffix has to be added in both places. Two ids give eight entries.
    for (const QString& id : ids)
        for (const QString& suffix : { QString(), Core::nodeIsEnabledSuffix(),
                 Core::nodeIsInstalledSuffix(), Core::nodeIsSelectedSuffix() })
            supportedVariables.push_back(SupportedVariable{ id + suffix, true, false });
}

// Id and language must be equal, while the version only has to lie in the wanted range. A node
// without a manifest does not match, though the search still goes on to its children.
bool UnifiedPackageGraphSearcher::Matches(InstallClient::ComponentNode* node) const
{
    const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    return manifest && manifest->GetId() == graphUpName
        && graphUpVersion.MatchRange(manifest->GetVersion())
        && manifest->GetLanguage() == graphUpLanguage;
}

QHash<QString, QVariant> UnifiedPackageGraphSearcher::Execute(const QString& variable)
{
    using InstallClient::ComponentNode;
    QHash<QString, QVariant> result = Start(type, variable);
    if (!graph)
    {
        Core::Log::LogWarning(QString::fromLatin1(InstallClient::Texts::graphMissing));
        return result;
    }
    if (!graph->root)
    {
        Core::Log::LogWarning(QString::fromLatin1(InstallClient::Texts::graphRootMissing));
        return result;
    }
    // A node on the current path is not entered again, so a dependency cycle ends.
    QSet<ComponentNode*> path;
    // The lambda calls itself, so it needs a named std::function captured by reference. A node is
    // tested before its children, so the root itself can be the answer and the first match in
    // child order wins. The search keeps its own set and leaves the nodes' explored flags alone.
    std::function<ComponentNode*(ComponentNode*)> find =
        [&](ComponentNode* node) -> ComponentNode* {
        if (!node || path.contains(node))
            return nullptr;
        if (Matches(node))
            return node;
        path.insert(node);
        for (const InstallClient::Edge<ComponentNode>& edge : node->children)
            if (ComponentNode* found = find(edge.node))
                return found;
        // Taken off again on the way back, so the set holds just the current path. With A over B
        // and C, both over D, D is tested once under B and again under C.
        path.remove(node);
        return nullptr;
    };
    ComponentNode* found = find(graph->root);
    if (!found)
    {
        Core::Log::LogWarning(
            QString::fromLatin1(InstallClient::Texts::graphComponentMissing).arg(graphUpName));
        return result;
    }
    // The bare id keeps this true, because finding the node is already the answer. For the
    // suffixed names false means found but not in that state, while a component that is not found
    // gives null.
    bool value = true;
    if (variable.endsWith(Core::nodeIsEnabledSuffix()))
        value = InstallClient::IsEnabled(found);
    else if (variable.endsWith(Core::nodeIsInstalledSuffix()))
        value = InstallClient::IsInstalled(found);
    else if (variable.endsWith(Core::nodeIsSelectedSuffix()))
        value = InstallClient::IsSelected(found);
    result.insert(variable, QVariant(value));
    return result;
}

} // namespace MetaVariables

namespace InstallClient {

void RegisterGraphSearchers()
{
    static std::once_flag once;
    // The static flag lets the first call register both makers; a concurrent call waits until that
    // is done, and later calls do nothing.
    std::call_once(once, [] {
        using namespace MetaVariables;
        // Both makers share one signature, and each ignores the source it does not use: this one
        // the graph, the next one the database. Null pointers are passed on as they are, because
        // Execute tests them.
        SearcherCreator::RegisterSearcherMaker(DataModel::SearcherType::Up,
            [](MetaVariablesManager* manager, const DataModel::Searcher& record,
                PackageManagerCommon::DB::CacheDatabase* database, ComponentGraph*) {
                return std::make_shared<UnifiedPackageDatabaseSearcher>(manager, record.GetIds(),
                    record.GetUpName(), record.GetUpVersion(), record.GetUpLanguage(),
                    record.GetUpProductName(), record.GetUpProductVersion(),
                    record.GetUpProductLanguage(), database);
            });
        SearcherCreator::RegisterSearcherMaker(DataModel::SearcherType::GraphUp,
            [](MetaVariablesManager* manager, const DataModel::Searcher& record,
                PackageManagerCommon::DB::CacheDatabase*, ComponentGraph* graph) {
                return std::make_shared<UnifiedPackageGraphSearcher>(manager, record.GetIds(),
                    record.GetGraphUpName(), record.GetGraphUpVersion(),
                    record.GetGraphUpLanguage(), graph);
            });
    });
}

} // namespace InstallClient
} // namespace TarvoInstaller
