/*
 * Keeps the IDE choices of a product and checks the Eclipse and Xcode paths offered for them. The
 * setters hold the Visual Studio lists consistent: disabling a version, or marking it incomplete,
 * also takes it out of the hash whose keys are the available versions. The path checks stop at the
 * first failed test and leave its text in reason. ValidateXcode builds on the other Xcode
 * functions: bundle layout first, then the version from the plist, then the supported ranges.
 */
#include "installclient/package/IDEIntegrationData.h"

#include "core/PathFunctions.h"
#include "core/UserVisibleStrings.h"
#include "core/utils/ProcessLauncher.h"
#include "installclient/package/IDETexts.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

template <class T> void PushBackUnique(QList<T>& list, const T& value)
{
    if (!list.contains(value))
        list.push_back(value);
}

bool Fail(QString& reason, const char* key, const QString& value)
{
    // The value replaces %1 after translation, so a translated text has to keep that placeholder.
    // Returning false lets a check set its reason and fail in one statement.
    reason = Core::UserVisibleStringsBase::Translate(key).arg(value);
    return false;
}

} // namespace

void IDEIntegrationData::PushBackEclipseVersionRange(const Core::VersionRange& range)
{
    PushBackUnique(eclipseVersions, range);
}

void IDEIntegrationData::PushBackXcodeVersionRange(const Core::VersionRange& range)
{
    PushBackUnique(xcodeVersions, range);
}

void IDEIntegrationData::PushBackVisualStudioVersionDisabled(const Core::Version& version)
{
    // An early return is enough for a repeated version: the first call removed it, and
    // SetVisualStudioVersionSelectedState refuses to insert a disabled one again.
    if (disabled.contains(version))
        return;
    disabled.push_back(version);
    visualStudio.remove(version);
}

void IDEIntegrationData::PushBackVisualStudioVersionIncomplete(const Core::Version& version)
{
    if (incomplete.contains(version))
        return;
    incomplete.push_back(version);
    visualStudio.remove(version);
}

void IDEIntegrationData::SetVisualStudioVersionSelectedState(const Core::Version& version,
    bool selected)
{
    // The key means available and the value means selected. Passing false therefore still lists
    // the version as available, only not selected.
    if (!disabled.contains(version))
        visualStudio.insert(version, selected);
}

void IDEIntegrationData::SetVisualStudioBuildToolsVersionSelectedState(const Core::Version& version,
    bool selected)
{
    buildTools.insert(version, selected);
}

void IDEIntegrationData::DisableVisualStudioBuildToolsVersion(const Core::Version& version)
{
    // Removing the key drops availability and selection together. No disabled list exists for
    // build tools, so a later SetVisualStudioBuildToolsVersionSelectedState brings the version
    // back.
    buildTools.remove(version);
}

bool ValidateEclipsePath(const QString& path, QString& reason)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Fail(reason, Texts::eclipsePathNotFound, path);
    // Only the last path component is compared, in any case: a file named Eclipse.exe passes,
    // while a folder named eclipse fails isFile.
    if (!info.isFile() || !info.fileName().contains(QLatin1String("eclipse"), Qt::CaseInsensitive))
        return Fail(reason, Texts::eclipsePathNotEclipseFile, path);
    if (!info.isExecutable())
        return Fail(reason, Texts::eclipsePathNotExecutable, path);
    reason.clear();
    return true;
}

bool ValidateXcodePath(const QString& path, QString& reason)
{
    using namespace Core::IO;
    // CheckPath returns bit flags. The missing flag is tested before the unreadable one, so a path
    // that is not there gets the more exact text.
    const int contents = CheckPath(path + QLatin1String(Texts::xcodeContents));
    if (contents & PathMissing)
        return Fail(reason, Texts::xcodeNoContents, path);
    if (contents & PathNotReadable)
        return Fail(reason, Texts::xcodeContentsUnreadable, path);
    const int plist = CheckPath(path + QLatin1String(Texts::xcodePlist));
    if (plist & PathMissing)
        return Fail(reason, Texts::xcodeNoPlist, path);
    if (plist & PathNotReadable)
        return Fail(reason, Texts::xcodePlistUnreadable, path);
    reason.clear();
    return true;
}

QString ReadXcodeVersion(const QString& plistPath)
{
    const QString tool = QStandardPaths::findExecutable(QLatin1String(Texts::xcodeVersionTool));
    if (tool.isEmpty())
        return QString();
    QString output;
    int exitCode = 0;
    const int result = Core::Utils::LaunchProcess(tool,
        { QStringLiteral("read"), plistPath, QLatin1String(Texts::xcodeVersionKey) }, QString(),
        output, exitCode);
    // Both the launch result and the tool's exit code must be zero; output from a failed run is
    // dropped, and ValidateXcode reports the empty text as an unreadable version.
    return result == 0 && exitCode == 0 ? output : QString();
}

QString ValidateXcode(const QString& path, const QList<Core::VersionRange>& supportedVersions,
    QString& reason)
{
    if (!ValidateXcodePath(path, reason))
        return QString();
    const QString plist = path + QLatin1String(Texts::xcodePlist);
    const QString version = ReadXcodeVersion(plist);
    if (version.isEmpty())
    {
        Fail(reason, Texts::xcodeVersionUnreadable, plist);
        return QString();
    }
    if (Core::VersionRange::MatchVersionRange(Core::Version(version), supportedVersions))
    {
        reason.clear();
        return version;
    }
    Fail(reason, Texts::xcodeVersionUnsupported, version);
    return QString();
}

} // namespace InstallClient
} // namespace TarvoInstaller
