#include "core/Log.h"

#include "core/CoreException.h"
#include "core/IObjectDumper.h"
#include "core/LogNamingPolicy.h"
#include "core/QtMessageHandler.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>

#include <mutex>

namespace TarvoInstaller {
namespace Core {

namespace {

const char* const linePattern = "%m/%d/%Y %H:%M:%S:%e : %t : %l : %v";

// Process-wide state of the facade. Built on first use, before the facade object, so that
// it outlives it at exit.
struct LogState
{
    // Guards the naming policy and the file moves of UpdateLocation.
    std::mutex namingPolicyLock;
    std::unique_ptr<ILogNamingPolicy> namingPolicy;

    // Guards the two handles and the two lists; held only to copy or replace them, never
    // while a file is opened, moved or written.
    std::mutex lock;
    std::shared_ptr<Logger> mainLogger;
    std::shared_ptr<Logger> userLogger;
    QStringList userInterfaceErrors;
    QStringList userCommonInfo;
};

LogState& State()
{
    static LogState state;
    return state;
}

// The calling thread's own logger. The slot is a plain pointer, valid for the whole life
// of its thread, so reading it stays safe even after the owner has been destroyed at exit.
thread_local std::shared_ptr<Logger>* threadLoggerSlot = nullptr;

struct ThreadLoggerOwner
{
    ThreadLoggerOwner() { threadLoggerSlot = &logger; }
    ~ThreadLoggerOwner()
    {
        threadLoggerSlot = nullptr;
        std::shared_ptr<Logger> released = std::move(logger);
    }
    std::shared_ptr<Logger> logger;
};

thread_local ThreadLoggerOwner threadLoggerOwner;

std::shared_ptr<Logger> ThreadLogger()
{
    return threadLoggerSlot ? *threadLoggerSlot : std::shared_ptr<Logger>();
}

void ReplaceThreadLogger(std::shared_ptr<Logger> logger)
{
    if (!threadLoggerSlot && !logger)
        return;
    std::shared_ptr<Logger> old = std::move(threadLoggerOwner.logger);
    threadLoggerOwner.logger = std::move(logger);
}

// The path for a log name: the name itself when reuse is asked and a file is there,
// otherwise what the current policy gives.
QString ChoosePath(const QString& name, bool reuse)
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.namingPolicyLock);
    if (!state.namingPolicy)
        state.namingPolicy = Log::DefaultNamingPolicy();
    if (reuse && QFileInfo::exists(name))
        return name;
    return state.namingPolicy->FileName(name);
}

void SetLevel(spdlog::level::level_enum level)
{
    Log::Instance();
    spdlog::flush_on(level);
    spdlog::set_level(level);
}

} // namespace

Log::Log()
{
    State();
    spdlog::set_pattern(linePattern, spdlog::pattern_time_type::local);
    spdlog::flush_on(spdlog::level::info);
    spdlog::set_level(spdlog::level::info);
}

Log::~Log()
{
    // The exiting thread's own logger is released with its thread-local storage, which
    // the runtime destroys before this object.
    std::shared_ptr<Logger> main;
    std::shared_ptr<Logger> user;
    {
        LogState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        main = std::move(state.mainLogger);
        user = std::move(state.userLogger);
    }
    main.reset();
    user.reset();
    FlushLogMessages();
    spdlog::shutdown();
}

Log& Log::Instance()
{
    static Log instance;
    return instance;
}

std::unique_ptr<ILogNamingPolicy> Log::DefaultNamingPolicy()
{
    return std::make_unique<LogNamingPolicyDirect>();
}

bool Log::UpdateLocation(const ILogNamingPolicy& policy)
{
    LogState& state = State();
    std::lock_guard<std::mutex> policyGuard(state.namingPolicyLock);
    std::shared_ptr<Logger> main;
    std::shared_ptr<Logger> user;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        main = state.mainLogger;
        user = state.userLogger;
    }
    if (main && !main->MoveTo(policy.FileName(main->GetName()), true))
        return false;
    if (user)
        user->MoveTo(policy.FileName(user->GetName()), false);
    state.namingPolicy = policy.Clone();
    return true;
}

void Log::ResetNamingPolicy()
{
    std::unique_ptr<ILogNamingPolicy> policy = DefaultNamingPolicy();
    if (UpdateLocation(*policy))
        return;
    LogWarning(
        QStringLiteral("Log: could not update log file location on log naming policy reset"));
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.namingPolicyLock);
    state.namingPolicy = std::move(policy);
}

void Log::OpenLogFile(const QString& name, bool thread, bool reuse)
{
    const QString path = ChoosePath(name, reuse);
    // Closing first lets a log reopen on the file it had: a file has one Logger at most.
    CloseLogFile(thread);
    std::shared_ptr<Logger> logger = CreateLogger(name, path);
    if (!logger)
        return;
    if (thread)
    {
        ReplaceThreadLogger(std::move(logger));
    }
    else
    {
        LogState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        state.mainLogger = std::move(logger);
    }
    qInstallMessageHandler(Utils::LogQtMessage);
}

void Log::OpenUserLogFile(const QString& name, bool reuse)
{
    const QString path = ChoosePath(name, reuse);
    CloseUserLogFile();
    const std::shared_ptr<Logger> logger = CreateLogger(name, path);
    if (!logger)
        return;
    QStringList commonInfo;
    {
        LogState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        state.userLogger = logger;
        commonInfo = state.userCommonInfo;
    }
    // Written through the new logger itself, so the lines open this file even when
    // another thread replaces the user log meanwhile.
    const std::shared_ptr<spdlog::logger> sink = logger->GetSpdLogger();
    for (const QString& text : commonInfo)
    {
        const QByteArray utf8 = text.toUtf8();
        sink->log(spdlog::level::info, spdlog::string_view_t(utf8.constData()));
    }
}

void Log::CloseLogFile(bool thread)
{
    if (thread)
    {
        ReplaceThreadLogger(nullptr);
        return;
    }
    std::shared_ptr<Logger> old;
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    old = std::move(state.mainLogger);
    state.mainLogger.reset();
}

void Log::CloseUserLogFile()
{
    std::shared_ptr<Logger> old;
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    old = std::move(state.userLogger);
    state.userLogger.reset();
}

std::shared_ptr<Logger> Log::GetLogger(bool user)
{
    if (!user)
    {
        std::shared_ptr<Logger> own = ThreadLogger();
        if (own)
            return own;
    }
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return user ? state.userLogger : state.mainLogger;
}

QString Log::GetLogFilePath(bool user)
{
    const std::shared_ptr<Logger> logger = GetLogger(user);
    return logger ? logger->GetLogFilePath() : QString();
}

void Log::SetThreadLogger(std::shared_ptr<Logger> logger)
{
    ReplaceThreadLogger(std::move(logger));
}

std::shared_ptr<Logger> Log::CreateLogger(const QString& name, const QString& path)
{
    Instance();
    try
    {
        return std::make_shared<Logger>(name, path);
    }
    catch (const CoreException& exception)
    {
        LogError(
            QStringLiteral("Log: Failed to create logger %1. %2").arg(path, exception.GetReason()));
    }
    catch (...)
    {
    }
    return {};
}

void Log::SetDebugLogLevel(bool on)
{
    SetLevel(on ? spdlog::level::debug : spdlog::level::info);
}

void Log::SetOffLogLevel(bool off)
{
    SetLevel(off ? spdlog::level::off : spdlog::level::info);
}

void Log::SetLoggerPattern(const QString& pattern)
{
    Instance();
    spdlog::set_pattern(pattern.toUtf8().toStdString(), spdlog::pattern_time_type::local);
}

void Log::FlushLogMessages()
{
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
}

void Log::DumpObjectToLog(const IObjectDumper& object)
{
    Instance().Message(Debug, false, object.Dump());
}

void Log::LogUserInterfaceError(const QString& text)
{
    Instance().Message(Error, true, text);
    Instance().Message(Error, false, text);
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.userInterfaceErrors << text;
}

void Log::ClearUserInterfaceErrors()
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.userInterfaceErrors.clear();
}

QStringList Log::GetUserInterfaceErrors()
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.userInterfaceErrors;
}

void Log::LogUserCommonInfo(const QString& text)
{
    Instance().Message(Info, false, text);
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.userCommonInfo << text;
}

QStringList Log::GetUserCommonInfo()
{
    LogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.userCommonInfo;
}

} // namespace Core
} // namespace TarvoInstaller
