/*
 * Constants shared by the Eclipse and Xcode checks: message keys, paths inside an Xcode bundle,
 * and the command that reads its version. In each bracketed key, %1 is filled with the path, or
 * with the version for the unsupported case.
 */
#pragma once

// Text keys of the Eclipse and Xcode checks.

namespace TarvoInstaller {
namespace InstallClient {
namespace Texts {

constexpr const char* eclipsePathNotFound = "[EclipseErrorPathNotFound|Path[%1]]";
constexpr const char* eclipsePathNotEclipseFile = "[EclipseErrorPathNotEclipseFile|Path[%1]]";
constexpr const char* eclipsePathNotExecutable = "[EclipseErrorPathNotExecutable|Path[%1]]";
constexpr const char* xcodeNoContents = "[XcodeErrorNoApplicationContents|Path[%1]]";
constexpr const char* xcodeContentsUnreadable = "[XcodeErrorNotReadApplicationContents|Path[%1]]";
constexpr const char* xcodeNoPlist = "[XcodeErrorNoApplicationPlist|Path[%1]]";
constexpr const char* xcodePlistUnreadable = "[XcodeErrorNotReadApplicationPlist|Path[%1]]";
constexpr const char* xcodeVersionUnreadable = "[XcodeErrorNotReadVersion|Path[%1]]";
constexpr const char* xcodeVersionUnsupported = "[XcodeErrorNotSupportedVersion|Version[%1]]";
// Both suffixes start with a slash because they are appended directly to the bundle path:
// /Applications/Xcode.app becomes /Applications/Xcode.app/Contents/version.plist.
constexpr const char* xcodeContents = "/Contents";
constexpr const char* xcodePlist = "/Contents/version.plist";
constexpr const char* xcodeVersionTool = "defaults";
constexpr const char* xcodeVersionKey = "CFBundleShortVersionString";

} // namespace Texts
} // namespace InstallClient
} // namespace TarvoInstaller
