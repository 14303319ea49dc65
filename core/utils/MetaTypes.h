#pragma once

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Makes Core::ReturnCode known to the meta-type system as
// "TarvoInstaller::Core::ReturnCode", so it can travel in queued signals between
// threads. Safe to call any number of times from any thread.
void RegisterReturnCodeMetaType();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
