// Package-manager manifests: the document and its reader, from files (signed and not)
// and from embedded objects.

#include "datamodel/PackageManagerManifest.h"
#include "core/CoreException.h"
#include "core/utils/AdminRights.h"
#include "manifestloader/PackageManagerManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ManifestType;
using DataModel::PackageManagerManifest;
using Test::LogCapture;
using Test::ParsedJson;
using Test::ReadAll;
using Test::TestPki;
using Test::Thrown;
using Test::WriteAll;

namespace {

// Goes from text to manifest without touching a file or a signature. Reader exceptions reach the
// caller, where Thrown turns them into text.
std::unique_ptr<PackageManagerManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    // Not fatal, because a function with a return value cannot use the ASSERT macros.
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<PackageManagerManifest>(json.Object());
}

// The keys a manifest of this kind needs, without the outer braces, so that tests can append more
// keys before closing the object.
std::string const pmHeader = R"("id":"pm","version":"1.0","type":"packagemanager")";

QString const fixture = QStringLiteral(TARVO_TEST_DATA_DIR "/packagemanager/packagemanager.json");

// Shared by the plain and the signed load, so both must yield the same manifest. It returns void
// because the ASSERT macros inside need that. A failed ASSERT leaves only this helper, and the
// calling test carries on.
void ExpectFixtureContent(PackageManagerManifest const& manifest)
{
    EXPECT_EQ(manifest.GetObjectId(), QStringLiteral("tarvo.packagemanager,v=3.2.1,l=en-us"));
    EXPECT_EQ(manifest.GetType(), ManifestType::PackageManager);
    EXPECT_EQ(manifest.GetLogFolderPrefix(), QStringLiteral("tarvo_pm"));
    // GetCurrent gives the per-machine path to an administrator and the per-user path to anyone
    // else. Asking for the rights here lets the test pass under either account.
    bool const admin = Core::Utils::HasAdminRights();
    // The per-user value still holds [EffectiveUserHome] as written: reading does not replace such
    // placeholders with real folders.
    EXPECT_EQ(manifest.GetDatabaseLocation().GetCurrent(),
        admin ? QStringLiteral("/var/lib/tarvo/installercache/packagemanager.db")
              : QStringLiteral(
                  "[EffectiveUserHome]/.local/share/tarvo/installercache/packagemanager.db"));
    EXPECT_EQ(manifest.GetUnifiedPackagesCacheLocation().GetCurrent(),
        admin ? QStringLiteral("/var/lib/tarvo/installercache/packages")
              : QStringLiteral("[EffectiveUserHome]/.local/share/tarvo/installercache/packages"));
    EXPECT_EQ(manifest.GetInstallationDirectory().GetId(), QStringLiteral("packagemanager.dir"));
    EXPECT_TRUE(manifest.GetInstallationDirectory().GetFixed());
    EXPECT_EQ(manifest.GetDownloadDirectory().GetLinuxPath().GetCurrent(),
        admin ? QStringLiteral("/var/cache/tarvo/download")
              : QStringLiteral("[EffectiveUserHome]/.cache/tarvo/download"));
    // 52428800 is 50 * 1024 * 1024, the sizes being plain byte counts.
    EXPECT_EQ(manifest.GetInstallationDirectorySize(), 52428800);
    auto const sizes = manifest.GetAdditionalDirectorySizes();
    // Fatal, since the entries are indexed right after. The same goes for the payload count below.
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0].GetLocation(), QStringLiteral("[InstallerCache]"));
    EXPECT_EQ(sizes[0].GetSize(), 1048576);
    EXPECT_EQ(sizes[1].GetLocation(), QStringLiteral("[TempFolder]"));
    EXPECT_EQ(sizes[1].GetSize(), 4096);
    auto const payloads = manifest.GetPayloads();
    ASSERT_EQ(payloads.size(), 2);
    EXPECT_EQ(payloads[0].GetFileName(), QStringLiteral("bin/tarvo-pm"));
    EXPECT_EQ(payloads[1].GetSize(), 811008);
    // Keys of the installer manifest are not the package manager's.
    EXPECT_TRUE(manifest.GetDisplay().GetAllLocalizedResources().isEmpty());
}

} // namespace

TEST(PackageManagerManifest, NewManifestHasItsKindAndNothingElse)
{
    PackageManagerManifest const manifest;
    // The kind is set by construction alone, before anything is read.
    EXPECT_EQ(manifest.GetType(), ManifestType::PackageManager);
    EXPECT_TRUE(manifest.GetLogFolderPrefix().isEmpty());
    EXPECT_TRUE(manifest.GetDatabaseLocation().GetCurrent().isEmpty());
    EXPECT_TRUE(manifest.GetUnifiedPackagesCacheLocation().GetCurrent().isEmpty());
    EXPECT_TRUE(manifest.GetPayloads().isEmpty());
}

TEST(ConvertToPackageManagerManifest, ReadsOptionalKeysAndRejectsWrongTypes)
{
    struct Row
    {
        // Written without a leading comma; the loop adds one when there is something to append.
        std::string keys; // after the header
        std::string thrown;
        long size;
        int additional;
        int payloads;
        // Rows give perMachine and perUser the same value, so the expected text does not depend on
        // the rights of the account running the test.
        char const* database; // GetCurrent of the database location
    };
    // Keys the reader does not know are skipped even with odd values, as in the row with display
    // and packages. Known keys are optional but strict: null for installDir is a wrong type, not
    // an absent key. The key [A] given twice yields two sizes, so repeats are not merged. For a
    // bad size inside additionalDirs the message has an empty name, not [A].
    Row const rows[] = {
        { "", "", 0, 0, 0, "" },
        // Spelled with a small b the key is another key: not read, no error.
        { R"("databaseLocation":{"perMachine":"x","perUser":"x"})", "", 0, 0, 0, "" },
        { R"("dataBaseLocation":{"perMachine":"db","perUser":"db"})", "", 0, 0, 0, "db" },
        { R"("installSize":{"installDir":2048})", "", 2048, 0, 0, "" },
        { R"("installSize":{})", "", 0, 0, 0, "" },
        { R"("installSize":{"additionalDirs":{"[A]":1,"[A]":2}})", "", 0, 2, 0, "" },
        { R"("payloads":{"fileName":"pm"})", "", 0, 0, 1, "" },
        { R"("payloads":[{"fileName":"pm"},{"fileName":"lib"}])", "", 0, 0, 2, "" },
        { R"("adminRightsRequired":"yes","display":1,"packages":2,"includes":3)", "", 0, 0, 0, "" },
        { R"("logFolderPrefix":1)", "logic: JSON value 'logFolderPrefix' is not string", 0, 0, 0,
            "" },
        { R"("dataBaseLocation":"/var/lib/db")",
            "logic: JSON value 'dataBaseLocation' is not object", 0, 0, 0, "" },
        { R"("unifiedPackagesCacheLocation":[])",
            "logic: JSON value 'unifiedPackagesCacheLocation' is not object", 0, 0, 0, "" },
        { R"("installDir":null)", "logic: JSON value 'installDir' is not object", 0, 0, 0, "" },
        { R"("downloadDir":true)", "logic: JSON value 'downloadDir' is not object", 0, 0, 0, "" },
        { R"("installSize":5)", "logic: JSON value 'installSize' is not object", 0, 0, 0, "" },
        { R"("installSize":{"installDir":"2048"})", "logic: JSON value 'installDir' is not int64",
            0, 0, 0, "" },
        { R"("installSize":{"installDir":10.5})", "logic: JSON value 'installDir' is not int64", 0,
            0, 0, "" },
        { R"("installSize":{"additionalDirs":[]})",
            "logic: JSON value 'additionalDirs' is not object", 0, 0, 0, "" },
        { R"("installSize":{"additionalDirs":{"[A]":"1"}})", "logic: JSON value '' is not int64", 0,
            0, 0, "" },
        { R"("payloads":[{"size":1}])",
            "schema: 'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found", 0, 0, 0,
            "" },
    };
    for (Row const& row : rows)
    {
        // The comma depends on the row: the first one has no keys, and a comma before the closing
        // brace would not be valid JSON.
        std::string const text = "{" + pmHeader + (row.keys.empty() ? "" : "," + row.keys) + "}";
        std::unique_ptr<PackageManagerManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(text); }), row.thrown) << text;
        // After an exception the manifest is still null, so the remaining columns must not be
        // looked at.
        if (!row.thrown.empty())
            continue;
        ASSERT_TRUE(manifest) << text;
        EXPECT_EQ(manifest->GetInstallationDirectorySize(), row.size) << text;
        EXPECT_EQ(manifest->GetAdditionalDirectorySizes().size(), row.additional) << text;
        EXPECT_EQ(manifest->GetPayloads().size(), row.payloads) << text;
        // Converting to std::string makes this compare characters. Two char pointers would be
        // compared by address.
        EXPECT_EQ(manifest->GetDatabaseLocation().GetCurrent().toStdString(), row.database) << text;
    }
}

TEST(ConvertToPackageManagerManifest, DemandsItsKindBeforeAnyOtherKey)
{
    std::string const mangled = "N14TarvoInstaller9DataModel8ManifestE";
    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // In the first row logFolderPrefix is a number, which is an error by itself, yet the mismatch
    // of kind is reported: the kind is checked before the manifest's own keys. Version 1.02 is
    // refused, whereas 1.0 in pmHeader is accepted.
    Row const rows[] = {
        { R"({"id":"pm","version":"1","type":"installer","logFolderPrefix":1})",
            "schema: Manifest type 'installer' doesn't match expected type 'packagemanager'." },
        { R"({"id":"pm","version":"1","type":"component"})",
            "schema: Manifest type 'component' doesn't match expected type 'packagemanager'." },
        { R"({"id":"pm","type":"packagemanager"})",
            "schema: '" + mangled + "' field 'version' not found" },
        { R"({"id":"pm","version":"1.02","type":"packagemanager"})",
            "logic: Incorrect version format: 1.02" },
    };
    for (Row const& row : rows)
        EXPECT_EQ(Thrown([&] { Read(row.json); }), row.thrown) << row.json;
}

TEST(ConvertToPackageManagerManifest, LogsAroundAReadAndWarnsOfARepeatedPayload)
{
    // Installed before the read so that the opening message is caught as well.
    LogCapture capture;
    // Two payloads share the name pm and differ in url, so the surviving url a shows that the
    // first one is kept.
    std::unique_ptr<PackageManagerManifest> const manifest = Read("{" + pmHeader
        + R"(,"payloads":[{"fileName":"pm","url":"a"},{"fileName":"pm","url":"b"}]})");
    ASSERT_EQ(manifest->GetPayloads().size(), 1);
    EXPECT_EQ(manifest->GetPayloads()[0].GetUrl(), QStringLiteral("a"));
    // The order matters: the warning falls between the opening and closing messages because
    // payloads are added during the read. The first [pm] in it is the manifest id, the second the
    // file name.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Deserializing Package Manager Manifest from JSON",
            "WARNING : <UnifiedPackageManifest::PushBackPayload>. Package [pm] already has Payload "
            "file [pm]",
            "MESSAGE : Deserializing Package Manager Manifest from JSON - done." }));
    // Drops the three entries of the good read, so the next comparison sees the failing one alone.
    capture.Clear();
    // Any exception will do here; the exact text for a wrong kind is checked in the test above.
    EXPECT_NE(Thrown([&] { Read(R"({"id":"pm","version":"1","type":"installer"})"); }), "");
    // The opening message comes before the check of the kind, and the closing one is logged only
    // if the read succeeds. A start without a "done" therefore marks a failed read.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Deserializing Package Manager Manifest from JSON" }));
}

TEST(ConvertToPackageManagerManifest, LoadsTheFixtureFileEndToEnd)
{
    // Takes the fixture as it lies on disk, with no signing step. The signed test below goes
    // through FromFileChecked instead.
    std::unique_ptr<PackageManagerManifest> const manifest =
        ManifestLoader::FromFile<PackageManagerManifest>(fixture);
    ASSERT_TRUE(manifest);
    ExpectFixtureContent(*manifest);
}

TEST(ConvertToPackageManagerManifest, LoadsTheSignedFixtureAndRefusesItTampered)
{
    TestPki const& pki = TestPki::Get();
    ASSERT_TRUE(pki.IsValid());
    // The signed load is tried only once the test root has been trusted, with an empty string
    // standing for no error. Each setup step here is fatal, so a broken setup is not mistaken for
    // a refused signature.
    ASSERT_EQ(pki.TrustRoot(), "");

    // The folder is removed when this object goes out of scope, so it must outlive both loads.
    // Working on a copy also leaves the shared fixture untouched for other tests.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const path =
        pki.SignedCopy(fixture, folder.filePath(QStringLiteral("packagemanager.json")));
    ASSERT_FALSE(path.isEmpty());

    // Lives outside the lambda so that the content can be checked after Thrown returns.
    std::unique_ptr<PackageManagerManifest> manifest;
    EXPECT_EQ(Thrown([&] {
        manifest = ManifestLoader::FromFileChecked<PackageManagerManifest>(path);
    }),
        "");
    ASSERT_TRUE(manifest);
    ExpectFixtureContent(*manifest);

    // Read from the original fixture, not from the signed copy.
    QByteArray const content = QByteArray::fromStdString(ReadAll(fixture));
    // Overwrites the signed copy in place. The replacement changes one letter and keeps the
    // length, so the file is still well-formed JSON and only the signature check can object. The
    // inner copy is needed because replace edits its own array and content is const.
    ASSERT_TRUE(WriteAll(path, QByteArray(content).replace("tarvo_pm", "tarvo_px")));
    // The load must end in a signature error that names the file. The same path loaded without one
    // above, so the changed letter alone makes the difference.
    EXPECT_EQ(Thrown([&] { ManifestLoader::FromFileChecked<PackageManagerManifest>(path); }),
        "signature: Failed to load manifest file.\nCannot validate digital signature of JSON "
        "document "
            + path.toStdString() + ", signature is incorrect of signature file is missing.");
}
