#pragma once

// The warnings of the content manifest's keyed push-backs: %1 the content manifest's id,
// %2 the new entry's file name or id.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {
// Nested: other documents of this folder have texts of the same names.
namespace Content {

constexpr char duplicatePayload[] = "<ContentManifest::PushBackPayload> ContentManifest [%1] "
                                    "already has payload with filename [%2]";
constexpr char duplicateInclude[] =
    "<ContentManifest::PushBackInclude> ContentManifest [%1] already has Include [%2]";
constexpr char duplicatePackage[] =
    "<ContentManifest::PushBackPackage> ContentManifest [%1] already has Package [%2]";

} // namespace Content
} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller
