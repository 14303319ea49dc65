/*
 * Compares the components of the graph with the rows of the installer cache database. Execute
 * drops the upgradable components of an earlier run and walks the graph, children before parents.
 * For a component that is not installed, Visit records lower and higher installed versions and the
 * components it upgrades. If a higher version exists and a rule forbids the downgrade, it also
 * switches off parent edges, deselects the node and stores the message that explains why.
 */
#include "installclient/graph/CoexistenceFilter.h"

#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "datamodel/ManifestType.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/graph/Selection.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Reads the row by tuple position: 0 is the component, 1 the product and 3 the package. Version
// texts are parsed here, so later code compares versions, not strings.
UpgradableComponentData ToUpgradable(const PackageManagerCommon::DB::ComponentState& row)
{
    const auto& component = std::get<0>(row);
    const auto& product = std::get<1>(row);
    const auto& package = std::get<3>(row);
    UpgradableComponentData data;
    data.componentId = component.GetId();
    data.componentVersion = Core::Version(component.GetVersion());
    data.packageId = package.GetId();
    data.packageVersion = Core::Version(package.GetVersion());
    data.installerCachePath = package.GetInstallerCachePath();
    data.downloadCachePath = package.GetDownloadCachePath();
    // A row whose component is itself a product keeps the product fields at their defaults.
    if (DataModel::ManifestTypeMapper::FromString(component.Get<QString>(QStringLiteral("type")))
        != DataModel::ManifestType::Product)
    {
        data.productId = product.GetId();
        data.productVersion = Core::Version(product.GetVersion());
        data.productLanguage = product.Get<QString>(QStringLiteral("language"));
    }
    return data;
}

// Tells whether a rule forbids installing below a higher version. An empty id or language in the
// rule fits any component, while a filled one has to equal the manifest's. The rule also needs a
// version range, the Remove action and the downgrade flag.
bool PreventsDowngrade(const DataModel::Upgrade& rule,
    const DataModel::UnifiedPackageManifest& manifest)
{
    if (!rule.GetId().isEmpty() && rule.GetId() != manifest.GetId())
        return false;
    if (!rule.GetLanguage().isEmpty() && rule.GetLanguage() != manifest.GetLanguage())
        return false;
    // Only the range's presence counts; which installed versions are higher was decided
    // by id and language.
    return !rule.GetVersion().IsNull() && rule.GetAction() == DataModel::CoexistenceAction::Remove
        && rule.IsPreventDowngrade();
}

} // namespace

// Needs a node with a manifest and a database, as none of them is checked. An installed component
// matched by two rules appears twice in the result.
QList<UpgradableComponentData> GetComponentsToUpgrade(ComponentNode* node,
    PackageManagerCommon::DB::CacheDatabase* database)
{
    QList<UpgradableComponentData> result;
    const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    for (const DataModel::Upgrade& rule : manifest->GetCoexistence().GetUpgrades())
    {
        // A rule with a null id is about the component itself, so it looks for other installed
        // versions of the same id.
        const QString id = rule.GetId().isNull() ? manifest->GetId() : rule.GetId();
        for (const auto& row : database->GetComponentStateById(id))
        {
            const auto& component = std::get<0>(row);
            // The rule's range decides: one from 1.0 up to but excluding 2.0 takes an installed
            // 1.5 and passes over 2.0.
            if (!rule.GetVersion().MatchRange(Core::Version(component.GetVersion())))
                continue;
            Core::Log::LogMessage(QString::fromLatin1(Texts::foundUpgradable)
                                      .arg(component.GetId(), component.GetVersion(),
                                          std::get<1>(row).GetId(), std::get<1>(row).GetVersion(),
                                          std::get<3>(row).GetId(), std::get<3>(row).GetVersion()));
            result.push_back(ToUpgradable(row));
        }
    }
    return result;
}

CoexistenceFilter::CoexistenceFilter(ComponentGraph* graph,
    PackageManagerCommon::DB::CacheDatabase* database)
    : BaseFilter(graph)
    , database(database)
{
    name = QString::fromLatin1(Texts::coexistenceFilterName);
}

void CoexistenceFilter::Execute()
{
    if (!HasRoot() || !database)
        return;
    // Visit appends, so without this a second run would add the same components again. It covers
    // the whole pool, not just the nodes reachable from the root.
    graph->pool->Traverse([](ComponentNode* node) { node->data.CleanupUpgradableComponents(); });
    QSet<ComponentNode*> entered;
    Walk(graph->root, entered);
    ResetNodesFlags(graph->pool);
    DumpGraphState(graph, false);
}

void CoexistenceFilter::Walk(ComponentNode* node, QSet<ComponentNode*>& entered)
{
    if (!node || entered.contains(node))
        return;
    // Entered before the descent, so a cycle ends here and a component with several parents is
    // visited once.
    entered.insert(node);
    for (const Edge<ComponentNode>& edge : node->children)
        Walk(edge.node, entered);
    Visit(node);
}

void CoexistenceFilter::Visit(ComponentNode* node)
{
    if (IsInstalled(node))
        return;
    const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
    Core::Version highest;
    for (const auto& row : database->GetComponentStates(manifest->GetId(), QString(),
             manifest->GetLanguage(), QString(), QString(), QString()))
    {
        // Equal versions go to neither list. For a manifest of 2.0 with 1.0, 2.0, 3.0 and 3.1
        // installed, 1.0 is lower, 3.0 and 3.1 are higher, and highest ends as 3.1.
        const Core::Version version(std::get<0>(row).GetVersion());
        if (version < manifest->GetVersion())
            node->data.PushBackLowerInstalledVersion(version);
        else if (version > manifest->GetVersion())
        {
            if (version > highest)
                highest = version;
            node->data.PushBackHigherInstalledVersion(version);
        }
    }
    // Done before the return below, so upgrades are recorded even if no higher version is
    // installed.
    for (const UpgradableComponentData& upgradable : GetComponentsToUpgrade(node, database))
        node->data.AppendUpgradableComponent(upgradable);
    if (node->data.higherInstalledVersions.isEmpty())
        return;
    for (const DataModel::Upgrade& rule : manifest->GetCoexistence().GetUpgrades())
    {
        if (!PreventsDowngrade(rule, *manifest))
            continue;
        for (const Edge<ComponentNode>& edge : node->parents)
        {
            for (const Core::Version& version : node->data.higherInstalledVersions)
            {
                // One installed version within the parent's range is enough to switch the edge
                // off. With 3.1 installed, a range from 1.0 to 4.0 skips the edge, while one from
                // 1.0 to 2.5 leaves it unchanged.
                if (edge.data->versionRange.MatchRange(version))
                {
                    edge.data->active = false;
                    edge.data->skipped = true;
                    break;
                }
            }
        }
        // Runs after the edge changes, so the deselection works on a graph that already has them.
        Deselect(graph, node);
        // The node must have its variables set, since the pointer is not checked.
        MetaVariables::MetaVariablesManager& variables = *node->data.metaVariables;
        const QString title = variables.ResolveAllNames(
            Core::UserVisibleStringsBase::Translate(Texts::preventDowngradeTitle));
        // The version is filled in before the names are resolved, so the resolver sees the
        // finished sentence.
        const QString description = variables.ResolveAllNames(
            Core::UserVisibleStringsBase::Translate(Texts::preventDowngradeDescription)
                .arg(highest.ToString()));
        node->data.SetDisableState(DisabledByHigherVersionInstalled, title, description);
        // The first rule that forbids the downgrade settles the node; later rules would only
        // repeat the same steps.
        return;
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller
