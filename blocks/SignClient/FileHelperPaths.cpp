// Class-level path and folder functions of FileHelper, and the operations on an object
// that work by name (group, rename).

#include "blocks/SignClient/FileHelper.h"

#include "blocks/SignClient/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t PathBufferSize = 4096;
// Bounds the recursion (and the directory descriptors it holds open) on hostile trees.
constexpr int MaxFolderDepth = 256;

std::string ErrorText(int error)
{
    // Copied into a string at once, since strerror() may reuse its buffer on a later call.
    return std::strerror(error);
}

using DirHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

// Walks the open folder dirFd (taken over), whose path as the caller named it is folder.
void WalkFolder(int dirFd, std::list<std::string>* files, const std::string& folder,
    const std::string& prefix, FileHelper::FolderAction action, int depth)
{
    // On success the stream owns dirFd and closedir() closes it. On failure the descriptor is
    // still ours and must be closed by hand.
    DirHandle dir(::fdopendir(dirFd), ::closedir);
    if (!dir)
    {
        ::close(dirFd);
        return;
    }
    // Borrowed from the stream, so it must not be closed here. Entries are reached relative to
    // this descriptor, not through path, which serves only messages and the recursion; renaming a
    // parent folder during the walk therefore does not divert the calls.
    const int fd = ::dirfd(dir.get());
    while (dirent* entry = ::readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat status
        { };
        // An entry whose status cannot be read is handled as a non-folder.
        const bool isFolder = ::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(status.st_mode);
        // Symbolic links land here too, because their status is not followed: they are listed like
        // files, and DeleteAll removes the link, not its target.
        if (!isFolder)
        {
            if (action == FileHelper::ListFiles)
            {
                if (files)
                    files->push_back(prefix + name);
            }
            else if (::unlinkat(fd, name.c_str(), 0) != 0)
            {
                throw FileIoException("Cannot remove file " + path + ": " + ErrorText(errno));
            }
            continue;
        }
        // The starting folder has depth 0, so a folder at depth 256 is still read, but a subfolder
        // in it throws. Under DeleteAll, entries handled before the throw are already gone.
        if (depth >= MaxFolderDepth)
            throw FileIoException("Cannot process folder " + path + ": nested deeper than "
                + std::to_string(MaxFolderDepth) + " levels");
        // O_NOFOLLOW: an entry swapped for a link after the status query is not entered.
        const int child =
            ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Under DeleteAll the skipped folder keeps its parent from being empty, so removing the
        // parent fails later and the caller still gets an exception.
        if (child < 0)
            continue; // a folder that cannot be entered is left as it is
        // The call takes over child. The prefix grows with each level, so c.txt in subfolder b is
        // listed as "b/c.txt" when the walk began with an empty prefix; folders themselves get no
        // list entry.
        WalkFolder(child, files, path, prefix + name + "/", action, depth + 1);
        // Has to follow the recursion, because only an empty folder can be removed.
        if (action == FileHelper::DeleteAll && ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
            throw FileIoException("Cannot delete directory " + path + ": " + ErrorText(errno));
    }
}

} // namespace

// The result ends with a slash, so GetFullName can append a name directly. It is empty when the
// link cannot be read.
std::string FileHelper::GetExecutableDirectory()
{
    char buffer[PathBufferSize];
    // readlink() writes no terminating null, so the string below is built from the returned
    // length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    const std::string path(buffer, static_cast<std::size_t>(length));
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

// The result ends with a slash. Failure is reported as std::logic_error, unlike the
// FileIoException of the other functions here.
std::string FileHelper::GetWorkingDirectory()
{
    char buffer[PathBufferSize];
    if (!::getcwd(buffer, sizeof(buffer)))
        throw std::logic_error("Cannot get working directory: " + ErrorText(errno));
    return std::string(buffer) + "/";
}

// Resolves links, "." and ".." to an absolute path. An empty result means that it could not be
// resolved, for example because a component does not exist.
std::string FileHelper::GetSystemFullPath(const std::string& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer))
        return std::string();
    return buffer;
}

// Tries the path as resolved from the working directory, then beside the executable when asked.
// When neither is found the path comes back unchanged, so a result is no proof that the file
// exists.
std::string FileHelper::GetFullName(const std::string& path, bool besideExecutable)
{
    const std::string resolved = GetSystemFullPath(path);
    if (!resolved.empty() && IsExist(resolved))
        return resolved;
    if (besideExecutable)
    {
        // Plain concatenation: "conf/a.txt" with an executable in /opt/app becomes
        // "/opt/app/conf/a.txt".
        const std::string candidate = GetExecutableDirectory() + path;
        if (IsExist(candidate))
            return candidate;
    }
    return path;
}

// Tests whether the path can be opened for reading, so an existing file without read permission
// counts as absent.
bool FileHelper::IsExist(const std::string& path)
{
    // Without waiting: a named pipe would otherwise block until a writer comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0)
    {
        ::close(fd);
        return true;
    }
    // Reached for a folder that may not be read: open() refuses it, but stat() can still identify
    // it.
    return IsFolder(path);
}

// Follows links, so a link to a folder counts as a folder here, whereas WalkFolder treats one
// found inside a tree as a non-folder.
bool FileHelper::IsFolder(const std::string& path)
{
    struct stat status
    { };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A folder has size 0, and a link gives the size of its target. A path that cannot be queried
// throws.
std::uint64_t FileHelper::GetSize(const std::string& path)
{
    struct stat status
    { };
    if (::stat(path.c_str(), &status) != 0)
        throw FileIoException("Cannot get size of '" + path + "':" + ErrorText(errno));
    if (S_ISDIR(status.st_mode))
        return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

std::int64_t FileHelper::GetModificationTime(const std::string& path)
{
    struct stat status
    { };
    if (::stat(path.c_str(), &status) != 0)
        throw FileIoException("Cannot get modification time of '" + path + "':" + ErrorText(errno));
    return static_cast<std::int64_t>(status.st_mtime);
}

std::string FileHelper::GetFileName(const std::string& path)
{
    return GetFileName(path, '/');
}

// Without a separator the whole path is the name; a path that ends in the separator gives an empty
// name.
std::string FileHelper::GetFileName(const std::string& path, char separator)
{
    const std::string::size_type position = path.rfind(separator);
    return position == std::string::npos ? path : path.substr(position + 1);
}

// Only the part after the last dot counts, in lower case and without the dot: "a.tar.GZ" gives
// "gz".
std::string FileHelper::GetFileExtension(const std::string& path)
{
    const std::string::size_type dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = path.substr(dot + 1);
    // The parameter is unsigned char because tolower() is undefined for negative values other than
    // EOF, which a plain char could hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Leaves out the trailing slash, unlike GetExecutableDirectory: "a/b.txt" gives "a", and a bare
// name gives an empty string.
std::string FileHelper::GetFilePath(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// An empty text and one ending in a slash count as patterns too. The empty test must come first,
// because back() needs at least one character.
bool FileHelper::IsPattern(const std::string& text)
{
    return text.empty() || text.find_first_of("*?") != std::string::npos || text.back() == '/';
}

bool FileHelper::GetFileList(const std::string&, std::list<std::string>&, bool, bool)
{
    return false;
}

bool FileHelper::ParseFolder(const std::string&, std::vector<std::string>)
{
    return false;
}

// Appends to files without clearing it; names are relative to folder.
void FileHelper::GetFolderContent(std::list<std::string>* files, const std::string& folder)
{
    ProcessFolder(files, folder, std::string(), ListFiles);
}

void FileHelper::ProcessFolder(std::list<std::string>* files, const std::string& folder,
    const std::string& prefix, FolderAction action)
{
    // The starting folder may be a link to a folder; nothing below it is followed.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is no error: listing adds nothing, and DeleteFolder on a
    // missing folder returns quietly.
    if (fd < 0)
        return;
    WalkFolder(fd, files, folder, prefix, action, 0);
    // WalkFolder removes only what lies below the starting folder, so the folder itself goes last.
    if (action == DeleteAll && ::rmdir(folder.c_str()) != 0)
        throw FileIoException("Cannot delete directory " + folder + ": " + ErrorText(errno));
}

// The process umask reduces the mode. The parent must exist, and a path that already exists
// throws.
void FileHelper::CreateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0777) != 0)
        throw FileIoException("Cannot create directory " + path + ": " + ErrorText(errno));
}

void FileHelper::DeleteFolder(const std::string& path)
{
    // The list may be null because DeleteAll never touches it.
    ProcessFolder(nullptr, path, std::string(), DeleteAll);
}

void FileHelper::RenameFolder(const std::string& oldPath, const std::string& newPath)
{
    if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
        throw FileIoException("Cannot rename folder " + newPath + ": " + ErrorText(errno));
}

// remove() also deletes a folder if it is empty.
void FileHelper::Remove(const std::string& path)
{
    if (::remove(path.c_str()) != 0)
        throw FileIoException("Cannot remove file " + path + ": " + ErrorText(errno));
}

void FileHelper::InheritParentPermissions(const std::string& path)
{
    std::string copy = path;
    // Backslashes count as separators only for finding the parent; chmod() below gets the path as
    // given.
    std::replace(copy.begin(), copy.end(), '\\', '/');
    const std::string::size_type slash = copy.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : copy.substr(0, slash);
    // A bare file name lies in the working directory.
    if (parent.empty())
        parent = ".";
    struct stat status
    { };
    if (::stat(parent.c_str(), &status) != 0)
        throw FileIoException(
            "Cannot read permissions of folder '" + parent + "': " + ErrorText(errno));
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits: a folder
    // mode of 040755 becomes 0755. The file thus also receives the folder's execute bits.
    if (::chmod(path.c_str(), status.st_mode & 07777) != 0)
        throw FileIoException(
            "Cannot restore permissions for file '" + path + "': " + ErrorText(errno));
}

void FileHelper::CopyGroupFrom(const FileHelper& other) const
{
    struct stat status
    { };
    if (::stat(other.m_name.c_str(), &status) != 0)
        throw FileIoException("Cannot read the group of file: " + other.m_name);
    // An owner of -1 tells chown() to leave the owner alone, so only the group changes.
    if (::chown(m_name.c_str(), static_cast<uid_t>(-1), status.st_gid) != 0)
        throw FileIoException("Cannot restore group in file: " + m_name);
}

void FileHelper::Rename(const std::string& newName)
{
    // The object ends up closed even when the rename then fails.
    Close();
    // rename() replaces an existing target in one step; removing the target first would
    // lose it when the rename then fails.
    if (::rename(m_name.c_str(), newName.c_str()) != 0)
        throw FileIoException("Cannot rename file " + m_name + ": " + ErrorText(errno));
}
