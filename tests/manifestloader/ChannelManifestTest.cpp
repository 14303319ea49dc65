// Channel manifests: the document's keyed lists and its reader.

#include "datamodel/ChannelManifest.h"
#include "core/CoreException.h"
#include "manifestloader/ChannelManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ChannelManifest;
using DataModel::ManifestReference;
using DataModel::ManifestType;
using Test::LogCapture;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Without braces, so that a row's keys can be added behind it.
std::string const header = R"("id":"ch","version":"1","type":"channelmanifest")";

// Reports a text that does not parse and reads on. Exceptions of the reader are left to the
// caller.
std::unique_ptr<ChannelManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<ChannelManifest>(json.Object());
}

// Builds a reference with just the fields that matter for comparing entries. Without a language
// the setter is not called at all, so the reference keeps its default and its object id has no ,l=
// part.
std::shared_ptr<ManifestReference> Reference(QString const& id, QString const& version,
    ManifestType type, QString const& language = QString())
{
    auto reference = std::make_shared<ManifestReference>();
    reference->SetId(id);
    reference->SetVersion(version);
    reference->SetType(type);
    if (!language.isEmpty())
        reference->SetLanguage(language);
    return reference;
}

} // namespace

TEST(ChannelManifest, NewManifestIsAnEmptyChannel)
{
    ChannelManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::ChannelManifest);
    EXPECT_TRUE(manifest.GetManifestVersion().IsNull());
    EXPECT_TRUE(manifest.GetPackages().isEmpty());
    EXPECT_TRUE(manifest.GetIncludes().isEmpty());
}

// Follows two lists through a series of additions, half of them refused. The first entry with a
// given key stays; a later one with an equal key is dropped with a warning.
TEST(ChannelManifest, EachListIsKeyedOnItsOwn)
{
    LogCapture capture;
    ChannelManifest manifest;
    manifest.SetId(QStringLiteral("ch"));
    // The same object goes into both lists. Neither addition is refused, so a list looks for
    // duplicates among its own entries and not in the other.
    auto const shared =
        Reference(QStringLiteral("p"), QStringLiteral("1.0"), ManifestType::PackageManifest);
    manifest.PushBackPackage(shared);
    manifest.PushBackInclude(shared);
    // Packages: the kind is not compared, the language is; metadata is ignored.
    manifest.PushBackPackage(
        Reference(QStringLiteral("p"), QStringLiteral("1.0.0"), ManifestType::Bootstrapper));
    // Accepted: id and version repeat, but the language makes it a different package.
    manifest.PushBackPackage(Reference(QStringLiteral("p"), QStringLiteral("1.0"),
        ManifestType::PackageManifest, QStringLiteral("ja-jp")));
    // Refused: ja_JP counts as ja-jp, and 1.0.0+7 equals 1.0 because trailing zeros and the part
    // after the plus are not compared. It clashes with the ja-jp entry just added.
    manifest.PushBackPackage(Reference(QStringLiteral("p"), QStringLiteral("1.0.0+7"),
        ManifestType::ContentManifest, QStringLiteral("ja_JP")));
    manifest.PushBackPackage(
        Reference(QStringLiteral("p"), QStringLiteral("1.1"), ManifestType::PackageManifest));
    // Accepted, as ids differ by case.
    manifest.PushBackPackage(
        Reference(QStringLiteral("P"), QStringLiteral("1.0"), ManifestType::PackageManifest));
    // A null pointer is ignored: no entry is added and no warning is logged, as the exact lists
    // below show.
    manifest.PushBackPackage(nullptr);
    // Includes: id and version alone.
    manifest.PushBackInclude(
        Reference(QStringLiteral("p"), QStringLiteral("1"), ManifestType::ContentManifest));
    // Refused although the language is new, because for includes the language is not part of the
    // key. The same addition to the packages was accepted.
    manifest.PushBackInclude(Reference(QStringLiteral("p"), QStringLiteral("1.0"),
        ManifestType::ChannelManifest, QStringLiteral("ja-jp")));
    EXPECT_EQ(Thrown([&] { manifest.SetManifestVersion(QStringLiteral("2.x")); }),
        "logic: Incorrect version format: 2.x");

    std::vector<std::string> packages;
    for (auto const& package : manifest.GetPackages())
        packages.push_back(package->GetObjectId().toStdString());
    // The entries keep the order in which they were added, and the first shows 1.0, so the refused
    // 1.0.0 did not replace it.
    EXPECT_EQ(packages,
        (std::vector<std::string>{ "p,v=1.0", "p,v=1.0,l=ja-jp", "p,v=1.1", "P,v=1.0" }));
    ASSERT_EQ(manifest.GetIncludes().size(), 1);
    // Compares pointers: the list holds the very object that was added.
    EXPECT_EQ(manifest.GetIncludes()[0], shared);
    std::string const package = "WARNING : <ChannelManifest::PushBackPackage>. ChannelManifest "
                                "[ch] already has Package [p]";
    std::string const include = "WARNING : <ChannelManifest::PushBackInclude>. ChannelManifest "
                                "[ch] already has Include [p]";
    // The log is compared as a whole. Two warnings come from each list, in the order of the calls;
    // the null package and the bad version text add none.
    EXPECT_EQ(capture.Entries(), (std::vector<std::string>{ package, package, include, include }));
}

TEST(ConvertToChannelManifest, ReadsItsKeysAndReportsTheFirstFault)
{
    // An empty manifestVersion stands for a manifest without one. The last three columns are
    // compared just for rows that throw nothing.
    struct Row
    {
        std::string keys; // after the header
        std::string thrown;
        char const* manifestVersion;
        int packages;
        int includes;
    };
    // The header alone is a valid channel. An object or null in place of a list gives an empty
    // list, and the packages accept references of different manifest types. The same reference in
    // both lists counts once in each. The text 2.0 beta is reported as 2.0beta, so blanks are
    // removed before the version is judged. A range that is opened but not closed, such as [1,
    // fails as well.
    Row const rows[] = {
        { "", "", "", 0, 0 },
        { R"("manifestVersion":"2.0")", "", "2.0", 0, 0 },
        { R"("packages":{},"includes":null)", "", "", 0, 0 },
        { R"("packages":[{"id":"b","version":"1","type":"bootstrapper"},)"
          R"({"id":"c","version":"1","type":"contentmanifest"}])",
            "", "", 2, 0 },
        { R"("packages":[{"id":"p","version":"1","type":"packagemanifest"}],)"
          R"("includes":[{"id":"p","version":"1","type":"packagemanifest"}])",
            "", "", 1, 1 },
        { R"("manifestVersion":2)", "logic: JSON value 'manifestVersion' is not string", "", 0, 0 },
        { R"("manifestVersion":"2.0 beta")", "logic: Incorrect version format: 2.0beta", "", 0, 0 },
        { R"("packages":["p.json"])", "logic: JSON value '' is not object", "", 0, 0 },
        { R"("includes":[{"id":"p","version":"1"}])",
            "schema: N14TarvoInstaller9DataModel8ManifestE field 'type' is not found.", "", 0, 0 },
        { R"("packages":[{"id":"c","version":"1","type":"channelmanifest","packageVersion":"[1,"}])",
            "logic: Incorrect version range format: [1,", "", 0, 0 },
    };
    for (Row const& row : rows)
    {
        // The comma is added only when keys follow, because a trailing comma is not valid JSON.
        std::string const text = "{" + header + (row.keys.empty() ? "" : "," + row.keys) + "}";
        std::unique_ptr<ChannelManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(text); }), row.thrown) << text;
        // Nothing was read in a failing row, and the pointer is still null.
        if (!row.thrown.empty())
            continue;
        ASSERT_TRUE(manifest) << text;
        Core::Version const version = manifest->GetManifestVersion();
        // A null version is turned into an empty string first, so it can be compared with the
        // empty text of the row.
        EXPECT_EQ(version.IsNull() ? std::string() : version.ToString().toStdString(),
            row.manifestVersion)
            << text;
        EXPECT_EQ(manifest->GetPackages().size(), row.packages) << text;
        EXPECT_EQ(manifest->GetIncludes().size(), row.includes) << text;
    }
    // Tested apart from the rows because they share a header with the right type, and here the
    // type is what fails.
    EXPECT_EQ(Thrown([&] { Read(R"({"id":"ch","version":"1","type":"packagemanifest"})"); }),
        "schema: Manifest type 'packagemanifest' doesn't match expected type 'channelmanifest'.");
}

// Reads a real file through FromFile, so that opening, parsing and converting are covered
// together, along with the log they leave.
TEST(ConvertToChannelManifest, LoadsTheFixtureFileEndToEnd)
{
    LogCapture capture;
    std::unique_ptr<ChannelManifest> const manifest = ManifestLoader::FromFile<ChannelManifest>(
        QStringLiteral(TARVO_TEST_DATA_DIR "/channel/channel.json"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tools.suite.channel,v=2024.3,l=en-us"));
    EXPECT_EQ(manifest->GetManifestVersion().ToString(), QStringLiteral("2.0"));
    auto const packages = manifest->GetPackages();
    // Stops the test on another count before the indexes below are used.
    ASSERT_EQ(packages.size(), 3);
    // Compared as a version and not as text, so trailing zeros in the fixture would make no
    // difference here.
    EXPECT_EQ(packages[1]->GetVersion(), Core::Version(QStringLiteral("2024.2.0")));
    // The printed id does keep the zeros of 2024.2.0.0, though comparing ignores them.
    EXPECT_EQ(packages[2]->GetObjectId(),
        QStringLiteral("tools.suite.package,v=2024.2.0.0,l=ja-jp"));
    EXPECT_EQ(packages[1]->GetPayloads()[0].GetUrl(),
        QStringLiteral("https://downloads.example.com/tools/2024.2.0/packagemanifest.json"));
    auto const includes = manifest->GetIncludes();
    ASSERT_EQ(includes.size(), 2);
    // Half open: 2024.3 belongs to the range, 2025.0 does not.
    EXPECT_EQ(includes[1]->GetPackageVersion().ToString(), QStringLiteral("[2024.3,2025.0)"));
    std::vector<std::string> const entries = capture.Entries();
    ASSERT_FALSE(entries.empty());
    // Matched character for character, including the missing blank after the dash.
    EXPECT_EQ(entries.back(), "MESSAGE : Deserializing Channel Manifest from JSON -done.");
    // A repeated package in the fixture is not an error; it leaves this warning, and three
    // packages remain.
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                  "WARNING : <ChannelManifest::PushBackPackage>. ChannelManifest "
                  "[tools.suite.channel] already "
                  "has Package [tools.suite.package]"),
        entries.end());
}
