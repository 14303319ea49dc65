// Installer manifests: the document's keyed lists and its reader, from the signed file
// beside the program and from embedded objects.

#include "datamodel/InstallerManifest.h"
#include "core/CoreException.h"
#include "core/utils/AdminRights.h"
#include "manifestloader/InstallerManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::InstallerManifest;
using DataModel::ManifestReference;
using DataModel::ManifestType;
using DataModel::PackageManagerManifest;
using Test::LogCapture;
using Test::ParsedJson;
using Test::TestPki;
using Test::Thrown;

namespace {

// The type name as schema errors print it, in the Itanium C++ ABI's mangled form: each number is
// the length of the name part behind it, 14 for TarvoInstaller, 9 for DataModel, 17 for
// InstallerManifest. Renaming the class or moving it to another namespace changes this text too.
std::string const mangled = "N14TarvoInstaller9DataModel17InstallerManifestE";
// A valid header without its braces, so tests can join further keys with commas. Because these
// three keys pass the header checks, a row's fault can only come from what follows them.
std::string const header = R"("id":"inst","version":"1.0","type":"installer")";
// Both locations are required, but an empty object satisfies each. Rows start with this text when
// they want to get past the locations to a later key.
std::string const locations = R"("installerCacheLocation":{},"downloadCacheLocation":{})";

// TARVO_TEST_DATA_DIR has to be a string literal from the build; the compiler joins it with the
// path behind it.
QString const fixture = QStringLiteral(TARVO_TEST_DATA_DIR "/installer/installer.json");

// Parses the text and hands its object to the installer reader. Exceptions of the reader pass
// through, which is how the tests below get at its error texts.
std::unique_ptr<InstallerManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    // ASSERT_TRUE would not compile here, since it returns without a value. Bad JSON is therefore
    // reported with its text, and the reader is still called.
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<InstallerManifest>(json.Object());
}

// Builds a document with just the parts the keyed lists could compare: id, version and, if given,
// language. The kind is left at its default.
template <typename Document>
std::shared_ptr<Document> Named(QString const& id, QString const& version,
    QString const& language = QString())
{
    auto document = std::make_shared<Document>();
    document->SetId(id);
    document->SetVersion(version);
    // The setter is skipped for an empty language so that the document has none at all. In the
    // header reader an empty language text turns into en-us, which shows up in the object id as
    // l=en-us.
    if (!language.isEmpty())
        document->SetLanguage(language);
    return document;
}

// Picks the expected value by the role of the process, so the same expectation holds for an
// administrator (per-machine path) and for an ordinary user (per-user path).
QString Current(QString const& perMachine, QString const& perUser)
{
    return Core::Utils::HasAdminRights() ? perMachine : perUser;
}

// Shared by the plain and the signed load of the fixture, so both have to give the same content. A
// failed ASSERT in here leaves this helper only; the calling test goes on after it.
void ExpectFixtureContent(InstallerManifest const& manifest)
{
    // The object id joins id and version. It would end in an l= part if the header had set a
    // language, as the first include below does.
    EXPECT_EQ(manifest.GetObjectId(), QStringLiteral("tarvo.installer,v=3.2.1"));
    EXPECT_EQ(manifest.GetType(), ManifestType::Installer);
    EXPECT_EQ(manifest.GetLogFolderPrefix(), QStringLiteral("tarvo_installer"));
    EXPECT_FALSE(manifest.GetAdminRightsRequired());
    // The bracketed placeholder is expected back as written: reading the manifest does not expand
    // it to a real directory.
    EXPECT_EQ(manifest.GetInstallerCacheLocation().GetCurrent(),
        Current(QStringLiteral("/var/lib/tarvo/installercache"),
            QStringLiteral("[EffectiveUserHome]/.local/share/tarvo/installercache")));
    EXPECT_EQ(manifest.GetDownloadCacheLocation().GetCurrent(),
        Current(QStringLiteral("/var/cache/tarvo/downloads"),
            QStringLiteral("[EffectiveUserHome]/.cache/tarvo/downloads")));
    // Two choices are made here: GetPath takes the pair of the platform, then GetCurrent takes the
    // value of the role.
    EXPECT_EQ(manifest.GetInstallationDirectory().GetPath().GetCurrent(),
        Current(QStringLiteral("/opt/tarvo/installer"),
            QStringLiteral("[EffectiveUserHome]/tarvo/installer")));
    EXPECT_EQ(manifest.GetInstallationDirectorySize(), 73400320);
    EXPECT_EQ(manifest.GetPayloads().size(), 3);
    // The key is the language in its normalized lower-case form. value() gives a default resource
    // for a missing key, so a lost en-us entry shows as a wrong title, not as a crash.
    EXPECT_EQ(
        manifest.GetDisplay().GetAllLocalizedResources().value(QStringLiteral("en-us")).GetTitle(),
        QStringLiteral("Tarvo Installer"));

    auto const packages = manifest.GetPackages();
    // One package is left although the fixture lists it twice: the end-to-end test below expects
    // the warning about the second one. The assertion also guards the index used next.
    ASSERT_EQ(packages.size(), 1);
    EXPECT_EQ(packages[0]->GetType(), ManifestType::PackageManager);
    EXPECT_EQ(packages[0]->GetLogFolderPrefix(), QStringLiteral("tarvo_pm"));
    EXPECT_EQ(packages[0]->GetDatabaseLocation().GetCurrent(),
        Current(QStringLiteral("/var/lib/tarvo/installercache/packagemanager.db"),
            QStringLiteral(
                "[EffectiveUserHome]/.local/share/tarvo/installercache/packagemanager.db")));
    EXPECT_EQ(packages[0]->GetPayloads().size(), 1);

    auto const includes = manifest.GetIncludes();
    // Two includes stay after the repeated translations entry is refused. As with the packages,
    // the size has to hold before the elements are touched.
    ASSERT_EQ(includes.size(), 2);
    // The version reads 3.2, not 3.2.0, because the entry that came first is kept and the later,
    // equal one is dropped.
    EXPECT_EQ(includes[0]->GetObjectId(),
        QStringLiteral("tarvo.installer.translations,v=3.2,l=ja-jp"));
    EXPECT_EQ(includes[0]->GetPayloads().size(), 1);
    EXPECT_EQ(includes[1]->GetType(), ManifestType::StateManifest);
}

} // namespace

// A manifest built in code reports Component until a type is set, so that value alone does not
// tell a real component from a manifest nobody has filled in. The other members start out empty or
// false.
TEST(InstallerManifest, NewManifestHasNoKindOfItsOwn)
{
    InstallerManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::Component);
    EXPECT_FALSE(manifest.GetAdminRightsRequired());
    EXPECT_TRUE(manifest.GetLogFolderPrefix().isEmpty());
    EXPECT_TRUE(manifest.GetInstallerCacheLocation().GetCurrent().isEmpty());
    EXPECT_TRUE(manifest.GetIncludes().isEmpty());
    EXPECT_TRUE(manifest.GetPackages().isEmpty());
}

// Pushes six includes and three packages and expects three and one to stay. Two entries are the
// same when their ids match exactly and their versions are equal in value; the first one stays and
// the later one is refused with a warning.
TEST(InstallerManifest, IncludesAndPackagesAreKeyedOnIdAndVersionOnly)
{
    // Created ahead of the pushes so that their warnings land in it.
    LogCapture capture;
    InstallerManifest manifest;
    manifest.SetId(QStringLiteral("inst"));
    manifest.PushBackInclude(
        Named<ManifestReference>(QStringLiteral("inc"), QStringLiteral("1.0")));
    // Refused: 1.0.0 equals 1.0, since a trailing zero part makes no difference. The warning names
    // the refused spelling, 1.0.0, not the one already stored.
    manifest.PushBackInclude(
        Named<ManifestReference>(QStringLiteral("inc"), QStringLiteral("1.0.0")));
    // Refused as well, because language is not part of the key. Translations of one document
    // therefore need an id or a version of their own to stand side by side in the list.
    manifest.PushBackInclude(
        Named<ManifestReference>(QStringLiteral("inc"), QStringLiteral("1.0"), "ja-jp"));
    manifest.PushBackInclude(
        Named<ManifestReference>(QStringLiteral("inc"), QStringLiteral("1.1")));
    // Accepted: ids are compared with their case, so Inc and inc are two entries.
    manifest.PushBackInclude(
        Named<ManifestReference>(QStringLiteral("Inc"), QStringLiteral("1.0")));
    // A null pointer is dropped silently. It adds no element and no warning, which the size and
    // the exact log below both confirm.
    manifest.PushBackInclude(nullptr);
    manifest.PushBackPackage(
        Named<PackageManagerManifest>(QStringLiteral("pm"), QStringLiteral("2")));
    // Equal to 2 in value, so the package list keeps one entry and logs the refusal just as the
    // include list does.
    manifest.PushBackPackage(
        Named<PackageManagerManifest>(QStringLiteral("pm"), QStringLiteral("2.0")));
    manifest.PushBackPackage(nullptr);

    auto const includes = manifest.GetIncludes();
    ASSERT_EQ(includes.size(), 3);
    EXPECT_EQ(includes[0]->GetObjectId(), QStringLiteral("inc,v=1.0"));
    EXPECT_EQ(includes[1]->GetObjectId(), QStringLiteral("inc,v=1.1"));
    EXPECT_EQ(includes[2]->GetObjectId(), QStringLiteral("Inc,v=1.0"));
    EXPECT_EQ(manifest.GetPackages().size(), 1);
    // The whole log is compared, in order: two refused includes, then one refused package. A line
    // for a null pointer or for an accepted entry would break the match.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <InstallerManifest::PushBackInclude>. "
                                   "InstallerManifest [inst] already has Include [inc] "
                                   "with version [1.0.0]",
            "WARNING : <InstallerManifest::PushBackInclude>. InstallerManifest [inst] already has "
            "Include [inc] "
            "with version [1.0]",
            "WARNING : <InstallerManifest::PushBackPackage>. InstallerManifest [inst] already has "
            "Package [pm] "
            "with version [2.0]" }));
}

// Each row puts its keys behind the valid header and either names the exact error or gives the
// flag and the list sizes to expect. Several rows omit the locations on purpose: they show which
// keys are examined before the locations are missed.
TEST(ConvertToInstallerManifest, ReadsItsKeysInOrderAndReportsTheFirstFault)
{
    struct Row
    {
        std::string keys; // after the header
        // The error as Thrown renders it, with the kind of the exception in front of the colon. An
        // empty text means that the read has to succeed.
        std::string thrown;
        bool admin;
        int payloads;
        int packages;
        int includes;
    };
    // The header alone is enough for a package; its database location may be absent. Used twice in
    // one row, it makes a duplicate that collapses to one entry.
    std::string const pm = R"({"id":"pm","version":"1","type":"packagemanager"})";
    std::string const ref = R"({"id":"r","version":"1","type":"contentmanifest"})";
    // Shapes that are easy to misjudge: a single object for payloads counts as one payload, while
    // {} for packages and null for includes count as none. adminRightsRequired set to 1 passes
    // inside a package, which does not read that key, whereas the installer's own flag has to be a
    // bool. Array elements and the members of additionalDirs are reported with an empty name,
    // hence JSON value ''.
    Row const rows[] = {
        { locations, "", false, 0, 0, 0 },
        { locations + R"(,"adminRightsRequired":true)", "", true, 0, 0, 0 },
        { locations + R"(,"payloads":{"fileName":"installer"})", "", false, 1, 0, 0 },
        { locations + R"(,"payloads":[])", "", false, 0, 0, 0 },
        { locations + R"(,"packages":{},"includes":null)", "", false, 0, 0, 0 },
        { locations + R"(,"packages":[)" + pm + "," + pm + R"(],"includes":[)" + ref + "," + ref
                + "]",
            "", false, 0, 1, 1 },
        { locations
                + R"(,"packages":[{"id":"pm","version":"1","type":"packagemanager","adminRightsRequired":1}])",
            "", false, 0, 1, 0 },
        { "", "schema: '" + mangled + "' field 'installerCacheLocation' not found", false, 0, 0,
            0 },
        { R"("installerCacheLocation":{})",
            "schema: '" + mangled + "' field 'downloadCacheLocation' not found", false, 0, 0, 0 },
        // Step order: the flag is read before the locations are looked for.
        { R"("adminRightsRequired":"true")", "logic: JSON value 'adminRightsRequired' is not bool",
            false, 0, 0, 0 },
        { R"("logFolderPrefix":["logs"])", "logic: JSON value 'logFolderPrefix' is not string",
            false, 0, 0, 0 },
        { R"("installerCacheLocation":"/var/cache","downloadCacheLocation":{})",
            "logic: JSON value 'installerCacheLocation' is not object", false, 0, 0, 0 },
        { R"("installerCacheLocation":{"perMachine":1},"downloadCacheLocation":{})",
            "logic: JSON value 'perMachine' is not string", false, 0, 0, 0 },
        { locations + R"(,"installSize":{"installDir":1000,"additionalDirs":{"[A]":10.5}})",
            "logic: JSON value '' is not int64", false, 0, 0, 0 },
        { locations + R"(,"installSize":"1000")", "logic: JSON value 'installSize' is not object",
            false, 0, 0, 0 },
        { locations + R"(,"display":[])", "logic: JSON value 'display' is not object", false, 0, 0,
            0 },
        { locations + R"(,"packages":["pm.json"])", "logic: JSON value '' is not object", false, 0,
            0, 0 },
        { locations + R"(,"packages":[{"id":"pm","version":"1","type":"installer"}])",
            "schema: Manifest type 'installer' doesn't match expected type 'packagemanager'.",
            false, 0, 0, 0 },
        { locations
                + R"(,"packages":[{"id":"pm","version":"1","type":"packagemanager","dataBaseLocation":"x"}])",
            "logic: JSON value 'dataBaseLocation' is not object", false, 0, 0, 0 },
        { locations + R"(,"includes":[{"id":"r","type":"contentmanifest"}])",
            "schema: 'N14TarvoInstaller9DataModel8ManifestE' field 'version' not found", false, 0,
            0, 0 },
    };
    for (Row const& row : rows)
    {
        // The comma goes in only when there are keys. A row with empty keys thus gives the bare
        // header as valid JSON, and the first missing required key is installerCacheLocation.
        std::string const text = "{" + header + (row.keys.empty() ? "" : "," + row.keys) + "}";
        // Declared inside the loop so that a row starts with a null pointer and cannot pass on the
        // manifest of the row before it.
        std::unique_ptr<InstallerManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(text); }), row.thrown) << text;
        // A row that expects an error has no manifest to look at.
        if (!row.thrown.empty())
            continue;
        // The pointer is dereferenced next, so a null ends the test here.
        ASSERT_TRUE(manifest) << text;
        EXPECT_EQ(manifest->GetAdminRightsRequired(), row.admin) << text;
        EXPECT_EQ(manifest->GetPayloads().size(), row.payloads) << text;
        EXPECT_EQ(manifest->GetPackages().size(), row.packages) << text;
        EXPECT_EQ(manifest->GetIncludes().size(), row.includes) << text;
        // Holds for all rows that get this far, because the one row with a logFolderPrefix expects
        // an error. A new successful row that sets the key would need its own expectation.
        EXPECT_TRUE(manifest->GetLogFolderPrefix().isEmpty()) << text;
    }
}

// The additional sizes come back in the order of the document: [B] stands before [A] in the text
// and has to stay in front. A container sorted by key would swap them and fail here.
TEST(ConvertToInstallerManifest, ReadsInstallSizesInMemberOrder)
{
    std::unique_ptr<InstallerManifest> const manifest = Read("{" + header + "," + locations
        + R"(,"installSize":{"installDir":1000,"additionalDirs":{"[B]":10,"[A]":20}}})");
    EXPECT_EQ(manifest->GetInstallationDirectorySize(), 1000);
    auto const sizes = manifest->GetAdditionalDirectorySizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0].GetLocation(), QStringLiteral("[B]"));
    EXPECT_EQ(sizes[0].GetSize(), 10);
    EXPECT_EQ(sizes[1].GetLocation(), QStringLiteral("[A]"));
    EXPECT_EQ(sizes[1].GetSize(), 20);
}

// Header and locations are otherwise valid, so the kind is the one thing left to refuse. The
// result of Read is dropped, since only the exception counts.
TEST(ConvertToInstallerManifest, DemandsTheInstallerKind)
{
    EXPECT_EQ(Thrown([&] {
        Read(R"({"id":"i","version":"1","type":"component",)" + locations + "}");
    }),
        "schema: Manifest type 'component' doesn't match expected type 'installer'.");
}

// Runs the whole chain on a real file: load, parse, installer reader, nested package reader and
// the duplicate checks of the lists. The log then shows the order in which these steps ran.
TEST(ConvertToInstallerManifest, LoadsTheFixtureFileEndToEndWithItsLogLines)
{
    LogCapture capture;
    std::unique_ptr<InstallerManifest> const manifest =
        ManifestLoader::FromFile<InstallerManifest>(fixture);
    ASSERT_TRUE(manifest);
    ExpectFixtureContent(*manifest);
    // Texts gives the lines without the level in front, unlike Entries in the test of the keyed
    // lists.
    std::vector<std::string> const texts = capture.Texts();
    std::vector<std::string> const expectedOrder = { "Loading manifest file '"
            + fixture.toStdString() + "'",
        "Deserialize JSON to manifest data model.", "Deserializing Installer Manifest from JSON",
        "Deserializing Package Manager Manifest from JSON",
        "Deserializing Package Manager Manifest from JSON - done.",
        "<InstallerManifest::PushBackPackage>. InstallerManifest [tarvo.installer] already has "
        "Package "
        "[tarvo.packagemanager] with version [3.2.1.0]",
        "<InstallerManifest::PushBackInclude>. InstallerManifest [tarvo.installer] already has "
        "Include "
        "[tarvo.installer.translations] with version [3.2.0]",
        "Deserializing Installer Manifest from JSON - done." };
    auto position = texts.begin();
    // Looks for the expected lines as a subsequence: other lines may stand between them, but their
    // order is fixed, since each search starts from the last match.
    for (std::string const& expected : expectedOrder)
    {
        // The search starts at the last match itself and not behind it. That is enough while the
        // expected lines all differ; two equal lines in a row would both match one entry.
        position = std::find(position, texts.end(), expected);
        ASSERT_NE(position, texts.end()) << expected;
    }
}

// Loads one file twice through the checked loader, first with a good signature and then with one
// by a foreign signer, so that acceptance and refusal are both covered.
TEST(ConvertToInstallerManifest, LoadsTheSignedFixtureAndRefusesAForeignSignature)
{
    TestPki const& pki = TestPki::Get();
    // Preconditions of the checked load. If one of them fails, the test stops here and does not go
    // on to report a misleading signature error.
    ASSERT_TRUE(pki.IsValid());
    ASSERT_EQ(pki.TrustRoot(), "");

    // Signing works on a copy in a temporary folder, which is removed at the end of the test, so
    // the fixture in the source tree stays as it is.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const path = pki.SignedCopy(fixture, folder.filePath(QStringLiteral("installer.json")));
    ASSERT_FALSE(path.isEmpty());

    std::unique_ptr<InstallerManifest> manifest;
    // An empty text from Thrown means that nothing was thrown. The manifest is assigned inside the
    // lambda and checked afterwards.
    EXPECT_EQ(Thrown([&] { manifest = ManifestLoader::FromFileChecked<InstallerManifest>(path); }),
        "");
    ASSERT_TRUE(manifest);
    ExpectFixtureContent(*manifest);

    // Signs the same path again, now as the signer named foreign, so the load that has just
    // succeeded has to fail.
    ASSERT_FALSE(
        pki.Sign(path, { QStringLiteral("--signer"), QStringLiteral("foreign") }).isEmpty());
    // The message is the same for a wrong and for a missing signature, so a caller cannot tell the
    // two apart by it. It is compared word for word, path included.
    EXPECT_EQ(Thrown([&] { ManifestLoader::FromFileChecked<InstallerManifest>(path); }),
        "signature: Failed to load manifest file.\nCannot validate digital signature of JSON "
        "document "
            + path.toStdString() + ", signature is incorrect of signature file is missing.");
}
