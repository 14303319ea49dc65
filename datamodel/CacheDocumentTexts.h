#pragma once

// The texts of the state, file-list, session and download-configuration documents, in one
// place. "%1" to "%4" are filled with QString::arg.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

// Checked date setters of the state manifest: followed by the text.
constexpr char incorrectInstallDate[] = "Incorrect install date: ";
constexpr char incorrectModifyDate[] = "Incorrect modify date: ";

// State manifest (warnings): the manifest's id, then the item.
constexpr char replacedStateSetting[] = "<StateManifest::PushBackSetting> StateManifest %1. "
                                        "Setting [%2] already has value [%3] which changed to [%4]";
constexpr char duplicateStatePackage[] =
    "<StateManifest::PushBackPackage>. StateManifest %1 already has Package %2";

// File-list manifest (warning): the value kept, then the key.
constexpr char duplicateFolderMapping[] =
    "<FileListManifest::InsertFolderMapping>. folderMapping already has value [%1] for key [%2]";

// Session manifest (warnings): the manifest's id, the action's id, its version text and,
// for Visual Studio actions, the number of Visual Studio versions.
constexpr char duplicateEclipseActionInstall[] =
    "<SessionManifest::PushBackEclipseActionInstall>. SessionManifest [%1] already has "
    "ActionInstall [%2] with "
    "version [%3]";
constexpr char duplicateEclipseActionRemove[] =
    "<SessionManifest::PushBackEclipseActionRemove>. SessionManifest [%1] already has ActionRemove "
    "[%2] with "
    "version [%3]";
constexpr char duplicateVSActionInstall[] =
    "<SessionManifest::PushBackVSActionInstall>. SessionManifest [%1] already has VSActionInstall "
    "[%2] with "
    "version [%3] and [%4] VS versions";
constexpr char duplicateVSActionRemove[] =
    "<SessionManifest::PushBackVSActionRemove>. SessionManifest [%1] already has VSActionRemove "
    "[%2] with "
    "version [%3] and [%4] VS versions";

// Download-configuration manifest (warning): the manifest's id, then the package's id.
constexpr char duplicateDownloadPackage[] =
    "<DownloadConfigurationManifest::PushBackPackage>. DownloadConfigurationManifest %1 already "
    "has Package %2";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller
