/*
 * Gives log messages fixed names so that the code that logs them need not hold the wording. A
 * constexpr pointer at namespace scope has internal linkage, so several source files can include
 * the header without clashing definitions. Most texts carry numbered markers in the form that
 * QString::arg fills, lowest number first; the two with braces need another formatter.
 */
#pragma once

// Log texts of the node pool and the package.

namespace TarvoInstaller {
namespace InstallClient {
namespace Texts {

constexpr const char* poolAddingObject =
    "No existing object in pool. Adding new with object id: '%1'";
constexpr const char* poolSearchObject = "Search object in pool: %1,v=%2,l=%3.";
constexpr const char* poolSearchId = "Search for id '%1'.";
constexpr const char* poolSearchVersion = "Search for version '%1'.";
constexpr const char* poolSearchLanguage = "Search for language '%1'.";
constexpr const char* poolObjectFound = "Object found.";
constexpr const char* poolLatestByRange =
    "Getting latest object '%1' from pool by version range '%2'.";
constexpr const char* poolSearchLatest = "Search for latest version in '%1'.";
constexpr const char* poolFoundVersion = "Found version '%1'.";
// The version is marker 2 although it stands first in the text, so the id has to be passed first.
// Arguments a, 1.2 and r give: Version '1.2' of 'a' is the latest found that satisfies the range
// 'r'.
constexpr const char* poolLatestFound =
    "Version '%2' of '%1' is the latest found that satisfies the range '%3'";
constexpr const char* poolNoId = "No unified package with ID '%1' found.";
constexpr const char* poolNoIdInRange =
    "No unified package with ID '%1' found that satisfies range '%2'";
constexpr const char* manifestLoadWarning =
    "<ManifestWrapper>: Can not load manifest '%1', with error: '%2'";
constexpr const char* holderSignatureNotReceived =
    "Signature verification failed.\nUnable to obtain signature file for manifest %1.";
constexpr const char* holderManifestNotReceived =
    "Failed to load manifest file.\nUnable to obtain manifest file %1.";
constexpr const char* holderVerifyingChecksum = "Loading manifest file '%1. Verifying checksum.'";
constexpr const char* holderCheckingSignature = "Loading manifest file '%1. Checking signature.'";
// Adjacent literals join without a separator, so the blank before the closing quote keeps the
// words apart. One text serves both a wrong checksum and a missing file, so the log line alone
// does not tell which it was.
constexpr const char* holderChecksumIncorrect =
    "Failed to load manifest file.\nCannot validate integrity of JSON document %1, checksum is "
    "incorrect of file is missing.";
constexpr const char* holderSignatureIncorrect =
    "Failed to load manifest file.\nCannot validate digital signature of JSON document %1, "
    "signature is incorrect of signature file is missing.";
constexpr const char* stateJsonPath = "Setting state json path to '%1'.";
constexpr const char* stateFromStateJson = "Package '%1' status from state.json is %2";
constexpr const char* stateLoadingFailed = "State manifest loading failed: %1";
constexpr const char* downloadConfigPath = "Setting download configuration file path to '%1'.";
constexpr const char* downloadConfigLoadingFailed =
    "Download configuration file loading failed: %1";
// This text and the next use braces, in which QString::arg finds no marker to replace.
constexpr const char* linksNoManifest = "packageManifest is nullptr, can't get links for '{}'.";
constexpr const char* linksNotFound = "No link resources found for '{}'.";
constexpr const char* unsafeFileName =
    "File name '%1' in manifest '%2' is empty, absolute or leads out of the manifest's folder.";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
