#pragma once

// Helpers of the file operations, shared by their .cpp files only.

#include "core/Log.h"

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace IO {
namespace Detail {

// A line into the calling thread's logger, else the main log; never the user log.
template <typename... Args> void Write(Log::MessageType type, const QString& format, Args&&... args)
{
    Log::Instance().Message(type, false, format, std::forward<Args>(args)...);
}

// True when both paths lead (following links) to the same file on the same device.
bool SameFile(const QString& first, const QString& second);

// True when both paths name the same directory entry itself (links not followed).
bool SameEntry(const QString& first, const QString& second);

// True when the two entries (links not followed) are the same inode: the same entry or
// hard links of one file.
bool SameInode(const QString& first, const QString& second);

// Writes a complete copy of source's content (following a link) with source's rights
// under a temporary name in destination's folder, then renames it over destination. On
// failure destination is as it was, no temporary file stays, and error tells why.
bool ReplaceWithCopy(const QString& source, const QString& destination, QString& error);

// Makes a link with the target of the symbolic link source under a temporary name in
// destination's folder, then renames it over destination; like ReplaceWithCopy.
bool ReplaceWithLinkCopy(const QString& source, const QString& destination, QString& error);

} // namespace Detail
} // namespace IO
} // namespace Core
} // namespace TarvoInstaller
