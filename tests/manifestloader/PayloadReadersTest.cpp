// The payload, checksum, execute-parameter and exit-code readers.

#include "manifestloader/PayloadReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Core::ChecksumAlgorithm;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// "<algorithm>:<value>" per checksum, in list order.
std::vector<std::string> Describe(QVector<DataModel::CheckSum> const& checkSums)
{
    // The algorithm appears as its enumerator's number, so sha256, sha384 and sha512 show as 0, 1
    // and 2. Renumbering the enumeration would break the expected strings.
    std::vector<std::string> described;
    for (DataModel::CheckSum const& checkSum : checkSums)
        described.push_back(std::to_string(static_cast<int>(checkSum.GetAlgorithm())) + ":"
            + checkSum.GetValue().toStdString());
    return described;
}

} // namespace

// A payload with just a name is complete: the absent keys leave size 0, both flags false, and no
// address or checksums.
TEST(JsonObjectToPayload, OnlyTheFileNameIsRequired)
{
    ParsedJson const json(R"({"fileName":"pkg/a.cup"})");
    DataModel::Payload const payload = JsonObjectToPayload(json.Object());
    EXPECT_EQ(payload.GetFileName(), QStringLiteral("pkg/a.cup"));
    EXPECT_TRUE(payload.GetCheckSums().isEmpty());
    EXPECT_EQ(payload.GetSize(), 0);
    EXPECT_FALSE(payload.GetCache());
    EXPECT_FALSE(payload.GetPreDownload());
    EXPECT_TRUE(payload.GetUrl().isEmpty());
}

// Gives each key a value that differs from its default, so a key that was not carried over would
// show.
TEST(JsonObjectToPayload, ReadsEveryKey)
{
    // The size 5000000000 is above the unsigned 32-bit maximum of 4294967295, so it survives only
    // if kept in 64 bits throughout. The unknown key is passed over without an error, and checksum
    // values keep their letter case.
    ParsedJson const json(
        R"({"sha512":"CC","cache":true,"preDownload":true,"fileName":"a","size":5000000000,
                              "url":"https://example.test/a","sha256":"aa","sha384":"Bb","ignored":1})");
    DataModel::Payload const payload = JsonObjectToPayload(json.Object());
    EXPECT_TRUE(payload.GetCache());
    EXPECT_TRUE(payload.GetPreDownload());
    EXPECT_EQ(payload.GetSize(), 5000000000LL);
    EXPECT_EQ(payload.GetUrl(), QStringLiteral("https://example.test/a"));
    // Weakest first, whatever the order in the JSON.
    EXPECT_EQ(Describe(payload.GetCheckSums()),
        (std::vector<std::string>{ "0:aa", "1:Bb", "2:CC" }));
}

// Key names are matched by exact case and JSON types are not converted, so a near miss is an error
// and not a default.
TEST(JsonObjectToPayload, RefusesMissingNamesWrongTypesAndBadChecksums)
{
    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // Null does not count as absent: it fails the type check. A size of 1.0 is refused although it
    // is a whole number, because JSON stores it as a floating-point value, and "12" is not parsed
    // into a number. A checksum with a hyphen or with no characters fails on format.
    Row const rows[] = {
        { R"({})", "schema: 'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found" },
        { R"({"FileName":"a"})",
            "schema: 'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found" },
        { R"({"fileName":null})", "logic: JSON value 'fileName' is not string" },
        { R"({"fileName":"a","cache":1})", "logic: JSON value 'cache' is not bool" },
        { R"({"fileName":"a","preDownload":"false"})",
            "logic: JSON value 'preDownload' is not bool" },
        { R"({"fileName":"a","size":"12"})", "logic: JSON value 'size' is not int64" },
        { R"({"fileName":"a","size":1.0})", "logic: JSON value 'size' is not int64" },
        { R"({"fileName":"a","url":[]})", "logic: JSON value 'url' is not string" },
        { R"({"fileName":"a","sha256":12})", "logic: JSON value 'sha256' is not string" },
        { R"({"fileName":"a","sha384":"ab-cd"})", "logic: Incorrect checkSum format: ab-cd" },
        { R"({"fileName":"a","sha512":""})", "logic: Incorrect checkSum format: " },
        // The required key is checked in its place: an earlier bad key wins.
        { R"({"cache":"yes"})", "logic: JSON value 'cache' is not bool" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // Stops at a typing error in the table, so broken JSON is not mistaken for something the
        // reader refused.
        ASSERT_TRUE(json.Parsed()) << row.json;
        EXPECT_EQ(Thrown([&] { JsonObjectToPayload(json.Object()); }), row.thrown) << row.json;
    }
}

// An unknown algorithm name raises no error here, so md5 yields a sha256 entry; a name that is not
// a string does throw.
TEST(JsonObjectToCheckSum, AlgorithmIsLowerCasedAndUnknownNamesKeepSha256)
{
    struct Row
    {
        std::string json;
        ChecksumAlgorithm algorithm;
        char const* value;
        std::string thrown;
    };
    // An absent checksum leaves an empty value, whereas one that is present must pass the format
    // check: "a b" fails on its space. The letter case of AB12 stays as given.
    Row const rows[] = {
        { R"({"checksum":"AB12","algorithm":"sha384"})", ChecksumAlgorithm::sha384, "AB12", "" },
        { R"({"algorithm":"SHA512"})", ChecksumAlgorithm::sha512, "", "" },
        { R"({"algorithm":"md5"})", ChecksumAlgorithm::sha256, "", "" },
        { R"({})", ChecksumAlgorithm::sha256, "", "" },
        { R"({"algorithm":1})", ChecksumAlgorithm::sha256, "",
            "logic: JSON value 'algorithm' is not string" },
        { R"({"checksum":"a b"})", ChecksumAlgorithm::sha256, "",
            "logic: Incorrect checkSum format: a b" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // When the reader throws, the assignment does not happen, so failing rows compare against
        // this default object: sha256 and an empty value.
        DataModel::CheckSum checkSum;
        EXPECT_EQ(Thrown([&] { checkSum = JsonObjectToCheckSum(json.Object()); }), row.thrown)
            << row.json;
        EXPECT_EQ(checkSum.GetAlgorithm(), row.algorithm) << row.json;
        // Qt treats null and empty strings as equal, so the rows expecting "" hold for either.
        EXPECT_EQ(checkSum.GetValue(), QString::fromLatin1(row.value)) << row.json;
    }
}

// Both list keys also take a bare string, which becomes a list of one entry.
TEST(JsonObjectToExecuteParameters, ReadsListsOrSingleValues)
{
    struct Row
    {
        std::string json;
        QVector<QString> parameters;
        QVector<QString> certificates;
        std::string thrown;
    };
    // Repeated arguments are kept, since a command line may need "-q" twice. The error text tells
    // the two shapes apart: a bare 7 is reported under its key 'parameters', while an array
    // element has no key, so [null] is reported under an empty name.
    Row const rows[] = {
        { R"({"fileName":"setup","parameters":["-q","-q"],"certificateFileNames":["a.pem","b.pem"]})",
            { "-q", "-q" }, { "a.pem", "b.pem" }, "" },
        { R"({"fileName":"setup","parameters":"--silent","certificateFileNames":"a.pem"})",
            { "--silent" }, { "a.pem" }, "" },
        { R"({"fileName":"setup","parameters":[]})", {}, {}, "" },
        { R"({"parameters":["-q"]})", {}, {},
            "schema: 'N14TarvoInstaller9DataModel17ExecuteParametersE' field 'fileName' not "
            "found" },
        { R"({"fileName":"setup","parameters":7})", {}, {},
            "logic: JSON value 'parameters' is not string" },
        { R"({"fileName":"setup","certificateFileNames":[null]})", {}, {},
            "logic: JSON value '' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // Stays default when the reader throws, which is why failing rows expect two empty lists.
        DataModel::ExecuteParameters parameters;
        EXPECT_EQ(Thrown([&] { parameters = JsonObjectToExecuteParameters(json.Object()); }),
            row.thrown)
            << row.json;
        EXPECT_EQ(parameters.GetParameters(), row.parameters) << row.json;
        EXPECT_EQ(parameters.GetCertificateFileNames(), row.certificates) << row.json;
    }
}

// Repeats are dropped within one list, not across the two: 3010 may stand in both, but the second
// 0 in [0,0] goes and leaves a warning.
TEST(JsonObjectToExitCodes, ReadsIntegersOrListsAndDropsRepeats)
{
    struct Row
    {
        std::string json;
        QVector<int> success;
        QVector<int> reboot;
        std::vector<std::string> warnings;
        std::string thrown;
    };
    // A bare integer counts as a list of one. Strings and fractional notation are refused, 1.0
    // included.
    Row const rows[] = {
        { R"({"success":[0,3010],"rebootRequired":[3010]})", { 0, 3010 }, { 3010 }, {}, "" },
        { R"({"success":0})", { 0 }, {}, {}, "" },
        { R"({"success":[0,0]})", { 0 }, {},
            { "WARNING : <ExitCodes::PushBackSuccessExitCode> SuccessExitCode [0] already exists "
              "in success vector" },
            "" },
        { R"({})", {}, {}, {}, "" },
        { R"({"success":"0"})", {}, {}, {}, "logic: JSON value 'success' is not int" },
        { R"({"success":[1.0]})", {}, {}, {}, "logic: JSON value '' is not int" },
        { R"({"rebootRequired":1.5})", {}, {}, {},
            "logic: JSON value 'rebootRequired' is not int" },
    };
    for (Row const& row : rows)
    {
        // A new capture for each row keeps the warning of the [0,0] row out of the rows after it.
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        DataModel::ExitCodes codes;
        EXPECT_EQ(Thrown([&] { codes = JsonObjectToExitCodes(json.Object()); }), row.thrown)
            << row.json;
        EXPECT_EQ(codes.GetSuccessExitCodes(), row.success) << row.json;
        EXPECT_EQ(codes.GetRebootRequiredExitCodes(), row.reboot) << row.json;
        EXPECT_EQ(capture.Entries(), row.warnings) << row.json;
    }
}
