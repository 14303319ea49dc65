#pragma once

// The signing library's handle on one file or folder named by a path, and its
// class-level path and folder functions. A thin layer over the system's file calls: no
// buffer, no position of its own (the descriptor's offset is the position), one system
// call per read. Every failure throws FileIoException (or FileNotFoundException) whose
// text names the file and, where a system call failed, carries strerror's text.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

class FileHelper
{
public:
    // Action of a folder walk.
    enum FolderAction
    {
        ListFiles = 0, // append the relative names of the non-folder entries to a list
        DeleteAll = 1 // remove the whole tree, the starting folder last
    };

    // Opens an existing file for reading, or records a folder (nothing is opened).
    // Missing path: FileNotFoundException; other failures: FileIoException.
    explicit FileHelper(const std::string& path);
    // Name = folder + fileName (no separator added). readOnly: opens the existing file
    // for reading; otherwise creates or truncates it for writing with its folder's mode
    // bits (less the umask), backslashes in the name turned into slashes.
    FileHelper(const std::string& folder, const std::string& fileName, bool readOnly);
    // Closes the descriptor; a failing close is ignored.
    ~FileHelper();
    FileHelper(const FileHelper&) = delete;
    FileHelper& operator=(const FileHelper&) = delete;

    // The path exactly as given (after the backslash conversion of the writing form).
    const std::string& GetName() const { return m_name; }
    // The object stands for a folder rather than a file.
    bool IsFolder() const { return m_isFolder; }
    bool IsOpen() const { return m_descriptor >= 0; }

    void Close();
    // Closes the descriptor and deletes the file by name; nothing for a folder or a
    // closed object.
    void Remove();

    // One system read of at most count bytes at offset (fewer near the end, 0 at or past
    // it). A read never asks the system for more than it moves in one call.
    unsigned long Read(char* buffer, unsigned long offset, unsigned long count) const;
    unsigned long Read(char* buffer, unsigned long count) const;
    void SetPosition(unsigned long position) const;

    // 1, 2, 4 or 8 bytes at the offset in host byte order (little-endian here: the byte
    // at the lowest offset is the least significant). Bytes past the end read as 0.
    std::uint8_t GetUInt8(unsigned long position);
    std::uint16_t GetUInt16(unsigned long position);
    std::uint32_t GetUInt32(unsigned long position);
    std::uint64_t GetUInt64(unsigned long position);

    // Extended attributes (links followed).
    std::list<std::string> ListXAttrs() const;
    // data receives a new array (array new, released by the caller also when the second
    // query fails) of size bytes.
    void ReadXAttr(const std::string& attrName, char*& data, long& size) const;
    void RemoveXAttr(const std::string& attrName) const;
    void WriteXAttr(const std::string& attrName, const char* data, long size) const;

    // Writes at the current position; nothing (and no error) for a folder object. A
    // write that fails or stops short throws.
    void CopyData(FileHelper* destination, unsigned long from, unsigned long to);
    void AddBlankArea(unsigned long size);
    void WriteBlock(const char* data, unsigned long size);
    // Gives this object's file the mode bits of the other object's file.
    void CopyAttributesFrom(const FileHelper& other) const;
    // Gives this object's file the owning group of the other object's file.
    void CopyGroupFrom(const FileHelper& other) const;
    // Closes the descriptor, removes an existing target and renames the file. The object
    // keeps its old name and stays closed.
    void Rename(const std::string& newName);

    // 65536: the block size in which the library reads files.
    static unsigned long GetBufferSize() { return 65536; }

    // Folder of the running program with a trailing '/'; empty if unknown.
    static std::string GetExecutableDirectory();
    // Working directory with '/' appended; std::logic_error when it cannot be read.
    static std::string GetWorkingDirectory();
    // Canonical absolute form (realpath); empty when the path cannot be resolved.
    static std::string GetSystemFullPath(const std::string& path);
    // The resolved path when it exists; else, with besideExecutable, the executable's
    // folder + path when that exists; else the path unchanged.
    static std::string GetFullName(const std::string& path, bool besideExecutable);
    // A folder, or a file that can be opened for reading.
    static bool IsExist(const std::string& path);
    // The status can be read (links followed) and names a folder.
    static bool IsFolder(const std::string& path);
    // Size in bytes from the file system; 0 for a folder.
    static std::uint64_t GetSize(const std::string& path);
    static std::int64_t GetModificationTime(const std::string& path);
    static std::string GetFileName(const std::string& path);
    static std::string GetFileName(const std::string& path, char separator);
    // Text after the last '.', lower-cased; empty if none.
    static std::string GetFileExtension(const std::string& path);
    // Text before the last '/'; empty if none.
    static std::string GetFilePath(const std::string& path);
    // Holds '*' or '?', or ends with '/' (the empty text included).
    static bool IsPattern(const std::string& text);
    // Not offered by this library: both answer false and touch nothing.
    static bool GetFileList(const std::string& path, std::list<std::string>& files, bool recursive,
        bool withFolders);
    static bool ParseFolder(const std::string& path, std::vector<std::string> patterns);
    // Appends the names of the tree's non-folder entries, relative to folder.
    static void GetFolderContent(std::list<std::string>* files, const std::string& folder);
    // Depth-first walk in directory order. Symbolic links are never followed below the
    // starting folder. A folder that cannot be entered ends the walk quietly. The walk
    // works on directory descriptors and leaves the working directory alone.
    static void ProcessFolder(std::list<std::string>* files, const std::string& folder,
        const std::string& prefix, FolderAction action);
    static void CreateFolder(const std::string& path);
    static void DeleteFolder(const std::string& path);
    static void RenameFolder(const std::string& oldPath, const std::string& newPath);
    // Removes a file or an empty folder.
    static void Remove(const std::string& path);
    // Gives the path the mode bits of its parent folder ('/' and '\' separate).
    static void InheritParentPermissions(const std::string& path);

private:
    void CheckOpen() const;
    void WriteAll(const char* data, unsigned long size) const;
    std::uint64_t ReadScratch(unsigned long position, unsigned int width);

    std::uint64_t m_scratch = 0;
    int m_descriptor = -1;
    std::string m_name;
    bool m_isFolder = false;
};

// POSIX calls passed through unchanged (result and errno as the call left them).
int mkdirWrapper(const char* path);
int rmdirWrapper(const char* path);
int removeWrapper(const char* path);
int openWrapper(const char* path, int flags, mode_t mode);
int statWrapper(const char* path, struct stat* status);
