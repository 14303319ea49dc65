#pragma once

// The texts of the display records (icons, licence texts, links, uninstall entries).

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

constexpr char incorrectMimeType[] = "Incorrect MIME type: ";
// Publisher of an uninstall entry whose manifest names none.
constexpr char defaultArpPublisher[] = "Tarvo Corporation";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller
