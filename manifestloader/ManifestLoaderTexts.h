#pragma once

// Every text that the manifest readers and loaders put into exceptions and log lines, in
// one place. "%1" and "%2" are filled with QString::arg.

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Texts {

// Schema errors of the field readers: %1 the mangled type name, %2 the key.
constexpr char fieldNotFound[] = "'%1' field '%2' not found";
constexpr char enumFieldNotFound[] = "%1 field '%2' is not found.";

// Enum readers: a name that the table lacks.
constexpr char unknownOS[] = "Unknown OS!";
constexpr char unknownIDE[] = "Unknown IDE!";
constexpr char unknownVisualStudio[] = "Unknown VisualStudio!";
constexpr char unknownChecksumAlgorithm[] = "Unknown Checksum Algorithm!";
constexpr char unknownCoexistenceAction[] = "Unknown Coexistence Action!";
constexpr char unknownInstallMode[] = "Unknown Install Mode!";
constexpr char unknownPreRequisiteType[] = "Unknown PreRequisite Type!";
constexpr char unknownPreRequisiteSequence[] = "Unknown PreRequisite Sequence!";
constexpr char unknownHostArchitecture[] = "Unknown Host Architecture!";
constexpr char unknownDependencyType[] = "Unknown Dependency Type!";
constexpr char unknownExecutionType[] = "Unknown Execution Type!";
constexpr char unknownReleaseType[] = "Unknown Release Type!";

// The checked header reader: %1 the kind read, %2 the kind expected.
constexpr char manifestTypeMismatch[] = "Manifest type '%1' doesn't match expected type '%2'.";

// File loaders: %1 the path as passed.
constexpr char loadingManifestFile[] = "Loading manifest file '%1'";
constexpr char loadingCheckedManifestFile[] = "Loading manifest file '%1. Checking signature.'";
constexpr char deserializeManifest[] = "Deserialize JSON to manifest data model.";
constexpr char corruptedManifest[] = "Failed to load manifest file.\nCannot read JSON document %1, "
                                     "it is corrupted or has wrong format.";
constexpr char invalidManifestSignature[] =
    "Failed to load manifest file.\nCannot validate digital signature of JSON document %1, "
    "signature is incorrect of signature file is missing.";
// Logged when the private copy of a checked manifest cannot be made; %1 the path, %2 why.
constexpr char manifestCopyFailed[] =
    "<ManifestLoader> Cannot read manifest file '%1' for its signature check: %2";

} // namespace Texts
} // namespace ManifestLoader
} // namespace TarvoInstaller
