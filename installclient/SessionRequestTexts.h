/*
 * Holds the message texts as compile-time constants, so that wording is changed here and not at
 * the places that report. Texts with %1, %2 and so on are templates in the style of QString::arg,
 * where the number decides which argument goes where; a translation or rewording must keep those
 * numbers. The constants have internal linkage, so several source files can include the header
 * without a clash at link time. Some texts start with "<Installer>:" and others do not, so a log
 * search for that prefix finds only part of them.
 */
#pragma once

// Log and error texts of the session's views, selection, locations, prerequisite checks
// and IDE choices.

namespace TarvoInstaller {
namespace InstallClient {
namespace Texts {

// Views of products and components.
constexpr const char* noActiveProductGraph =
    "<Installer>: Cannot get active product's graph: active product or graph is null.";
constexpr const char* nullComponentModel = "<Installer>: Cannot get node for null component model.";
constexpr const char* nullTopLevelModel =
    "<Installer>: Cannot get IsTopLevel for null component model.";
// Takes a node's name, while noNodeForIndex takes an index and therefore has no quotes around its
// marker.
constexpr const char* nodeNotInGraph = "<Installer>: Cannot get node '%1' from product's graph.";
constexpr const char* nullDependency = "<Installer>: Null dependency in product's graph.";
constexpr const char* noNodeForIndex = "<Installer>: Cannot find node for index %1 in graph";
constexpr const char* noProductInstallDir = "Cannot get product install dir for product model '%1'";
// The arguments go in the order id, name, version, directory: 7, Demo, 1.2 and /opt/demo give "Id:
// 7, name: Demo, version: 1.2, installation directory: /opt/demo".
constexpr const char* installedProductLine =
    "Id: %1, name: %2, version: %3, installation directory: %4";
constexpr const char* installedProductsHead = "The following products are installed by the moment:";
constexpr const char* installedProductsTail = "End of installed products list.";
// The Base64 text must follow the comma directly, and the data must be a PNG image, because the
// prefix declares that type.
constexpr const char* iconDataPrefix = "data:image/png;base64,";

// Component selection and sizes.
constexpr const char* unresolvedPackagesCache = "Fail to resolve unified packages cache path '%1'";
constexpr const char* unresolvedInstallerCache = "Fail to resolve installer cache path '%1'";
constexpr const char* noGraphDownloadSize = "Attempt to get download size from an empty graph";
constexpr const char* noGraphInstallationSize =
    "Attempt to get installation size from an empty graph";

// Locations.
constexpr const char* noInstallDirInGraph =
    "<Installer>: Cannot get installation dir from graph root node";
constexpr const char* noRootForLock =
    "<Installer>: Cannot get installation dir lock status: root is null";
constexpr const char* installDirNotDirectory =
    "Cannot change installation directory to '%1', because requested path isn't a directory.";
constexpr const char* installDirNoPermissions =
    "Cannot change installation directory to '%1', due to insufficient permissions.";
// The operation name is plain text here, which the compiler does not check; renaming the operation
// leaves this line as it was.
constexpr const char* skipSetInstallationLocation = "Skip SetInstallationLocation";
// The old directory comes first and the new one second.
constexpr const char* installDirChangeRequested =
    "Requested to change installation directory from '%1' to '%2'.";
constexpr const char* downloadCacheNotSet =
    "Failed to set path to installer download cache location.";
// Separate from downloadCacheNotSet: there no path is named, here a path is known but could not be
// resolved, and the text shows it.
constexpr const char* downloadCacheUnresolved =
    "Failed to resolve path to installer download cache location: '%1'";
constexpr const char* downloadCacheInitial =
    "Set initial value of download cache location to '%1'.";

// Prerequisites.
constexpr const char* sequenceNotImplemented =
    "Checking prerequisites for sequence %1 is not implemented";
constexpr const char* skipCheckAfterSelection = "Skip CheckPrerequisitesAfterComponentSelection";
constexpr const char* skipCheckBeforeInstall = "Skip CheckPrerequisitesBeforeInstall";
constexpr const char* processPrerequisitesResults = "ProcessPreRequisitesResults";

// IDE integration choices.
constexpr const char* packageNotInitialized = "<Installer>: Current package is not initialized.";
// The two literals join into one string, so the space before the first closing quote is needed
// between "and" and "package".
constexpr const char* noGraphOrPackage = "<Installer>: Cannot get active product's graph and "
                                         "package: active product or graph or package is null.";
constexpr const char* graphNotInitialized =
    "<Installer>: Current product graph is not initialized.";
constexpr const char* skipIDEIntegrationUpdate = "Skip UpdateIDEIntegrationAfterComponentSelection";
constexpr const char* ideNameUndefined = "Name for IDE type %1 is not defined";
constexpr const char* ideNameEclipse = "[IDENameEclipse]";
constexpr const char* ideNameVisualStudio = "[IDENameVisualStudio]";
constexpr const char* ideNameBuildTools = "[IDENameVisualStudioBuildTools]";
constexpr const char* ideNameXcode = "[IDENameXcode]";
// With 17 for %1 this becomes "[IDENameVisualStudioVersion|Version[17]]". Both pairs of brackets
// stay in the result, so the version has to be filled in before the whole text is used as a name.
constexpr const char* ideNameVisualStudioVersion = "[IDENameVisualStudioVersion|Version[%1]]";
constexpr const char* ideNameBuildToolsVersion =
    "[IDENameVisualStudioBuildToolsVersion|Version[%1]]";
// Head and tail enclose the entries between them. The Xcode and Eclipse entries word their
// argument as a path, while the two Microsoft entries put it straight after the product name.
constexpr const char* ideListHead = "Product will be (un)integrated with the following IDEs:";
constexpr const char* ideListXcode = "Xcode* (path %1)";
constexpr const char* ideListEclipse = "Eclipse IDE* (path %1)";
constexpr const char* ideListVisualStudio = "Microsoft Visual Studio* %1";
constexpr const char* ideListBuildTools = "Microsoft C++ Build Tools* %1";
constexpr const char* ideListTail = "End of IDE list.";
constexpr const char* visualStudioPrefix = "VS";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
