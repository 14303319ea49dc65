// The searcher reader: every key to its setter, the one required key, wrong types and the
// setters' checks in reading order, and a component manifest's searcher list.

#include "manifestloader/SearcherReaders.h"
#include "core/JsonDocument.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using DataModel::Searcher;
using DataModel::SearcherType;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Builds the expected range, so that the tests compare range objects with == and not their printed
// text. Latin-1 conversion is enough because the literals passed in are plain ASCII.
Core::VersionRange Range(char const* text)
{
    return Core::VersionRange(QString::fromLatin1(text));
}

} // namespace

// Sets all the keys at once, with a different value for each, so that a key wired to the wrong
// setter shows up as a mismatch. The ranges, for example, run [1.0,2.0), [3.0,4.0) and so on up to
// [13.0,14.0). A new key needs a value not used here yet.
TEST(JsonObjectToSearcher, EveryKeyReachesItsGetter)
{
    // The raw literal passes backslashes on unchanged, so "C:\\Tarvo" is a JSON escape for a
    // single backslash. The expectation below writes the same two characters as a C++ escape.
    ParsedJson const json(R"j({
        "customFileName":"probe","customFunction":"Find","customOutputFormat":"ini",
        "debName":"libc6","debVersion":"[1.0,2.0)","defaultValue":"dv","environmentVariable":"PATH",
        "fileName":"/bin/sh","fileVersion":"[3.0,4.0)","global":true,
        "msiProductCode":"{00000000-0000-0000-0000-00000000000a}","msiProductVersion":"[5.0,6.0)",
        "msiUpgradeCode":"{00000000-0000-0000-0000-00000000000b}","msiInstallPath":"C:\\Tarvo",
        "registryData":"rd","registryKey":"rk","registryType":"rt","registryValue":"rv",
        "rpmName":"glibc_x","rpmVersion":"[7.0,8.0)","upLanguage":"de","upName":"up.name",
        "upVersion":"[9.0,10.0)","upProductLanguage":"fr_FR","upProductName":"any product",
        "upProductVersion":"[11.0,12.0)","graphUpLanguage":"","graphUpName":"graph.name",
        "graphUpVersion":"[13.0,14.0)","id":["v1","v2"],
        "msiComponentCodes":["{00000000-0000-0000-0000-00000000000c}","{00000000-0000-0000-0000-00000000000c}"],
        "customParameters":["-a","-a"],"certificateFileNames":"root.pem"})j");
    ASSERT_TRUE(json.Parsed());
    // Called without Thrown, since no exception is expected; one that escapes fails the test.
    Searcher const s = JsonObjectToSearcher(json.Object());
    EXPECT_EQ(s.GetCustomFileName(), QStringLiteral("probe"));
    EXPECT_EQ(s.GetCustomFunction(), QStringLiteral("Find"));
    EXPECT_EQ(s.GetCustomOutputFormat(), QStringLiteral("ini"));
    EXPECT_EQ(s.GetDebName(), QStringLiteral("libc6"));
    EXPECT_EQ(s.GetDebVersion(), Range("[1.0,2.0)"));
    EXPECT_EQ(s.GetDefaultValue(), QStringLiteral("dv"));
    EXPECT_EQ(s.GetEnvironmentVar(), QStringLiteral("PATH"));
    EXPECT_EQ(s.GetFileName(), QStringLiteral("/bin/sh"));
    EXPECT_EQ(s.GetFileVersion(), Range("[3.0,4.0)"));
    EXPECT_TRUE(s.GetGlobal());
    EXPECT_EQ(s.GetMsiProductCode(), QStringLiteral("{00000000-0000-0000-0000-00000000000a}"));
    EXPECT_EQ(s.GetMsiProductVersion(), Range("[5.0,6.0)"));
    EXPECT_EQ(s.GetMsiUpgradeCode(), QStringLiteral("{00000000-0000-0000-0000-00000000000b}"));
    EXPECT_EQ(s.GetMsiInstallPath(), QStringLiteral("C:\\Tarvo"));
    EXPECT_EQ(s.GetRegistryData(), QStringLiteral("rd"));
    EXPECT_EQ(s.GetRegistryKey(), QStringLiteral("rk"));
    EXPECT_EQ(s.GetRegistryType(), QStringLiteral("rt"));
    EXPECT_EQ(s.GetRegistryValue(), QStringLiteral("rv"));
    EXPECT_EQ(s.GetRpmName(), QStringLiteral("glibc_x"));
    EXPECT_EQ(s.GetRpmVersion(), Range("[7.0,8.0)"));
    // Languages are normalised rather than stored as written: "de" becomes "de-de" here, and
    // "fr_FR" becomes "fr-fr" for the product language.
    EXPECT_EQ(s.GetUpLanguage(), QStringLiteral("de-de"));
    EXPECT_EQ(s.GetUpName(), QStringLiteral("up.name"));
    EXPECT_EQ(s.GetUpVersion(), Range("[9.0,10.0)"));
    EXPECT_EQ(s.GetUpProductLanguage(), QStringLiteral("fr-fr"));
    // The product name may contain a space, whereas "upName" with one is refused in
    // RefusesInReadingOrder.
    EXPECT_EQ(s.GetUpProductName(), QStringLiteral("any product"));
    EXPECT_EQ(s.GetUpProductVersion(), Range("[11.0,12.0)"));
    // An empty language is accepted and turns into "en-us".
    EXPECT_EQ(s.GetGraphUpLanguage(), QStringLiteral("en-us"));
    EXPECT_EQ(s.GetGraphUpName(), QStringLiteral("graph.name"));
    EXPECT_EQ(s.GetGraphUpVersion(), Range("[13.0,14.0)"));
    EXPECT_EQ(s.GetIds(), (QVector<QString>{ "v1", "v2" }));
    // The vector is built with a count and a value, giving two equal codes: repeated entries in a
    // list are kept, as with the parameters "-a", "-a" below. The outer parentheses keep the comma
    // inside the template expression from splitting the macro's arguments.
    EXPECT_EQ(s.GetMsiComponentCodes(),
        (QVector<QString>(2, "{00000000-0000-0000-0000-00000000000c}")));
    EXPECT_EQ(s.GetCustomParameters(), (QVector<QString>{ "-a", "-a" }));
    // The manifest gives a plain string here, which is read as a list of one element.
    EXPECT_EQ(s.GetCertificateFileNames(), QVector<QString>{ "root.pem" });
    // With the fields of every kind filled in, the file name decides.
    EXPECT_EQ(s.DetectSearcherType(), SearcherType::File);
}

// Checks how the required "id" may be written and which kind follows from the other fields that
// are set.
TEST(JsonObjectToSearcher, IdsAndKinds)
{
    struct Row
    {
        std::string json;
        QVector<QString> ids;
        SearcherType kind;
    };
    // "id" may be a string or an array; order and repeats are kept, and an empty array satisfies
    // the required key while leaving no ids. A default value makes a FixedValue searcher only when
    // it is not empty, so "defaultValue":"" stays None. With both an RPM name and a file name the
    // kind is File, whatever their order in the text.
    Row const rows[] = {
        { R"j({"id":"a"})j", { "a" }, SearcherType::None },
        { R"j({"id":["a"]})j", { "a" }, SearcherType::None },
        { R"j({"id":["b","a","b"],"defaultValue":"v"})j", { "b", "a", "b" },
            SearcherType::FixedValue },
        { R"j({"id":"a","defaultValue":""})j", { "a" }, SearcherType::None },
        { R"j({"id":[]})j", {}, SearcherType::None },
        // Keys are case-sensitive, and unknown ones are ignored.
        { R"j({"id":"a","FileName":"/bin/sh","searcherType":"file","rpm":"x"})j", { "a" },
            SearcherType::None },
        { R"j({"id":"a","rpmName":"bash","fileName":"/bin/sh"})j", { "a" }, SearcherType::File },
        { R"j({"id":"a","msiComponentCodes":"{00000000-0000-0000-0000-00000000000c}"})j", { "a" },
            SearcherType::Msi },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        Searcher const searcher = JsonObjectToSearcher(json.Object());
        EXPECT_EQ(searcher.GetIds(), row.ids) << row.json;
        EXPECT_EQ(searcher.DetectSearcherType(), row.kind) << row.json;
    }
}

// When an object has several faults, the one reported depends on the order in which the reader
// asks for keys. Reordering the reads in the reader changes these messages even if the same inputs
// are still refused.
TEST(JsonObjectToSearcher, RefusesInReadingOrder)
{
    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // The order is the reader's and not that of the text: "upName" is written before "debName" in
    // one row, yet the DEB name is reported. An empty "graphUpName" is refused although leaving
    // the key out is fine. MSI codes need their braces, and one bad element such as {x} fails the
    // list. Nothing is converted: "true" and 1 are not bool, and null is not treated as absent. A
    // bad array element is reported with the name ''.
    Row const rows[] = {
        { R"j({})j", "schema: 'N14TarvoInstaller9DataModel8SearcherE' field 'id' not found" },
        { R"j({"ID":"a","fileName":"/bin/sh"})j",
            "schema: 'N14TarvoInstaller9DataModel8SearcherE' field 'id' not found" },
        // "id" is read last: a bad earlier value is reported instead of the missing id.
        { R"j({"msiProductCode":"{bad}"})j", "logic: Incorrect MSI product code format: {bad}" },
        { R"j({"upName":"a b","debName":"a_b","id":"x"})j",
            "logic: Incorrect DEB name format: a_b" },
        { R"j({"id":"x","upName":"a b"})j", "logic: Incorrect id format: a b" },
        { R"j({"id":"x","graphUpName":""})j", "logic: Incorrect id format: " },
        { R"j({"id":"x","rpmName":"a b"})j", "logic: Incorrect RPM name format: a b" },
        { R"j({"id":"x","msiUpgradeCode":"6A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"})j",
            "logic: Incorrect MSI upgrade code format: 6A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9" },
        { R"j({"id":"x","msiComponentCodes":["{00000000-0000-0000-0000-00000000000c}","{x}"]})j",
            "logic: Incorrect MSI component code format: {x}" },
        { R"j({"id":"x","fileVersion":"9.0"})j", "logic: Incorrect version range format: 9.0" },
        { R"j({"id":"x","upProductVersion":"[a,b]"})j",
            "logic: Incorrect version range format: [a,b]" },
        { R"j({"id":"x","global":"true"})j", "logic: JSON value 'global' is not bool" },
        { R"j({"id":"x","global":1})j", "logic: JSON value 'global' is not bool" },
        { R"j({"id":"x","rpmName":null})j", "logic: JSON value 'rpmName' is not string" },
        { R"j({"id":"x","defaultValue":7})j", "logic: JSON value 'defaultValue' is not string" },
        { R"j({"id":5})j", "logic: JSON value 'id' is not string" },
        { R"j({"id":["a",5]})j", "logic: JSON value '' is not string" },
        { R"j({"id":"x","customParameters":{"a":1}})j",
            "logic: JSON value 'customParameters' is not string" },
        { R"j({"id":"x","certificateFileNames":[["a.pem"]]})j",
            "logic: JSON value '' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // The returned searcher is dropped because only the exception matters. No row expects "",
        // so input that the reader accepts fails its row.
        EXPECT_EQ(Thrown([&] { JsonObjectToSearcher(json.Object()); }), row.thrown) << row.json;
    }
}

// Reads a list from a test data file the way a manifest holds it, then checks the detected kinds
// and selected fields by position. The order of entries in that file is therefore part of the
// test.
TEST(JsonObjectToSearcher, ReadsAComponentManifestsSearcherList)
{
    Core::Json::JsonDocument document;
    // The directory macro must expand to a string literal, since it is joined to the path at
    // compile time. A result of 0 means the file was parsed.
    ASSERT_EQ(document.ParseJsonFile(
                  QStringLiteral(TARVO_TEST_DATA_DIR "/componentfragments/searchers.json")),
        0);
    Core::Json::JsonArray const list = document.At(QStringLiteral("searchers")).GetJsonArray();
    QVector<Searcher> searchers;
    for (auto it = list.Begin(); it != list.End(); ++it)
        searchers.push_back(JsonObjectToSearcher((*it).GetJsonObject()));
    // Must be an ASSERT: the checks below index up to searchers[8], and going past the end of a
    // QVector is undefined behaviour.
    ASSERT_EQ(searchers.size(), 9);

    // Collected into one vector so that a failure prints the whole sequence and shows at once
    // whether entries moved or one kind changed.
    std::vector<SearcherType> kinds;
    for (Searcher const& searcher : searchers)
        kinds.push_back(searcher.DetectSearcherType());
    EXPECT_EQ(kinds,
        (std::vector<SearcherType>{ SearcherType::File, SearcherType::Environment,
            SearcherType::Rpm, SearcherType::Deb, SearcherType::Up, SearcherType::GraphUp,
            SearcherType::Custom, SearcherType::Registry, SearcherType::FixedValue }));
    EXPECT_EQ(searchers[0].GetIds(), (QVector<QString>{ "GCCDir", "GCCBinDir" }));
    EXPECT_TRUE(searchers[0].GetFileVersion().MatchRange(Core::Version(QStringLiteral("12.2"))));
    // This entry has a default value and is still an Environment searcher, so a default alone
    // decides the kind only when nothing stronger is set, as in the last entry.
    EXPECT_EQ(searchers[1].GetDefaultValue(), QStringLiteral("/root"));
    EXPECT_EQ(searchers[2].GetRpmVersion(), Range("[2.17,3.0)"));
    EXPECT_EQ(searchers[4].GetUpLanguage(), QStringLiteral("en-us"));
    EXPECT_EQ(searchers[4].GetUpProductLanguage(), QStringLiteral("de-de"));
    // A range with a single version in brackets, in contrast to the next one, which has no lower
    // bound.
    EXPECT_EQ(searchers[4].GetUpProductVersion(), Range("[2024.1]"));
    EXPECT_EQ(searchers[5].GetGraphUpVersion(), Range("(,2025.0)"));
    // The bracketed placeholder is still in the text after reading; the reader does not replace it
    // with a path.
    EXPECT_EQ(searchers[6].GetCustomFileName(), QStringLiteral("[InstallDir]/bin/find-license"));
    // Options and their values are separate entries in order, and the number is the string "5",
    // because list elements must be strings.
    EXPECT_EQ(searchers[6].GetCustomParameters(),
        (QVector<QString>{ "--format", "ini", "--timeout", "5" }));
    EXPECT_EQ(searchers[6].GetCertificateFileNames(),
        (QVector<QString>{ "tarvo-root.pem", "tarvo-signing.pem" }));
    EXPECT_EQ(searchers[6].GetId(), QStringLiteral("LicenseServer"));
    // The registry key decides before the MSI codes.
    EXPECT_TRUE(searchers[7].IsMsiSearcherActivated());
    EXPECT_TRUE(searchers[7].GetGlobal());
    EXPECT_EQ(searchers[8].GetId(), QStringLiteral("Channel"));
}
