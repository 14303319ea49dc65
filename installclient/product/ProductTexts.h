/*
 * Holds message texts as constant character pointers with numbered markers that whoever logs or
 * throws them has to fill. The header includes nothing and contains no functions. Namespace-scope
 * constexpr values have internal linkage, which lets several sources include it without duplicate
 * definitions. The number and meaning of the markers form a contract with the callers: a changed
 * marker needs a matching change wherever the text is filled.
 */
#pragma once

// Log and error texts of the product layer: content loading, graphs, state and download
// configuration manifests, caching, products and the package manager.

namespace TarvoInstaller {
namespace InstallClient {
namespace Texts {

// Content loading and graphs.
constexpr const char* contentRecursive = "Content recursive loading. Processing manifest: '%1'.";
constexpr const char* contentIncludesItself =
    "Content manifest '%1' includes itself, directly or through other content manifests.";
constexpr const char* contentLoadingFailed = "Manifest '%1' loading failed.";
// The blank after the closing quote belongs to the text; an exact comparison with a logged line
// has to include it.
constexpr const char* contentProcessing =
    "<LoadContent>: Processing packages of content manifest '%1' ";
constexpr const char* contentSearchPath = "<LoadContent>: Unified packages search path is '%1'.";
constexpr const char* contentMissingManifest =
    "<LoadContent>: Missing manifest.json in package payloads in content manifest.";
constexpr const char* contentAppend =
    "<LoadContent>: Append component '%1' with manifest path '%2'.";
constexpr const char* createGraph = "Create product graph id '%1', version '%2', language '%3'.";
constexpr const char* preDownloadDump = "Dump for pre-download files:";
// Two values in a fixed order: with a and b the line reads 'a' -> 'b'. Swapping them turns the
// arrow's meaning round without any error.
constexpr const char* preDownloadLine = "'%1' -> '%2'";

// State manifest.
constexpr const char* stateWriting = "Start writing state manifest '%1'.";
constexpr const char* stateNoPackageManifest =
    "packageManifest is nullptr, can't create state manifest file.";
constexpr const char* stateSkippingNode = "Skipping node for state saving. Reason: '%2'.";
constexpr const char* stateWritingNoPath = "Start writing state manifest.";
constexpr const char* stateNotLoaded = "State manifest is not loaded, no need to write.";
constexpr const char* stateFileMissing = "State manifest '%1' does not exist no need to write.";
constexpr const char* stateWritingTo = "Writing state manifest to '%1'.";
// A bare word without a marker. It is also the tail of stateNotInstalled, which means that a
// substring search for it matches both states; compare the whole word.
constexpr const char* stateInstalled = "Installed";
constexpr const char* stateNotInstalled = "NotInstalled";

// Download configuration.
constexpr const char* downloadConfigWriting =
    "Start writing download only mode configuration manifest.";
constexpr const char* downloadConfigNoPackageManifest =
    "packageManifest is nullptr, can't create download configuration manifest file.";

// Caching.
constexpr const char* cacheCreating = "Creating package cache in '%1'.";
// The line break makes this a two-line text: first what failed, then what to check. Code that
// counts one line per message sees two.
constexpr const char* cacheFailed =
    "Failed to create package cache.\nCheck free disk space and permissions on installer cache "
    "directory.";
constexpr const char* cacheNoDirectory = "Unable to create directory '%1'.";
constexpr const char* cacheCollectContent = "Collect content manifests to copy.";
constexpr const char* cacheSearchPayloads = "Search for payloads in '%1' for caching.";
constexpr const char* cachePayloadsLocation = "Package payloads location: '%1'.";
constexpr const char* cachePayloadMissing =
    "Payload '%1' cannot be cached, because the file does not exist.";
// The second marker is last and unquoted, which leaves room for an exception text with its own
// quotes and punctuation.
constexpr const char* cacheSkipComponent = "Skip caching component '%1' due to exception: %2";

// Products.
constexpr const char* productNoPackage = "Can't load package of product with id: '%1', version: "
                                         "'%2' and language: '%3', because package is nullptr";
// Four markers: id, version, language and error. If they are filled with QString::arg, pass the
// strings in one call; in chained calls a percent sign and digit inside an earlier value would be
// taken for a marker by the next call.
constexpr const char* productLoadFailed =
    "Failed to load package of product with id: '%1', version: '%2' and language: '%3', error: "
    "'%4'";
// Has the id, version and language markers of productLoadFailed but none for an error, because the
// wording itself gives the cause.
constexpr const char* productNoContent =
    "Can't create graph for package of product with id: '%1', version: '%2' and language: "
    "'%3', because package failed to load content.";
// Differs from productNoContent in that it names no cause: only the failed graph is reported.
constexpr const char* productGraphFailed =
    "Failed to create graph for package of product with id: '%1', version: '%2' and language: "
    "'%3'";
constexpr const char* productNullRoot = "Root of the built graph is NULL.";
constexpr const char* productStateUpdate = "Update product '%1' state from state.json.";
constexpr const char* productStateFound = "Product state is found: %1";
constexpr const char* productSizeUpdate = "Update product '%1' installed size from state.json.";

// Package manager.
constexpr const char* managerLocation = "Package manager executable location is %1, version is %2";
// One text covers two causes, a missing executable and a wrong checksum, and the message alone
// does not tell them apart.
constexpr const char* managerCorrupted =
    "Package manager is missing or corrupted.\nFailed to validate integrity of package manager "
    "executable file %1, checksum is incorrect of file is missing.";
constexpr const char* managerChecksumFailed =
    "Fail to validate package manager executable checksum";
constexpr const char* managerNoPayload =
    "Package manager manifest '%1' names no executable: it has no payload.";
// The manifest comes first and the executable second; managerNoPayload has the manifest only, as
// there is no executable to name.
constexpr const char* managerNoChecksum =
    "Package manager manifest '%1' gives no checksum for its executable '%2'.";
constexpr const char* managerNotRegularFile =
    "Package manager executable '%1' is not a regular file.";
constexpr const char* managerReady = "Initialize package manager instance complete";
// Takes a count: with 2 it reads "present in the database 2 times".
constexpr const char* managerDuplicateRows =
    "Component of type Product is present in the database %1 times.";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
