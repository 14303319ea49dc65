/*
 * Keeps the program's fixed wording in one place, as small inline functions that several sources
 * can include without clashing definitions. Some return values that code depends on, such as
 * action words and the mapping key, and the rest are messages with numbered places for
 * QString::arg. The callers fill the places by position, so a change of numbering must be made on
 * both sides. Where two or more values are needed, pass them in a single arg call: a file name
 * that itself contains "%2" is then not filled in by mistake.
 */
#pragma once

// Texts of the package-manager program: its messages, log lines and file names.

#include <QString>

namespace TarvoInstaller {
namespace PackageManager {
namespace Texts {

// Action words.
inline QString actionInstall()
{
    // Compared exactly with the command line, so changing an action word changes the program's
    // interface.
    return QStringLiteral("install");
}
inline QString actionRemove()
{
    return QStringLiteral("remove");
}
inline QString actionRepair()
{
    return QStringLiteral("repair");
}
inline QString actionUnregister()
{
    return QStringLiteral("unregister");
}
// Unlike the other action words, this one needs a session option and no component manifest or
// product.
inline QString actionCompleteSession()
{
    return QStringLiteral("complete-session");
}

// The one line written on standard error when the program fails.
inline QString errorLine()
{
    return QStringLiteral("Error: %1");
}

// Both places must be filled to get a usable file name.
inline QString logFileName()
{
    return QStringLiteral("packagemanager.%1.%2.log");
}
inline QString fileListFolderName()
{
    return QStringLiteral("filelists");
}
// Written into file lists as the key of the folder mapping and as the prefix of each name. Lists
// already on disk hold this text, so after a change ReadFileList would find no installation folder
// in them and refuse them.
inline QString installDirMappingKey()
{
    return QStringLiteral("[InstallDir]");
}

inline QString badArguments()
{
    return QStringLiteral("Incorrect command line arguments.");
}
inline QString unknownOption()
{
    return QStringLiteral("Unknown option '%1'.");
}
// %1 is the option, %2 the action. When the action itself is missing, %2 is filled with an empty
// text.
inline QString missingOption()
{
    return QStringLiteral("Option '%1' is required for action '%2'.");
}
inline QString badAction()
{
    return QStringLiteral("Unknown action '%1'.");
}
// %1 is the option name, %2 the text as it was typed, before any normalising.
inline QString badVersion()
{
    return QStringLiteral("Option '%1' holds no version: '%2'.");
}
inline QString badId()
{
    return QStringLiteral("Option '%1' holds no id: '%2'.");
}
inline QString alreadyRunning()
{
    return QStringLiteral("Another package manager is running.");
}
inline QString ownManifestUnreadable()
{
    return QStringLiteral("Package manager manifest '%1' cannot be used: %2");
}
inline QString noPayloadSource()
{
    return QStringLiteral("Payload '%1' is not found in '%2'.");
}
inline QString payloadOutside()
{
    return QStringLiteral("Payload name '%1' leads out of its folder.");
}
inline QString payloadCorrupt()
{
    return QStringLiteral("Payload '%1' does not match its checksum.");
}
inline QString extractionFailed()
{
    return QStringLiteral("Payload '%1' cannot be extracted: %2");
}
inline QString copyFailed()
{
    return QStringLiteral("Payload '%1' cannot be copied: %2");
}
// %1 is the sub-folder from the manifest, %2 the installation folder. Thrown before any file or
// list is written.
inline QString targetOutside()
{
    return QStringLiteral("Installation sub-folder '%1' leads out of '%2'.");
}
inline QString folderNotCreated()
{
    return QStringLiteral("Folder '%1' cannot be created.");
}
inline QString fileListNotWritten()
{
    return QStringLiteral("File list '%1' cannot be written.");
}
// %2 takes the reason of the underlying error, so the cause is not lost when ReadFileList throws
// its own exception.
inline QString fileListUnreadable()
{
    return QStringLiteral("File list '%1' cannot be read: %2");
}
inline QString fileListNoInstallDir()
{
    return QStringLiteral("File list '%1' names no installation folder.");
}
// "Nothing removed" holds because the list is read completely before RemoveListedFiles is called;
// keep that order in Remove.
inline QString fileListOutside()
{
    return QStringLiteral("File list '%1' names '%2', which is outside of '%3'. Nothing removed.");
}
// %1 takes all blocked files, joined with commas, in one message.
inline QString filesNotRemoved()
{
    return QStringLiteral("Files not removed: %1");
}
// %1 and %2 are object ids, not the plain ids from the command line.
inline QString notInstalled()
{
    return QStringLiteral("Component '%1' of product '%2' is not installed.");
}
inline QString sessionRefused()
{
    return QStringLiteral("Session manifest cannot be used: %1");
}
inline QString customActionFailed()
{
    return QStringLiteral("Deferred custom action '%1' failed: %2");
}
// This and the next three texts start in lower case and have no full stop, so they read as the
// reason after the colon in customActionFailed.
inline QString customActionNotAbsolute()
{
    return QStringLiteral("program '%1' is not an absolute path");
}
inline QString customActionNotStarted()
{
    return QStringLiteral("program '%1' did not start");
}
inline QString customActionCrashed()
{
    return QStringLiteral("program '%1' crashed");
}
inline QString customActionExitCode()
{
    return QStringLiteral("program '%1' exited with code %2");
}
inline QString customActionIgnored()
{
    return QStringLiteral("Deferred custom action '%1' failed, failure ignored: %2");
}
inline QString customActionOutput()
{
    return QStringLiteral("Deferred custom action '%1' output: %2");
}
inline QString customActionDone()
{
    return QStringLiteral("Deferred custom action '%1' done.");
}
// Takes three values, in the order of the sentence.
inline QString ideActionSkipped()
{
    return QStringLiteral("%1 action '%2' skipped: %3 is not on this machine.");
}
inline QString sessionFileNotDeleted()
{
    return QStringLiteral("Session manifest file '%1' cannot be deleted.");
}

// Logged as a warning for a single entry; the removal goes on with the others.
inline QString entrySkippedThroughLink()
{
    return QStringLiteral("'%1' lies behind a symbolic link that leads out of '%2'; not removed.");
}
inline QString actionStarted()
{
    return QStringLiteral("Package manager action '%1' started.");
}
inline QString actionFinished()
{
    return QStringLiteral("Package manager action '%1' finished.");
}

} // namespace Texts
} // namespace PackageManager
} // namespace TarvoInstaller
