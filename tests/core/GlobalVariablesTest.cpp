/*
 * Pins down the texts, numbers and enum names that the Core namespace exposes, so that a changed
 * spelling or value shows up as a failing check. Most tests walk a table of expected rows and
 * compare each row with what the accessor functions or Qt's meta-object system return. Enum
 * conversion is tested in both directions, including the exception thrown for a value without an
 * entry. Two globals are filled before main runs, and the last test compares those early copies
 * with the expected values.
 */
#include "core/GlobalVariables.h"
#include "core/Core.h"
#include "core/CoreException.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core;

namespace {

// Read from a static initialiser of another translation unit: must already hold its value.
QString const g_cachePathAtStaticInit = Core::installerCachePath();
// Keeps the count seen during static initialisation, so the later check does not depend on the
// state of the map once main is running.
int const g_installModesAtStaticInit = Core::installModeMap().size();

// A local enum with no meta-object registration, which shows that EnumToString works from the
// table alone. Numbering starts at 1, so the "1" expected for Red cannot be mistaken for a
// zero-initialised value.
enum class Colour
{
    Red = 1,
    Green = 2,
    Blue = 3
};

// Builds the full message expected from the exception; the value goes in as text, so "9" gives a
// message starting with '9' in single quotes. The wording has to match the thrown reason exactly,
// so the two must change together.
QString MissingEntryText(QString const& value)
{
    return QStringLiteral("'%1' is missing in enum mapping table. Conversion to string is failed.")
        .arg(value);
}

} // namespace

TEST(GlobalVariablesTest, InstallModeNamesInBothDirections)
{
    struct
    {
        InstallMode mode;
        int value;
        char const* name;
    } const rows[] = {
        { InstallMode::None, 0, "none" },
        { InstallMode::Install, 1, "install" },
        { InstallMode::Modify, 2, "modify" },
        { InstallMode::Repair, 3, "repair" },
        { InstallMode::Remove, 4, "remove" },
        { InstallMode::Download, 5, "download" },
        { InstallMode::ConsoleWriter, 6, "consoleWriter" },
        { InstallMode::Update, 7, "update" },
    };
    // The loop below finds missing or renamed entries but would not notice an extra one. With
    // eight distinct names found and a size of 8, the map holds exactly these rows. A new mode
    // needs a row here, and the other counts of 8 in the tests change with it.
    EXPECT_EQ(installModeMap().size(), 8);
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.mode), row.value);
        EXPECT_EQ(EnumToString(row.mode, installModeMap()), QLatin1String(row.name));
        // Stops the test here because value() on an absent key returns a default-constructed mode,
        // which is 0 and so equals None. For the "none" row, the next check would then pass
        // without an entry.
        ASSERT_TRUE(installModeMap().contains(QLatin1String(row.name)));
        EXPECT_EQ(installModeMap().value(QLatin1String(row.name)), row.mode);
    }
}

TEST(GlobalVariablesTest, InstallModeNamesAreCaseSensitive)
{
    // Covers a wrong first letter, wrong inner case, all capitals, a leading space and an empty
    // name, so a lookup that trims or folds case would fail here.
    for (char const* name :
        { "ConsoleWriter", "consolewriter", "Install", "UPDATE", " install", "" })
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(installModeMap().contains(QLatin1String(name)));
    }
}

TEST(GlobalVariablesTest, MissingEnumEntryThrowsWithTheValue)
{
    struct
    {
        char const* name;
        // Wrapping the conversion delays it until the try block in the loop; called while the
        // table is built, it would throw outside the handler. It also lets rows with different
        // enum types share one table.
        std::function<QString()> convert;
        // The number behind the enum value as decimal text, sign included, since a value without
        // an entry has no name to report.
        QString value;
    } const rows[] = {
        { "install mode 9",
            [] { return EnumToString(static_cast<InstallMode>(9), installModeMap()); }, "9" },
        { "negative install mode",
            [] { return EnumToString(static_cast<InstallMode>(-1), installModeMap()); }, "-1" },
        { "scoped enum, empty table",
            [] { return EnumToString(Colour::Red, QHash<QString, Colour>()); }, "1" },
        { "scoped enum, value not in table",
            [] {
                // The table is not empty but knows Red alone, so looking up Blue has to end in an
                // exception carrying "3" rather than return the one name present.
                return EnumToString(Colour::Blue, QHash<QString, Colour>{ { "red", Colour::Red } });
            },
            "3" },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.name);
        try
        {
            QString const name = row.convert();
            // Reached when the conversion returned instead of throwing. The failure is non-fatal,
            // so the remaining rows still run.
            ADD_FAILURE() << "no exception, got " << name.toStdString();
        }
        catch (CoreException const& e)
        {
            // The handler would also accept a class derived from CoreException; comparing the type
            // ids demands that exact type.
            EXPECT_EQ(std::type_index(typeid(e)), std::type_index(typeid(CoreException)));
            EXPECT_EQ(e.GetReason(), MissingEntryText(row.value));
        }
    }
}

// An empty result is a legitimate name here, so EnumToString cannot use an empty string as its
// sign for "not found". Red maps to an empty key and must come back without an exception.
TEST(GlobalVariablesTest, EmptyNameIsAValidName)
{
    QHash<QString, Colour> const table{ { QString(), Colour::Red },
        { QStringLiteral("green"), Colour::Green } };
    EXPECT_EQ(EnumToString(Colour::Red, table), QString());
    EXPECT_EQ(EnumToString(Colour::Green, table), QStringLiteral("green"));
}

TEST(GlobalVariablesTest, EnumsAreListedByTheNamespaceMetaObject)
{
    QMetaEnum const modes = QMetaEnum::fromType<InstallMode>();
    // The checks below read from this QMetaEnum, so there is no point in going on with an invalid
    // one.
    ASSERT_TRUE(modes.isValid());
    // Compares the characters; a plain equality check on two char pointers would compare
    // addresses.
    EXPECT_STREQ(modes.name(), "InstallMode");
    // Compares addresses: the enum must be registered with the namespace's own meta-object, not
    // with that of some class.
    EXPECT_EQ(modes.enclosingMetaObject(), &Core::staticMetaObject);
    EXPECT_EQ(modes.keyCount(), 8);
    // Meta-object keys follow the C++ spelling, so this is "ConsoleWriter", while the name in
    // installModeMap() is "consoleWriter". The two are not interchangeable.
    EXPECT_STREQ(modes.valueToKey(InstallMode::ConsoleWriter), "ConsoleWriter");
    // keyToValue gives -1 for an unknown key, so a failed lookup cannot pass as 7.
    EXPECT_EQ(modes.keyToValue("Update"), 7);

    struct
    {
        ReturnCode code;
        int value;
        char const* name;
    } const codes[] = {
        { ReturnCode::Success, 0, "Success" },
        { ReturnCode::Error, 1, "Error" },
        { ReturnCode::Cancel, 2, "Cancel" },
        { ReturnCode::InvalidCommandLine, 3, "InvalidCommandLine" },
        { ReturnCode::AdminRightsRequired, 4, "AdminRightsRequired" },
    };
    QMetaEnum const returnCodes = QMetaEnum::fromType<ReturnCode>();
    ASSERT_TRUE(returnCodes.isValid());
    EXPECT_EQ(returnCodes.keyCount(), 5);
    for (auto const& row : codes)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.code), row.value);
        // valueToKey returns a null pointer for an unlisted number, which EXPECT_STREQ reports as
        // a mismatch instead of dereferencing it.
        EXPECT_STREQ(returnCodes.valueToKey(row.value), row.name);
    }
}

TEST(GlobalVariablesTest, ConstantsHoldTheirTexts)
{
    // Composed names are spelled out in full rather than joined from their parts, so a changed
    // part fails in its own row and wherever it is used. For example, "VS2017", "_BuildTools" and
    // "_VC_InstallDir" make "VS2017_BuildTools_VC_InstallDir". Paths are expected with their
    // bracketed variable names still unexpanded, as in "[Downloads]/Tarvo".
    struct
    {
        // Binds straight to the accessor's result without a copy. Should an accessor return by
        // value, the brace initialisation keeps that temporary alive as long as rows.
        QString const& actual;
        char const* expected;
    } const rows[] = {
        { manifestFileExtension(), ".json" },
        { bootstrapperManifestFileName(), "bootstrapper.json" },
        { channelManifestFileName(), "channelmanifest.json" },
        { fileListManifestFileName(), "filelist.json" },
        { installerManifestFileName(), "installer.json" },
        { manifestFileName(), "manifest.json" },
        { packageManagerManifestFileName(), "packagemanager.json" },
        { packageManifestFileName(), "packagemanifest.json" },
        { stateManifestFileName(), "state.json" },
        { downloadConfigurationManifestFileName(), "downloadconfig.json" },
        { consoleModeVariableName(), "ConsoleMode" },
        { hostArchitectureVariableName(), "HostArchitecture" },
        { hostArchitectureNameVariableName(), "HostArchitectureName" },
        { operatingSystemVersionVariableName(), "OperatingSystemVersion" },
        { operatingSystemTypeVariableName(), "OperatingSystemType" },
        { operatingSystemFamilyVariableName(), "OperatingSystemFamily" },
        { operatingSystemFriendlyNameVariableName(), "OperatingSystemFriendlyName" },
        { applicationCacheVariableName(), "ApplicationCache" },
        { commonApplicationDataVariableName(), "CommonApplicationData" },
        { commonFiles32FolderVariableName(), "CommonFiles32Folder" },
        { downloadDirVariableName(), "Downloads" },
        { installDirVariableName(), "InstallDir" },
        { localApplicationDataVariableName(), "LocalApplicationData" },
        { payloadVariableName(), "Payload" },
        { programFiles32FolderVariableName(), "ProgramFiles32Folder" },
        { systemFolderVariableName(), "SystemFolder" },
        { tempFolderVariableName(), "TempFolder" },
        { userHomeVariableName(), "UserHome" },
        { effectiveUserHomeVariableName(), "EffectiveUserHome" },
        { commonStartMenuProgramsVariableName(), "CommonStartMenuPrograms" },
        { localStartMenuProgramsVariableName(), "LocalStartMenuPrograms" },
        { downloadCacheVariableName(), "DownloadCache" },
        { installerCacheVariableName(), "InstallerCache" },
        { unifiedPackagesCacheVariableName(), "UnifiedPackagesCache" },
        { installerLocationVariableName(), "InstallerLocation" },
        { installerExecutableFileVariableName(), "InstallerExecutableFileName" },
        { eclipsePathVariableName(), "EclipsePath" },
        { eclipseUserVisiblePathVariableName(), "EclipseUIPath" },
        { eclipseDefaultCustomPathVariableName(), "EclipseDefaultPath" },
        { eclipseUserSelectionVariableName(), "EclipseSource" },
        { xcodeVersionVariableName(), "XcodeVersion" },
        { xcodePathVariableName(), "XcodePath" },
        { xcodeUserSelectionVariableName(), "XcodeSource" },
        { arpSizeVariableName(), "ArpSize" },
        { installerFilePathVariableName(), "InstallerFilePath" },
        { userLogFilePathVariableName(), "userLogFilePath" },
        { hostArchitecturex64(), "x64" },
        { hostArchitecturex86(), "x86" },
        { tarvoFolderName(), "Tarvo" },
        { tarvoFolderNameLowCase(), "tarvo" },
        { installerCacheFolderName(), "InstallerCache" },
        { installerCachePath(), "[UserHome]/Tarvo/InstallerCache" },
        { packagesDirName(), "packages" },
        { fileListCacheFileName(), "filelist.cache" },
        { tsipFileName(), "tsip" },
        { tsipDirectoryUnix(), "[EffectiveUserHome]/tarvo" },
        { tsipDirectoryWindows(), "[LocalApplicationData]/Tarvo" },
        { tarvoDownloadPath(), "[Downloads]/Tarvo" },
        { userLogFileFolderName(), "logs" },
        { bootstrapperExecutableLocationInPackage(), "bootstrapper" },
        { installerLockFileName(), ".installer_lock_file" },
        { bootstrapperLockFileName(), ".bootstrapper_lock_file" },
        { packageManagerLockFileName(), ".packagemanager_lock_file" },
        { nodeIsEnabledSuffix(), "_IsEnabled" },
        { nodeIsInstalledSuffix(), "_IsInstalled" },
        { nodeIsSelectedSuffix(), "_IsSelected" },
        { visualStudioPrefix(), "VS" },
        { visualStudio2017Prefix(), "VS2017" },
        { visualStudio2019Prefix(), "VS2019" },
        { visualStudioBuildToolsSuffix(), "_BuildTools" },
        { visualStudioDevenvSuffix(), "_Devenv" },
        { visualStudioInstallDirSuffix(), "_InstallDir" },
        { visualStudioInstalledSuffix(), "_Installed" },
        { visualStudioIsCompleteSuffix(), "_IsComplete" },
        { visualStudioInstalledInternalSuffix(), "_InstalledInternal" },
        { visualStudioNeedIntegrationPrefix(), "NEED_" },
        { visualStudioNeedIntegrationSuffix(), "_INTEGRATION" },
        { visualStudioRunningSuffix(), "_Running" },
        { visualStudioRunningCurrentUserSuffix(), "_Running_CurrentUser" },
        { visualStudioRunningOtherUsersSuffix(), "_Running_OtherUsers" },
        { visualStudioVCInstallDirSuffix(), "_VC_InstallDir" },
        { visualStudioVCInstalledSuffix(), "_VC_Installed" },
        { visualStudioRunningOtherUsers(), "VS_Running_OtherUsers" },
        { visualStudio2017BuildToolsInstallDir(), "VS2017_BuildTools_InstallDir" },
        { visualStudio2017BuildToolsInstalled(), "VS2017_BuildTools_Installed" },
        { visualStudio2017BuildToolsVCInstallDir(), "VS2017_BuildTools_VC_InstallDir" },
        { visualStudio2017BuildToolsVCInstalled(), "VS2017_BuildTools_VC_Installed" },
        { visualStudio2017Devenv(), "VS2017_Devenv" },
        { visualStudio2017InstallDir(), "VS2017_InstallDir" },
        { visualStudio2017Installed(), "VS2017_Installed" },
        { visualStudio2017IsComplete(), "VS2017_IsComplete" },
        { visualStudio2017Running(), "VS2017_Running" },
        { visualStudio2017RunningCurrentUser(), "VS2017_Running_CurrentUser" },
        { visualStudio2017RunningOtherUsers(), "VS2017_Running_OtherUsers" },
        { visualStudio2017VCInstallDir(), "VS2017_VC_InstallDir" },
        { visualStudio2017VCInstalled(), "VS2017_VC_Installed" },
        { visualStudio2017NeedIntegration(), "NEED_VS2017_INTEGRATION" },
        { visualStudio2017BuildToolsNeedIntegration(), "NEED_VS2017_BuildTools_INTEGRATION" },
        { visualStudio2019BuildToolsInstallDir(), "VS2019_BuildTools_InstallDir" },
        { visualStudio2019BuildToolsInstalled(), "VS2019_BuildTools_Installed" },
        { visualStudio2019BuildToolsVCInstallDir(), "VS2019_BuildTools_VC_InstallDir" },
        { visualStudio2019BuildToolsVCInstalled(), "VS2019_BuildTools_VC_Installed" },
        { visualStudio2019Devenv(), "VS2019_Devenv" },
        { visualStudio2019InstallDir(), "VS2019_InstallDir" },
        { visualStudio2019Installed(), "VS2019_Installed" },
        { visualStudio2019IsComplete(), "VS2019_IsComplete" },
        { visualStudio2019Running(), "VS2019_Running" },
        { visualStudio2019RunningCurrentUser(), "VS2019_Running_CurrentUser" },
        { visualStudio2019RunningOtherUsers(), "VS2019_Running_OtherUsers" },
        { visualStudio2019VCInstallDir(), "VS2019_VC_InstallDir" },
        { visualStudio2019VCInstalled(), "VS2019_VC_Installed" },
        { visualStudio2019NeedIntegration(), "NEED_VS2019_INTEGRATION" },
        { visualStudio2019BuildToolsNeedIntegration(), "NEED_VS2019_BuildTools_INTEGRATION" },
    };
    // The comparison is case-sensitive, which matters for pairs such as "Tarvo" and "tarvo". A
    // mismatch does not stop the remaining rows.
    for (auto const& row : rows)
        EXPECT_EQ(row.actual, QLatin1String(row.expected));
}

TEST(GlobalVariablesTest, NumbersAndSeparator)
{
    EXPECT_EQ(bufferSize, 65536);
    EXPECT_EQ(defaultProductLanguage, 1033);
    EXPECT_EQ(dashLineLogSeparator().size(), 100);
    // Together with the size check, this proves the line is nothing but dashes: 99 dashes and a
    // line break would have size 100 but a count of 99.
    EXPECT_EQ(dashLineLogSeparator().count(QLatin1Char('-')), 100);
}

TEST(GlobalVariablesTest, SupportedVisualStudioVersionsAreEqualAndOrdered)
{
    // List equality goes element by element, so the order is part of the expectation. The build
    // tools list holds the same plain prefixes, "VS2017" and not "VS2017_BuildTools".
    QStringList const expected{ QStringLiteral("VS2017"), QStringLiteral("VS2019") };
    EXPECT_EQ(visualStudioVersionsSupported(), expected);
    EXPECT_EQ(vsBuildToolsVersionsSupported(), expected);
}

// The order of static initialisation between translation units is unspecified, so constants turned
// into plain globals could still be empty when the copies at the top are taken. Such a change
// might also pass by luck of the link order.
TEST(GlobalVariablesTest, ConstantsAreReadyDuringStaticInitialisation)
{
    EXPECT_EQ(g_cachePathAtStaticInit, QStringLiteral("[UserHome]/Tarvo/InstallerCache"));
    EXPECT_EQ(g_installModesAtStaticInit, 8);
}
