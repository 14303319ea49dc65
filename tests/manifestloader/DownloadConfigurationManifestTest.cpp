// Download-configuration manifests: the document's own rules and its reader.

#include "datamodel/DownloadConfigurationManifest.h"
#include "core/CoreException.h"
#include "manifestloader/DownloadConfigurationManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::DownloadConfigurationManifest;
using DataModel::Manifest;
using DataModel::ManifestType;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Checks the download-configuration document both when it is built through its setters and when it
// is read from JSON text or from a file. Packages are compared as a list of object ids, so their
// order and any dropped duplicate show up in a single comparison. Tests that check logging create
// the capture before the first call that may log, then compare the complete list of entries, so an
// extra line fails them as well as a missing one.
std::unique_ptr<DownloadConfigurationManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    // The non-fatal form is needed because the function returns a value, and a fatal assertion
    // expands to a plain return. After a parse failure the read below is therefore still
    // attempted.
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<DownloadConfigurationManifest>(json.Object());
}

// An object id joins id, version and language, as in "a,v=1.0,l=de-de". The language part is left
// out when there is none, giving "a,v=1.0".
std::vector<std::string> ObjectIds(QVector<Manifest> const& packages)
{
    std::vector<std::string> ids;
    for (Manifest const& package : packages)
        ids.push_back(package.GetObjectId().toStdString());
    return ids;
}

Manifest Header(QString const& id, QString const& version, QString const& language)
{
    Manifest header;
    header.SetId(id);
    header.SetVersion(version);
    // Tests for null, not for empty: a default QString leaves the language unset, while an empty
    // but non-null string would still be handed to the setter.
    if (!language.isNull())
        header.SetLanguage(language);
    return header;
}

// These fragments carry no outer braces and no joining commas. Each row adds them, so it can leave
// out or replace one key while the rest stays valid.
std::string const head = R"("id":"dl","version":"1","type":"downloadconfig")";
std::string const product = R"("startupProduct":{"id":"p","version":"2.0"})";
// Itanium C++ ABI spelling of the type name, with 29 as the length of the last part. Missing-field
// messages quote it, so the rows below depend on the class name.
std::string const dlType = "N14TarvoInstaller9DataModel29DownloadConfigurationManifestE";

} // namespace

// A fresh document already knows its kind, while its version, startup product, display and
// packages are empty.
TEST(DownloadConfigurationManifest, StartsEmptyOfItsKind)
{
    DownloadConfigurationManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::DownloadConfig);
    EXPECT_TRUE(manifest.GetManifestVersion().IsNull());
    EXPECT_TRUE(manifest.GetStartupProduct().GetId().isEmpty());
    EXPECT_TRUE(manifest.GetDisplay().GetAllLocalizedResources().isEmpty());
    EXPECT_TRUE(manifest.GetPackages().isEmpty());

    DownloadConfigurationManifest changed;
    changed.SetManifestVersion(QStringLiteral("1.0"));
    // A refused version must leave the earlier one in place, which is why "1.0" is set first and
    // read back after the throw.
    EXPECT_EQ(Thrown([&] { changed.SetManifestVersion(QStringLiteral("abc")); }),
        "logic: Incorrect version format: abc");
    EXPECT_EQ(changed.GetManifestVersion().ToString(), QStringLiteral("1.0"));
}

// Six packages are pushed and five are kept. Ids are case-sensitive, so "a" and "A" differ; a
// pre-release tag or a missing language also makes a separate package.
TEST(DownloadConfigurationManifest, PackagesAreKeyedOnIdVersionAndLanguage)
{
    TarvoInstaller::Test::LogCapture capture;
    DownloadConfigurationManifest manifest;
    // The duplicate warning quotes the document's id, so it has to be set before the pushes.
    manifest.SetId(QStringLiteral("dl"));
    manifest.PushBackPackage(
        Header(QStringLiteral("a"), QStringLiteral("1.0"), QStringLiteral("en-us")));
    // The one duplicate: build metadata after the plus sign does not count in the comparison, so
    // "1.0+meta" equals the "1.0" already held. The earlier package stays and this one is dropped
    // with a warning.
    manifest.PushBackPackage(
        Header(QStringLiteral("a"), QStringLiteral("1.0+meta"), QStringLiteral("en-us")));
    manifest.PushBackPackage(
        Header(QStringLiteral("a"), QStringLiteral("1.0"), QStringLiteral("de-de")));
    manifest.PushBackPackage(Header(QStringLiteral("a"), QStringLiteral("1.0"), QString()));
    manifest.PushBackPackage(
        Header(QStringLiteral("A"), QStringLiteral("1.0"), QStringLiteral("en-us")));
    manifest.PushBackPackage(
        Header(QStringLiteral("a"), QStringLiteral("1.0-rc.1"), QStringLiteral("en-us")));

    // The kept packages appear in the order they were pushed, not sorted.
    EXPECT_EQ(ObjectIds(manifest.GetPackages()),
        (std::vector<std::string>{ "a,v=1.0,l=en-us", "a,v=1.0,l=de-de", "a,v=1.0",
            "A,v=1.0,l=en-us", "a,v=1.0-rc.1,l=en-us" }));
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <DownloadConfigurationManifest::PushBackPackage>. "
                                   "DownloadConfigurationManifest dl already has Package a" }));
}

TEST(ConvertToDownloadConfigurationManifest, ReadsItsKeysAndRefusesBadValues)
{
    // A package entry without a type is reported against the base manifest type, and that message
    // has no quotes around the type name.
    std::string const header = "N14TarvoInstaller9DataModel8ManifestE";
    struct Row
    {
        std::string json;
        std::string thrown;
        char const* manifestVersion; // when nothing is thrown
        int packages;
    };
    // Failures come in reading order: type, manifest version, startup product, then packages. A
    // row can therefore stop at the key it tests, as the "abc" version does without naming a
    // product. Type names are case-sensitive, so "DownloadConfig" is unknown, whereas
    // "statemanifest" is known but does not match. A single object for packages counts as one
    // package.
    Row const rows[] = {
        { "{" + head + "," + product + R"(,"packages":[]})", "", "0.0.0.0-0", 0 },
        { "{" + head + "," + product
                + R"(,"manifestVersion":"1.0.0.0","title":"x","packages":)"
                  R"({"id":"c","version":"1","type":"zip"}})",
            "", "1.0.0.0", 1 },
        // Failures, in reading order.
        { R"({"id":"dl","version":"1","type":"statemanifest",)" + product + R"(,"packages":[]})",
            "schema: Manifest type 'statemanifest' doesn't match expected type 'downloadconfig'.",
            "", 0 },
        { R"({"id":"dl","version":"1","type":"DownloadConfig"})",
            "core: 'DownloadConfig' is unknown manifest type name. Conversion to manifest type is "
            "failed.",
            "", 0 },
        { "{" + head + R"(,"manifestVersion":"abc"})", "logic: Incorrect version format: abc", "",
            0 },
        { "{" + head + R"(,"manifestVersion":1})",
            "logic: JSON value 'manifestVersion' is not string", "", 0 },
        { "{" + head + "}", "schema: '" + dlType + "' field 'startupProduct' not found", "", 0 },
        { "{" + head + "," + product + "}", "schema: '" + dlType + "' field 'packages' not found",
            "", 0 },
        { "{" + head + R"(,"startupProduct":"p","packages":[]})",
            "logic: JSON value 'startupProduct' is not object", "", 0 },
        { "{" + head + R"(,"startupProduct":{"id":"p"},"packages":[]})",
            "schema: 'N14TarvoInstaller9DataModel14StartupProductE' field 'version' not found", "",
            0 },
        { "{" + head + "," + product + R"(,"display":[],"packages":[]})",
            "logic: JSON value 'display' is not object", "", 0 },
        { "{" + head + "," + product + R"(,"packages":["c"]})",
            "logic: JSON value '' is not object", "", 0 },
        { "{" + head + "," + product + R"(,"packages":[{"id":"c","version":"1"}]})",
            "schema: " + header + " field 'type' is not found.", "", 0 },
        { "{" + head + "," + product + R"(,"packages":[{"id":"c d","version":"1","type":"zip"}]})",
            "logic: Incorrect id format: c d", "", 0 },
    };
    for (Row const& row : rows)
    {
        // Attaches the row's JSON to failures reported within this iteration, since the checks
        // below do not print it themselves.
        SCOPED_TRACE(row.json);
        std::unique_ptr<DownloadConfigurationManifest> manifest;
        // The assignment sits inside the lambda, so a throwing read leaves the pointer null, which
        // the failure branch then confirms.
        EXPECT_EQ(Thrown([&] { manifest = Read(row.json); }), row.thrown);
        if (!row.thrown.empty())
        {
            EXPECT_EQ(manifest, nullptr);
            // Skips the checks below, which dereference the manifest.
            continue;
        }
        ASSERT_NE(manifest, nullptr);
        // The shared header sets no language, so the object id has no language part.
        EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("dl,v=1"));
        EXPECT_EQ(manifest->GetManifestVersion().ToString(),
            QString::fromUtf8(row.manifestVersion));
        EXPECT_EQ(manifest->GetStartupProduct().GetId(), QStringLiteral("p"));
        EXPECT_EQ(manifest->GetPackages().size(), row.packages);
    }
}

TEST(ConvertToDownloadConfigurationManifest, LoadsAFileAndLogsNoClosingLine)
{
    TarvoInstaller::Test::LogCapture capture;
    // The data directory macro must expand to a string literal, because it is joined to the file
    // name at compile time.
    QString const path = QStringLiteral(TARVO_TEST_DATA_DIR "/downloadconfig/downloadconfig.json");
    std::unique_ptr<DownloadConfigurationManifest> const manifest =
        ManifestLoader::FromFile<DownloadConfigurationManifest>(path);

    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tools.download,v=1.0"));
    EXPECT_EQ(manifest->GetManifestVersion().ToString(), QStringLiteral("1.0.0.0"));
    DataModel::StartupProduct const product = manifest->GetStartupProduct();
    EXPECT_EQ(product.GetId(), QStringLiteral("tools.suite"));
    EXPECT_EQ(product.GetVersion().ToString(), QStringLiteral("2.1.0"));
    EXPECT_EQ(product.GetLanguage(), QStringLiteral("en-us"));
    EXPECT_EQ(manifest->GetDisplay().GetLocalizedResource(QStringLiteral("en-us")).GetTitle(),
        QStringLiteral("Tools Suite"));
    // Two entries differ only in the case of the id and both survive, as do the two languages of
    // the same id and version.
    EXPECT_EQ(ObjectIds(manifest->GetPackages()),
        (std::vector<std::string>{ "tools.core,v=2.1.0,l=en-us", "tools.core,v=2.1.0,l=de-de",
            "Tools.Core,v=2.1.0,l=en-us", "tools.suite,v=2.1.0" }));
    // Index 3 is tools.suite, the last id in the list above. The type is checked separately
    // because an object id does not show it.
    EXPECT_EQ(manifest->GetPackages()[3].GetType(), ManifestType::PackageManifest);
    // The duplicate warning is the last entry expected, so a closing message after the read would
    // fail here. It names the package by its bare id, without version or language.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Loading manifest file '" + path.toStdString() + "'",
            "MESSAGE : Deserialize JSON to manifest data model.",
            "MESSAGE : Deserializing Download Configiration Manifest from JSON",
            "WARNING : <DownloadConfigurationManifest::PushBackPackage>. "
            "DownloadConfigurationManifest tools.download already has Package "
            "tools.core" }));
}

TEST(ConvertToDownloadConfigurationManifest, ReadsBackWhatIsWrittenToARealFile)
{
    // The package model writes the file with the same keys; written here the same way.
    Core::Json::JsonDocument document;
    // The document has to become an object before its root is fetched. Members are then added
    // through root while the document itself is written out, so the test relies on root referring
    // to the document's own data.
    document.SetObject();
    Core::Json::JsonObject root = document.GetJsonObject();
    root.InsertMember(QStringLiteral("id"), QStringLiteral("tools.download"));
    root.InsertMember(QStringLiteral("version"), QStringLiteral("3.0"));
    root.InsertMember(QStringLiteral("type"), QStringLiteral("downloadconfig"));
    // Written with an underscore and upper case on purpose: the object id checked below must come
    // back with "ja-jp".
    root.InsertMember(QStringLiteral("language"), QStringLiteral("ja_JP"));
    Core::Json::JsonObject startup;
    startup.InsertMember(QStringLiteral("id"), QStringLiteral("tools.suite"));
    startup.InsertMember(QStringLiteral("version"), QStringLiteral("3.0.1"));
    root.InsertMember(QStringLiteral("startupProduct"), startup);
    Core::Json::JsonArray packages;
    for (char const* id : { "tools.core", "tools.docs" })
    {
        Core::Json::JsonObject package;
        package.InsertMember(QStringLiteral("id"), QString::fromUtf8(id));
        package.InsertMember(QStringLiteral("version"), QStringLiteral("3.0.1"));
        package.InsertMember(QStringLiteral("type"), QStringLiteral("component"));
        // Each package is filled before it is pushed, and the array before it joins the root, so
        // the result does not depend on whether an insertion copies.
        packages.PushBack(package);
    }
    root.InsertMember(QStringLiteral("packages"), packages);

    // QTemporaryDir deletes its folder when destroyed, so it has to stay in scope until the
    // manifest has been loaded from it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const path = folder.filePath(QStringLiteral("downloadconfig.json"));
    // Zero means the file was written. The check is fatal because reading a file that was not
    // written would only hide the real cause.
    ASSERT_EQ(document.WriteJsonFile(path, true), 0);

    std::unique_ptr<DownloadConfigurationManifest> const manifest =
        ManifestLoader::FromFile<DownloadConfigurationManifest>(path);
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tools.download,v=3.0,l=ja-jp"));
    EXPECT_TRUE(manifest->GetManifestVersion().IsNull());
    EXPECT_EQ(manifest->GetStartupProduct().GetVersion().ToString(), QStringLiteral("3.0.1"));
    // The product does not inherit the document's Japanese language. The same holds for the
    // packages, whose ids below carry no language part.
    EXPECT_TRUE(manifest->GetStartupProduct().GetLanguage().isEmpty());
    EXPECT_EQ(ObjectIds(manifest->GetPackages()),
        (std::vector<std::string>{ "tools.core,v=3.0.1", "tools.docs,v=3.0.1" }));
}
