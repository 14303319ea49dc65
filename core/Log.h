#pragma once

#include "core/Logger.h"

#include <QString>
#include <QStringList>

#include <spdlog/logger.h>

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace TarvoInstaller {
namespace Core {

class ILogNamingPolicy;
class IObjectDumper;

// The process-wide logging facade: the main log, the user log, an optional logger per
// thread (used instead of the main log for that thread's lines), the current naming policy
// and the texts collected for the user. Until a log is open its lines are dropped.
//
// Every operation may be called from any thread: the handles, the policy and the two text
// lists are guarded by the facade's locks; a line is written through a copied handle.
class Log
{
public:
    enum MessageType : int
    {
        Debug = 0,
        Info = 1,
        Warning = 2,
        Error = 3
    };

    static Log& Instance();

    static std::unique_ptr<ILogNamingPolicy> DefaultNamingPolicy();
    // Moves the open main and user logs to the paths the policy gives and keeps a copy of
    // it. False when the main log could not be moved; then nothing has changed.
    static bool UpdateLocation(const ILogNamingPolicy& policy);
    static void ResetNamingPolicy();

    // (Re)opens the main log, or with thread set the calling thread's logger. With reuse
    // set and a file existing at name, that file is continued without asking the policy.
    static void OpenLogFile(const QString& name, bool thread = false, bool reuse = false);
    // (Re)opens the user log and writes the common information lines into it.
    static void OpenUserLogFile(const QString& name, bool reuse = false);
    static void CloseLogFile(bool thread = false);
    static void CloseUserLogFile();

    // user set: the user log; otherwise the calling thread's logger, else the main log.
    static std::shared_ptr<Logger> GetLogger(bool user);
    static QString GetLogFilePath(bool user);
    static void SetThreadLogger(std::shared_ptr<Logger> logger);
    // A new Logger for the file; empty on failure (logged as an error).
    static std::shared_ptr<Logger> CreateLogger(const QString& name, const QString& path);

    static void SetDebugLogLevel(bool on);
    static void SetOffLogLevel(bool off);
    static void SetLoggerPattern(const QString& pattern);
    static void FlushLogMessages();
    static void DumpObjectToLog(const IObjectDumper& object);

    // Logs an error for the user (user log, then main log) and keeps it for the front ends.
    static void LogUserInterfaceError(const QString& text);
    static void ClearUserInterfaceErrors();
    static QStringList GetUserInterfaceErrors();
    // Logs information to the main log and keeps it to open every later user log.
    static void LogUserCommonInfo(const QString& text);
    static QStringList GetUserCommonInfo();

    // Writes one line. With no arguments the format is written unchanged (braces
    // included); otherwise it is a fmt format string ("{}", "{0}"). A format that does not
    // fit its arguments writes nothing and is reported by spdlog on standard error.
    template <typename... Args>
    void Message(MessageType type, bool user, const QString& format, Args&&... args);

    template <typename... Args> static void LogError(const QString& format, Args&&... args)
    {
        Instance().Message(Error, false, format, std::forward<Args>(args)...);
    }

    template <typename... Args> static void LogWarning(const QString& format, Args&&... args)
    {
        Instance().Message(Warning, false, format, std::forward<Args>(args)...);
    }

    template <typename... Args> static void LogMessage(const QString& format, Args&&... args)
    {
        Instance().Message(Info, false, format, std::forward<Args>(args)...);
    }

    // To the user log, then to the main log.
    template <typename... Args> static void LogUserError(const QString& format, const Args&... args)
    {
        Instance().Message(Error, true, format, args...);
        Instance().Message(Error, false, format, args...);
    }

    template <typename... Args>
    static void LogUserMessage(const QString& format, const Args&... args)
    {
        Instance().Message(Info, true, format, args...);
        Instance().Message(Info, false, format, args...);
    }

    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

private:
    Log();
    ~Log();

    static bool ToSpdLevel(MessageType type, spdlog::level::level_enum& level)
    {
        switch (type)
        {
        case Debug:
            level = spdlog::level::debug;
            return true;
        case Info:
            level = spdlog::level::info;
            return true;
        case Warning:
            level = spdlog::level::warn;
            return true;
        case Error:
            level = spdlog::level::err;
            return true;
        }
        return false;
    }

    // Enumerations are written as their numeric value.
    template <typename T> static decltype(auto) Argument(T&& value)
    {
        using Plain = std::decay_t<T>;
        if constexpr (std::is_enum_v<Plain>)
            return static_cast<std::underlying_type_t<Plain>>(value);
        else
            return std::forward<T>(value);
    }
};

template <typename... Args>
void Log::Message(MessageType type, bool user, const QString& format, Args&&... args)
{
    const std::shared_ptr<Logger> logger = GetLogger(user);
    if (!logger)
        return;
    spdlog::level::level_enum level;
    if (!ToSpdLevel(type, level))
        return;
    const std::shared_ptr<spdlog::logger> sink = logger->GetSpdLogger();
    if (!sink)
        return;
    const QByteArray utf8 = format.toUtf8();
    // The text ends at its first NUL character.
    const std::string_view text(utf8.constData());
    if constexpr (sizeof...(Args) == 0)
        sink->log(level, spdlog::string_view_t(text.data(), text.size()));
    else
        sink->log(level, fmt::runtime(text), Argument(std::forward<Args>(args))...);
}

} // namespace Core
} // namespace TarvoInstaller
