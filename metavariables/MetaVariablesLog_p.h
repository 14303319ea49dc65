#pragma once

// Log calls of this folder. The text is already filled, so braces in values are written
// as they are.

#include "core/Log.h"

#include <QString>

namespace TarvoInstaller {
namespace MetaVariables {
namespace Detail {

inline void LogInfo(const QString& text)
{
    Core::Log::Instance().Message(Core::Log::Info, false, text);
}

inline void LogWarning(const QString& text)
{
    Core::Log::Instance().Message(Core::Log::Warning, false, text);
}

inline void LogError(const QString& text)
{
    Core::Log::Instance().Message(Core::Log::Error, false, text);
}

} // namespace Detail
} // namespace MetaVariables
} // namespace TarvoInstaller
