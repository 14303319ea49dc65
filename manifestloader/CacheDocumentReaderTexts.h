#pragma once

// The log lines of the state, file-list, session and download-configuration readers and
// of the session-manifest writer.

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Texts {

constexpr char deserializingStateManifest[] = "Deserializing State Manifest from JSON";
constexpr char deserializingStateManifestDone[] = "Deserializing State Manifest from JSON - done.";
constexpr char deserializingFileListManifest[] = "Deserializing File List Manifest from JSON";
constexpr char deserializingFileListManifestDone[] =
    "Deserializing File List Manifest from JSON - done.";
constexpr char deserializingSessionManifest[] = "Deserializing Session Manifest from JSON";
constexpr char deserializingSessionManifestDone[] =
    "Deserializing Session Manifest from JSON - done.";
// The download-configuration reader writes no closing line.
constexpr char deserializingDownloadConfiguration[] =
    "Deserializing Download Configiration Manifest from JSON";

constexpr char writingSessionManifest[] = "Writing Session Manifest content to JSON document";
constexpr char writingSessionManifestDone[] =
    "Writing Session Manifest content to JSON document - done";

} // namespace Texts
} // namespace ManifestLoader
} // namespace TarvoInstaller
