// The component and product manifest reader: a realistic manifest read end to end from a
// file (plain and signed), the duplicate rules as documents meet them, and the failures
// with their exact texts. The signed case trusts the test root through addCA, which is
// process-wide; this file is its own executable.

#include "manifestloader/UnifiedPackageManifestReader.h"
#include "manifestloader/ManifestKindReaderTexts.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestPki.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ManifestType;
using DataModel::UnifiedPackageManifest;
using ManifestLoader::FromJsonObject;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::ParsedJson;
using TarvoInstaller::Test::TestPki;
using TarvoInstaller::Test::Thrown;

namespace {

using Lines = std::vector<std::string>;

// The path is built at compile time by pasting the TARVO_TEST_DATA_DIR macro onto the literal, so
// the build has to define the macro as a string literal. Both the plain read and the signed copies
// start from this one document.
QString const fixture = QStringLiteral(TARVO_TEST_DATA_DIR "/unified/tools.compiler.json");
// Together with doneLine this brackets a read in the log. A successful read logs both; a failed
// one logs this line once and doneLine not at all, which is how the failure table tells that the
// read was begun and then abandoned.
std::string const startLine = "MESSAGE : Deserializing Unified Package Manifest from JSON";
std::string const doneLine = "MESSAGE : Deserializing Unified Package Manifest from JSON - done.";

// Parses the text and hands its root object to the reader. Exceptions from the reader pass
// straight through, so callers that expect a failure wrap the call in Thrown.
std::unique_ptr<UnifiedPackageManifest> Read(std::string const& text)
{
    // The parsed document is a local and is gone once the function returns, so the manifest handed
    // back must not depend on it.
    ParsedJson const json(text);
    // This has to be EXPECT and not ASSERT: the gtest ASSERT macros return without a value, which
    // does not compile in a function that returns a pointer.
    EXPECT_TRUE(json.Parsed()) << text;
    return FromJsonObject<UnifiedPackageManifest>(json.Object());
}

// The document with a component header in front of the given members.
std::string Component(std::string const& members)
{
    // The raw string ends before the object's closing brace, which is added last. The comma is
    // written only when members follow, since a trailing comma is not valid JSON. With
    // "visible":"true" as members the tail becomes ,"visible":"true"} after the type; with no
    // members the result is the bare header.
    return R"({"id":"tools.core","version":"1.0","type":"component")"
        + (members.empty() ? std::string() : "," + members) + "}";
}

// Warning lines only: the reader's own information lines are checked elsewhere.
Lines Warnings(LogCapture const& capture)
{
    // Taking one level lets the tables list only the complaints they expect, without repeating
    // startLine and doneLine in each row.
    return capture.EntriesOfLevel("WARNING");
}

// Holds the expected values of the fixture document in one place, for the plain and the signed
// read alike. A change to the JSON file has to be matched here. The function returns void so that
// ASSERT can be used before an element is indexed; a failed ASSERT leaves only this helper, and
// the calling test carries on.
void ExpectFixtureContent(UnifiedPackageManifest const& manifest)
{
    // The object id is one string joined from id, version and language, with the markers v= and l=
    // in front of the last two. The pre-release and build parts of the version stay in it.
    EXPECT_EQ(manifest.GetObjectId(),
        QStringLiteral("tarvo.compiler.core,v=2024.1.0-rc.2+b17,l=en-us"));
    EXPECT_EQ(manifest.GetType(), ManifestType::Component);
    EXPECT_EQ(manifest.GetInstallationSubDirectory(), QStringLiteral("compiler/2024.1"));
    EXPECT_FALSE(manifest.GetPermanent());
    EXPECT_FALSE(manifest.GetGroup());
    EXPECT_TRUE(manifest.IsVisible());
    EXPECT_EQ(manifest.GetMsiInfo().GetProductLanguage(), 1033);
    // The extra parentheses keep the macro from splitting the braced list at its comma. Lists of
    // one element have no comma and do without them.
    EXPECT_EQ(manifest.GetInstallParameters().GetParameters(),
        (QVector<QString>{ QStringLiteral("--prefix"), QStringLiteral("[InstallDir]") }));
    EXPECT_EQ(manifest.GetInstallParameters().GetCertificateFileNames(),
        QVector<QString>{ QStringLiteral("tarvo-signing.pem") });
    EXPECT_EQ(manifest.GetRepairParameters().GetParameters(),
        QVector<QString>{ QStringLiteral("--repair") });
    EXPECT_EQ(manifest.GetRemoveParameters().GetFileName(), QStringLiteral("bin/uninstall.sh"));
    // 3010 stands in both lists: asking for a reboot does not take a code out of the success
    // codes.
    EXPECT_EQ(manifest.GetExitCodes().GetSuccessExitCodes(), (QVector<int>{ 0, 3010 }));
    EXPECT_EQ(manifest.GetExitCodes().GetRebootRequiredExitCodes(), QVector<int>{ 3010 });
    EXPECT_EQ(manifest.GetInstallationCondition().GetExpression(),
        QStringLiteral("[OperatingSystemType] == 'Linux'"));
    EXPECT_EQ(manifest.GetInstallationCondition().GetSupportedHostArchitectures(),
        QVector<DataModel::HostArchitecture>{ DataModel::HostArchitecture::X64 });
    EXPECT_EQ(manifest.GetInstallationDirectory().GetId(), QStringLiteral("tarvo.oneroot"));
    // The list comparison depends on order, so the language keys have to come out as de-de before
    // en-us.
    EXPECT_EQ(manifest.GetDisplay().GetAllLocalizedResources().keys(),
        (QStringList{ QStringLiteral("de-de"), QStringLiteral("en-us") }));
    EXPECT_EQ(manifest.GetDisplay().GetLocalizedResource(QStringLiteral("en-us")).GetTitle(),
        QStringLiteral("Tarvo C++ Compiler"));
    EXPECT_EQ(manifest.GetARP().GetPublisher(), QStringLiteral("Tarvo Corporation"));
    EXPECT_EQ(manifest.GetARP().GetId(), QStringLiteral("tarvo.compiler"));
    EXPECT_TRUE(manifest.GetCoexistence().IsSXSMode());
    // The size is asserted before element 0 is used, because indexing an empty vector would end
    // the test program and not just fail the check. The same pattern guards the other lists below.
    ASSERT_EQ(manifest.GetCoexistence().GetUpgrades().size(), 1);
    EXPECT_EQ(manifest.GetCoexistence().GetUpgrades()[0].GetAction(),
        DataModel::CoexistenceAction::Remove);
    EXPECT_EQ(manifest.GetDetectionCondition().GetExpression(),
        QStringLiteral("[tarvo.compiler.core_IsInstalled]"));
    EXPECT_TRUE(manifest.GetPreRequisites().GetRequireTempFolder());
    ASSERT_EQ(manifest.GetPreRequisites().GetBlockingProcesses().size(), 1);
    EXPECT_EQ(manifest.GetPreRequisites().GetBlockingProcesses()[0].GetName(),
        QStringLiteral("tcc-server"));
    EXPECT_EQ(manifest.GetIDEIntegration().GetXcodeIDE().GetSupportedVersions().size(), 1);
    EXPECT_EQ(manifest.GetProductTags(),
        (QVector<QString>{ QStringLiteral("hpc"), QStringLiteral("base.toolkit") }));

    ASSERT_EQ(manifest.GetPayloads().size(), 2);
    EXPECT_EQ(manifest.GetPayloads()[0].GetFileName(),
        QStringLiteral("payloads/compiler-core.tgz"));
    // 734003200 is 700 * 1024 * 1024, so the size is checked as a plain count of bytes.
    EXPECT_EQ(manifest.GetPayloads()[0].GetSize(), 734003200);
    EXPECT_TRUE(manifest.GetPayloads()[0].GetCache());
    EXPECT_EQ(manifest.GetPayloads()[0].GetCheckSums().size(), 1);
    EXPECT_TRUE(manifest.GetPayloads()[1].GetPreDownload());
    ASSERT_EQ(manifest.GetProvides().size(), 1);
    EXPECT_EQ(manifest.GetProvides()[0].GetObjectId(), QStringLiteral("tarvo.cxx,v=2024.1"));
    ASSERT_EQ(manifest.GetDependencies().size(), 2);
    EXPECT_EQ(manifest.GetDependencies()[0].GetId(), QStringLiteral("tarvo.runtime"));
    // The two dependencies test different things: the first its id, the second an explicit
    // optional type and a condition that carries its own product tags.
    EXPECT_EQ(manifest.GetDependencies()[1].GetType(), DataModel::DependencyType::Optional);
    EXPECT_EQ(manifest.GetDependencies()[1].GetWhen().GetProductTags(),
        QVector<QString>{ QStringLiteral("hpc") });
    ASSERT_EQ(manifest.GetCustomActions().size(), 1);
    EXPECT_EQ(manifest.GetCustomActions()[0].GetId(), QStringLiteral("register-compiler"));
    EXPECT_TRUE(manifest.GetCustomActions()[0].GetIgnoreFailure());
    ASSERT_EQ(manifest.GetSearchers().size(), 2);
    EXPECT_EQ(manifest.GetSearchers()[0].GetIds(), QVector<QString>{ QStringLiteral("GCCDir") });
    EXPECT_EQ(manifest.GetSearchers()[1].GetEnvironmentVar(), QStringLiteral("HOME"));
    ASSERT_EQ(manifest.GetShortcuts().size(), 1);
    // The bracketed name is still in the text: reading a manifest leaves variable references as
    // written and does not resolve them.
    EXPECT_EQ(manifest.GetShortcuts()[0].GetFileName(),
        QStringLiteral("[InstallDir]/documentation/index.html"));

    using Map = QMap<QString, QString>;
    // The alias is needed because the comma in QMap<QString, QString> would be taken as a macro
    // argument separator. The three property sets are compared separately, so a value stored in
    // the wrong set shows up; REBOOT belongs to both install and remove, KEEP_SETTINGS only to the
    // upgrade removal.
    EXPECT_EQ(manifest.GetMsiInstallProperties(),
        (Map{ { QStringLiteral("ALLUSERS"), QStringLiteral("1") },
            { QStringLiteral("REBOOT"), QStringLiteral("ReallySuppress") } }));
    EXPECT_EQ(manifest.GetMsiRemoveProperties(),
        (Map{ { QStringLiteral("REBOOT"), QStringLiteral("ReallySuppress") } }));
    EXPECT_EQ(manifest.GetMsiRemoveUpgradeProperties(),
        (Map{ { QStringLiteral("KEEP_SETTINGS"), QStringLiteral("1") } }));

    // 5368709120 is 5 * 1024 * 1024 * 1024 and does not fit in 32 bits, so a reader that narrowed
    // the size on the way would fail here.
    EXPECT_EQ(manifest.GetInstallationDirectorySize(), 5368709120L);
    ASSERT_EQ(manifest.GetAdditionalDirectorySizes().size(), 2);
    EXPECT_EQ(manifest.GetAdditionalDirectorySizes()[0].GetLocation(),
        QStringLiteral("[TempFolder]"));
    EXPECT_EQ(manifest.GetAdditionalDirectorySizes()[0].GetSize(), 1048576);
    EXPECT_EQ(manifest.GetAdditionalDirectorySizes()[1].GetLocation(),
        QStringLiteral("[UserHome]/.cache/tarvo"));
    EXPECT_EQ(manifest.GetAdditionalDirectorySizes()[1].GetSize(), 2048);
}

} // namespace

// Reads the document by path, so the file loading step is covered along with the deserializing.
TEST(UnifiedPackageManifestReader, ReadsTheComponentFixtureFromItsFile)
{
    LogCapture capture(false);
    std::unique_ptr<UnifiedPackageManifest> const manifest =
        ManifestLoader::FromFile<UnifiedPackageManifest>(fixture);
    ASSERT_TRUE(manifest);
    ExpectFixtureContent(*manifest);
    // The whole list is compared, so the order of the four lines counts, and an added warning
    // would fail the test even if the content were right.
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : Loading manifest file '" + fixture.toStdString() + "'",
            "MESSAGE : Deserialize JSON to manifest data model.", startLine, doneLine }));
}

// Each of the four type names is accepted with id, version and type alone, and the other members
// then take their defaults. Visibility defaults to false, so the fixture's true can only have come
// from its document.
TEST(UnifiedPackageManifestReader, ReadsAnyKindWithOnlyTheHeaderAsDefaults)
{
    struct Row
    {
        char const* type;
        ManifestType kind;
    };
    Row const rows[] = { { "component", ManifestType::Component },
        { "product", ManifestType::Product }, { "packagemanifest", ManifestType::PackageManifest },
        { "installer", ManifestType::Installer } };
    for (Row const& row : rows)
    {
        // The header is put together here because Component() fixes the type, which is the value
        // that varies in this test.
        std::unique_ptr<UnifiedPackageManifest> const manifest =
            Read(std::string(R"({"id":"p","version":"1.0","type":")") + row.type + "\"}");
        EXPECT_EQ(manifest->GetType(), row.kind) << row.type;
        EXPECT_TRUE(manifest->GetLanguage().isEmpty()) << row.type;
        EXPECT_FALSE(manifest->IsVisible()) << row.type;
        EXPECT_FALSE(manifest->GetPermanent()) << row.type;
        EXPECT_FALSE(manifest->GetGroup()) << row.type;
        EXPECT_EQ(manifest->GetInstallationDirectorySize(), 0) << row.type;
        EXPECT_TRUE(manifest->GetPayloads().isEmpty()) << row.type;
        EXPECT_TRUE(manifest->GetAdditionalDirectorySizes().isEmpty()) << row.type;
    }
}

// Each row feeds a few members through Component() and then checks both what was kept and what was
// logged. There is no common rule for repeats: some lists drop a later entry with a warning, some
// keep both silently, and one property map takes the later value.
TEST(UnifiedPackageManifestReader, DocumentOrderDecidesWhichRepeatStays)
{
    using Check = std::function<void(UnifiedPackageManifest const&)>;
    struct Row
    {
        char const* name;
        std::string members;
        // Called with the finished manifest. An ASSERT inside the lambda leaves only the lambda,
        // so the row's warnings are still compared afterwards.
        Check check;
        Lines warnings;
    };
    // Some rows need more than their name. Equal searchers and shortcuts of one id are both kept
    // without a warning. A lone payload object is read as a list of one. Of the three provides,
    // the third repeats the first: en_us matches en-US and 1.0.0 matches 1.0, while the entry
    // without a language counts as different, which leaves two.
    Row const rows[] = {
        { "top-level productTags is not read", R"("productTags":["hpc"])",
            [](UnifiedPackageManifest const& m) { EXPECT_TRUE(m.GetProductTags().isEmpty()); },
            {} },
        { "a tag given twice", R"("PushBackProductTag":["hpc","hpc","HPC"])",
            [](UnifiedPackageManifest const& m) {
                // Tags are compared with case: the second hpc is dropped with a warning, while HPC
                // is a tag of its own.
                EXPECT_EQ(m.GetProductTags(),
                    (QVector<QString>{ QStringLiteral("hpc"), QStringLiteral("HPC") }));
            },
            { "WARNING : <UnifiedPackageManifest::PushBackProductTag>. Package tools.core already "
              "has "
              "productTag hpc" } },
        { "a lone tag", R"("PushBackProductTag":"hpc")",
            [](UnifiedPackageManifest const& m) {
                // A bare string in place of an array is read as a list of one, with no warning.
                EXPECT_EQ(m.GetProductTags(), QVector<QString>{ QStringLiteral("hpc") });
            },
            {} },
        { "payloads of one file name",
            R"("payloads":[{"fileName":"a.tgz","url":"http://one/"},{"fileName":"a.tgz","url":"http://two/"}])",
            [](UnifiedPackageManifest const& m) {
                ASSERT_EQ(m.GetPayloads().size(), 1);
                // The file name alone makes a payload a repeat. The two URLs differ, yet the
                // second entry is dropped and the first URL stays.
                EXPECT_EQ(m.GetPayloads()[0].GetUrl(), QStringLiteral("http://one/"));
            },
            { "WARNING : <UnifiedPackageManifest::PushBackPayload>. Package [tools.core] already "
              "has Payload "
              "file [a.tgz]" } },
        { "a lone payload object", R"("payloads":{"fileName":"a.tgz"})",
            [](UnifiedPackageManifest const& m) { EXPECT_EQ(m.GetPayloads().size(), 1); }, {} },
        { "equal searchers",
            R"("searchers":[{"id":"Home","environmentVariable":"HOME"},{"id":"Home","environmentVariable":"HOME"}])",
            [](UnifiedPackageManifest const& m) { EXPECT_EQ(m.GetSearchers().size(), 2); }, {} },
        { "provides in three languages, one repeated",
            R"("provides":[{"id":"rt","version":"1.0","language":"en-US"},{"id":"rt","version":"1.0"},)"
            R"({"id":"rt","version":"1.0.0","language":"en_us"}])",
            [](UnifiedPackageManifest const& m) { EXPECT_EQ(m.GetProvides().size(), 2); },
            { "WARNING : <UnifiedPackageManifest::PushBackProvide>. Package [tools.core] already "
              "has Provide [rt]" } },
        { "dependencies of one id",
            R"json("dependencies":[{"id":"rt","version":"[1.0,2.0)"},{"id":"rt","version":"[1.0,3.0)"},)json"
            R"json({"id":"rt","version":"[1.0,2.0)","type":"optional"}])json",
            [](UnifiedPackageManifest const& m) {
                // Three entries share the id rt and just one of them is dropped, so the id by
                // itself does not make a repeat. The entry in front gave no type and therefore
                // reads as Required.
                ASSERT_EQ(m.GetDependencies().size(), 2);
                EXPECT_EQ(m.GetDependencies()[0].GetType(), DataModel::DependencyType::Required);
            },
            { "WARNING : <UnifiedPackageManifest::PushBackDependency>. Package [tools.core] "
              "already has Dependency [rt]" } },
        { "custom actions of one id",
            R"("customActions":[{"id":"a","fileName":"one.sh","executionType":"post-install","certificateFileNames":[]},)"
            R"({"id":"a","fileName":"two.sh","executionType":"pre-install","certificateFileNames":[]}])",
            [](UnifiedPackageManifest const& m) {
                ASSERT_EQ(m.GetCustomActions().size(), 1);
                // For custom actions the id decides by itself: two.sh is dropped although its file
                // and its execution type both differ from the first.
                EXPECT_EQ(m.GetCustomActions()[0].GetFileName(), QStringLiteral("one.sh"));
            },
            { "WARNING : <UnifiedPackageManifest::PushBackCustomAction>. Package tools.core "
              "already has CustomAction a" } },
        { "shortcuts of one id",
            R"("shortcuts":[{"id":"s","fileName":"a"},{"id":"s","fileName":"b"}])",
            [](UnifiedPackageManifest const& m) { EXPECT_EQ(m.GetShortcuts().size(), 2); }, {} },
        { "MSI properties repeated",
            R"("msiInstallProperties":{"P":"first","p":"lower","P":"second"},)"
            R"("msiRemoveProperties":{"Q":"first","Q":"second"},)"
            R"("msiRemoveUpgradeProperties":{"R":"first","":"empty","R":"second"})",
            [](UnifiedPackageManifest const& m) {
                using Map = QMap<QString, QString>;
                // Keys are case-sensitive, so P and p live side by side. For the repeated P the
                // first value stays and the second is reported.
                EXPECT_EQ(m.GetMsiInstallProperties(),
                    (Map{ { QStringLiteral("P"), QStringLiteral("first") },
                        { QStringLiteral("p"), QStringLiteral("lower") } }));
                EXPECT_EQ(m.GetMsiRemoveProperties(),
                    (Map{ { QStringLiteral("Q"), QStringLiteral("first") } }));
                // This map behaves the other way round from the two above: the later R replaces
                // the earlier one, and no warning is logged. An empty key is accepted too;
                // QString() matches it because Qt compares null and empty strings as equal.
                EXPECT_EQ(m.GetMsiRemoveUpgradeProperties(),
                    (Map{ { QString(), QStringLiteral("empty") },
                        { QStringLiteral("R"), QStringLiteral("second") } }));
            },
            { "WARNING : <UnifiedPackageManifest::PushBackMsiInstallProperty>. "
              "msiInstallProperties already has value "
              "[first] for key [P]",
                "WARNING : <UnifiedPackageManifest::PushBackMsiRemoveProperty>. "
                "msiRemoveProperties already has value "
                "[first] for key [Q]" } },
        { "one location twice, in document order",
            R"("installSize":{"additionalDirs":{"[Opt]":5,"[Tmp]":1,"[Opt]":7}})",
            [](UnifiedPackageManifest const& m) {
                QVector<DataModel::InstallationSize> const sizes = m.GetAdditionalDirectorySizes();
                // The entries form a list and not a map, so a repeated location does not merge:
                // [Opt] 5, [Tmp] 1, [Opt] 7 come out as three sizes in document order.
                ASSERT_EQ(sizes.size(), 3);
                EXPECT_EQ(sizes[0].GetLocation(), QStringLiteral("[Opt]"));
                EXPECT_EQ(sizes[0].GetSize(), 5);
                EXPECT_EQ(sizes[1].GetLocation(), QStringLiteral("[Tmp]"));
                EXPECT_EQ(sizes[2].GetSize(), 7);
                // additionalDirs alone leaves the main size at its default of 0; the listed sizes
                // are not added up into it.
                EXPECT_EQ(m.GetInstallationDirectorySize(), 0);
            },
            {} },
        { "an empty additionalDirs", R"("installSize":{"additionalDirs":{}})",
            [](UnifiedPackageManifest const& m) {
                EXPECT_TRUE(m.GetAdditionalDirectorySizes().isEmpty());
                EXPECT_EQ(m.GetInstallationDirectorySize(), 0);
            },
            {} },
        { "installDir inside and outside installSize",
            R"("installDir":{"id":"root"},"installSize":{"installDir":-1,"other":"x"})",
            [](UnifiedPackageManifest const& m) {
                EXPECT_EQ(m.GetInstallationDirectory().GetId(), QStringLiteral("root"));
                // The same key has two meanings: at the top level installDir is an object with an
                // id, inside installSize it is a number of bytes. A negative number is passed on
                // as written, and the unknown key "other" is ignored without a warning.
                EXPECT_EQ(m.GetInstallationDirectorySize(), -1);
            },
            {} },
    };
    for (Row const& row : rows)
    {
        // A capture made for each row keeps one row's warnings out of the next row's comparison.
        LogCapture capture(false);
        std::unique_ptr<UnifiedPackageManifest> manifest;
        // An empty string from Thrown stands for a read that ended without an exception.
        EXPECT_EQ(Thrown([&] { manifest = Read(Component(row.members)); }), "") << row.name;
        // After an unexpected exception the pointer is still null, and the check would dereference
        // it, so the row ends here with the failure already recorded.
        if (!manifest)
            continue;
        // The checks run inside lambdas that do not know the row, so the trace is what puts the
        // row's name into their failure messages.
        SCOPED_TRACE(row.name);
        row.check(*manifest);
        EXPECT_EQ(Warnings(capture), row.warnings);
    }
}

// Covers the header, each kind of wrong JSON type and errors deep inside lists. The exact text is
// compared, so rewording a message in the reader means changing this table.
TEST(UnifiedPackageManifestReader, FirstBadKeyEndsTheReadWithoutManifest)
{
    struct Row
    {
        std::string document;
        std::string thrown;
    };
    // The N14...E names are type names in the mangled form used by GCC and Clang, where each part
    // is preceded by its length: 14 for TarvoInstaller, 9 for DataModel, 8 for Manifest. Array
    // elements, and members of objects whose keys are free, are reported with an empty name, as in
    // JSON value ''. A null exitCodes is an error and not the same as leaving the key out, and 1.5
    // is refused where a whole number is wanted.
    Row const rows[] = {
        { R"({"version":"1.0","type":"component"})",
            "schema: 'N14TarvoInstaller9DataModel8ManifestE' field 'id' not found" },
        { R"({"id":"p","version":"1.0"})",
            "schema: N14TarvoInstaller9DataModel8ManifestE field 'type' is not found." },
        { R"({"id":"p","version":"1.0","type":"Component"})",
            "core: 'Component' is unknown manifest type name. Conversion to manifest type is "
            "failed." },
        { Component(R"("visible":"true")"), "logic: JSON value 'visible' is not bool" },
        { Component(R"("permanent":1)"), "logic: JSON value 'permanent' is not bool" },
        { Component(R"("installSubDir":["a"])"),
            "logic: JSON value 'installSubDir' is not string" },
        { Component(R"("display":[])"), "logic: JSON value 'display' is not object" },
        { Component(R"("exitCodes":null)"), "logic: JSON value 'exitCodes' is not object" },
        { Component(R"("PushBackProductTag":["hpc","two words"])"),
            "logic: Incorrect productTag format: two words" },
        { Component(R"("PushBackProductTag":[1])"), "logic: JSON value '' is not string" },
        { Component(R"("payloads":["a.tgz"])"), "logic: JSON value '' is not object" },
        { Component(R"("payloads":[{"url":"http://x/"}])"),
            "schema: 'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found" },
        { Component(R"("msiInstallProperties":["A"])"),
            "logic: JSON value 'msiInstallProperties' is not object" },
        { Component(R"("msiRemoveUpgradeProperties":{"A":1})"),
            "logic: JSON value '' is not string" },
        { Component(R"("installSize":5)"), "logic: JSON value 'installSize' is not object" },
        { Component(R"("installSize":{"installDir":1.5})"),
            "logic: JSON value 'installDir' is not int64" },
        { Component(R"("installSize":{"installDir":"10"})"),
            "logic: JSON value 'installDir' is not int64" },
        { Component(R"("installSize":{"additionalDirs":[]})"),
            "logic: JSON value 'additionalDirs' is not object" },
        { Component(R"("installSize":{"additionalDirs":{"[Opt]":"5"}})"),
            "logic: JSON value '' is not int64" },
    };
    for (Row const& row : rows)
    {
        LogCapture capture(false);
        std::unique_ptr<UnifiedPackageManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(row.document); }), row.thrown) << row.document;
        // The exception leaves Read before the assignment happens, so not even the valid members
        // read earlier, such as the tag hpc before "two words", reach the caller.
        EXPECT_FALSE(manifest) << row.document;
        Lines const entries = capture.Entries();
        // The start line is logged even when the id is missing, so it comes before the header is
        // read. Exactly one start and no done line mark the broken-off read.
        EXPECT_EQ(std::count(entries.begin(), entries.end(), startLine), 1) << row.document;
        EXPECT_EQ(std::count(entries.begin(), entries.end(), doneLine), 0) << row.document;
    }
}

namespace {

class SignedUnifiedPackageManifest : public ::testing::Test
{
protected:
    // gtest runs this once before the first test of the suite, so the root is trusted by the time
    // any test checks a signature. Validity is asserted first because there is no root worth
    // trusting without it.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TestPki::Get().IsValid());
        ASSERT_EQ(TestPki::Get().TrustRoot(), "");
    }

    // A signed copy of the fixture in this test's own folder.
    QString SignedCopy()
    {
        return TestPki::Get().SignedCopy(fixture,
            folder.filePath(QStringLiteral("tools.compiler.json")));
    }

    // gtest builds a new fixture object for each test, so each test signs its copy in a fresh
    // folder, which QTemporaryDir deletes afterwards. The file changed in one test can't reach
    // another.
    QTemporaryDir folder;
};

} // namespace

// The checked load has to give the same content as the plain one, hence the shared helper.
TEST_F(SignedUnifiedPackageManifest, ReadsTheVerifiedFixture)
{
    QString const path = SignedCopy();
    std::unique_ptr<UnifiedPackageManifest> manifest;
    EXPECT_EQ(Thrown([&] {
        manifest = ManifestLoader::FromFileChecked<UnifiedPackageManifest>(path);
    }),
        "");
    ASSERT_TRUE(manifest);
    ExpectFixtureContent(*manifest);
}

// Shows that the signature is tied to the exact bytes of the file and not to the JSON values in
// it.
TEST_F(SignedUnifiedPackageManifest, RefusesTheFixtureChangedAfterSigning)
{
    QString const path = SignedCopy();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // A line feed after the document is plain whitespace to a JSON parser, so the content would
    // still read the same. Only the signature check can be what refuses it.
    file.write("\n");
    // Closing writes out the buffered byte. Without it the load below could still see the file as
    // it was signed.
    file.close();
    std::unique_ptr<UnifiedPackageManifest> manifest;
    EXPECT_EQ(Thrown([&] {
        manifest = ManifestLoader::FromFileChecked<UnifiedPackageManifest>(path);
    }),
        "signature: Failed to load manifest file.\nCannot validate digital signature of JSON "
        "document "
            + path.toStdString() + ", signature is incorrect of signature file is missing.");
    EXPECT_FALSE(manifest);
}
