#pragma once

// The log texts of the requirement and prerequisite readers, in one place. All
// placeholders of a text are filled in one QString::arg call.

namespace TarvoInstaller {
namespace ManifestLoader {
namespace Texts {

// A severity name that is none of "critical", "critical-retry", "warning": %1 the reader,
// %2 the value as written.
constexpr char unknownSeverityIgnored[] =
    "<%1> Unknown prerequisite type '%2' is ignored, the default severity stays";

// A prerequisite block whose "supportedOS" lists several requirements: only the last one
// is kept. %1 the key, %2 the number of elements, %3 how many were dropped.
constexpr char supportedOsElementsDropped[] =
    "<ManifestLoader::JsonObjectToPreRequisites> '%1' holds %2 operating-system requirements: "
    "only the last one is used, %3 dropped";

} // namespace Texts
} // namespace ManifestLoader
} // namespace TarvoInstaller
