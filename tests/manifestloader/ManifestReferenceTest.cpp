// Manifest references: the document's own rules and its reader.

#include "datamodel/ManifestReference.h"
#include "core/CoreException.h"
#include "manifestloader/ManifestReferenceReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ManifestReference;
using DataModel::ManifestType;
using DataModel::Payload;
using Test::LogCapture;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// The url defaults to a null QString, so tests that only care about the name can leave it out.
// Where two payloads share a name, the url is what shows which of them was kept.
Payload NamedPayload(QString const& fileName, QString const& url = QString())
{
    Payload payload;
    payload.SetFileName(fileName);
    payload.SetUrl(url);
    return payload;
}

// The default version as the range prints it.
std::string const everyVersion = "[0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]";

// Parses the text and hands its root object to the same reader template that the loader uses for
// objects. Exceptions from the reader pass straight through, which lets callers wrap this in
// Thrown and compare the message.
std::unique_ptr<ManifestReference> Read(std::string const& text)
{
    ParsedJson const json(text);
    // EXPECT and not ASSERT, because the fatal gtest macros contain a bare return and do not
    // compile in a function that returns a value. A parse failure is recorded and the read still
    // goes on.
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<ManifestReference>(json.Object());
}

} // namespace

TEST(ManifestReference, StartsWithoutKindOrPayloadsAndMatchesEveryVersion)
{
    ManifestReference const reference;
    // A fresh reference reports Component, so GetType alone cannot tell an unset kind from a
    // reference to a real component.
    EXPECT_EQ(reference.GetType(), ManifestType::Component);
    EXPECT_TRUE(reference.GetPayloads().isEmpty());
    EXPECT_TRUE(reference.GetPackageVersion().IsMatchAnyVersion());
    // Probes the top edge: 2147483647 is the largest signed 32-bit value and the first part of the
    // upper bound in everyVersion.
    EXPECT_TRUE(
        reference.GetPackageVersion().MatchRange(Core::Version(QStringLiteral("2147483647"))));
}

TEST(ManifestReference, KeepsOnePayloadPerExactFileName)
{
    LogCapture capture;
    ManifestReference reference;
    // The id has to be set before the pushes, since the expected warning quotes it.
    reference.SetId(QStringLiteral("content.main"));
    reference.PushBackPayload(
        NamedPayload(QStringLiteral("manifest.json"), QStringLiteral("https://a/1")));
    reference.PushBackPayload(NamedPayload(QStringLiteral("Manifest.json")));
    // Same name as the first payload but another url. The push before it differs only in the
    // capital M and counts as a different name.
    reference.PushBackPayload(
        NamedPayload(QStringLiteral("manifest.json"), QStringLiteral("https://b/2")));

    QVector<Payload> const payloads = reference.GetPayloads();
    ASSERT_EQ(payloads.size(), 2);
    EXPECT_EQ(payloads[0].GetUrl(), QStringLiteral("https://a/1"));
    EXPECT_EQ(payloads[1].GetFileName(), QStringLiteral("Manifest.json"));
    // The whole log is compared, so an extra entry, such as one for Manifest.json, would fail the
    // test too.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "WARNING : <ManifestReference::PushBackPayload> ManifestReference [content.main] "
            "already has payload with filename [manifest.json]" }));
}

TEST(ManifestReference, PackageVersionIsCheckedBeforeItIsStored)
{
    ManifestReference reference;
    reference.SetPackageVersion(QStringLiteral("[1.0,2.0)"));
    // Without brackets the text is no range, and the message quotes it as it was given.
    EXPECT_EQ(Thrown([&] { reference.SetPackageVersion(QStringLiteral("1.0,2.0")); }),
        "logic: Incorrect version range format: 1.0,2.0");
    // The refused text must leave the earlier range in place, so a caller that catches the
    // exception still holds a usable reference.
    EXPECT_EQ(reference.GetPackageVersion().ToString(), QStringLiteral("[1.0,2.0)"));
}

TEST(ConvertToManifestReference, ReadsHeaderPayloadsAndChannelRange)
{
    // These are type names as the Itanium C++ ABI mangles them, each part preceded by its length,
    // as in 7Payload. They appear in the schema messages, so renaming a class or its namespace, or
    // building with a compiler that mangles differently, changes the expected text.
    std::string const payloadType = "N14TarvoInstaller9DataModel7PayloadE";
    std::string const header = "N14TarvoInstaller9DataModel8ManifestE";
    struct Row
    {
        std::string json;
        // An empty string means the read must succeed. Otherwise it is the full expected text,
        // with the prefix telling the kind of exception.
        std::string thrown;
        char const* objectId; // when nothing is thrown
        ManifestType type;
        int payloads;
        std::string range;
    };
    // Rows with a range such as [1.0,2.0) use the raw string delimiter j, because the parenthesis
    // and quote inside the JSON would end a plain raw literal early. Failing rows fill the columns
    // after the message with placeholders that are not compared. A lone payload object counts as a
    // list of one. The range "1.0 and up" is reported as 1.0andup, so blanks are gone by the time
    // the format is refused.
    Row const rows[] = {
        { R"({"id":"pkg","version":"1.0","type":"packagemanifest"})", "", "pkg,v=1.0",
            ManifestType::PackageManifest, 0, everyVersion },
        // Any kind is accepted: the reference carries the kind of what it names.
        { R"({"id":"st","version":"1","type":"statemanifest","language":"ja_JP"})", "",
            "st,v=1,l=ja-jp", ManifestType::StateManifest, 0, everyVersion },
        { R"j({"id":"ch","version":"1","type":"channelmanifest","packageVersion":"[1.0,2.0)"})j",
            "", "ch,v=1", ManifestType::ChannelManifest, 0, "[1.0,2.0)" },
        { R"({"id":"ch","version":"1","type":"channelmanifest"})", "", "ch,v=1",
            ManifestType::ChannelManifest, 0, everyVersion },
        // The range belongs to channel references only; elsewhere it is not even looked at.
        { R"j({"id":"p","version":"1","type":"packagemanifest","packageVersion":"[1.0,2.0)"})j", "",
            "p,v=1", ManifestType::PackageManifest, 0, everyVersion },
        { R"({"id":"c","version":"1","type":"contentmanifest","packageVersion":1})", "", "c,v=1",
            ManifestType::ContentManifest, 0, everyVersion },
        { R"({"id":"c","version":"1","type":"contentmanifest","payloads":{"fileName":"c.json"}})",
            "", "c,v=1", ManifestType::ContentManifest, 1, everyVersion },
        { R"({"id":"c","version":"1","type":"contentmanifest","payloads":[{"fileName":"a"},{"fileName":"b"}]})",
            "", "c,v=1", ManifestType::ContentManifest, 2, everyVersion },
        { R"({"id":"c","version":"1","type":"contentmanifest","payloads":[]})", "", "c,v=1",
            ManifestType::ContentManifest, 0, everyVersion },
        // Failures.
        { R"({"id":"ch","version":"1","type":"channelmanifest","packageVersion":1})",
            "logic: JSON value 'packageVersion' is not string", "", {}, 0, "" },
        { R"({"id":"ch","version":"1","type":"channelmanifest","packageVersion":"[2.0,1.0]"})",
            "logic: Invalid version range format, minimal version is greater than maximal version: "
            "2.0,1.0",
            "", {}, 0, "" },
        { R"({"id":"ch","version":"1","type":"channelmanifest","packageVersion":"1.0 and up"})",
            "logic: Incorrect version range format: 1.0andup", "", {}, 0, "" },
        { R"({"id":"c","version":"1","type":"contentmanifest","payloads":[{"url":"x"}]})",
            "schema: '" + payloadType + "' field 'fileName' not found", "", {}, 0, "" },
        { R"({"id":"c","version":"1","type":"contentmanifest","payloads":["c.json"]})",
            "logic: JSON value '' is not object", "", {}, 0, "" },
        { R"({"id":"c","version":"1","type":"contentmanifest","payloads":"c.json"})",
            "logic: JSON value 'payloads' is not object", "", {}, 0, "" },
        { R"({"id":"c","version":"1"})", "schema: " + header + " field 'type' is not found.", "",
            {}, 0, "" },
        { R"({"id":"c d","version":"1","type":"contentmanifest"})",
            "logic: Incorrect id format: c d", "", {}, 0, "" },
        { R"({"id":"c","version":"1","type":"Contentmanifest"})",
            "core: 'Contentmanifest' is unknown manifest type name. Conversion to manifest type is "
            "failed.",
            "", {}, 0, "" },
    };
    for (Row const& row : rows)
    {
        // Declared outside the lambda so that the result outlives the call to Thrown and can be
        // examined below.
        std::unique_ptr<ManifestReference> reference;
        EXPECT_EQ(Thrown([&] { reference = Read(row.json); }), row.thrown) << row.json;
        if (!row.thrown.empty())
        {
            // When the reader throws, the assignment in the lambda does not happen and the pointer
            // keeps its initial null.
            EXPECT_FALSE(reference) << row.json;
            continue;
        }
        // Guards the dereferences below. A failure here ends the whole test, so later rows are not
        // tried.
        ASSERT_TRUE(reference) << row.json;
        // The object id joins id, version and language in one string: the ja_JP row gives
        // st,v=1,l=ja-jp, with the language normalized, and rows without a language have no l
        // part.
        EXPECT_EQ(reference->GetObjectId(), QString::fromUtf8(row.objectId)) << row.json;
        EXPECT_EQ(reference->GetType(), row.type) << row.json;
        EXPECT_EQ(reference->GetPayloads().size(), row.payloads) << row.json;
        // Compared as printed text, so the bounds and the kind of bracket at each end are checked
        // together.
        EXPECT_EQ(reference->GetPackageVersion().ToString().toStdString(), row.range) << row.json;
    }
}

TEST(ConvertToManifestReference, DropsARepeatedPayloadWithOneWarningAndLogsNothingElse)
{
    // Must exist before the read, as the warning is logged while the payloads are being added.
    LogCapture capture;
    std::unique_ptr<ManifestReference> const reference =
        Read(R"({"id":"c","version":"1","type":"contentmanifest",
                 "payloads":[{"fileName":"c.json","url":"u1"},{"fileName":"c.json","url":"u2"}]})");
    // Fatal, because the next line indexes the first payload.
    ASSERT_EQ(reference->GetPayloads().size(), 1);
    EXPECT_EQ(reference->GetPayloads()[0].GetUrl(), QStringLiteral("u1"));
    // Exact equality with a one-entry list also proves that reading a reference logs no start or
    // end message of its own.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <ManifestReference::PushBackPayload> "
                                   "ManifestReference [c] already has payload with "
                                   "filename [c.json]" }));
}

TEST(ConvertToManifestReference, LoadsAChannelReferenceFileEndToEnd)
{
    // The macro must expand to a string literal, since it is joined to the rest of the path at
    // compile time.
    QString const path =
        QStringLiteral(TARVO_TEST_DATA_DIR "/manifestreference/channel-reference.json");
    std::unique_ptr<ManifestReference> const reference =
        ManifestLoader::FromFile<ManifestReference>(path);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->GetObjectId(), QStringLiteral("tools.suite.channel,v=2024.1,l=en-us"));
    EXPECT_EQ(reference->GetType(), ManifestType::ChannelManifest);
    EXPECT_EQ(reference->GetPackageVersion().ToString(), QStringLiteral("[2024.0,2025.0)"));
    // Tests both sides of the half-open range [2024.0,2025.0): 2024.2 lies inside, while 2025.0 is
    // the excluded upper bound and must not match.
    EXPECT_TRUE(reference->GetPackageVersion().MatchRange(Core::Version(QStringLiteral("2024.2"))));
    EXPECT_FALSE(
        reference->GetPackageVersion().MatchRange(Core::Version(QStringLiteral("2025.0"))));
    QVector<Payload> const payloads = reference->GetPayloads();
    ASSERT_EQ(payloads.size(), 2);
    EXPECT_EQ(payloads[0].GetFileName(), QStringLiteral("channel.json"));
    EXPECT_EQ(payloads[0].GetSize(), 2048);
    // Only the number of checksums is checked here, not their algorithm or value.
    EXPECT_EQ(payloads[0].GetCheckSums().size(), 1);
    EXPECT_EQ(payloads[1].GetUrl(),
        QStringLiteral("https://downloads.example.com/tools/suite/channel.json.sig"));
}
