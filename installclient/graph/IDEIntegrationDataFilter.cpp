/*
 * Works out which IDEs the components of a graph can integrate with, and brings back the user's
 * earlier choice. SearchIDEsToIntegrate asks what the components support whether or not they are
 * selected, while GetIDEIntegrationData gathers versions and paths only from nodes that
 * contribute. The filter's Execute gathers the data, marks the Visual Studio versions that are not
 * usable, stores the result in the package and only then restores a cached path or saved settings
 * through the package. Both graph walks use the nodes' shared explored flags and reset them at the
 * end, so they must not run inside another walk that relies on those flags.
 */
#include "installclient/graph/IDEIntegrationDataFilter.h"

#include "core/Log.h"
#include "datamodel/Helpers.h"
#include "datamodel/StateManifest.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/package/Package.h"
#include "metavariables/MetaVariablesManager.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// InstalledYears checks only these years, so a version whose text is not in this list does not
// count as installed.
const char* const supportedYears[] = { "2017", "2019" };

// An unset variable counts as false. By QVariant's rules for strings, so do an empty text, "0" and
// "false".
bool IsTrue(MetaVariables::MetaVariablesManager& variables, const QString& name)
{
    const QVariant value = variables.GetValue(name);
    return value.isValid() && !value.isNull() && value.toBool();
}

// The years whose variable "VS" + year + suffix is true.
QStringList InstalledYears(MetaVariables::MetaVariablesManager& variables, const QString& suffix)
{
    QStringList years;
    for (const char* year : supportedYears)
        if (IsTrue(variables, Core::visualStudioPrefix() + QLatin1String(year) + suffix))
            years.push_back(QLatin1String(year));
    return years;
}

// Several components can support the same IDE; the list keeps one entry for each, in the order of
// first discovery.
void AddOnce(QList<IDEType>& types, IDEType type)
{
    if (!types.contains(type))
        types.push_back(type);
}

// Visits the root last and by hand. Marking it explored first keeps a cycle back to it from
// entering it again. The root is visited even when exit already says stop, so a visitor that has
// to stop early must test for that itself. The final reset restores the rule that explored is
// false between two graph operations.
void WalkChildrenFirst(ComponentGraph* graph, const std::function<void(ComponentNode*)>& visit,
    const std::function<bool()>& exit)
{
    ComponentNode* root = graph->root;
    root->explored = true;
    if (!exit())
        for (const Edge<ComponentNode>& edge : root->children)
            if (!edge.node->explored)
                DFS(edge.node, visit, exit, false);
    visit(root);
    ResetNodesFlags(graph->pool);
}

// Decides whether a node's IDE support counts. A selected node does, and a visible one that is not
// selected does not. A hidden node that is not selected counts when at least one direct parent is
// both enabled and selected. True also means that the manifest is not null, which the caller
// relies on when it dereferences it.
bool Contributes(ComponentNode* node)
{
    if (!node->data.GetManifest())
        return false;
    if (IsSelected(node))
        return true;
    if (IsNodeVisible(node))
        return false;
    for (const Edge<ComponentNode>& edge : node->parents)
        if (IsEnabled(edge.node) && IsSelected(edge.node))
            return true;
    return false;
}

} // namespace

// Returns those of the asked types that some component supports, in the order they are found and
// without repeats. With an empty request the size test is 0 >= 0, so nothing is collected.
QList<IDEType> SearchIDEsToIntegrate(ComponentGraph* graph, const QList<IDEType>& ideTypes)
{
    QList<IDEType> result;
    if (!graph || !graph->root)
        return result;
    // Read once before the walk, and only when asked for, since the answer does not depend on the
    // node.
    QStringList buildTools;
    if (ideTypes.contains(IDEType::VisualStudioBuildTools))
        buildTools = InstalledYears(*graph->root->data.metaVariables,
            Core::visualStudioBuildToolsSuffix() + Core::visualStudioVCInstalledSuffix());
    // True only while a requested type is still to be found, which keeps each type from being
    // added twice.
    const auto asked = [&](IDEType type) {
        return ideTypes.contains(type) && !result.contains(type);
    };
    const auto visit = [&](ComponentNode* node) {
        if (result.size() >= ideTypes.size() || !node->data.GetManifest())
            return;
        const DataModel::IDEIntegration ide = node->data.GetManifest()->GetIDEIntegration();
        if (asked(IDEType::VisualStudio) && !ide.GetVSIDE().GetSupportedVersions().isEmpty())
            result.push_back(IDEType::VisualStudio);
        // Declared support is enough for the other types, but Build Tools also need a supported
        // version that is installed.
        if (asked(IDEType::VisualStudioBuildTools))
            for (const Core::Version& version : ide.GetVSIDE().GetSupportedBuildToolsVersions())
                if (buildTools.contains(version.ToString()))
                {
                    result.push_back(IDEType::VisualStudioBuildTools);
                    // Without this, a second matching version would add the type again, as asked
                    // was tested only once before the loop.
                    break;
                }
        if (asked(IDEType::Eclipse) && !ide.GetEclipseIDE().GetPackages().isEmpty())
            result.push_back(IDEType::Eclipse);
        if (asked(IDEType::Xcode) && !ide.GetXcodeIDE().GetSupportedVersions().isEmpty())
            result.push_back(IDEType::Xcode);
    };
    // Once as many types are found as were asked for, more nodes cannot add anything.
    WalkChildrenFirst(graph, visit, [&] { return result.size() >= ideTypes.size(); });
    return result;
}

IDEIntegrationData GetIDEIntegrationData(ComponentGraph* graph, const QList<IDEType>& ideTypes,
    QList<IDEType>& foundTypes)
{
    // Cleared before the graph is tested, so the caller gets an empty list and not old entries
    // when there is no graph or root.
    foundTypes.clear();
    IDEIntegrationData data;
    if (!graph || !graph->root)
        return data;
    const auto visit = [&](ComponentNode* node) {
        if (!Contributes(node))
            return;
        const DataModel::IDEIntegration ide = node->data.GetManifest()->GetIDEIntegration();
        const auto vs = ide.GetVSIDE();
        if (ideTypes.contains(IDEType::VisualStudio) && !vs.GetSupportedVersions().isEmpty())
        {
            AddOnce(foundTypes, IDEType::VisualStudio);
            // Every supported version starts as selected. CheckVisualStudio and RestoreSettings
            // later narrow this down, so they only need to handle the versions to be taken away.
            for (const Core::Version& version : vs.GetSupportedVersions())
                data.SetVisualStudioVersionSelectedState(version, true);
        }
        if (ideTypes.contains(IDEType::VisualStudioBuildTools)
            && !vs.GetSupportedBuildToolsVersions().isEmpty())
        {
            AddOnce(foundTypes, IDEType::VisualStudioBuildTools);
            for (const Core::Version& version : vs.GetSupportedBuildToolsVersions())
                data.SetVisualStudioBuildToolsVersionSelectedState(version, true);
        }
        const auto eclipse = ide.GetEclipseIDE();
        // An embedded Eclipse path is enough by itself, even if the component lists no Eclipse
        // packages.
        if (ideTypes.contains(IDEType::Eclipse)
            && (!eclipse.GetPackages().isEmpty() || !eclipse.GetEmbeddedEclipsePath().isEmpty()))
        {
            AddOnce(foundTypes, IDEType::Eclipse);
            if (!eclipse.GetEmbeddedEclipsePath().isEmpty())
            {
                // An embedded Eclipse also sets the source and records the node that brings it.
                // RestoreCachedEclipse later respects this source.
                data.SetEmbeddedEclipsePath(eclipse.GetEmbeddedEclipsePath());
                data.SetEclipseSelection(DataModel::EclipseSource::Embedded);
                data.SetEmbeddedEclipseComponent(node);
            }
            for (const Core::VersionRange& range : eclipse.GetSupportedVersions())
                data.PushBackEclipseVersionRange(range);
        }
        const auto xcode = ide.GetXcodeIDE();
        if (ideTypes.contains(IDEType::Xcode) && !xcode.GetSupportedVersions().isEmpty())
        {
            AddOnce(foundTypes, IDEType::Xcode);
            for (const Core::VersionRange& range : xcode.GetSupportedVersions())
                data.PushBackXcodeVersionRange(range);
        }
    };
    // Does not stop early, because every contributing node may add versions even when its IDE type
    // is already known.
    WalkChildrenFirst(graph, visit, [] { return false; });
    return data;
}

// A null package is accepted here; Execute then only clears the found types and returns.
IDEIntegrationDataFilter::IDEIntegrationDataFilter(ComponentGraph* graph,
    Core::InstallMode installMode, Package* package, const QList<IDEType>& ideTypes)
    : BaseFilter(graph)
    , installMode(installMode)
    , package(package)
    , requestedTypes(ideTypes)
{
    name = QString::fromLatin1(Texts::ideIntegrationDataFilterName);
}

// Sorts out the gathered versions against the package variables. It looks at foundTypes, so
// GetIDEIntegrationData must have filled that list first.
void IDEIntegrationDataFilter::CheckVisualStudio(IDEIntegrationData& data) const
{
    MetaVariables::MetaVariablesManager& variables = *package->GetPackageVariables();
    if (foundTypes.contains(IDEType::VisualStudio))
    {
        const QStringList installed =
            InstalledYears(variables, Core::visualStudioInstalledSuffix());
        // Three outcomes for a version such as 2019: if it is among the installed years it stays
        // as it is; if only its internal installed variable is true it is listed as incomplete;
        // otherwise it is listed as disabled.
        for (const Core::Version& version : data.GetAvailableVisualStudioVersions())
        {
            if (installed.contains(version.ToString()))
                continue;
            if (IsTrue(variables,
                    Core::visualStudioPrefix() + version.ToString()
                        + Core::visualStudioInstalledInternalSuffix()))
                data.PushBackVisualStudioVersionIncomplete(version);
            else
                data.PushBackVisualStudioVersionDisabled(version);
        }
    }
    if (foundTypes.contains(IDEType::VisualStudioBuildTools))
    {
        const QStringList installed = InstalledYears(variables,
            Core::visualStudioBuildToolsSuffix() + Core::visualStudioVCInstalledSuffix());
        // Build Tools have no incomplete state, so a version that is not installed is simply
        // disabled.
        for (const Core::Version& version : data.GetAvailableVisualStudioBuildToolsVersions())
            if (!installed.contains(version.ToString()))
                data.DisableVisualStudioBuildToolsVersion(version);
    }
}

void IDEIntegrationDataFilter::Execute()
{
    // Done before the early return, so that results of an earlier run do not survive a run without
    // a package or root.
    foundTypes.clear();
    if (!package || !HasRoot())
        return;
    // The order matters: this call fills foundTypes for CheckVisualStudio, which must finish with
    // the data before the package receives it. The restore steps come last because they read and
    // change the package's own state.
    IDEIntegrationData data = GetIDEIntegrationData(graph, requestedTypes, foundTypes);
    CheckVisualStudio(data);
    package->StoreIDEIntegrationData(data);
    // An install takes the Eclipse path from a package variable, while the other modes use the
    // settings saved in the state manifest.
    if (installMode == Core::InstallMode::Install)
        RestoreCachedEclipse();
    else
        RestoreSettings();
}

void IDEIntegrationDataFilter::RestoreCachedEclipse()
{
    if (!requestedTypes.contains(IDEType::Eclipse))
        return;
    const QVariant value =
        package->GetPackageVariables()->GetValue(Core::eclipseDefaultCustomPathVariableName());
    const QString path = value.toString();
    if (!value.isValid() || path.isEmpty())
        return;
    QString reason;
    // A refused path is logged with its reason and leaves the Eclipse source untouched.
    if (!package->SetEclipsePath(path, reason, true))
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::eclipseCachedInvalid).arg(path, reason));
        return;
    }
    // The path has been set either way, but an embedded Eclipse keeps priority as the source.
    if (package->GetEclipseSource() != DataModel::EclipseSource::Embedded)
        package->SetEclipseSelection(DataModel::EclipseSource::Custom);
}

// Applies saved choices for the requested types only. Without a state manifest, the selection made
// by GetIDEIntegrationData stays in force.
void IDEIntegrationDataFilter::RestoreSettings()
{
    const DataModel::StateManifest* state = package->GetStateManifest();
    if (!state)
        return;
    const QHash<QString, QString> settings = state->GetSettings();
    // Path and user selection are restored as a pair; if either key is absent, that IDE is left as
    // it is.
    const auto has = [&settings](const QString& a, const QString& b) {
        return settings.contains(a) && settings.contains(b);
    };
    if (requestedTypes.contains(IDEType::Eclipse)
        && has(Core::eclipsePathVariableName(), Core::eclipseUserSelectionVariableName()))
    {
        const QString path = settings.value(Core::eclipsePathVariableName());
        DataModel::EclipseSource source = DataModel::StringToEclipseSource(
            settings.value(Core::eclipseUserSelectionVariableName()));
        QString reason;
        // The path is tried only for a custom source, because && stops at the first false operand.
        // A refused path, or an embedded Eclipse that is not available, turns the source into
        // None; any other saved source is passed on unchanged.
        if (source == DataModel::EclipseSource::Custom
            && !package->SetEclipsePath(path, reason, true))
        {
            Core::Log::LogWarning(
                QString::fromLatin1(Texts::eclipseSettingInvalid).arg(path, reason));
            source = DataModel::EclipseSource::None;
        }
        else if (source == DataModel::EclipseSource::Embedded
            && !package->IsEmbeddedEclipseAvailable())
        {
            Core::Log::LogWarning(QString::fromLatin1(Texts::eclipseEmbeddedMissing));
            source = DataModel::EclipseSource::None;
        }
        package->SetEclipseSelection(source);
    }
    if (requestedTypes.contains(IDEType::Xcode)
        && has(Core::xcodePathVariableName(), Core::xcodeUserSelectionVariableName()))
    {
        const QString path = settings.value(Core::xcodePathVariableName());
        DataModel::XCodeSource source =
            DataModel::StringToXCodeSource(settings.value(Core::xcodeUserSelectionVariableName()));
        QString reason;
        // Here the path is applied whatever the saved source is, and a refused path turns the
        // source into None.
        if (!package->SetXcodePath(path, reason))
        {
            Core::Log::LogWarning(
                QString::fromLatin1(Texts::xcodeSettingInvalid).arg(path, reason));
            source = DataModel::XCodeSource::None;
        }
        package->SetXcodeSelection(source);
    }
    // The first pass handles Visual Studio, the second its Build Tools, with the same rules.
    for (const bool buildTools : { false, true })
    {
        if (!requestedTypes.contains(
                buildTools ? IDEType::VisualStudioBuildTools : IDEType::VisualStudio))
            continue;
        const QStringList versions = buildTools
            ? package->GetAvailableVisualStudioBuildToolsVersions()
            : package->GetAvailableVisualStudioVersions();
        for (const QString& version : versions)
        {
            // Only a saved "1" keeps a version; a missing key reads as an empty string and
            // deselects it. With 2017 and 2019 available and "1" saved for 2017 alone, 2019 is
            // deselected. The loop does not select anything itself, since versions start out
            // selected.
            if (settings.value(VisualStudioIntegrationVariable(version, buildTools))
                == QLatin1String("1"))
                continue;
            if (buildTools)
                package->SetVisualStudioBuildToolsVersionSelected(version, false);
            else
                package->SetVisualStudioVersionSelected(version, false);
        }
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller
