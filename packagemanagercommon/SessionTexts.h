#pragma once

// Every text that the session store puts into log lines, in one place. "%1" is filled
// with QString::arg.

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace SessionTexts {

// Session ids and file names: %1 the microsecond time, the session id.
constexpr char sessionIdPattern[] = "tarvo.sessionmanifest.%1";
constexpr char defaultSessionId[] = "tarvo.sessionmanifest.0";
constexpr char sessionVersion[] = "1.0";
constexpr char fileSuffix[] = ".json";
// The user's own folder for session files inside the shared temporary folder; %1 the
// effective user id.
constexpr char privateFolderPattern[] = "tarvo-sessions-%1";

// %1 the session id.
constexpr char notOpened[] =
    "<Session> Session manifest with id %1 was not opened. New manifest will be created.";
// %1 the file path.
constexpr char writingFile[] = "Writing manifest content to file '%1'";

// Refusals in the shared temporary folder: %1 the folder or file path.
constexpr char folderIsLink[] = "<Session> Session folder \"%1\" is a symbolic link, refused";
constexpr char folderNotDirectory[] =
    "<Session> Path \"%1\" passed as session folder is not a directory, refused";
constexpr char folderOfOtherUser[] =
    "<Session> Session folder \"%1\" belongs to another user, refused";
constexpr char folderNotClosed[] = "<Session> Failed to close session folder \"%1\" to other users";
constexpr char folderNotCreated[] = "<Session> Failed to create session folder \"%1\"";
constexpr char fileIsLink[] = "<Session> Session manifest file \"%1\" is a symbolic link, refused";
constexpr char fileNotRegular[] =
    "<Session> Session manifest file \"%1\" is not a regular file, refused";
constexpr char fileOfOtherUser[] =
    "<Session> Session manifest file \"%1\" belongs to another user, refused";
constexpr char fileNotCreated[] = "<Session> Failed to create session manifest file \"%1\"";

} // namespace SessionTexts
} // namespace PackageManagerCommon
} // namespace TarvoInstaller
