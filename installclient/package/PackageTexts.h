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
constexpr const char* poolLatestFound =
    "Version '%2' of '%1' is the latest found that satisfies the range '%3'";
constexpr const char* poolNoId = "No unified package with ID '%1' found.";
constexpr const char* poolNoIdInRange =
    "No unified package with ID '%1' found that satisfies range '%2'";
constexpr const char* manifestLoadWarning =
    "<ManifestWrapper>: Can not load manifest '%1', with error: '%2'";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
