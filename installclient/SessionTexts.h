/*
 * Keeps the session's wording, the names it passes as text and its web addresses as compile-time
 * constants. Most templates use numbered markers such as %1, which QString::arg fills; some
 * licence texts use {} instead and need a formatter that fills braces in order. SelfRemover shows
 * the usual path: it wraps a constant in QString::fromLatin1, fills the markers and passes the
 * result to the log. Because of that conversion, the texts used this way must stay within Latin-1.
 * Some constants are not messages but names or values that other code must match exactly, so
 * changing them changes behaviour and not just wording.
 */
#pragma once

// Log lines, user-interface errors and built-in texts of the installer session (loading,
// active product and mode, runs, consent and statistics, user logs, self-removal, licence,
// update forwarding, network and splash screen), each in one place.

namespace TarvoInstaller {
namespace InstallClient {
namespace SessionTexts {

// Meta-type names.
constexpr const char* versionTypeName = "TarvoInstaller::Core::Version";
// Qt's string-based type lookup goes by the spelling, so "Index" and a qualified form of it count
// as different names. The spelling here has to agree with the one in signal and slot signatures.
constexpr const char* indexTypeName = "Index";
// Repeats the spelling of indexTypeName inside the template brackets; the two should change
// together.
constexpr const char* indexListTypeName = "QList<Index>";
constexpr const char* sequenceTypeName = "PreRequisiteSequence";
constexpr const char* jobTypeName = "Job";

// Construction and configuration loading.
constexpr const char* loadInstallerManifest = "Load installer manifest from '%1'";
constexpr const char* noInstallerPayload = "<Installer>: Installer manifest '%1' names no payload.";
constexpr const char* installerLocationInfo = "Installer executable location is %1, version is %2";
constexpr const char* installerLocationUnresolved =
    "Failed to resolve path to installer installation location: '%1'";
constexpr const char* adminRightsRequired = "Admin rights required";
constexpr const char* packageManagerSectionEmpty =
    "Package manager manifest section is empty or not parsed";
constexpr const char* cacheEmpty = "Installer cache directory is not exist or empty";
constexpr const char* cacheFound = "Found installer cache directory, load packages '%1'";
// The literals join into one message of two lines. The spaces at the ends of the pieces keep
// "full" and "installer", and "and" and "re-start", apart.
constexpr const char* loadPackageFailed = "Failed to load package.\nTry to download full "
                                          "installer package from remote source again and "
                                          "re-start installation.";
constexpr const char* loadPackage = "<LoadPackage>: '%1'";
constexpr const char* createPackage = "Create package from '%1'";
constexpr const char* noPackageManifest = "No package manifest found '%1'";
constexpr const char* signatureFailed =
    "Signature verification failed.\nFailed to validate signature of file %1.";
constexpr const char* invalidPackageSignature = "Invalid signature of package manifest '%1'";
constexpr const char* productPoolFailed = "Cannot create Product in pool";
constexpr const char* reloadStarted = "Starting packages reload.";
constexpr const char* reloadPackage = "Loading package from '%1'";
constexpr const char* reloadDone = "Packages are reloaded.";

// Active product, mode and product loading.
constexpr const char* activeProductSet = "Active product is set to '%1'";
// Put into activeProductSet, this reads "Active product is set to 'null'", which is clearer in a
// log than a pair of empty quotes.
constexpr const char* nullText = "null";
// The markers run id, version, language. productNotFound, productAlreadyInstalled and
// productNotInstalled keep the same order, so the same argument list serves them.
constexpr const char* alreadyInstalledNotActive =
    "Not setting product with id: '%1', version: '%2', language: '%3' as active because it "
    "is already installed.";
constexpr const char* notInstalledInstallMode =
    "Active product is not installed. Setting mode to Install.";
constexpr const char* productNotFound =
    "Failed to find product with id: '%1', version: '%2', language: '%3' in products pool.";
constexpr const char* modeNotSupported = "Mode %1 is not supported yet.";
// Adds the refused mode as %4. This text is for a mode that needs the product to be absent, and
// productNotInstalled for one that needs it to be present.
constexpr const char* productAlreadyInstalled = "Product with id: '%1', version: '%2', "
                                                "language: '%3' is already installed, can't "
                                                "proceed to '%4' mode.";
constexpr const char* productNotInstalled = "Product with id: '%1', version: '%2', language: "
                                            "'%3' is not installed, can't proceed '%4' mode.";
constexpr const char* modeUnchanged = "Mode has already been set to %1. No change.";
constexpr const char* modeSet = "Mode %1 is set.";
constexpr const char* graphFailed = "Cannot create graph for active product.";
constexpr const char* productLoadError = "Error product load: %1.";
// Has no capital and no full stop because it fits inside productLoadError: "Error product load:
// unexpected failure."
constexpr const char* productLoadUnexpected = "unexpected failure";
// This and the texts down to noMetaVariables name one null object each, so the log line alone
// tells which object was not there.
constexpr const char* noActiveProduct = "<Installer>: Cannot get active product, it is null.";
constexpr const char* noActiveGraph = "<Installer>: Cannot get active product's graph, it is null.";
constexpr const char* noActivePackage =
    "<Installer>: Cannot get active product's package, it is null.";
constexpr const char* noPackageManager = "<Installer>: Cannot get package manager, it is null.";
constexpr const char* noDatabase =
    "<Installer>: Cannot get package manager's database, it is null.";
constexpr const char* noInstallerManifest =
    "<Installer>: Cannot get installer manifest, it is null.";
constexpr const char* noMetaVariables = "<Installer>: Cannot get metaVariablesManager, it is null.";

// Running: start, completion and rollback.
constexpr const char* resumeInstallation = "Installer resume installation";
// Resuming and rolling back each have their own text for an unset mode, and modeNotSet covers a
// plain start, so the log shows which request was refused.
constexpr const char* resumeWithoutMode =
    "Installer failed to resume installation. Installer mode is not specified";
constexpr const char* startRollback = "Installer start rollback";
constexpr const char* rollbackWithoutMode =
    "Installer failed to start rollback. Installer mode is not specified";
constexpr const char* modeNotSet = "Installer mode is not set. Nothing to start.";
constexpr const char* startNoActiveProduct =
    "<Installer>: Cannot read active product graph and package: active product is null.";
constexpr const char* startFailed = "Installation could not be started: %1";
constexpr const char* installDirectoryLine = "Product installation directory is %1";
// The unit is part of the text, so the argument must be a plain byte count: 1048576 gives "Product
// download size required: 1048576 bytes". The same holds for installationSizeLine.
constexpr const char* downloadSizeLine = "Product download size required: %1 bytes";
constexpr const char* installationSizeLine = "Product installation size required: %1 bytes";
// A method name kept as text. The compiler does not connect it with the method, so a rename must
// be made in both places.
constexpr const char* executeSlot = "Execute";
// The five progress texts from here on and the five failure texts after them follow the same order
// of locations: install, download, download cache, installer cache, database. A new location needs
// one of each.
constexpr const char* protectInstall = "Protecting install location";
constexpr const char* protectDownload = "Protecting download location";
constexpr const char* protectDownloadCache = "Protecting download cache location";
constexpr const char* protectInstallerCache = "Protecting installer cache location";
constexpr const char* protectDatabase = "Protecting database location";
constexpr const char* protectInstallFailed = "Failed to take installation location";
constexpr const char* protectDownloadFailed = "Failed to take download location";
constexpr const char* protectDownloadCacheFailed = "Failed to take download cache location";
constexpr const char* protectInstallerCacheFailed = "Failed to take installer cache location";
constexpr const char* protectDatabaseFailed = "Failed to take database location";

// Usage statistics and consent.
constexpr const char* tsipFileMissing = "Loading TSIP status failed: file '%1' is not found";
constexpr const char* tsipFileUnreadable =
    "Loading TSIP status failed: cannot open file '%1' for reading";
constexpr const char* tsipLoadedYes = "Loading TSIP consent status 'Yes' from file '%1'";
constexpr const char* tsipLoadedNo = "Loading TSIP consent status 'No' from file '%1'";
constexpr const char* tsipStatus = "TSIP consent status is '%1'";
constexpr const char* tsipSavedYes = "Saving TSIP consent status 'Yes' to file '%1'";
constexpr const char* tsipSavedNo = "Saving TSIP consent status 'No' to file '%1'";
// An undecided user is recorded as a refusal, never as consent, and the text says so, so that a
// reader of the log can tell it from a real 'No'.
constexpr const char* tsipSavedUnknown =
    "TSIP consent status is 'Unknown'. Saving 'No' to file '%1' instead";
constexpr const char* tsipSaveFailed = "Saving TSIP consent status failed: cannot write file '%1'";
// Strings, not numbers. There is no third value for 'Unknown', which agrees with tsipSavedUnknown
// falling back to 'No'.
constexpr const char* tsipYes = "1";
constexpr const char* tsipNo = "0";
constexpr const char* statisticsNoProduct = "SendStatistics: activeProduct is NULL";
constexpr const char* statisticsLanguage = "en-us";
constexpr const char* statisticsFailed = "SendStatistics: %1";

// User logs.
constexpr const char* userLogName = "%1.%2.log";
constexpr const char* productAndMode = "Product is set to %1. Mode is set to %2.";
// Worded exactly like unresolvedInstallerCache in SessionRequestTexts.h, so the log line alone
// does not tell which of the two was used.
constexpr const char* cacheUnresolved = "Fail to resolve installer cache path '%1'";
constexpr const char* copyUserLogFailed = "Can't copy user log file, reason: %1";
constexpr const char* removeLogsNullProduct = "Attempt to remove log files of null product.";
constexpr const char* removeLogsStillInstalled =
    "Active product '%1' is still installed, skip user log files removal.";
// The stars let the filled-in text stand anywhere before the extension: "*demo*.log" matches the
// "demo.install.log" that userLogName can give. A change to the form of the log names must keep
// this match working.
constexpr const char* userLogPattern = "*%1*.log";
constexpr const char* userLogLocationUnknown =
    "Cannot get location of user log file for product model '%1'";

// Self-removal.
constexpr const char* installerLocationUnset =
    "Failed to get path to installer installation location (variable was not set)";
constexpr const char* installerCacheUnresolved =
    "Failed to resolve path to installer cache location: '%1'";
constexpr const char* packageManagerLocationUnresolved =
    "Failed to resolve path to package-manager installation location: '%1'";
constexpr const char* packageManagerDatabaseUnresolved =
    "Failed to resolve path to package-manager database location: '%1'";
// These names are keys, not messages. SelfRemover stores paths under them in a map and passes each
// as a property name on the child's command line, so they must differ from one another and be
// spelled as the started installer expects.
constexpr const char* installerLocationName = "installerLocation";
constexpr const char* installerCacheLocationName = "installerCacheLocation";
constexpr const char* applicationCacheLocationName = "applicationCacheLocation";
constexpr const char* packageManagerLocationName = "packageManagerLocation";
// The value writes "DataBase" with a capital B, unlike the constant's own name; the value is what
// counts.
constexpr const char* packageManagerDatabaseLocationName = "packageManagerDataBaseLocation";
// SelfRemover adds this one itself, after it has copied the installer to the working folder.
constexpr const char* workingDirectoryName = "workingDirectory";
constexpr const char* selfRemoveAdd = "<SelfRemove> Add '%1': '%2' for removal.";
// This text and the two after it belong to the settings that SelfRemover::Run requires. It stops
// at the first empty one, so a single run logs at most one of them.
constexpr const char* selfRemoveNoInstaller = "<SelfRemove> installer location is empty.";
constexpr const char* selfRemoveNoExecutable =
    "<SelfRemove> installer executable file name is empty.";
constexpr const char* selfRemoveNoWorkingFolder = "<SelfRemove> working directory is empty.";
constexpr const char* selfRemoveCopyFailed =
    "<SelfRemove> Failed to copy installer files from '%1' to '%2'.";
// The second argument is the list joined with spaces for reading. A path containing spaces cannot
// be told apart in it.
constexpr const char* selfRemoveStarted =
    "<SelfRemove> Started installer from path '%1', with arguments: '%2'";
constexpr const char* selfRemoveStartFailed =
    "<SelfRemove> Failed to start installer from path '%1', with arguments: '%2'";
// Only the named location is dropped; others already accepted stay in the list, and Run can still
// start with them.
constexpr const char* selfRemoveUnsafeLocation =
    "<SelfRemove> Location '%1' is empty or not an absolute path; nothing is removed.";
// Run also logs this when no checksums were set or when the program file does not exist, so the
// line does not prove that the contents differ.
constexpr const char* selfRemoveChecksumFailed =
    "<SelfRemove> The installer '%1' does not match its manifest checksum; it is not started.";

// Licence, texts, version and updates.
constexpr const char* eulaNullProduct =
    "<Installer>: Attempt to read product license extension with NULL active product.";
constexpr const char* eulaNullManifest =
    "<Installer>: NULL product manifest while reading product license extension";
constexpr const char* eulaReading = "Reading license text for product '%1' from file '%2'...";
constexpr const char* eulaRead = "License text for product '%1' is read.";
constexpr const char* eulaCannotOpen = "Cannot open license file '%1'.";
// From here to eulaSaveFailed the markers are {}, which QString::arg does not fill. They have no
// numbers, so the order of the arguments alone decides: source file, target file, code in
// eulaSaveFailed.
constexpr const char* eulaAbsent = "Eula file '{}' is absent";
constexpr const char* eulaSaved = "Eula is saved as '{}'";
constexpr const char* eulaSaveFailed = "Cannot save eula file '{}' as '{}': code {}";
// Refers to a log link at the bottom of the dialog, so it suits only a window that shows one.
constexpr const char* genericFailure =
    "Installer has failed.\nThe application has encountered errors which caused failure. For "
    "more details, click on the log link at the bottom of the dialog.";
constexpr const char* noInstallerVersion =
    "Cannot get installer version: installer manifest is not initialized.";

// Splash screen.
constexpr const char* splashUnresolved = "Cannot resolve splashscreen filename '%1'.";
// No name was given at all, whereas splashFileMissing is for a name that was given but leads to no
// file.
constexpr const char* splashNameAbsent = "Splashscreen filename is absent.";
constexpr const char* splashProvided = "Splashscreen filename '%2' is provided.";
constexpr const char* splashFileMissing =
    "Splashscreen filename is provided, but the file does not exist.";
// The same value as iconDataPrefix in SessionRequestTexts.h: PNG data in Base64 has to follow the
// comma directly.
constexpr const char* splashPngPrefix = "data:image/png;base64,";
constexpr const char* splashBase64 = "Splashscreen is read from base64";
constexpr const char* splashNoProductManifest =
    "NULL product manifest while reading product splashscreen";
constexpr const char* splashProductRead = "Product splashscreen is read for '%1'";
constexpr const char* splashProductAbsent = "Product splashscreen is absent for '%1'";
// The product's own picture and the common one have separate texts, so the log shows which of them
// was read.
constexpr const char* splashReadingCommon = "Reading common splashscreen...";
constexpr const char* splashCommonRead = "Common splashscreen is read from '%1'";
constexpr const char* splashNone = "No splashscreen has been found";

// Links of the maker.
constexpr const char* installationGuideUrl = "https://tarvo.example/installation-guide";
constexpr const char* developerForumUrl = "https://tarvo.example/support";
constexpr const char* analyticsPolicyUrl = "https://analytics.tarvo.example/privacy";
constexpr const char* programmeArticleUrl = "https://tarvo.example/tsip";

} // namespace SessionTexts
} // namespace InstallClient
} // namespace TarvoInstaller
