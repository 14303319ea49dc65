#pragma once

// The presenter never lets an exception reach QML: an installer call that is refused
// (Core::InvalidOperationException, for example no package or graph yet) is logged with the
// operation's name and answered with an empty value.

#include "core/CoreException.h"
#include "core/Log.h"

#include <type_traits>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

template <typename Call> auto Guarded(const char* operation, Call&& call) -> decltype(call())
{
    using Result = decltype(call());
    try
    {
        return call();
    }
    catch (const Core::InvalidOperationException& error)
    {
        Core::Log::LogWarning(QStringLiteral("%1 from installer engine has thrown an exception: %2")
                                  .arg(QLatin1String(operation), error.GetReason()));
        if constexpr (!std::is_void_v<Result>)
            return Result{};
    }
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller
