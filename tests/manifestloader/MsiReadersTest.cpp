// The MSI readers: required codes, the integer language, one version, and transforms.

#include "manifestloader/MsiReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// "<file>:<language>" per transform.
std::string Describe(QVector<DataModel::MsiTransform> const& transforms)
{
    // Transforms are appended in list order with a blank after each, so order and repeats show in
    // the text and an empty list gives an empty string. Expected values therefore end in a blank,
    // as in "de.mst:1031 ".
    std::string text;
    for (DataModel::MsiTransform const& transform : transforms)
        text += transform.GetFileName().toStdString() + ":"
            + std::to_string(transform.GetProductLanguage()) + " ";
    return text;
}

} // namespace

TEST(JsonObjectToMsiInfo, ReadsKeysWithDefaults)
{
    struct Row
    {
        std::string json;
        int language;
        char const* version;
        // The text that Describe makes of the transforms, including its trailing blank.
        std::string transforms;
    };
    // The two codes differ only in letter case. The checks below would therefore notice if the
    // reader swapped them or changed their case.
    std::string const codes =
        R"j("productCode":"{abcdef01-2345-6789-abcd-ef0123456789}","upgradeCode":"{ABCDEF01-2345-6789-ABCD-EF0123456789}")j";
    Row const rows[] = {
        { "{" + codes + "}", 1033, "0.0.0.0-0", "" },
        { "{" + codes + R"j(,"productLanguage":1031,"productVersion":"16.4.1"})j", 1031, "16.4.1",
            "" },
        { "{" + codes
                + R"j(,"productLanguage":-1,"msiTransforms":{"fileName":"de.mst","productLanguage":1031}})j",
            -1, "0.0.0.0-0", "de.mst:1031 " },
        { "{" + codes + R"j(,"msiTransforms":[]})j", 1033, "0.0.0.0-0", "" },
        { "{" + codes +
                R"j(,"msiTransforms":[{"fileName":"a.mst","productLanguage":0},{"fileName":"a.mst","productLanguage":0},
                                  {"fileName":"b.mst","productLanguage":1036,"ignored":true}]})j",
            1033, "0.0.0.0-0", "a.mst:0 a.mst:0 b.mst:1036 " },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // Stops at text that is not valid JSON, so a typing error in a row is not mistaken for a
        // result of the reader.
        ASSERT_TRUE(json.Parsed()) << row.json;
        DataModel::MsiInfo const info = JsonObjectToMsiInfo(json.Object());
        // Every row starts with the same codes, so these two expectations are constant while the
        // other columns vary.
        EXPECT_EQ(info.GetProductCode(), QStringLiteral("{abcdef01-2345-6789-abcd-ef0123456789}"));
        EXPECT_EQ(info.GetUpgradeCode(), QStringLiteral("{ABCDEF01-2345-6789-ABCD-EF0123456789}"));
        EXPECT_EQ(info.GetProductLanguage(), row.language) << row.json;
        EXPECT_EQ(info.GetProductVersion().ToString(), QString::fromLatin1(row.version))
            << row.json;
        EXPECT_EQ(Describe(info.GetMsiTransforms()), row.transforms) << row.json;
    }
}

TEST(JsonObjectToMsiInfo, RefusesInReadingOrder)
{
    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // The order shows in which error wins. Rows with a bad version or language also lack the
    // upgrade code, yet the bad value is what gets reported. A language must be a JSON integer:
    // the string "1033" and the fraction 1033.5 are both refused, not converted. Codes need their
    // braces, and a null code counts as a wrong type, not as a missing key.
    Row const rows[] = {
        { R"j({})j",
            "schema: 'N14TarvoInstaller9DataModel7MsiInfoE' field 'productCode' not found" },
        { R"j({"productCode":"{abcdef01-2345-6789-abcd-ef0123456789}"})j",
            "schema: 'N14TarvoInstaller9DataModel7MsiInfoE' field 'upgradeCode' not found" },
        // The upgrade code is missed only after the keys before it were read and checked.
        { R"j({"productCode":"{abcdef01-2345-6789-abcd-ef0123456789}","productVersion":"v1"})j",
            "logic: Incorrect version format: v1" },
        { R"j({"productCode":"{abcdef01-2345-6789-abcd-ef0123456789}","productLanguage":"1033"})j",
            "logic: JSON value 'productLanguage' is not int" },
        { R"j({"productCode":"{abcdef01-2345-6789-abcd-ef0123456789}","productLanguage":1033.5})j",
            "logic: JSON value 'productLanguage' is not int" },
        { R"j({"productCode":"abcdef01-2345-6789-abcd-ef0123456789","upgradeCode":"{abcdef01-2345-6789-abcd-ef0123456789}"})j",
            "logic: Incorrect MSI product code format: abcdef01-2345-6789-abcd-ef0123456789" },
        { R"j({"productCode":"{abcdef01-2345-6789-abcd-ef0123456789}","upgradeCode":"{}"})j",
            "logic: Incorrect MSI upgrade code format: {}" },
        { R"j({"productCode":null,"upgradeCode":"{abcdef01-2345-6789-abcd-ef0123456789}"})j",
            "logic: JSON value 'productCode' is not string" },
        // An error inside a transform ends the whole read.
        { R"j({"productCode":"{abcdef01-2345-6789-abcd-ef0123456789}","upgradeCode":"{abcdef01-2345-6789-abcd-ef0123456789}",
             "msiTransforms":[{"fileName":"de.mst"}]})j",
            "schema: 'N14TarvoInstaller9DataModel12MsiTransformE' field 'productLanguage' not "
            "found" },
        { R"j({"productCode":"{abcdef01-2345-6789-abcd-ef0123456789}","upgradeCode":"{abcdef01-2345-6789-abcd-ef0123456789}",
             "msiTransforms":["de.mst"]})j",
            "logic: JSON value '' is not object" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // The returned info is dropped, since each row in this table expects an exception and only
        // its text matters.
        EXPECT_EQ(Thrown([&] { JsonObjectToMsiInfo(json.Object()); }), row.thrown) << row.json;
    }
}

TEST(JsonObjectToMsiTransform, BothKeysAreRequired)
{
    struct Row
    {
        std::string json;
        // Empty for the one row that must be read without an exception.
        std::string thrown;
    };
    // 5000000000 is a whole number but exceeds 2147483647, the largest 32-bit int, so it is
    // refused as not an int instead of being cut down. The language has no default here, unlike
    // the product language of the MSI info, which falls back to 1033.
    Row const rows[] = {
        { R"j({"fileName":"de.mst","productLanguage":1031})j", "" },
        { R"j({"productLanguage":1031})j",
            "schema: 'N14TarvoInstaller9DataModel12MsiTransformE' field 'fileName' not found" },
        { R"j({"fileName":"de.mst"})j",
            "schema: 'N14TarvoInstaller9DataModel12MsiTransformE' field 'productLanguage' not "
            "found" },
        { R"j({"fileName":"de.mst","productLanguage":5000000000})j",
            "logic: JSON value 'productLanguage' is not int" },
        { R"j({"fileName":1,"productLanguage":1031})j",
            "logic: JSON value 'fileName' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // Only success or the message is checked here. The values of a transform are covered
        // through Describe in the MSI info test.
        EXPECT_EQ(Thrown([&] { JsonObjectToMsiTransform(json.Object()); }), row.thrown) << row.json;
    }
}
