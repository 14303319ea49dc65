// Package manifests: the document's checked setters and duplicate rules, and its reader.

#include "datamodel/PackageManifest.h"
#include "core/CoreException.h"
#include "manifestloader/PackageManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ManifestType;
using DataModel::PackageManifest;
using DataModel::ReleaseType;
using DataModel::UnifiedPackageManifest;
using Test::LogCapture;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Checks package manifests in two ways: some tests fill a PackageManifest through its setters,
// others read JSON into one. Document patches the smallest valid text, Read parses it and hands
// the object to the reader, and Thrown turns an exception into "kind: message" text, or an empty
// string when nothing is thrown. Expected messages are compared whole, so a change of wording
// breaks rows here. The type names in them follow the Itanium C++ ABI, where each part is preceded
// by its length, as in 14 for TarvoInstaller.
std::string const mangled = "N14TarvoInstaller9DataModel15PackageManifestE";

// Sets just the three values that make up the object id, for example "prod,v=1.0,l=en-us", because
// that is what the duplicate rule compares.
std::shared_ptr<UnifiedPackageManifest> Product(QString const& id, QString const& version,
    QString const& language)
{
    auto product = std::make_shared<UnifiedPackageManifest>();
    product->SetId(id);
    product->SetVersion(version);
    product->SetLanguage(language);
    return product;
}

using Members = std::vector<std::pair<std::string, std::string>>;

// The header and the six required keys, in document order.
Members const minimal = {
    { "id", R"("pkg")" },
    { "version", R"("1.0")" },
    { "type", R"("packagemanifest")" },
    { "buildDate", R"("2020-05-17T10:20:30")" },
    { "productDisplayVersion", R"("2020 Update 2")" },
    { "productLineId", R"("line")" },
    { "productLineName", R"("Line")" },
    { "productLineVersion", R"("2020")" },
    { "productRelease", R"("gold")" },
};

// minimal with changes applied: an empty value removes the key, a known key is replaced in
// place, a new key is appended.
std::string Document(Members const& changes)
{
    // Works on a copy, since minimal is shared by the tests; replacing values inside the copy also
    // keeps the document order.
    Members members = minimal;
    for (auto const& change : changes)
    {
        auto const it = std::find_if(members.begin(), members.end(),
            [&](auto const& member) { return member.first == change.first; });
        // A new key with an empty value is appended as well, but the loop below skips it, so it
        // leaves no trace in the text.
        if (it == members.end())
            members.push_back(change);
        else
            it->second = change.second;
    }
    std::string text = "{";
    for (auto const& member : members)
    {
        // Empty text can mark removal because no JSON value is written as nothing. An empty JSON
        // string is the two quote characters, so a row with R"("")" keeps its key.
        if (member.second.empty())
            continue;
        // The length is 1 while just the brace is written, so the first member that survives gets
        // no comma even if those before it were removed. The inner parentheses build a std::string
        // first; without them two character pointers would be added, which does not compile.
        // Values go in raw, so callers supply the quotes.
        text += (text.size() > 1 ? "," : "") + ("\"" + member.first + "\":" + member.second);
    }
    return text + "}";
}

// A parse failure is recorded with EXPECT because googletest allows ASSERT only in functions
// returning void; the call below therefore still runs. The parsed JSON dies on return, so the
// manifest must not refer to it.
std::unique_ptr<PackageManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<PackageManifest>(json.Object());
}

} // namespace

// Pins the state before any setter runs. The reader tests below expect the same null post date and
// empty lists when optional keys are absent.
TEST(PackageManifest, NewManifestIsAGoldPackageWithoutDates)
{
    PackageManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::PackageManifest);
    EXPECT_EQ(manifest.GetProductRelease(), ReleaseType::Gold);
    EXPECT_TRUE(manifest.GetBuildDate().isNull());
    EXPECT_TRUE(manifest.GetPostDateString().isEmpty());
    EXPECT_EQ(manifest.GetManifestVersion(), Core::Version());
    EXPECT_TRUE(manifest.GetPackages().isEmpty());
    EXPECT_TRUE(manifest.GetIncludes().isEmpty());
}

// A refused text must change neither its own field nor one of the others, so after one bad call
// all four values are read back.
TEST(PackageManifest, CheckedSettersKeepTheOldValueOnABadText)
{
    struct Row
    {
        // A pointer to member lets one loop drive four setters, which works as long as they share
        // this signature.
        void (PackageManifest::*setter)(QString const&);
        char const* text;
        std::string thrown;
    };
    // The text 2021-02-30T00:00:00 has the right shape but names no calendar day, so checking the
    // pattern alone would not do. Empty text is refused rather than taken as a way to clear the
    // date. Among versions, 1.02 and the five-part 1.2.3.4.5 fail, while 2.0 and 3.1 below pass.
    Row const rows[] = {
        { &PackageManifest::SetBuildDate, "04.03.2021", "logic: Incorrect build date: 04.03.2021" },
        { &PackageManifest::SetBuildDate, "", "logic: Incorrect build date: " },
        { &PackageManifest::SetBuildDate, "2021-02-30T00:00:00",
            "logic: Incorrect build date: 2021-02-30T00:00:00" },
        { &PackageManifest::SetPostDate, "yesterday", "logic: Incorrect post date: yesterday" },
        { &PackageManifest::SetManifestVersion, "1.02", "logic: Incorrect version format: 1.02" },
        { &PackageManifest::SetMinimalInstallerVersion, "1.2.3.4.5",
            "logic: Incorrect version format: 1.2.3.4.5" },
    };
    for (Row const& row : rows)
    {
        PackageManifest manifest;
        // The four starting values differ from one another, so a setter that wrote into the wrong
        // field would be noticed.
        manifest.SetBuildDate(QStringLiteral("2021-03-04T05:06:07"));
        manifest.SetPostDate(QStringLiteral("2021-03-05T05:06:07"));
        manifest.SetManifestVersion(QStringLiteral("2.0"));
        manifest.SetMinimalInstallerVersion(QStringLiteral("3.1"));
        // The parentheses around the member access are needed because a call binds tighter than
        // the pointer-to-member operator. The lambda works on manifest by reference, so the
        // getters below see whatever the setter left behind.
        EXPECT_EQ(Thrown([&] { (manifest.*row.setter)(QString::fromUtf8(row.text)); }), row.thrown)
            << row.text;
        EXPECT_EQ(manifest.GetBuildDateString(), QStringLiteral("2021-03-04T05:06:07")) << row.text;
        EXPECT_EQ(manifest.GetPostDateString(), QStringLiteral("2021-03-05T05:06:07")) << row.text;
        EXPECT_EQ(manifest.GetManifestVersion().ToString(), QStringLiteral("2.0")) << row.text;
        EXPECT_EQ(manifest.GetMinimalInstallerVersion().ToString(), QStringLiteral("3.1"))
            << row.text;
    }
}

// Five pushes, one of them null, leave three packages: a different language or version makes a new
// package, an equal triple does not.
TEST(PackageManifest, PackagesAreKeyedOnIdVersionAndLanguageIncludesAreNot)
{
    LogCapture capture;
    PackageManifest manifest;
    manifest.SetId(QStringLiteral("pkg"));
    manifest.PushBackPackage(
        Product(QStringLiteral("prod"), QStringLiteral("1.0"), QStringLiteral("en-us")));
    manifest.PushBackPackage(
        Product(QStringLiteral("prod"), QStringLiteral("1.0"), QStringLiteral("ja-jp")));
    // This is the repeat: 1.0.0 counts as equal to 1.0 and en_US as equal to en-us, so the
    // comparison works on normalized values and not on the given text.
    manifest.PushBackPackage(
        Product(QStringLiteral("prod"), QStringLiteral("1.0.0"), QStringLiteral("en_US")));
    manifest.PushBackPackage(
        Product(QStringLiteral("prod"), QStringLiteral("1.1"), QStringLiteral("en-us")));
    // A null package is skipped without a log entry, as the size and the log below confirm.
    manifest.PushBackPackage(nullptr);
    auto const reference = std::make_shared<DataModel::ManifestReference>();
    manifest.PushBackInclude(reference);
    manifest.PushBackInclude(reference);

    auto const packages = manifest.GetPackages();
    // ASSERT ends the test here on a wrong size, because the lines below index the list.
    ASSERT_EQ(packages.size(), 3);
    EXPECT_EQ(packages[0]->GetObjectId(), QStringLiteral("prod,v=1.0,l=en-us"));
    EXPECT_EQ(packages[1]->GetObjectId(), QStringLiteral("prod,v=1.0,l=ja-jp"));
    EXPECT_EQ(packages[2]->GetObjectId(), QStringLiteral("prod,v=1.1,l=en-us"));
    EXPECT_EQ(manifest.GetIncludes().size(), 2);
    // Comparing the entire log also shows that the null package and the repeated include pass
    // silently. The warning names the manifest and the product id, not the version or language.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <PackageManifest::PushBackPackage>. PackageManifest "
                                   "[pkg] already has Package [prod]" }));
}

// Runs patched documents through the reader. A row with an empty message must give a manifest; the
// others must fail with exactly that text.
TEST(ConvertToPackageManifest, ReadsRequiredAndOptionalKeysInOrder)
{
    // The release matters for successful rows alone; failing rows put {} there and leave the loop
    // before it is compared.
    struct Row
    {
        Members changes;
        std::string thrown;
        ReleaseType release;
    };
    // Release names ignore case, and an unknown one such as RC gives the same message as a missing
    // key. An empty object, null or an empty array for the lists means no entries, yet null for
    // productLineId is an error. An empty postDate is refused, not treated as absent. "2021 beta"
    // passes as productLineVersion, which is free text, but fails as manifestVersion, whose
    // message shows it without the space. Component and packagemanifest entries are refused among
    // the includes.
    Row const rows[] = {
        { {}, "", ReleaseType::Gold },
        { { { "productRelease", R"("Beta")" } }, "", ReleaseType::Beta },
        { { { "productRelease", R"("ALPHA")" } }, "", ReleaseType::Alpha },
        { { { "productLineVersion", R"("2021 beta")" } }, "", ReleaseType::Gold },
        { { { "packages", "{}" }, { "includes", "null" } }, "", ReleaseType::Gold },
        { { { "packages", "[]" }, { "includes", "[]" } }, "", ReleaseType::Gold },
        // The first missing required key in reading order is the one reported.
        { { { "buildDate", "" }, { "productLineId", "" } },
            "schema: '" + mangled + "' field 'buildDate' not found", {} },
        { { { "productLineName", "" }, { "productLineVersion", "" } },
            "schema: '" + mangled + "' field 'productLineName' not found", {} },
        { { { "productDisplayVersion", "" } },
            "schema: '" + mangled + "' field 'productDisplayVersion' not found", {} },
        { { { "productRelease", "" } },
            "schema: " + mangled + " field 'productRelease' is not found.", {} },
        { { { "productRelease", R"("RC")" } },
            "schema: " + mangled + " field 'productRelease' is not found.", {} },
        { { { "productRelease", "2" } }, "logic: JSON value 'productRelease' is not string", {} },
        { { { "buildDate", R"("17.05.2020")" } }, "logic: Incorrect build date: 17.05.2020", {} },
        { { { "buildDate", R"("")" } }, "logic: Incorrect build date: ", {} },
        { { { "postDate", R"("")" } }, "logic: Incorrect post date: ", {} },
        { { { "manifestVersion", R"("2021 beta")" } }, "logic: Incorrect version format: 2021beta",
            {} },
        { { { "minimalInstallerVersion", "3" } },
            "logic: JSON value 'minimalInstallerVersion' is not string", {} },
        { { { "productLineId", "null" } }, "logic: JSON value 'productLineId' is not string", {} },
        { { { "packages", R"(["product.json"])" } }, "logic: JSON value '' is not object", {} },
        { { { "includes", "[1]" } }, "logic: JSON value '' is not object", {} },
        { { { "includes", R"([{"id":"c","version":"1","type":"component"}])" } },
            "schema: Object of incorrect type 'component' in \"includes\" array of package "
            "manifest JSON.",
            {} },
        { { { "includes", R"([{"id":"p","version":"1","type":"packagemanifest"}])" } },
            "schema: Object of incorrect type 'packagemanifest' in \"includes\" array of package "
            "manifest JSON.",
            {} },
        { { { "includes", R"([{"id":"c","version":"1"}])" } }, "index: 'type':Out of range look up",
            {} },
        { { { "includes", R"([{"id":"b","type":"bootstrapper"}])" } },
            "schema: 'N14TarvoInstaller9DataModel8ManifestE' field 'version' not found", {} },
        { { { "type", R"("product")" } },
            "schema: Manifest type 'product' doesn't match expected type 'packagemanifest'.", {} },
    };
    for (Row const& row : rows)
    {
        std::string const text = Document(row.changes);
        // Declared outside the lambda so that the result outlives the call to Thrown.
        std::unique_ptr<PackageManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(text); }), row.thrown) << text;
        if (!row.thrown.empty())
            continue;
        ASSERT_TRUE(manifest) << text;
        EXPECT_EQ(manifest->GetProductRelease(), row.release) << text;
        // No successful row supplies a date, an installer version or a list entry, so these
        // getters must report null or empty.
        EXPECT_TRUE(manifest->GetPostDate().isNull()) << text;
        EXPECT_TRUE(manifest->GetMinimalInstallerVersion().IsNull()) << text;
        EXPECT_TRUE(manifest->GetPackages().isEmpty()) << text;
        EXPECT_TRUE(manifest->GetIncludes().isEmpty()) << text;
    }
}

// Reads a document from disk, which covers the file loading, the nested readers and their logging
// together.
TEST(ConvertToPackageManifest, LoadsTheFixtureFileEndToEnd)
{
    LogCapture capture;
    // The directory macro must expand to a string literal, since it is joined to the path next to
    // it at compile time.
    std::unique_ptr<PackageManifest> const manifest = ManifestLoader::FromFile<PackageManifest>(
        QStringLiteral(TARVO_TEST_DATA_DIR "/packagemanifest/packagemanifest.json"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tools.suite.package,v=2024.1.0,l=en-us"));
    EXPECT_EQ(manifest->GetManifestVersion().ToString(), QStringLiteral("1.2"));
    EXPECT_EQ(manifest->GetMinimalInstallerVersion(), Core::Version(QStringLiteral("3.0.5")));
    EXPECT_EQ(manifest->GetProductDisplayVersion(), QStringLiteral("2024.1 Update 1"));
    EXPECT_EQ(manifest->GetProductLineId(), QStringLiteral("tools.suite"));
    EXPECT_EQ(manifest->GetProductLineName(), QStringLiteral("Tools Suite"));
    EXPECT_EQ(manifest->GetProductLineVersion(), QStringLiteral("2024 beta"));
    EXPECT_EQ(manifest->GetProductRelease(), ReleaseType::Beta);
    EXPECT_EQ(manifest->GetBuildDateString(), QStringLiteral("2024-02-15T08:30:00"));
    EXPECT_EQ(manifest->GetPostDateString(), QStringLiteral("2024-03-01T12:00:00"));

    // Three products are read, as the log count below shows, but one repeats a stored id, version
    // and language, so two remain.
    auto const packages = manifest->GetPackages();
    ASSERT_EQ(packages.size(), 2);
    EXPECT_EQ(packages[0]->GetObjectId(), QStringLiteral("tools.suite.product,v=2024.1.0,l=en-us"));
    EXPECT_EQ(packages[0]->GetType(), ManifestType::Product);
    EXPECT_EQ(packages[1]->GetObjectId(), QStringLiteral("tools.suite.product,v=2024.1.0,l=ja-jp"));
    EXPECT_EQ(packages[1]->GetDisplay().GetAllLocalizedResources().size(), 1);

    // The fourth include has the object id of the first and is still kept, because includes have
    // no duplicate rule.
    auto const includes = manifest->GetIncludes();
    ASSERT_EQ(includes.size(), 4);
    EXPECT_EQ(includes[0]->GetType(), ManifestType::ContentManifest);
    EXPECT_EQ(includes[0]->GetPayloads().size(), 1);
    EXPECT_EQ(includes[1]->GetType(), ManifestType::ChannelManifest);
    EXPECT_EQ(includes[1]->GetPackageVersion().ToString(), QStringLiteral("[2024.0,2025.0)"));
    EXPECT_EQ(includes[1]->GetPayloads().size(), 1);
    EXPECT_EQ(includes[2]->GetType(), ManifestType::Bootstrapper);
    EXPECT_EQ(includes[3]->GetObjectId(), includes[0]->GetObjectId());

    // The entries are stored once so that both iterators belong to the same vector and can be
    // compared for order.
    std::vector<std::string> const entries = capture.Entries();
    auto const first = std::find(entries.begin(), entries.end(),
        "MESSAGE : Deserializing Package Manifest from JSON");
    auto const warning = std::find(entries.begin(), entries.end(),
        "WARNING : <PackageManifest::PushBackPackage>. PackageManifest "
        "[tools.suite.package] already has Package [tools.suite.product]");
    // Without these checks a missing warning would give the end iterator, and the order test would
    // pass for the wrong reason.
    ASSERT_NE(first, entries.end());
    ASSERT_NE(warning, entries.end());
    EXPECT_TRUE(first < warning);
    EXPECT_EQ(entries.back(), "MESSAGE : Deserializing Package Manifest from JSON - done.");
    // Each embedded product logs its own start, including the one dropped as a repeat: it is read
    // in full before the duplicate check.
    EXPECT_EQ(std::count(entries.begin(), entries.end(),
                  "MESSAGE : Deserializing Unified Package Manifest from JSON"),
        3);
}

// One bad product is not skipped: its exception leaves the package reader before the closing log
// line is written.
TEST(ConvertToPackageManifest, AFaultyEmbeddedProductFailsTheWholeDocumentAndLogsNoDone)
{
    LogCapture capture;
    // The first product is valid, so the failure comes after reading has begun. The second also
    // lacks a type, yet the id is what gets reported.
    std::string const text = Document({ { "packages",
        R"([{"id":"prod","version":"1","type":"product"},{"id":"bad id","version":"1"}])" } });
    EXPECT_EQ(Thrown([&] { Read(text); }), "logic: Incorrect id format: bad id");
    // These texts come without the "MESSAGE : " prefix that Entries carries. Keep the searched
    // text free of it too, otherwise the count would be 0 whatever the reader logged.
    std::vector<std::string> const texts = capture.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                  "Deserializing Package Manifest from JSON - done."),
        0);
}
