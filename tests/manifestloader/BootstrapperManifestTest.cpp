// Bootstrapper manifests: the document and its reader.

#include "datamodel/BootstrapperManifest.h"
#include "core/CoreException.h"
#include "datamodel/InstallerManifest.h"
#include "datamodel/PackageManagerManifest.h"
#include "manifestloader/BootstrapperManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::BootstrapperManifest;
using DataModel::ManifestType;
using Test::LogCapture;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// The type name as the Itanium C++ ABI encodes it, with the length before each part: 14 for
// TarvoInstaller, 9 for DataModel, 20 for BootstrapperManifest. Renaming the class or a namespace
// changes the expected error texts.
std::string const mangled = "N14TarvoInstaller9DataModel20BootstrapperManifestE";
// Has no braces, so that rows can add keys before closing the object.
std::string const header = R"("id":"boot","version":"1.0","type":"bootstrapper")";
// Adds the two versions the reader insists on; with them the document is complete enough to load.
std::string const minimal =
    header + R"(,"minimalInstallerVersion":"3.0","minimalPackageManagerVersion":"3.0")";

// A text that does not parse is recorded as a failure, but the read goes on. Exceptions of the
// reader pass through to the caller, where Thrown turns them into text.
std::unique_ptr<BootstrapperManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<BootstrapperManifest>(json.Object());
}

} // namespace

TEST(BootstrapperManifest, NewManifestIsAnEmptyBootstrapper)
{
    BootstrapperManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::Bootstrapper);
    EXPECT_TRUE(manifest.GetManifestVersion().IsNull());
    EXPECT_TRUE(manifest.GetMinimalPackageManagerVersion().IsNull());
    EXPECT_FALSE(manifest.GetAdminRightsRequired());
    EXPECT_TRUE(manifest.GetStartupProduct().GetId().isEmpty());
    EXPECT_TRUE(manifest.GetPackages().isEmpty());
    EXPECT_TRUE(manifest.GetIncludes().isEmpty());
}

// A setter given a bad text has to throw before it changes anything, so the manifest stays usable
// with its earlier value.
TEST(BootstrapperManifest, VersionSettersKeepTheOldValueOnABadText)
{
    BootstrapperManifest manifest;
    manifest.SetMinimalInstallerVersion(QStringLiteral("3.0"));
    // Thrown gives the kind of the exception, a colon and its message; the rows below use an empty
    // string for a call that throws nothing.
    EXPECT_EQ(Thrown([&] { manifest.SetMinimalInstallerVersion(QStringLiteral("3.x")); }),
        "logic: Incorrect version format: 3.x");
    EXPECT_EQ(manifest.GetMinimalInstallerVersion().ToString(), QStringLiteral("3.0"));
}

TEST(ConvertToBootstrapperManifest, ReadsItsKeysAndReportsTheFirstFault)
{
    // One document and its outcome. The counts are compared just for rows with an empty thrown
    // text, so the zeros in failing rows have no effect.
    struct Row
    {
        std::string json;
        std::string thrown;
        int packages;
        int includes;
    };
    // Used twice in one row to show that repeated packages are both kept.
    std::string const pm = R"({"id":"pm","version":"1","type":"packagemanager"})";
    // An object or null in place of a list counts as an empty list. A zip entry among the packages
    // is skipped without an error, while an unknown type name such as Installer, with a capital,
    // throws. The two includes collapse into one because 1 and 1.0 are equal versions and the type
    // is not compared. The order of reading shows where a row has two faults: the manifest type is
    // checked before minimalInstallerVersion, and a bad manifestVersion is reported ahead of a
    // missing minimalPackageManagerVersion. List elements have no key, so their errors name ''.
    Row const rows[] = {
        { "{" + minimal + "}", "", 0, 0 },
        { "{" + minimal + R"(,"packages":{},"includes":null,"payloads":[{"fileName":"x"}]})", "", 0,
            0 },
        // Equal elements are all kept: the packages have no duplicate check.
        { "{" + minimal + R"(,"packages":[)" + pm + "," + pm + "]}", "", 2, 0 },
        { "{" + minimal + R"(,"packages":[{"id":"z","version":"1","type":"zip"}]})", "", 0, 0 },
        { "{" + minimal
                + R"(,"includes":[{"id":"r","version":"1","type":"zip"},{"id":"r","version":"1.0","type":"exe"}]})",
            "", 0, 1 },
        { "{" + header + "}", "schema: '" + mangled + "' field 'minimalInstallerVersion' not found",
            0, 0 },
        { "{" + header + R"(,"minimalInstallerVersion":"3"})",
            "schema: '" + mangled + "' field 'minimalPackageManagerVersion' not found", 0, 0 },
        { "{" + header + R"(,"manifestVersion":"one","minimalInstallerVersion":"3"})",
            "logic: Incorrect version format: one", 0, 0 },
        { "{" + header
                + R"(,"minimalInstallerVersion":"3","minimalPackageManagerVersion":"3.0.0.0.0"})",
            "logic: Incorrect version format: 3.0.0.0.0", 0, 0 },
        { "{" + minimal + R"(,"startupProduct":{"id":"p"}})",
            "schema: 'N14TarvoInstaller9DataModel14StartupProductE' field 'version' not found", 0,
            0 },
        { "{" + minimal + R"(,"startupProduct":"p"})",
            "logic: JSON value 'startupProduct' is not object", 0, 0 },
        { "{" + minimal + R"(,"logFolderPrefix":true})",
            "logic: JSON value 'logFolderPrefix' is not string", 0, 0 },
        { "{" + minimal + R"(,"adminRightsRequired":1})",
            "logic: JSON value 'adminRightsRequired' is not bool", 0, 0 },
        { "{" + minimal + R"(,"display":"x"})", "logic: JSON value 'display' is not object", 0, 0 },
        { "{" + minimal + R"(,"preRequisites":[]})",
            "logic: JSON value 'preRequisites' is not object", 0, 0 },
        { "{" + minimal + R"(,"packages":[{"id":"i","version":"1"}]})",
            "index: 'type':Out of range look up", 0, 0 },
        { "{" + minimal + R"(,"packages":[{"id":"i","version":"1","type":"Installer"}]})",
            "core: 'Installer' is unknown manifest type name. Conversion to manifest type is "
            "failed.",
            0, 0 },
        { "{" + minimal + R"(,"packages":[{"id":"i","version":"1","type":"installer"}]})",
            "schema: 'N14TarvoInstaller9DataModel17InstallerManifestE' field "
            "'installerCacheLocation' not found",
            0, 0 },
        { "{" + minimal + R"(,"packages":[7]})", "logic: JSON value '' is not object", 0, 0 },
        { "{" + minimal + R"(,"includes":["r"]})", "logic: JSON value '' is not object", 0, 0 },
        { R"({"id":"boot","version":"1.0","type":"installer","minimalInstallerVersion":3})",
            "schema: Manifest type 'installer' doesn't match expected type 'bootstrapper'.", 0, 0 },
    };
    for (Row const& row : rows)
    {
        // Declared outside the lambda so that the result outlives it. When Read throws, the
        // assignment does not happen and the pointer stays null.
        std::unique_ptr<BootstrapperManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(row.json); }), row.thrown) << row.json;
        // A failing row leaves no manifest, so the checks below would dereference null.
        if (!row.thrown.empty())
            continue;
        ASSERT_TRUE(manifest) << row.json;
        EXPECT_EQ(manifest->GetPackages().size(), row.packages) << row.json;
        EXPECT_EQ(manifest->GetIncludes().size(), row.includes) << row.json;
    }
}

TEST(ConvertToBootstrapperManifest, LoadsTheFixtureFileEndToEnd)
{
    // Has to exist before the load, as the log written during it is examined at the end.
    LogCapture capture;
    std::unique_ptr<BootstrapperManifest> const manifest =
        ManifestLoader::FromFile<BootstrapperManifest>(
            QStringLiteral(TARVO_TEST_DATA_DIR "/bootstrapper/bootstrapper.json"));
    ASSERT_TRUE(manifest);
    // The object id joins id and version; a language part would follow as ,l= if the manifest had
    // one.
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tools.suite.bootstrapper,v=3.0.5"));
    EXPECT_EQ(manifest->GetManifestVersion().ToString(), QStringLiteral("1.0"));
    EXPECT_EQ(manifest->GetMinimalInstallerVersion().ToString(), QStringLiteral("3.0"));
    EXPECT_EQ(manifest->GetMinimalPackageManagerVersion().ToString(), QStringLiteral("3.0.1"));
    EXPECT_EQ(manifest->GetStartupProduct().GetId(), QStringLiteral("tools.suite.product"));
    EXPECT_EQ(manifest->GetStartupProduct().GetLanguage(), QStringLiteral("en-us"));
    EXPECT_EQ(manifest->GetLogFolderPrefix(), QStringLiteral("tarvo_bootstrapper"));
    EXPECT_TRUE(manifest->GetAdminRightsRequired());
    EXPECT_TRUE(manifest->GetPreRequisites().GetRequireAdminRights());
    EXPECT_EQ(manifest->GetDisplay().GetAllLocalizedResources().size(), 1);

    auto const packages = manifest->GetPackages();
    // Stops the test on another count, because the indexes 0 to 2 are used below.
    ASSERT_EQ(packages.size(), 3);
    EXPECT_EQ(packages[0]->GetType(), ManifestType::Installer);
    // This cast does not check the real class of the object, so it relies on the type tested just
    // above.
    auto const installer = std::static_pointer_cast<DataModel::InstallerManifest>(packages[0]);
    EXPECT_FALSE(installer->GetInstallerCacheLocation().GetCurrent().isEmpty());
    EXPECT_EQ(packages[1]->GetType(), ManifestType::PackageManager);
    EXPECT_EQ(std::static_pointer_cast<DataModel::PackageManagerManifest>(packages[2])
                  ->GetLogFolderPrefix(),
        QStringLiteral("tarvo_pm"));

    auto const includes = manifest->GetIncludes();
    ASSERT_EQ(includes.size(), 1);
    // The range has no upper end: 2024.0 and whatever is newer.
    EXPECT_EQ(includes[0]->GetPackageVersion().ToString(), QStringLiteral("[2024.0,)"));

    std::vector<std::string> const entries = capture.Entries();
    // Searched in the whole log, since its position among the other entries does not matter.
    // Together with the single include above it shows that the fixture repeats an include and that
    // the repeat is dropped with a warning, not an error.
    EXPECT_NE(
        std::find(entries.begin(), entries.end(),
            "WARNING : <BootstrapperManifest::PushBackInclude>. BootstrapperManifest "
            "[tools.suite.bootstrapper] already has Include [tools.suite.channel] with version "
            "[1.0+build.7]"),
        entries.end());
    // Calling back() on an empty vector is undefined, so the test has to stop here first.
    ASSERT_FALSE(entries.empty());
    // The closing message is the last entry, so the warning about the include was logged before
    // it, while reading was still under way.
    EXPECT_EQ(entries.back(), "MESSAGE : Deserializing Bootstrapper Manifest from JSON - done.");
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                  "MESSAGE : Deserializing Bootstrapper Manifest from JSON"),
        entries.end());
}
