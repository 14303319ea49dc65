#pragma once

#include <QString>

#include <memory>
#include <mutex>

namespace spdlog {
class logger;
}

namespace TarvoInstaller {
namespace Core {

// One log file, written through an spdlog logger registered in spdlog's registry under the
// file's full path. Files are appended to, never truncated.
//
// A folder of the log that lies below the temporary location is kept private: missing
// folders there are created 0700, the topmost one is closed to others, and a folder or
// file there that is a symbolic link or belongs to another user is refused.
class Logger
{
public:
    // Opens the file; throws CoreException "Failed to open log file %1. %2" on failure.
    Logger(const QString& name, const QString& path);
    ~Logger();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    QString GetName() const;
    // The path given at construction until the first successful open, then the full path
    // of the open file (canonical folder + "/" + file name).
    QString GetLogFilePath() const;

    // A shared copy of the spdlog logger; null while the file is closed. Lines written
    // through a copy taken before a move still reach the (moved) file.
    std::shared_ptr<spdlog::logger> GetSpdLogger() const;

    // Opens the file at path; only while closed. On failure error holds the reason and the
    // Logger is unchanged.
    bool Open(const QString& path, QString& error);
    // Flushes and releases the file; the path keeps its value.
    void Close();
    // Moves the file and continues writing there; on failure writing goes on at the old
    // path. With verbose set, notes of the move are written into the file itself.
    bool MoveTo(const QString& newPath, bool verbose);

    // The file move used by MoveTo; never replaces an existing file.
    static bool MoveLogFile(const QString& from, const QString& to, QString& error);
    // Exists, readable, writable, a folder; on success error becomes a null string.
    static bool ValidateLogDirectory(const QString& folder, QString& error);

private:
    void Write(int level, const QString& text) const;

    const QString name;
    QString logFilePath;
    std::shared_ptr<spdlog::logger> logger;
    // Guards logFilePath and logger: writers on other threads copy them while the facade
    // moves the file.
    mutable std::mutex lock;
};

} // namespace Core
} // namespace TarvoInstaller
