// The header readers, kind recognition and the unchecked file loader.

#include "manifestloader/ManifestLoader.h"
#include "manifestloader/FieldReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TarvoInstaller {
namespace DataModel {

// A kind with a header check and one key of its own, standing for the real kinds.
class ProbeInstallerManifest : public Manifest
{
public:
    // The reader below passes this setter to SetValue as a pointer to member. The field is public
    // so that the tests can look at it directly.
    void SetLogFolderPrefix(QString const& value) { logFolderPrefix = value; }
    QString logFolderPrefix;
};

} // namespace DataModel

namespace ManifestLoader {

// FromFile and FromJsonObject reach a kind through its specialization of this template. It has to
// be declared before the first call that uses the kind, otherwise the compiler would already have
// settled on the primary template.
template <> struct ManifestKindReader<DataModel::ProbeInstallerManifest>
{
    // Hands ownership to the caller. If a step throws, the unique_ptr releases the half-filled
    // manifest on the way out.
    static std::unique_ptr<DataModel::ProbeInstallerManifest> Read(
        Core::Json::JsonObject const& json)
    {
        auto manifest = std::make_unique<DataModel::ProbeInstallerManifest>();
        // Comes first, so a document of the wrong kind is refused before keys that only this kind
        // has are looked at.
        SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::Installer);
        // Ties the key to a setter and to the getter that fixes the JSON type. A number under this
        // key therefore ends in the error "is not string".
        SetValue(QStringLiteral("logFolderPrefix"), manifest.get(), json,
            &DataModel::ProbeInstallerManifest::SetLogFolderPrefix,
            &Core::Json::JsonValueBase::GetString, {});
        return manifest;
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using DataModel::ManifestType;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// The mangled name of Manifest, which the header errors carry even when a derived kind is being
// read.
std::string const header = "N14TarvoInstaller9DataModel8ManifestE";

} // namespace

// The form without an expected kind accepts every known type name. Rows with several faults show
// the order of the checks: id, then version, then type.
TEST(SetCommonManifestValue, ReadsTheHeaderInKeyOrder)
{
    struct Row
    {
        std::string json;
        std::string thrown;
        char const* objectId; // of the header when nothing is thrown
        // Rows that expect an error leave this as {}, which is not compared.
        ManifestType type;
    };
    // Values are normalized on the way in: en_US becomes en-us, de becomes de-de, an empty
    // language becomes en-us, and the spaces around " 1.0 " are removed. The row without an id
    // also has a bad version and a bad type, yet the missing id is what gets reported. In the row
    // with a\n the JSON escape gives a real line break, which the id check refuses.
    Row const rows[] = {
        { R"({"id":"tools.core","version":"2.1.0","type":"product","language":"en_US"})", "",
            "tools.core,v=2.1.0,l=en-us", ManifestType::Product },
        { R"({"id":"a","version":" 1.0 ","type":"component"})", "", "a,v=1.0",
            ManifestType::Component },
        { R"({"id":"a","version":"1","type":"cup","language":""})", "", "a,v=1,l=en-us",
            ManifestType::Cup },
        { R"({"id":"a","version":"1","type":"zip","language":"de"})", "", "a,v=1,l=de-de",
            ManifestType::Zip },
        { R"({"version":"x","type":"bad"})", "schema: '" + header + "' field 'id' not found", "",
            {} },
        { R"({"id":"a"})", "schema: '" + header + "' field 'version' not found", "", {} },
        { R"({"id":"a","version":"1"})", "schema: " + header + " field 'type' is not found.", "",
            {} },
        { R"({"id":"a","version":"1","type":"Component"})",
            "core: 'Component' is unknown manifest type name. Conversion to manifest type is "
            "failed.",
            "", {} },
        { R"({"id":"","version":"1","type":"component"})", "logic: Incorrect id format: ", "", {} },
        { R"({"id":"a\n","version":"1","type":"component"})", "logic: Incorrect id format: a\n", "",
            {} },
        { R"({"id":5,"version":"1","type":"component"})", "logic: JSON value 'id' is not string",
            "", {} },
        { R"({"id":"a","version":"","type":"component"})", "logic: Incorrect version format: ", "",
            {} },
        { R"({"id":"a","version":"1.2.3.4.5","type":"component"})",
            "logic: Incorrect version format: 1.2.3.4.5", "", {} },
        { R"({"id":"a","version":"1","type":"component","language":null})",
            "logic: JSON value 'language' is not string", "", {} },
        { R"({"id":"first","id":"second","version":"1","type":"exe"})", "", "first,v=1",
            ManifestType::Exe },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // A new manifest for each row, so that values set by an earlier one cannot make a later
        // one pass.
        DataModel::Manifest manifest;
        EXPECT_EQ(Thrown([&] { SetCommonManifestValue(&manifest, json.Object()); }), row.thrown)
            << row.json;
        if (row.thrown.empty())
        {
            EXPECT_EQ(manifest.GetObjectId(), QString::fromLatin1(row.objectId)) << row.json;
            EXPECT_EQ(manifest.GetType(), row.type) << row.json;
        }
    }
}

// Language is the lenient part of the header. A wrong id or version throws, but an unknown
// language is logged as an error and replaced with en-us, so the manifest still loads. A value
// that is not a string, such as null, does throw.
TEST(SetCommonManifestValue, AnUnknownLanguageIsLoggedAndBecomesEnUs)
{
    TarvoInstaller::Test::LogCapture capture;
    ParsedJson const json(R"({"id":"a","version":"1","type":"component","language":"zz_ZZ"})");
    DataModel::Manifest const manifest = JsonObjectToManifest(json.Object());
    EXPECT_EQ(manifest.GetLanguage(), QStringLiteral("en-us"));
    // The whole log is compared: one error that quotes the language as it was written, and nothing
    // else.
    EXPECT_EQ(capture.Entries(),
        std::vector<std::string>{ "ERROR : Incorrect language format: zz_ZZ" });
}

// The form with a third argument reads the header as usual and then compares the kind. The message
// gives both kinds by the names used in the JSON.
TEST(SetCommonManifestValue, CheckedFormDemandsTheExpectedKind)
{
    struct Row
    {
        char const* type;
        ManifestType expected;
        std::string thrown;
    };
    Row const rows[] = {
        { "installer", ManifestType::Installer, "" },
        { "component", ManifestType::Installer,
            "schema: Manifest type 'component' doesn't match expected type 'installer'." },
        { "product", ManifestType::PackageManifest,
            "schema: Manifest type 'product' doesn't match expected type 'packagemanifest'." },
        { "msi", ManifestType::FileListManifest,
            "schema: Manifest type 'msi' doesn't match expected type 'filelistmanifest'." },
    };
    for (Row const& row : rows)
    {
        // The last piece closes the quote of the type and then the object, so the row supplies
        // only the bare name.
        ParsedJson const json(
            std::string(R"({"id":"a","version":"1","type":")") + row.type + "\"}");
        DataModel::Manifest manifest;
        EXPECT_EQ(Thrown([&] { SetCommonManifestValue(&manifest, json.Object(), row.expected); }),
            row.thrown)
            << row.type;
    }
    // A header error comes before the kind check.
    ParsedJson const noVersion(R"({"id":"a","type":"component"})");
    // The document has two faults, no version and the wrong kind. The expected text names only the
    // version, because the kind is compared after the whole header has been read.
    DataModel::Manifest manifest;
    EXPECT_EQ(Thrown([&] {
        SetCommonManifestValue(&manifest, noVersion.Object(), ManifestType::Installer);
    }),
        "schema: '" + header + "' field 'version' not found");
}

// Recognizes the kind without judging the rest of the header, so a document without id or version
// passes. A missing type is an index error here, whereas the header reader reports it as a schema
// error; code that catches errors by kind has to expect both.
TEST(GetManifestType, ReadsOnlyTheTypeKey)
{
    struct Row
    {
        std::string json;
        std::string thrown;
        ManifestType type;
    };
    Row const rows[] = {
        { R"({"type":"statemanifest"})", "", ManifestType::StateManifest },
        { R"({"type":"downloadconfig","id":"not checked"})", "", ManifestType::DownloadConfig },
        { R"({"id":"a"})", "index: 'type':Out of range look up", {} },
        { R"({"type":5})", "logic: JSON value 'type' is not string", {} },
        { R"({"type":"Component"})",
            "core: 'Component' is unknown manifest type name. Conversion to manifest type is "
            "failed.",
            {} },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // Starts with a kind that no row expects, so a call that returned without setting the type
        // would be noticed.
        ManifestType type = ManifestType::Zip;
        EXPECT_EQ(Thrown([&] { type = GetManifestType(json.Object()); }), row.thrown) << row.json;
        // After an error the type still has its starting value, and the {} of the row means
        // nothing.
        if (row.thrown.empty())
        {
            EXPECT_EQ(type, row.type) << row.json;
        }
    }
}

// googletest builds a new fixture object for each test, so each gets an empty folder of its own,
// which is removed together with the object.
class FromFileTest : public ::testing::Test
{
protected:
    // Writes the bytes as they are, valid JSON or not, and returns the full path for the loader
    // and for the expected messages.
    QString Write(QString const& name, QByteArray const& content)
    {
        QString const path = folder.filePath(name);
        // A local object, so the file is flushed and closed on return, before the loader opens it.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir folder;
};

// Checks the good path together with its complete log. The two messages come from the loader
// itself, since the probe's reader writes none.
TEST_F(FromFileTest, ReadsAManifestAndLogsTheLoad)
{
    QString const path = Write(QStringLiteral("installer.json"),
        R"({"id":"inst","version":"3.0","type":"installer","logFolderPrefix":"logs"})");
    TarvoInstaller::Test::LogCapture capture;
    std::unique_ptr<DataModel::ProbeInstallerManifest> const manifest =
        FromFile<DataModel::ProbeInstallerManifest>(path);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("inst,v=3.0"));
    EXPECT_EQ(manifest->logFolderPrefix, QStringLiteral("logs"));
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Loading manifest file '" + path.toStdString() + "'",
            "MESSAGE : Deserialize JSON to manifest data model." }));
}

TEST_F(FromFileTest, UnreadableDocumentsGiveOneText)
{
    // Covers the ways a load can fail before there is an object to read: valid JSON that is an
    // array or a string, an empty file, a text cut off in the middle, a path that does not exist
    // and a path that is a directory. All of them give one message, which differs only in the
    // path.
    QString const cases[] = {
        Write(QStringLiteral("array.json"), "[{\"id\":\"a\"}]"),
        Write(QStringLiteral("empty.json"), ""),
        Write(QStringLiteral("broken.json"), "{\"id\":"),
        Write(QStringLiteral("string.json"), "\"installer\""),
        folder.filePath(QStringLiteral("missing.json")),
        folder.path(),
    };
    for (QString const& path : cases)
    {
        // Created anew for each path, so the first line in it belongs to this load.
        TarvoInstaller::Test::LogCapture capture;
        EXPECT_EQ(Thrown([&] { FromFile<DataModel::ProbeInstallerManifest>(path); }),
            "parse: Failed to load manifest file.\nCannot read JSON document " + path.toStdString()
                + ", it is corrupted or has wrong format.")
            << path.toStdString();
        std::vector<std::string> const texts = capture.Texts();
        EXPECT_EQ(texts.front(), "Loading manifest file '" + path.toStdString() + "'");
        // This message is written only once the document has been read. Its absence shows that the
        // load stopped before the reader of the kind was called.
        EXPECT_EQ(std::count(texts.begin(), texts.end(),
                      "Deserialize JSON to manifest data model."),
            0);
    }
}

// Errors from behind the parser keep their own kind and text. They are not wrapped in "Failed to
// load manifest file", so the caller sees the actual cause, though without the path.
TEST_F(FromFileTest, TheKindReadersErrorsPassThrough)
{
    QString const wrongKind =
        Write(QStringLiteral("component.json"), R"({"id":"c","version":"1","type":"component"})");
    EXPECT_EQ(Thrown([&] { FromFile<DataModel::ProbeInstallerManifest>(wrongKind); }),
        "schema: Manifest type 'component' doesn't match expected type 'installer'.");
    // Header and kind are right here, so the read gets as far as the probe's own key and fails
    // there.
    QString const badKey = Write(QStringLiteral("bad.json"),
        R"({"id":"c","version":"1","type":"installer","logFolderPrefix":1})");
    EXPECT_EQ(Thrown([&] { FromFile<DataModel::ProbeInstallerManifest>(badKey); }),
        "logic: JSON value 'logFolderPrefix' is not string");
}

// Uses an object that is already in memory and goes straight to the reader of the kind, with no
// file involved. Type and prefix together show that both steps of that reader ran.
TEST(FromJsonObject, HandsTheObjectToTheKindsReader)
{
    ParsedJson const json(R"({"id":"i","version":"1","type":"installer","logFolderPrefix":"p"})");
    auto const manifest = FromJsonObject<DataModel::ProbeInstallerManifest>(json.Object());
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetType(), ManifestType::Installer);
    EXPECT_EQ(manifest->logFolderPrefix, QStringLiteral("p"));
}
