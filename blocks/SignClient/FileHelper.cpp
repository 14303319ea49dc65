/*
 * Wraps the system's file calls around one path and, for an opened file, one descriptor. A
 * constructor opens the descriptor or records a folder; reads then pass through Read and writes
 * through WriteAll. Both move the descriptor's single offset, even in const methods, so a
 * positioned read changes where the next unpositioned call starts. Extended attributes and mode
 * bits are reached by path instead, so they also work on folders and closed objects.
 */
#include "blocks/SignClient/FileHelper.h"

#include "blocks/SignClient/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Linux moves at most this many bytes in one read or write call; asking for more (or
// truncating a 64-bit count to 32 bits) would make a large request look like end of file.
constexpr unsigned long MaxTransfer = 0x7ffff000UL;

std::string ErrorText(int error)
{
    return std::strerror(error);
}

// A named pipe opened for reading would wait for a writer: opened without waiting, then
// switched back to blocking reads.
int OpenForReading(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0)
    {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // After a failed open no other call has run, so errno still describes the failure when the
    // constructor builds its message.
    return fd;
}

// Gives the text before the last slash: "out/a.bin" yields "out", and a bare "a.bin" yields ".",
// the working directory.
std::string FolderOf(const std::string& name)
{
    const std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return ".";
    return name.substr(0, slash);
}

} // namespace

FileHelper::FileHelper(const std::string& path)
    : m_name(path)
{
    struct stat status
    { };
    if (::stat(m_name.c_str(), &status) != 0)
    {
        // Copied at once, because building the message allocates memory and could change errno
        // before it is tested below.
        const int error = errno;
        const std::string detail = "Cannot get status for '" + m_name + "': " + ErrorText(error);
        if (error == ENOENT)
            throw FileNotFoundException(detail);
        throw FileIoException(detail);
    }
    if (S_ISDIR(status.st_mode))
    {
        // The descriptor stays -1, so reads on a folder recorded here throw from CheckOpen, while
        // WriteAll returns quietly.
        m_isFolder = true;
        return;
    }
    m_descriptor = OpenForReading(m_name);
    if (m_descriptor < 0)
        throw FileIoException("Cannot open file " + m_name + ": " + ErrorText(errno));
}

FileHelper::FileHelper(const std::string& folder, const std::string& fileName, bool readOnly)
    : m_name(folder + fileName)
{
    if (readOnly)
    {
        m_descriptor = OpenForReading(m_name);
    }
    else
    {
        // Must come before FolderOf, which looks for '/' alone: "out\a.bin" becomes "out/a.bin"
        // with parent "out".
        std::replace(m_name.begin(), m_name.end(), '\\', '/');
        const std::string parent = FolderOf(m_name);
        struct stat parentStatus
        { };
        if (::stat(parent.c_str(), &parentStatus) != 0)
            throw FileIoException(
                "Cannot read permissions of folder '" + parent + "': " + ErrorText(errno));
        // The mask drops the file-type bits and keeps the permissions: a 0755 folder under umask
        // 027 gives a new file 0750. The mode counts only on creation; an existing file is emptied
        // but keeps its own.
        m_descriptor = ::open(m_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
            parentStatus.st_mode & 07777);
    }
    if (m_descriptor < 0)
        throw FileIoException("Cannot open file " + m_name + ": " + ErrorText(errno));
    struct stat status
    { };
    if (::fstat(m_descriptor, &status) != 0)
    {
        // The destructor does not run when a constructor throws, so the descriptor is closed here,
        // with errno saved first because close may overwrite it.
        const int error = errno;
        ::close(m_descriptor);
        m_descriptor = -1;
        throw FileIoException("Cannot open file " + m_name + ": " + ErrorText(error));
    }
    // Opening a folder read-only succeeds, so this form can produce a folder object that also
    // holds a descriptor.
    m_isFolder = S_ISDIR(status.st_mode);
}

FileHelper::~FileHelper()
{
    // A caller who must learn of a failed close has to call Close() beforehand.
    if (m_descriptor != -1)
    {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

void FileHelper::Close()
{
    if (m_descriptor == -1)
        return;
    if (::close(m_descriptor) != 0)
        throw FileIoException("Cannot close file " + m_name + ": " + ErrorText(errno));
    m_descriptor = -1;
}

void FileHelper::Remove()
{
    if (m_descriptor == -1)
        return;
    ::close(m_descriptor);
    // Reset before the deletion, so that if remove fails the destructor does not close the same
    // number again.
    m_descriptor = -1;
    if (::remove(m_name.c_str()) != 0)
        throw FileIoException("Cannot remove file " + m_name + ": " + ErrorText(errno));
}

void FileHelper::CheckOpen() const
{
    if (m_descriptor < 0)
        throw FileIoException("File '" + m_name + "' was not open");
}

void FileHelper::SetPosition(unsigned long position) const
{
    CheckOpen();
    // off_t is signed, so a larger position would turn negative in the cast. Seeking past the end
    // succeeds; the next read there returns 0.
    if (position > static_cast<unsigned long>(INT64_MAX)
        || ::lseek(m_descriptor, static_cast<off_t>(position), SEEK_SET) < 0)
    {
        // When the range test fails, lseek was never called and errno would be stale, hence
        // EINVAL.
        const int error = position > static_cast<unsigned long>(INT64_MAX) ? EINVAL : errno;
        throw FileIoException("Error on positioning file '" + m_name + "': " + ErrorText(error));
    }
}

unsigned long FileHelper::Read(char* buffer, unsigned long count) const
{
    CheckOpen();
    // A result below count is not an error, so callers needing an exact amount must loop as
    // CopyData does.
    const ssize_t result = ::read(m_descriptor, buffer, std::min(count, MaxTransfer));
    if (result < 0)
        throw FileIoException("Error on reading from file: " + m_name + ": " + ErrorText(errno));
    return static_cast<unsigned long>(result);
}

unsigned long FileHelper::Read(char* buffer, unsigned long offset, unsigned long count) const
{
    SetPosition(offset);
    return Read(buffer, count);
}

std::uint64_t FileHelper::ReadScratch(unsigned long position, unsigned int width)
{
    // Cleared before every read, so bytes past the end of the file read as 0 rather
    // than as what an earlier read left behind.
    m_scratch = 0;
    SetPosition(position);
    // width must not exceed 8, the size of m_scratch. The count read is ignored: asking for 2
    // bytes when only a final 0x5A remains gives 0x005A.
    Read(reinterpret_cast<char*>(&m_scratch), width);
    return m_scratch;
}

// A zero from these getters may be stored data or lie past the end; a caller who must tell them
// apart has to check the file size.
std::uint8_t FileHelper::GetUInt8(unsigned long position)
{
    return static_cast<std::uint8_t>(ReadScratch(position, 1));
}

std::uint16_t FileHelper::GetUInt16(unsigned long position)
{
    return static_cast<std::uint16_t>(ReadScratch(position, 2));
}

std::uint32_t FileHelper::GetUInt32(unsigned long position)
{
    return static_cast<std::uint32_t>(ReadScratch(position, 4));
}

std::uint64_t FileHelper::GetUInt64(unsigned long position)
{
    return ReadScratch(position, 8);
}

std::list<std::string> FileHelper::ListXAttrs() const
{
    const std::string failure = "Cannot read xattr list of '" + m_name + "':";
    // A null buffer of size 0 only asks for the length needed.
    const ssize_t size = ::listxattr(m_name.c_str(), nullptr, 0);
    if (size < 0)
        throw FileIoException(failure + ErrorText(errno));
    std::list<std::string> names;
    if (size == 0)
        return names;
    std::unique_ptr<char[]> buffer(new char[size]);
    // If the list has grown since the size query, the buffer is too small and this call fails; if
    // it has shrunk, the loop stops at the fetched length.
    const ssize_t fetched = ::listxattr(m_name.c_str(), buffer.get(), size);
    if (fetched < 0)
        throw FileIoException(failure + ErrorText(errno));
    // Names end with a NUL each; bytes after the last NUL form no name.
    ssize_t start = 0;
    // For "user.a" and "user.b", each with its NUL, the list is 14 bytes: NULs at 6 and 13 give
    // two names, the second starting at 7.
    for (ssize_t i = 0; i < std::min(size, fetched); ++i)
    {
        if (buffer[i] == '\0')
        {
            names.emplace_back(buffer.get() + start, static_cast<std::size_t>(i - start));
            start = i + 1;
        }
    }
    return names;
}

void FileHelper::ReadXAttr(const std::string& attrName, char*& data, long& size) const
{
    const std::string failure = "Cannot read xattr '" + attrName + "' of '" + m_name + "':";
    size = ::getxattr(m_name.c_str(), attrName.c_str(), nullptr, 0);
    // At this point size is already -1 and data is untouched, so there is no array to release.
    if (size < 0)
        throw FileNotFoundException(failure + ErrorText(errno));
    data = new char[size];
    if (::getxattr(m_name.c_str(), attrName.c_str(), data, static_cast<std::size_t>(size)) < 0)
        throw FileIoException(failure + ErrorText(errno));
}

void FileHelper::RemoveXAttr(const std::string& attrName) const
{
    if (::removexattr(m_name.c_str(), attrName.c_str()) != 0)
        throw FileIoException(
            "Cannot remove '" + attrName + "' xattr of '" + m_name + "':" + ErrorText(errno));
}

void FileHelper::WriteXAttr(const std::string& attrName, const char* data, long size) const
{
    // A negative size would become a huge unsigned one in the cast, so it is refused first. Flags
    // of 0 create the attribute or replace its value.
    if (size < 0
        || ::setxattr(m_name.c_str(), attrName.c_str(), data, static_cast<std::size_t>(size), 0)
            != 0)
    {
        const int error = size < 0 ? EINVAL : errno;
        throw FileIoException("Cannot write " + std::to_string(size) + " bytes into " + attrName
            + "' xattr of '" + m_name + "':" + ErrorText(error));
    }
}

void FileHelper::WriteAll(const char* data, unsigned long size) const
{
    // Tested before CheckOpen, which would throw for a folder without a descriptor.
    if (m_isFolder)
        return;
    CheckOpen();
    while (size > 0)
    {
        // The system may accept only part of the data, so the loop goes on from the first
        // unwritten byte. After a throw, earlier parts remain in the file.
        const ssize_t written = ::write(m_descriptor, data, std::min(size, MaxTransfer));
        if (written <= 0)
        {
            // A result of 0 sets no errno, so EIO is reported; throwing also prevents an endless
            // loop without progress.
            const int error = written < 0 ? errno : EIO;
            throw FileIoException("Error on writing to file: " + m_name + ": " + ErrorText(error));
        }
        data += written;
        size -= static_cast<unsigned long>(written);
    }
}

void FileHelper::WriteBlock(const char* data, unsigned long size)
{
    WriteAll(data, size);
}

void FileHelper::AddBlankArea(unsigned long size)
{
    if (size == 0 || m_isFolder)
        return;
    const unsigned long block = std::min(size, GetBufferSize());
    // The trailing () zero-fills the array. For 150000 bytes the loop writes 65536, 65536 and
    // 18928 from this one block.
    std::unique_ptr<char[]> zeros(new char[block]());
    while (size > 0)
    {
        const unsigned long part = std::min(size, block);
        WriteAll(zeros.get(), part);
        size -= part;
    }
}

// The range excludes its end: from 100 to 250 copies 150 bytes. With a null destination the range
// is read and discarded, which still proves that the file covers it.
void FileHelper::CopyData(FileHelper* destination, unsigned long from, unsigned long to)
{
    if (to < from)
        throw FileIoException(
            "Invalid range to copy from file " + m_name + ": " + ErrorText(EINVAL));
    // Copied in blocks; a file that ends inside the range is an error, never a silently
    // shorter copy.
    std::unique_ptr<char[]> block(new char[GetBufferSize()]);
    SetPosition(from);
    unsigned long remaining = to - from;
    while (remaining > 0)
    {
        const unsigned long got = Read(block.get(), std::min(remaining, GetBufferSize()));
        if (got == 0)
            throw FileIoException(
                "Error on reading from file: " + m_name + ": unexpected end of file");
        if (destination)
            destination->WriteAll(block.get(), got);
        remaining -= got;
    }
}

void FileHelper::CopyAttributesFrom(const FileHelper& other) const
{
    struct stat status
    { };
    if (::stat(other.m_name.c_str(), &status) != 0)
        throw FileIoException("Cannot read permissions of file: " + other.m_name);
    // Unlike the mode given to open, chmod is not narrowed by the umask, so the bits arrive
    // exactly.
    if (::chmod(m_name.c_str(), status.st_mode & 07777) != 0)
        throw FileIoException("Cannot restore permissions in file: " + m_name);
}

int mkdirWrapper(const char* path)
{
    // The umask narrows this mode: 022 leaves 0755.
    return ::mkdir(path, 0777);
}

int rmdirWrapper(const char* path)
{
    return ::rmdir(path);
}

int removeWrapper(const char* path)
{
    return ::remove(path);
}

int openWrapper(const char* path, int flags, mode_t mode)
{
    // The mode matters only when flags ask for a file to be created.
    return ::open(path, flags, mode);
}

int statWrapper(const char* path, struct stat* status)
{
    return ::stat(path, status);
}
