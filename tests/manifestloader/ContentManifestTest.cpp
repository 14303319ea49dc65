// Content manifests: the class's version setters and duplicate rules with their exact
// warnings, and the reader with its kind checks, passed-over keys and failures.

#include "datamodel/ContentManifest.h"
#include "manifestloader/ContentManifestReader.h"
#include "manifestloader/ManifestReferenceReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ContentManifest;
using DataModel::ManifestType;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::ParsedJson;
using TarvoInstaller::Test::Thrown;

namespace {

using Lines = std::vector<std::string>;

// A failed parse is reported with EXPECT, because ASSERT cannot be used in a function that returns
// a value. The reader is still called after such a failure, and the returned pointer may be used
// by the caller, so rows that should succeed check it first.
std::unique_ptr<ContentManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<ContentManifest>(json.Object());
}

// Puts a valid header in front of the given members, so a row spells out just the part it is
// about. Content(R"("packages":5)") gives the three header keys followed by ,"packages":5 before
// the closing brace.
std::string Content(std::string const& members)
{
    // The comma is added only when there are members; a comma right before the closing brace would
    // not be valid JSON, and the header-only row relies on Content("") being parsed.
    return R"({"id":"content.main","version":"1.0","type":"contentmanifest")"
        + (members.empty() ? std::string() : "," + members) + "}";
}

// The id matters because the duplicate warnings quote it: the expected log lines contain
// ContentManifest [content.main].
ContentManifest Named()
{
    ContentManifest manifest;
    manifest.SetId(QStringLiteral("content.main"));
    return manifest;
}

std::shared_ptr<DataModel::ManifestReference> Include(char const* id, char const* version,
    ManifestType kind)
{
    auto include = std::make_shared<DataModel::ManifestReference>();
    include->SetId(QString::fromUtf8(id));
    include->SetVersion(QString::fromUtf8(version));
    include->SetType(kind);
    return include;
}

// The language may be a null pointer, which stands for a package without a language. The duplicate
// rows use this to show that "no language" is a value of its own and does not match en-us or
// de-de.
std::shared_ptr<DataModel::UnifiedPackageManifest> Package(char const* id, char const* version,
    char const* language, ManifestType kind)
{
    auto package = std::make_shared<DataModel::UnifiedPackageManifest>();
    package->SetId(QString::fromUtf8(id));
    package->SetVersion(QString::fromUtf8(version));
    // With a null pointer the setter is not called at all, so the package keeps the language state
    // of a newly made one.
    if (language)
        package->SetLanguage(QString::fromUtf8(language));
    package->SetType(kind);
    return package;
}

// The function shares its name with the data model type, so the type has to be written with its
// namespace here.
DataModel::Payload Payload(char const* fileName)
{
    DataModel::Payload payload;
    payload.SetFileName(QString::fromUtf8(fileName));
    return payload;
}

} // namespace

// The type is fixed by construction, while id, versions and lists start out empty. The reader test
// for header-only documents expects the same default manifest version when the key is absent.
TEST(ContentManifest, NewManifestIsAnEmptyContentManifest)
{
    ContentManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::ContentManifest);
    EXPECT_TRUE(manifest.GetId().isEmpty());
    EXPECT_EQ(manifest.GetManifestVersion(), Core::Version());
    EXPECT_EQ(manifest.GetMinimalPackageManagerVersion(), Core::Version());
    EXPECT_TRUE(manifest.GetPayloads().isEmpty());
    EXPECT_TRUE(manifest.GetIncludes().isEmpty());
    EXPECT_TRUE(manifest.GetPackages().isEmpty());
}

// A setter that throws must leave the earlier version in place. Both setters therefore start from
// 9.9, and a refused text has to throw and still read back as 9.9.
TEST(ContentManifest, VersionsAreParsedBeforeTheyAreStored)
{
    struct Row
    {
        QString text;
        // Holds the kind of error and its message as Thrown returns them; an empty string means
        // that nothing was thrown.
        std::string thrown;
        QString stored; // the version text held afterwards
    };
    // The accepted rows show that up to four numbers with a pre-release and a build part are kept
    // as written, and that blanks are dropped, so " 2 . 0 " reads back as 2.0. Refused are a
    // leading zero (1.02), a null text and a fifth number.
    Row const rows[] = {
        { QStringLiteral("1.2.3.4-beta+7"), "", QStringLiteral("1.2.3.4-beta+7") },
        { QStringLiteral(" 2 . 0 "), "", QStringLiteral("2.0") },
        { QStringLiteral("1.02"), "logic: Incorrect version format: 1.02", QStringLiteral("9.9") },
        { QString(), "logic: Incorrect version format: ", QStringLiteral("9.9") },
        { QStringLiteral("1.2.3.4.5"), "logic: Incorrect version format: 1.2.3.4.5",
            QStringLiteral("9.9") },
    };
    // Runs the same rows through both setters by pointer to member. The list needs one common
    // type, so the two setters must keep the same signature and must not be overloaded, or the
    // loop variable's type can no longer be deduced.
    for (auto set :
        { &ContentManifest::SetManifestVersion, &ContentManifest::SetMinimalPackageManagerVersion })
    {
        for (Row const& row : rows)
        {
            // Made anew for every row, so that a version stored by one row cannot hide a failure
            // in the next.
            ContentManifest manifest;
            (manifest.*set)(QStringLiteral("9.9"));
            EXPECT_EQ(Thrown([&] { (manifest.*set)(row.text); }), row.thrown)
                << row.text.toStdString();
            // The getter is chosen by comparing the setter pointer. The last branch takes every
            // setter other than SetManifestVersion, so a third setter in the list above would need
            // a branch of its own.
            Core::Version const held = set == &ContentManifest::SetManifestVersion
                ? manifest.GetManifestVersion()
                : manifest.GetMinimalPackageManagerVersion();
            EXPECT_EQ(held.ToString(), row.stored) << row.text.toStdString();
        }
    }
}

// Each row fills a list, then checks how many entries stayed and which warnings were logged. What
// counts as equal differs by list: the file name for payloads, id, version and kind for includes,
// and id, version and language for packages.
TEST(ContentManifest, ListsKeepTheFirstOfEqualEntries)
{
    struct Row
    {
        char const* name;
        std::function<int(ContentManifest&)> fill; // returns the list's length
        int length;
        Lines warnings;
    };
    Row const rows[] = {
        { "payloads differing in case",
            [](ContentManifest& m) {
                // File names are compared with their case: a.tgz and A.tgz both stay, and the
                // second a.tgz is dropped with the single warning, which leaves 2.
                m.PushBackPayload(Payload("a.tgz"));
                m.PushBackPayload(Payload("A.tgz"));
                m.PushBackPayload(Payload("a.tgz"));
                return m.GetPayloads().size();
            },
            2,
            { "WARNING : <ContentManifest::PushBackPayload> ContentManifest [content.main] already "
              "has payload with "
              "filename [a.tgz]" } },
        { "includes of two kinds, one given twice",
            [](ContentManifest& m) {
                // The kind is part of an include's identity, so the channel and the content entry
                // both stay. Version 1.0.0 equals 1.0 and is dropped, while 1.1 is new: four
                // pushes, three entries, one warning.
                m.PushBackInclude(Include("more", "1.0", ManifestType::ChannelManifest));
                m.PushBackInclude(Include("more", "1.0", ManifestType::ContentManifest));
                m.PushBackInclude(Include("more", "1.0.0", ManifestType::ContentManifest));
                m.PushBackInclude(Include("more", "1.1", ManifestType::ContentManifest));
                return m.GetIncludes().size();
            },
            3,
            { "WARNING : <ContentManifest::PushBackInclude> ContentManifest [content.main] already "
              "has Include [more]" } },
        { "packages equal in id, version and language, whatever their kind",
            [](ContentManifest& m) {
                // Seven pushes leave five entries. The third repeats the first and the seventh
                // repeats the second, which gives the two identical warnings below; they name just
                // the id, so the text does not tell which entry was hit.
                m.PushBackPackage(Package("tools", "1.0", "en-us", ManifestType::Component));
                m.PushBackPackage(Package("tools", "1.0", "de-de", ManifestType::Component));
                // Equal to the first entry although it is written differently: the build part +7
                // and the missing third number do not count, en_US is the same language as en-us,
                // and the kind is not compared.
                m.PushBackPackage(Package("tools", "1.0.0+7", "en_US", ManifestType::Product));
                m.PushBackPackage(Package("tools", "1.0", nullptr, ManifestType::Product));
                // Ids are compared with their case, so Tools stays next to tools.
                m.PushBackPackage(Package("Tools", "1.0", nullptr, ManifestType::Component));
                // A pre-release is a version of its own: 1.0-beta does not equal 1.0.
                m.PushBackPackage(Package("tools", "1.0-beta", nullptr, ManifestType::Component));
                // Version 1 equals 1.0 and the short language de stands for de-de, so this repeats
                // the second push.
                m.PushBackPackage(Package("tools", "1", "de", ManifestType::Component));
                return m.GetPackages().size();
            },
            5,
            { "WARNING : <ContentManifest::PushBackPackage> ContentManifest [content.main] already "
              "has Package [tools]",
                "WARNING : <ContentManifest::PushBackPackage> ContentManifest [content.main] "
                "already has Package [tools]" } },
        { "null pointers",
            [](ContentManifest& m) {
                // Null pointers are dropped without a warning. Adding the two lengths lets one
                // expected 0 cover both lists, as neither can be negative.
                m.PushBackInclude(nullptr);
                m.PushBackPackage(nullptr);
                return m.GetIncludes().size() + m.GetPackages().size();
            },
            0, {} },
    };
    for (Row const& row : rows)
    {
        // Has to exist before the list is filled, since the warnings are raised during the push.
        // The whole list of entries is compared, so an unexpected extra line fails a row just as a
        // missing one does.
        LogCapture capture(false);
        ContentManifest manifest = Named();
        EXPECT_EQ(row.fill(manifest), row.length) << row.name;
        EXPECT_EQ(capture.Entries(), row.warnings) << row.name;
    }
}

// The list holds the caller's own object: a change made through the caller's pointer after the
// push shows up in the manifest. Code that alters a package after adding it therefore alters the
// manifest too.
TEST(ContentManifest, PackagesAreSharedNotCopied)
{
    ContentManifest manifest = Named();
    std::shared_ptr<DataModel::UnifiedPackageManifest> const package =
        Package("tools", "1.0", nullptr, ManifestType::Component);
    manifest.PushBackPackage(package);
    package->SetVisible(true);
    ASSERT_EQ(manifest.GetPackages().size(), 1);
    // Compares the addresses held by the shared pointers, not the packages' contents, so a copy
    // with equal fields would fail here.
    EXPECT_EQ(manifest.GetPackages()[0], package);
    EXPECT_TRUE(manifest.GetPackages()[0]->IsVisible());
}

// Reads a whole document from disk and checks three things together: the values that arrive, the
// duplicates that are dropped on the way, and the exact log, which also fixes the order in which
// the parts are read.
TEST(ContentManifestReader, ReadsAFileWithPackagesAndIncludes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const path = folder.filePath(QStringLiteral("content.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The raw string needs its own delimiter: the range "[2024.0,)" contains a closing parenthesis
    // followed by a quote, which would end a plain raw string in the middle of the document.
    file.write(R"json({
        "id": "tarvo.toolkit.content", "version": "2024.1.0", "type": "contentmanifest", "language": "en-US",
        "manifestVersion": "1.2", "minimalPackageManagerVersion": "3.0.1",
        "unknownKey": {"ignored": true},
        "payloads": [{"fileName": "content/compiler.json", "sha256": "ab12"},
                     {"fileName": "content/compiler.json", "sha256": "cd34"}],
        "packages": [
            {"id": "tarvo.compiler", "version": "2024.1", "type": "component", "visible": true,
             "payloads": {"fileName": "compiler.tgz"}},
            {"id": "tarvo.toolkit", "version": "2024.1", "type": "product", "group": true},
            {"id": "tarvo.compiler", "version": "2024.1.0", "type": "component", "language": "de"},
            {"id": "tarvo.compiler", "version": "2024.1", "type": "product", "language": "de-DE"}
        ],
        "includes": [
            {"id": "tarvo.channel", "version": "1.0", "type": "channelmanifest", "packageVersion": "[2024.0,)"},
            {"id": "tarvo.extras", "version": "1.0", "type": "contentmanifest",
             "payloads": [{"fileName": "extras.json"}]}
        ]
    })json");
    // Closing writes out what the file object still buffers; without it the loader could open an
    // empty or cut-off file.
    file.close();

    LogCapture capture(false);
    std::unique_ptr<ContentManifest> const manifest =
        ManifestLoader::FromFile<ContentManifest>(path);
    ASSERT_TRUE(manifest);
    // The object id joins id, version and language. The version keeps its written form 2024.1.0,
    // while the language en-US appears in lower case.
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tarvo.toolkit.content,v=2024.1.0,l=en-us"));
    EXPECT_EQ(manifest->GetManifestVersion().ToString(), QStringLiteral("1.2"));
    EXPECT_EQ(manifest->GetMinimalPackageManagerVersion().ToString(), QStringLiteral("3.0.1"));
    // Both payloads name content/compiler.json, so the second is dropped even though its checksum
    // differs. The value ab12 proves that it is the first that stays.
    ASSERT_EQ(manifest->GetPayloads().size(), 1);
    EXPECT_EQ(manifest->GetPayloads()[0].GetCheckSums()[0].GetValue(), QStringLiteral("ab12"));
    // Four packages are listed and three remain: the last one, 2024.1 with de-DE, equals the
    // third, 2024.1.0 with de, and its different kind does not save it.
    ASSERT_EQ(manifest->GetPackages().size(), 3);
    EXPECT_EQ(manifest->GetPackages()[2]->GetObjectId(),
        QStringLiteral("tarvo.compiler,v=2024.1.0,l=de-de"));
    EXPECT_TRUE(manifest->GetPackages()[0]->IsVisible());
    // This package gives its payloads as a single object rather than an array, and the reader
    // takes it as a list of one.
    EXPECT_EQ(manifest->GetPackages()[0]->GetPayloads().size(), 1);
    EXPECT_EQ(manifest->GetPackages()[1]->GetType(), ManifestType::Product);
    EXPECT_TRUE(manifest->GetPackages()[1]->GetGroup());
    ASSERT_EQ(manifest->GetIncludes().size(), 2);
    EXPECT_EQ(manifest->GetIncludes()[0]->GetType(), ManifestType::ChannelManifest);
    EXPECT_EQ(manifest->GetIncludes()[0]->GetPackageVersion().ToString(),
        QStringLiteral("[2024.0,)"));
    EXPECT_EQ(manifest->GetIncludes()[1]->GetPayloads().size(), 1);

    Lines const entries = capture.Entries();
    // The payload warning stands before the first package line, so payloads are read before
    // packages. The package warning follows the fourth begin and done pair, because a package is
    // read completely before it is offered to the list. The unknown key and the includes leave no
    // lines of their own.
    Lines const expected{
        "MESSAGE : Loading manifest file '" + path.toStdString() + "'",
        "MESSAGE : Deserialize JSON to manifest data model.",
        "MESSAGE : Deserializing Content Manifest from JSON",
        "WARNING : <ContentManifest::PushBackPayload> ContentManifest [tarvo.toolkit.content] "
        "already has payload "
        "with filename [content/compiler.json]",
        "MESSAGE : Deserializing Unified Package Manifest from JSON",
        "MESSAGE : Deserializing Unified Package Manifest from JSON - done.",
        "MESSAGE : Deserializing Unified Package Manifest from JSON",
        "MESSAGE : Deserializing Unified Package Manifest from JSON - done.",
        "MESSAGE : Deserializing Unified Package Manifest from JSON",
        "MESSAGE : Deserializing Unified Package Manifest from JSON - done.",
        "MESSAGE : Deserializing Unified Package Manifest from JSON",
        "MESSAGE : Deserializing Unified Package Manifest from JSON - done.",
        "WARNING : <ContentManifest::PushBackPackage> ContentManifest [tarvo.toolkit.content] "
        "already has Package "
        "[tarvo.compiler]",
        "MESSAGE : Deserializing Content Manifest from JSON - done.",
    };
    EXPECT_EQ(entries, expected);
}

// A "packages" or "includes" value that is not an array is skipped as if the key were absent, with
// neither an error nor a log line. "payloads" is stricter: a string there ends the read, as the
// failure rows show.
TEST(ContentManifestReader, HeaderOnlyAndPassedOverKeys)
{
    struct Row
    {
        char const* name;
        std::string document;
    };
    Row const rows[] = {
        { "header only", Content("") },
        { "packages as an object, includes as a string",
            Content(R"("packages":{},"includes":"more.json")") },
        { "packages as a number, includes as null", Content(R"("packages":5,"includes":null)") },
        { "empty arrays", Content(R"("packages":[],"includes":[],"payloads":[])") },
    };
    for (Row const& row : rows)
    {
        LogCapture capture(false);
        // Declared outside the lambda so that the result outlives the call made inside Thrown.
        std::unique_ptr<ContentManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(row.document); }), "") << row.name;
        // Must be ASSERT, as the following checks dereference the pointer. It ends the whole test,
        // so later rows are not run after such a failure.
        ASSERT_TRUE(manifest) << row.name;
        EXPECT_EQ(manifest->GetManifestVersion(), Core::Version()) << row.name;
        EXPECT_TRUE(manifest->GetPayloads().isEmpty()) << row.name;
        EXPECT_TRUE(manifest->GetPackages().isEmpty()) << row.name;
        EXPECT_TRUE(manifest->GetIncludes().isEmpty()) << row.name;
        EXPECT_EQ(capture.Entries(),
            (Lines{ "MESSAGE : Deserializing Content Manifest from JSON",
                "MESSAGE : Deserializing Content Manifest from JSON - done." }))
            << row.name;
    }
}

// An error anywhere in the document, even deep inside one package or include, ends the whole read:
// the exception reaches the caller, no partly filled manifest is returned, and the closing "done"
// line is not logged.
TEST(ContentManifestReader, FailuresEndTheReadWithoutManifest)
{
    struct Row
    {
        std::string document;
        std::string thrown;
    };
    std::string const badInclude =
        "schema: Incorrect object type in 'includes' array in Content Manifest JSON.";
    // The document's own type is compared as text, so the unknown name cup gives the same mismatch
    // error as component. An include's type is converted first, so Contentmanifest with a capital
    // fails as an unknown name, and a known but unsuitable kind gives badInclude. In the last row
    // the second include has no id, yet the kind error wins, so the kind is checked before the
    // other fields.
    Row const rows[] = {
        { R"({"id":"c","version":"1.0","type":"component"})",
            "schema: Manifest type 'component' doesn't match expected type 'contentmanifest'." },
        { R"({"id":"c","version":"1.0","type":"cup"})",
            "schema: Manifest type 'cup' doesn't match expected type 'contentmanifest'." },
        { R"({"id":"c","type":"contentmanifest"})",
            "schema: 'N14TarvoInstaller9DataModel8ManifestE' field 'version' not found" },
        { Content(R"("manifestVersion":1)"), "logic: JSON value 'manifestVersion' is not string" },
        { Content(R"("manifestVersion":"1.02")"), "logic: Incorrect version format: 1.02" },
        { Content(R"("minimalPackageManagerVersion":"x")"), "logic: Incorrect version format: x" },
        { Content(R"("payloads":[{"url":"u"}])"),
            "schema: 'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found" },
        { Content(R"("payloads":"a.tgz")"), "logic: JSON value 'payloads' is not object" },
        { Content(R"("packages":["tools"])"), "logic: JSON value '' is not object" },
        { Content(R"("packages":[{"version":"1.0","type":"component"}])"),
            "schema: 'N14TarvoInstaller9DataModel8ManifestE' field 'id' not found" },
        { Content(R"("packages":[{"id":"p","version":"1.0","type":"component","visible":"yes"}])"),
            "logic: JSON value 'visible' is not bool" },
        { Content(R"("includes":[1])"), "logic: JSON value '' is not object" },
        { Content(R"("includes":[{"id":"b","version":"1.0","type":"bootstrapper"}])"), badInclude },
        { Content(R"("includes":[{"id":"p","version":"1.0","type":"packagemanifest"}])"),
            badInclude },
        { Content(R"("includes":[{"id":"p","version":"1.0"}])"),
            "index: 'type':Out of range look up" },
        { Content(R"("includes":[{"id":"p","version":"1.0","type":"Contentmanifest"}])"),
            "core: 'Contentmanifest' is unknown manifest type name. Conversion to manifest type is "
            "failed." },
        { Content(
              R"("includes":[{"id":"c","version":"1.0","type":"contentmanifest"},{"type":"bootstrapper"}])"),
            badInclude },
    };
    for (Row const& row : rows)
    {
        LogCapture capture(false);
        std::unique_ptr<ContentManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(row.document); }), row.thrown) << row.document;
        // The assignment in the lambda is not reached when the read throws, so the pointer stays
        // null.
        EXPECT_FALSE(manifest) << row.document;
        EXPECT_FALSE(capture.ContainsText("Deserializing Content Manifest from JSON - done."))
            << row.document;
    }
}
