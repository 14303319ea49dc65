#pragma once

// Small helpers shared by the sequences: logging, translated texts and guarded calls.

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/UserVisibleStrings.h"

#include <QString>

#include <functional>
#include <string>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

inline void LogInfo(const QString& line)
{
    Core::Log::Instance().Message(Core::Log::Info, false, line);
}

inline void LogInfo(const char* line)
{
    LogInfo(QString::fromUtf8(line));
}

inline QString Tr(const char* key)
{
    return Core::UserVisibleStringsBase::Translate(key);
}

inline std::string TrUtf8(const char* key)
{
    return Tr(key).toUtf8().toStdString();
}

inline std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Runs call; an exception is logged as an error naming where, and fallback is returned.
template <typename T, typename Call> T Guarded(const char* where, Call&& call, T fallback)
{
    try
    {
        return call();
    }
    catch (const Core::CoreException& exception)
    {
        Core::Log::LogError(QStringLiteral("%1: %2").arg(where, exception.GetReason()));
    }
    catch (const std::exception& exception)
    {
        Core::Log::LogError(QStringLiteral("%1: %2").arg(where, exception.what()));
    }
    return fallback;
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller
