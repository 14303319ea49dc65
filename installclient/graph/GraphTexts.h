/*
 * Holds the fixed strings of the graph code as Latin-1 literals, which the graph searchers and the
 * IDE filter turn into QString with fromLatin1 and fill through arg. The numbers in the
 * placeholders fix the order of the arguments, so reordering them in a text means changing its
 * callers too. Some entries are not messages but values: filter and searcher names, variable
 * names, bracketed keys and pieces of DOT syntax. The constants have internal linkage, so several
 * source files can include the header without clashing definitions.
 */
#pragma once

// Log and error texts of the component graph, its filters and its workers.

namespace TarvoInstaller {
namespace InstallClient {
namespace Texts {

// Component data.
constexpr const char* creatingComponentData =
    "Creating component data for the package with payloads in '%1'";

// Dependency building.
constexpr const char* nullBuildArgument = "Null argument passed to build deps.";
constexpr const char* alreadyProcessed = "'%1' already processed.";
constexpr const char* processingDependencies = "Processing dependencies of '%1'.";
constexpr const char* processingDependenciesDone = "Processing dependencies of '%1' - done.";
constexpr const char* dependencyLine = "Dependency. Id: '%1', version '%2'.";
constexpr const char* dependencyFound = "Found '%1'";
// The argument order is the missing dependency, its version, then the component that needs it. The
// optional text below takes the same three in the same order, but is worded as a warning.
constexpr const char* unsatisfiedRequired =
    "Unsatisfied dependency: '%1' version '%2' is required for '%3', but is not found!";
constexpr const char* unsatisfiedOptional =
    "Warning! Unsatisfied recommended or optional dependency: '%1' version '%2' for '%3'";

// Selection.
constexpr const char* selectionOfNode = "Selection of node '%1'.";
// This text, the disabled one and the failed child one carry no placeholder, so in the log they
// can be tied to a node only by the lines around them.
constexpr const char* alreadyExplored = "Already explored, skipping.";
constexpr const char* nodeDisabled = "Node is disabled, skipping.";
// In the request texts for selecting and deselecting, %1 is the node acted on and %2 the node that
// asked for it. Swapped arguments would still read well but turn the edge round.
constexpr const char* selectRequired = "Requested selection of required node '%1', by '%2' node.";
constexpr const char* childSelectionFailed = "Child selection failed.";
// Adjacent literals are joined without a separator, so the space before the closing quote is
// needed to keep "by" apart from the next word.
constexpr const char* recommendedSkipped =
    "Recommended dependency to '%1' is visible, and skipped by "
    "skipSelectionOfVisibleRecommendedDependencies.";
constexpr const char* selectRecommended =
    "Requested selection of recommended node '%1', by '%2' node.";
constexpr const char* optionalVisible = "Optional dependency to '%1' is visible, skipping.";
constexpr const char* selectOptional = "Requested selection of optional node '%1', by '%2' node.";
constexpr const char* deselectedNode = "Deselected node '%1'.";
constexpr const char* deselectChild = "Requested deselection of child node '%1', by '%2' node.";
constexpr const char* deselectParent = "Requested deselection of parent node '%1', by '%2' node.";
constexpr const char* deselectParentGroup =
    "Requested deselection of parent group node '%1', by '%2' node.";
constexpr const char* coexistenceNoManifest =
    "Can't load manifest: '%1' during coexistence deselection.";
// Two pairs of id and version: first the node that has the dependency, then the node it needs.
constexpr const char* coexistenceUnresolved =
    "Can't resolve required dependency of node with id: '%1' and version: '%2' to node with id: "
    "'%3' and version: '%4'";
// With the depending node left out, %1 and %2 here mean what %3 and %4 mean in the longer text.
constexpr const char* coexistenceUnresolvedShort =
    "Can't resolve required dependency to node with id: '%1' and version: '%2'";

// Dumps.
constexpr const char* dumpNullGraph = "Graph passed to dump is nullptr";
constexpr const char* dumpCannotOpen = "Cannot open dump file for writing.";
// No separator stands between the two parts, so it has to come with an argument: "a" and "b" give
// "ab.dot", while "a" and "_b" give "a_b.dot".
constexpr const char* dumpFileName = "%1%2.dot";
// Opens a brace that the writer of the file must close after the last edge, or the DOT file is not
// valid. In a digraph, edges are written with "->".
constexpr const char* dotHeader = "digraph Components {";
// The edge attributes start with a space so that they can be appended directly to an edge
// statement, as in "a -> b [color=red]". Visible and other optional edges share the gray colour
// and differ only in the line style.
constexpr const char* dotRequired = " [color=red]";
constexpr const char* dotOptionalVisible = " [color=gray]";
constexpr const char* dotOptionalOther = " [color=gray, style=dotted]";
constexpr const char* stateHeading = "Graph State Dump.";
// The six words form three pairs, one for each yes or no state of a node.
constexpr const char* stateEnabled = "Enabled";
constexpr const char* stateDisabled = "Disabled";
constexpr const char* stateSelected = "Selected";
constexpr const char* stateNotSelected = "Not Selected";
constexpr const char* stateInstalled = "Installed";
constexpr const char* stateNotInstalled = "Not Installed";

// Component selector.
constexpr const char* selectorSelect = "Requested selection of component node '%1'.";
constexpr const char* selectorSelectBroken =
    "Can't select component node '%1', because graph is broken.";
constexpr const char* selectorNotFound = "Failed to find component node '%1' in nodes pool.";
constexpr const char* selectorSelectAll = "Requested selection of all component nodes.";
constexpr const char* selectorSelectAllBroken =
    "Can't select all component nodes, because graph is broken.";
// There is one placeholder for the whole list, so the ids must be joined into a single string
// first.
constexpr const char* selectorByList = "Requested selection of component nodes with ids: '%1'.";
constexpr const char* selectorByListBroken =
    "Can't select component nodes by list, because graph is broken.";
constexpr const char* selectorByListEmpty =
    "List of nodes to select is empty, keep previous selection.";
constexpr const char* selectorIdNotFound =
    "Failed to find component node with id: '%1' in nodes pool.";
constexpr const char* selectorDeselect = "Requested deselection of component node '%1'.";
constexpr const char* selectorDeselectBroken =
    "Can't deselect component node '%1', because graph is broken.";
// Both values should go into one arg call. Chained calls would search the first value for
// placeholders as well: with "x%1" and then "y" the result is "xy failed: %2".
constexpr const char* workerFailed = "%1 failed: %2";

// Filter names.
constexpr const char* baseFilterName = "BaseFilter";
constexpr const char* coexistenceFilterName = "CoexistenceFilter";
constexpr const char* defaultSelectionFilterName = "DefaultSelectionFilter";
// The constructor of IDEIntegrationDataFilter stores this text as the filter's name.
constexpr const char* ideIntegrationDataFilterName = "IDEIntegrationDataFilter";
constexpr const char* installationDirectoryFilterName = "InstallationDirectoryFilter";
constexpr const char* installedFilterName = "InstalledFilter";
constexpr const char* lockInstallationDirectoryFilterName = "LockInstallationDirectoryFilter";
constexpr const char* installConditionFilterName = "InstallConditionFilter";
constexpr const char* preRequisitesFilterName = "PreRequisitesFilter";
constexpr const char* resetFilterName = "ResetFilter";
constexpr const char* searcherFilterName = "SearcherFilter";
constexpr const char* sizeFilterName = "SizeFilter";

// Filter actions.
constexpr const char* runDownload = "Run download filters sequence";
// Run and done texts come in pairs for download, install, modify, remove and repair, so rewording
// a sequence means changing both.
constexpr const char* doneDownload = "Download filters sequence - done.";
constexpr const char* runInstall = "Run install filters sequence";
constexpr const char* doneInstall = "Install filters sequence - done.";
constexpr const char* runModify = "Run modify filters sequence";
constexpr const char* doneModify = "Modify filters sequence - done.";
constexpr const char* runRemove = "Run remove filters sequence";
constexpr const char* doneRemove = "Remove filters sequence - done.";
constexpr const char* runRepair = "Run repair filters sequence";
constexpr const char* doneRepair = "Repair filters sequence - done.";

// Installed filter.
constexpr const char* applyingInstalledFilter = "Applying installed filter.";
// The expected type comes before the real one; swapped arguments would give a believable but false
// message.
constexpr const char* rootTypeWrong =
    "Graph's root node '%1' type should be '%2', but real value is '%3'";
constexpr const char* checkState = "<InstalledFilter> check state of %1";
constexpr const char* setInstalledState = "%1 set installed state.";

// Coexistence filter.
constexpr const char* preventDowngradeTitle = "[DisabledByPreventDowngradeTitle]";
// The square brackets belong to the value, and only %1 is filled in: version 2.0 gives
// "[DisabledByPreventDowngradeDescription|Version[2.0]]". The title above has no placeholder.
constexpr const char* preventDowngradeDescription =
    "[DisabledByPreventDowngradeDescription|Version[%1]]";
// Six arguments in three pairs of name and version: component, product, package.
constexpr const char* foundUpgradable = "Found installed component suitable for upgrade: %1,v=%2 "
                                        "from product %3,v=%4 from package %5,v=%6";

// Directory lock filter.
constexpr const char* defaultDirectoryFailed =
    "Failed to set default installation directory for node '%1'.";
// Unlike the text above, this one also shows the value, for the case where there is one but it is
// wrong.
constexpr const char* defaultDirectoryIncorrect =
    "Incorrect value of default installation directory for node '%1': '%2'";

// Prerequisites filter.
constexpr const char* enableBack =
    "Component '%1' is not blocked by InstallCondition anymore, enable it back.";
constexpr const char* selectBack = "Component '%1' previously disabled by InstallCondition, has "
                                   "selected parent, try to select it.";

// Searcher filter.
constexpr const char* displayNameVariable = "DisplayName";
constexpr const char* displayVersionVariable = "DisplayVersion";

// Size filter.
constexpr const char* sizeGraph = "<SizeFilter> Graph: downloadSize '%1', installationSize '%2'";
constexpr const char* sizeComponent =
    "<SizeFilter> Component %1: downloadSize '%2', installationSizeOwn '%3', "
    "installationSizeOwnPlusChildren '%4'";
constexpr const char* sizeNoManager =
    "Can't resolve installation path, because metavariables manager is nullptr.";
constexpr const char* sizeUnresolved = "Can't resolve installation path: %1";
// %1 is the reason and not the node, so the node is known from this line only if the reason names
// it.
constexpr const char* sizeSkipNode = "Skipping node for SizeFilter. Reason: %1";

// Installation directory setter.
constexpr const char* directoryLocked =
    "Cannot change installation directory to '%1', because it is locked to '%2'.";
// Here %1 is the old directory and %2 the new one, while in the other directory texts %1 is the
// directory that was asked for.
constexpr const char* directoryChanged = "Changed installation directory from '%1' to '%2'.";
constexpr const char* directoryInternalError =
    "Cannot change installation directory to '%1', due to internal error '%2'";
constexpr const char* directoryNotAbsolute =
    "Cannot change installation directory to '%1', because it is not an absolute path.";

// IDE integration.
constexpr const char* eclipseCachedInvalid =
    "Failed to set EclipsePath from cached products: %1 is not a valid path (reason: %2).";
// Logged by RestoreSettings when a saved custom path is refused. The text announces the fallback
// to None, which the caller carries out right after the call, so the two must stay in step.
constexpr const char* eclipseSettingInvalid =
    "EclipsePath %1 is not a valid path (reason: %2). EclipseSource will be set to None";
constexpr const char* eclipseEmbeddedMissing =
    "Embedded eclipse is not installed in the package or will be removed. EclipseSource will be "
    "set to None";
constexpr const char* xcodeSettingInvalid =
    "XcodePath %1 is not a valid path (reason: %2). XcodeSource will be set to None";
constexpr const char* ideSetterStart = "SetIDEIntegrationAfterComponentSelection";

// Graph searchers.
constexpr const char* searcherCalled =
    "<MetaVariablesManager> Searcher '%1' is called for var '%2'";
// The two type names are passed to the ISearcher base and appear as %1 in the text above. The null
// pointer texts below spell them out again, so renaming one means editing those as well.
constexpr const char* databaseSearcherType = "UnifiedPackageDatabaseSearcher";
constexpr const char* graphSearcherType = "UnifiedPackageGraphSearcher";
constexpr const char* databaseMissing =
    "<MetaVariablesManager> Can't execute UnifiedPackageDatabaseSearcher, because pointer to "
    "dataBase is nullptr.";
constexpr const char* databaseComponentMissing =
    "<MetaVariablesManager> Component named '%1' not found!";
constexpr const char* graphMissing =
    "<MetaVariablesManager> Can't execute UnifiedPackageGraphSearcher, because pointer to graph is "
    "nullptr.";
// Kept apart from the text above so that the log tells a graph without a root from no graph at
// all.
constexpr const char* graphRootMissing =
    "<MetaVariablesManager> Can't execute UnifiedPackageGraphSearcher, because pointer to graph "
    "root is nullptr.";
// Differs from the database text only by the word "is", which is how the log shows which of the
// two searchers missed the component.
constexpr const char* graphComponentMissing =
    "<MetaVariablesManager> Component named '%1' is not found!";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
