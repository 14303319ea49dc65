#pragma once

// Every text that the manifest records put into exceptions and log lines, in one place.
// "%1" is filled with QString::arg.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

// Identifier check (CheckIdFormat and every checked id setter).
constexpr char incorrectIdFormat[] = "Incorrect id format: ";
constexpr char incorrectIdFormatPattern[] = "Incorrect id format regular expression: ";

// Checksum values.
constexpr char incorrectChecksumFormat[] = "Incorrect checkSum format: ";
constexpr char incorrectChecksumFormatPattern[] = "Incorrect checksum format regular expression: ";

// Language normalisation.
constexpr char incorrectLanguageFormat[] = "Incorrect language format: ";

// Data-model name mappers.
constexpr char unknownManifestType[] =
    "'%1' is unknown manifest type name. Conversion to manifest type is failed.";
constexpr char missingManifestType[] =
    "'%1' is missing in manifest type mapping table. Conversion to string is failed.";
constexpr char unknownExecutionType[] =
    "'%1' is unknown execution type name. Conversion to execution type is failed.";
constexpr char missingExecutionType[] =
    "'%1' is missing in execution type mapping table. Conversion to string is failed.";
constexpr char unknownFileSystemType[] =
    "'%1' is unknown file system type. Conversion to file system type is failed.";
constexpr char missingFileSystemType[] =
    "'%1' is missing in file system type mapping table. Conversion to string is failed.";
constexpr char unknownInstallationState[] =
    "'%1' is unknown enum type name. Conversion to string is failed.";

// Keyed push-backs of the exit codes.
constexpr char duplicateSuccessExitCode[] =
    "<ExitCodes::PushBackSuccessExitCode> SuccessExitCode [%1] already exists in success vector";
constexpr char duplicateRebootRequiredExitCode[] =
    "<ExitCodes::PushBackRebootRequiredExitCode> RebootRequired [%1] already exists in "
    "rebootRequired vector";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller
