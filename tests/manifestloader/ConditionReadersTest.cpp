// The condition, installation-condition, custom-action and deferred custom-action readers.

#include "manifestloader/ConditionReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using DataModel::ExecutionType;
using DataModel::HostArchitecture;
using DataModel::IDE;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Pattern for errors about a missing key; Fill puts the key in place of %1. The type is written as
// the Itanium C++ ABI encodes it, each part preceded by its length, as in 12CustomAction.
std::string const customNotFound =
    "schema: 'N14TarvoInstaller9DataModel12CustomActionE' field '%1' not found";
std::string const deferredNotFound =
    "schema: 'N14TarvoInstaller9DataModel20DeferredCustomActionE' field '%1' not found";
// Needs no placeholder, since expression is the one key whose absence is tested for conditions.
std::string const expressionNotFound =
    "schema: 'N14TarvoInstaller9DataModel9ConditionE' field 'expression' not found";

// The text is taken by value, so the shared patterns stay unchanged. It has to contain %1:
// otherwise find returns npos and replace throws std::out_of_range.
std::string Fill(std::string text, std::string const& key)
{
    return text.replace(text.find("%1"), 2, key);
}

// Turns the list into one string that a row can hold: the number of the IDE directly followed by
// its version range, with a blank between entries. An empty list gives an empty string.
std::string Describe(QVector<DataModel::SupportedIDE> const& ides)
{
    std::string described;
    for (DataModel::SupportedIDE const& ide : ides)
        described += (described.empty() ? "" : " ") + std::to_string(static_cast<int>(ide.GetIDE()))
            + ide.GetVersion().ToString().toStdString();
    return described;
}

} // namespace

// Runs the same rows through three readers. Their errors name the base type Condition, so one set
// of expected texts fits them.
TEST(JsonObjectToCondition, AllThreeReadTheExpressionAndNameTheBase)
{
    // The readers return different types. Wrapping them in functions that give just the expression
    // lets one loop handle them.
    std::function<QString(Core::Json::JsonObject const&)> const readers[] = {
        [](auto const& json) { return JsonObjectToCondition(json).GetExpression(); },
        [](auto const& json) { return JsonObjectToDetectionCondition(json).GetExpression(); },
        [](auto const& json) { return JsonObjectToExecutionCondition(json).GetExpression(); },
    };
    struct Row
    {
        std::string json;
        char const* expression;
        std::string thrown;
    };
    // The expression is taken over unchanged, with its outer blanks and the %1 in it, and may be
    // empty. Key names are case-sensitive, so Expression counts as missing. A null value is
    // present but of the wrong type, which gives another error than a missing key.
    Row const rows[] = {
        { R"j({"expression":" [A] == 'x' %1 ","other":[]})j", " [A] == 'x' %1 ", "" },
        { R"j({"expression":""})j", "", "" },
        { R"j({})j", "", expressionNotFound },
        { R"j({"Expression":"x"})j", "", expressionNotFound },
        { R"j({"expression":null})j", "", "logic: JSON value 'expression' is not string" },
        { R"j({"expression":true})j", "", "logic: JSON value 'expression' is not string" },
    };
    for (auto const& read : readers)
    {
        for (Row const& row : rows)
        {
            ParsedJson const json(row.json);
            ASSERT_TRUE(json.Parsed()) << row.json;
            // Made anew for each row and left empty when the reader throws, which is why failing
            // rows expect an empty expression.
            QString expression;
            EXPECT_EQ(Thrown([&] { expression = read(json.Object()); }), row.thrown) << row.json;
            EXPECT_EQ(expression, QString::fromLatin1(row.expression)) << row.json;
        }
    }
}

// No key of an installation condition is required. Without supportedOS the requirement has type
// Warning and an empty list of systems.
TEST(JsonObjectToInstallationCondition, EmptyObjectGivesTheDefaults)
{
    ParsedJson const json("{}");
    DataModel::InstallationCondition const condition =
        JsonObjectToInstallationCondition(json.Object());
    EXPECT_FALSE(condition.GetRequireAdminRights());
    EXPECT_TRUE(condition.GetExpression().isEmpty());
    EXPECT_EQ(condition.GetSupportedOperatingSystem().GetType(),
        DataModel::PreRequisiteType::Warning);
    EXPECT_TRUE(condition.GetSupportedOperatingSystem().GetSupportedOperatingSystems().isEmpty());
    EXPECT_TRUE(condition.GetSupportedIDEs().isEmpty());
    EXPECT_TRUE(condition.GetSupportedHostArchitectures().isEmpty());
}

TEST(JsonObjectToInstallationCondition, EveryKeyDuplicatesAndErrors)
{
    // One document with the expected state of the condition, the exact log and the exception. The
    // ides column holds text as Describe makes it.
    struct Row
    {
        std::string json;
        bool admin;
        char const* expression;
        int osCount;
        std::string ides;
        QVector<HostArchitecture> architectures;
        std::vector<std::string> log;
        std::string thrown;
    };
    // The delimiter j is needed because a range such as [15.0,16.0) followed by a quote would end
    // a plain raw string. In the first row vs2017 is number 5, and xcode, number 7, has no version
    // and gets the widest range. The second x64 is dropped with a warning. A single supportedIDE
    // object works like a list of one, but supportedHostArchitecture has to be an array. IDE names
    // ignore case, so vs2019 and VS2019 with equal ranges are duplicates; architecture names do
    // not, so X64 is unknown.
    Row const rows[] = {
        { R"j({"requireAdminRights":true,"expression":"e","supportedOS":{"type":"critical","supported":
              [{"type":"ubuntu"},{"type":"debian"}]},"supportedIDE":[{"type":"vs2017","version":"[15.0,16.0)"},
              {"type":"xcode"}],"supportedHostArchitecture":["x64","x64","x86"]})j",
            true, "e", 2, "5[15.0,16.0) 7[0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]",
            { HostArchitecture::X64, HostArchitecture::X86 },
            { "WARNING : <InstallationCondition::PushBackSupportedHostArchitecture>. "
              "InstallationCondition already has "
              "supportedHostArchitecture [1]" },
            "" },
        { R"j({"supportedIDE":{"type":"eclipse","version":"[4.7,)"}})j", false, "", 0, "1[4.7,)",
            {}, {}, "" },
        { R"j({"supportedIDE":[{"type":"vs2019","version":"[16.0]"},{"type":"VS2019","version":"[16.0]"}],
              "supportedHostArchitecture":[]})j",
            false, "", 0, "6[16.0]", {},
            { "WARNING : <InstallationCondition::PushBackSupportedIDE>. InstallationCondition "
              "already has SupportedIDE "
              "[6,[16.0]]" },
            "" },
        { R"j({"requireAdminRights":1})j", false, "", 0, "", {}, {},
            "logic: JSON value 'requireAdminRights' is not bool" },
        { R"j({"expression":5})j", false, "", 0, "", {}, {},
            "logic: JSON value 'expression' is not string" },
        // One requirement per condition: a list is the wrong type here.
        { R"j({"supportedOS":[{"type":"critical"}]})j", false, "", 0, "", {}, {},
            "logic: JSON value 'supportedOS' is not object" },
        { R"j({"supportedOS":{"type":7}})j", false, "", 0, "", {}, {},
            "logic: JSON value 'type' is not string" },
        { R"j({"supportedIDE":[{}]})j", false, "", 0, "", {}, {},
            "schema: 'N14TarvoInstaller9DataModel12SupportedIDEE' field 'type' not found" },
        { R"j({"supportedIDE":["xcode"]})j", false, "", 0, "", {}, {},
            "logic: JSON value '' is not object" },
        { R"j({"supportedHostArchitecture":"x64"})j", false, "", 0, "", {}, {},
            "logic: JSON value 'supportedHostArchitecture' is not array" },
        { R"j({"supportedHostArchitecture":["x86","X64"]})j", false, "", 0, "", {}, {},
            "schema: Unknown Host Architecture!" },
        { R"j({"supportedHostArchitecture":[1]})j", false, "", 0, "", {}, {},
            "logic: JSON value '' is not string" },
    };
    for (Row const& row : rows)
    {
        // Created per row, so that warnings of one row do not show up in the next.
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // Keeps its defaults when the reader throws. Failing rows therefore expect an empty
        // condition, even the one where x86 is valid and stands before the unknown X64.
        DataModel::InstallationCondition condition;
        EXPECT_EQ(Thrown([&] { condition = JsonObjectToInstallationCondition(json.Object()); }),
            row.thrown)
            << row.json;
        EXPECT_EQ(condition.GetRequireAdminRights(), row.admin) << row.json;
        EXPECT_EQ(condition.GetExpression(), QString::fromLatin1(row.expression)) << row.json;
        EXPECT_EQ(condition.GetSupportedOperatingSystem().GetSupportedOperatingSystems().size(),
            row.osCount)
            << row.json;
        EXPECT_EQ(Describe(condition.GetSupportedIDEs()), row.ides) << row.json;
        EXPECT_EQ(condition.GetSupportedHostArchitectures(), row.architectures) << row.json;
        // Compares the complete log, so a row with an empty list also demands that nothing was
        // logged.
        EXPECT_EQ(capture.Entries(), row.log) << row.json;
    }
    // Checked apart because the rows have no column for the type of the requirement. The name
    // critical-retry is read as Critical, and the list of systems may be absent.
    ParsedJson const critical(R"j({"supportedOS":{"type":"critical-retry"}})j");
    EXPECT_EQ(JsonObjectToInstallationCondition(critical.Object())
                  .GetSupportedOperatingSystem()
                  .GetType(),
        DataModel::PreRequisiteType::Critical);
}

// Gives each key a value different from its default, so that a key that is not read or ends up in
// the wrong field is noticed. The unknown key is there to be ignored.
TEST(JsonObjectToCustomAction, EveryKeyReachesItsGetter)
{
    ParsedJson const json(R"j({"id":"{A1}.step-2","executionCondition":{"expression":"[Mode] == 1"},
        "workingDirectory":"[InstallDir]","fileName":"bin/step","function":"Run","ignoreFailure":true,
        "deferred":true,"executionType":"PRE-REMOVE","parameters":["-a","-a","-b"],
        "certificateFileNames":["b.pem","a.pem"],"unknown":{"x":1}})j");
    DataModel::CustomAction const action = JsonObjectToCustomAction(json.Object());
    EXPECT_EQ(action.GetId(), QStringLiteral("{A1}.step-2"));
    EXPECT_EQ(action.GetExecutionCondition().GetExpression(), QStringLiteral("[Mode] == 1"));
    EXPECT_EQ(action.GetWorkingDirectory(), QStringLiteral("[InstallDir]"));
    EXPECT_EQ(action.GetFileName(), QStringLiteral("bin/step"));
    EXPECT_EQ(action.GetFunction(), QStringLiteral("Run"));
    EXPECT_TRUE(action.GetIgnoreFailure());
    EXPECT_TRUE(action.GetDeferredFlag());
    // The name was given in capitals; case does not matter for execution types.
    EXPECT_EQ(action.GetExecutionType(), ExecutionType::PreRemove);
    // Repeated parameters are kept in their order, unlike architectures in an installation
    // condition, because -a -a -b is a command line and not a set.
    EXPECT_EQ(action.GetParameters(), (QVector<QString>{ "-a", "-a", "-b" }));
    EXPECT_EQ(action.GetCertificateFileNames(), (QVector<QString>{ "b.pem", "a.pem" }));
}

// Where a row has several faults, the one expected is that of the key read first, so the rows also
// fix the order of reading.
TEST(JsonObjectToCustomAction, DefaultsExecutionTypesAndErrorsInKeyOrder)
{
    struct Row
    {
        std::string json;
        ExecutionType type;
        QVector<QString> parameters;
        std::string thrown;
    };
    // The first rows show that case is ignored in the execution type and that a single string
    // becomes a list of one parameter. A missing type and an unknown one give the same error, and
    // neither a lost hyphen nor a trailing blank is forgiven. The id is read first, then
    // executionCondition, workingDirectory, fileName and the two flags, with executionType after
    // them: a bad ignoreFailure is reported although the type is missing too. An id with a line
    // break at its end is refused, which a pattern ending in a plain $ could let through.
    Row const rows[] = {
        { R"j({"id":"a","fileName":"f","executionType":"pre-install"})j", ExecutionType::PreInstall,
            {}, "" },
        { R"j({"id":"a","fileName":"f","executionType":"Post-Install","parameters":[]})j",
            ExecutionType::PostInstall, {}, "" },
        { R"j({"id":"a","fileName":"f","executionType":"post-remove","parameters":"--all"})j",
            ExecutionType::PostRemove, { "--all" }, "" },
        { R"j({"id":"a","fileName":"f"})j", ExecutionType::PostInstall, {},
            "schema: N14TarvoInstaller9DataModel12CustomActionE field 'executionType' is not "
            "found." },
        { R"j({"id":"a","fileName":"f","executionType":"postinstall"})j",
            ExecutionType::PostInstall, {},
            "schema: N14TarvoInstaller9DataModel12CustomActionE field 'executionType' is not "
            "found." },
        { R"j({"id":"a","fileName":"f","executionType":"pre-install "})j",
            ExecutionType::PostInstall, {},
            "schema: N14TarvoInstaller9DataModel12CustomActionE field 'executionType' is not "
            "found." },
        { R"j({"id":"a","fileName":"f","executionType":0})j", ExecutionType::PostInstall, {},
            "logic: JSON value 'executionType' is not string" },
        { R"j({"fileName":"f","executionType":"pre-install"})j", ExecutionType::PostInstall, {},
            Fill(customNotFound, "id") },
        // Keys are read in order: the first failing one decides.
        { R"j({"id":"a"})j", ExecutionType::PostInstall, {}, Fill(customNotFound, "fileName") },
        { R"j({"id":"a b"})j", ExecutionType::PostInstall, {}, "logic: Incorrect id format: a b" },
        { R"j({"id":"a\n","fileName":"f","executionType":"pre-install"})j",
            ExecutionType::PostInstall, {}, "logic: Incorrect id format: a\n" },
        { R"j({"id":"a","executionCondition":{},"fileName":"f","executionType":"pre-install"})j",
            ExecutionType::PostInstall, {}, expressionNotFound },
        { R"j({"id":"a","executionCondition":"x","fileName":"f","executionType":"pre-install"})j",
            ExecutionType::PostInstall, {},
            "logic: JSON value 'executionCondition' is not object" },
        { R"j({"id":"a","workingDirectory":1})j", ExecutionType::PostInstall, {},
            "logic: JSON value 'workingDirectory' is not string" },
        { R"j({"id":"a","fileName":"f","ignoreFailure":"true"})j", ExecutionType::PostInstall, {},
            "logic: JSON value 'ignoreFailure' is not bool" },
        { R"j({"id":"a","fileName":"f","deferred":0,"executionType":"pre-install"})j",
            ExecutionType::PostInstall, {}, "logic: JSON value 'deferred' is not bool" },
        { R"j({"id":"a","fileName":"f","executionType":"pre-install","parameters":[1]})j",
            ExecutionType::PostInstall, {}, "logic: JSON value '' is not string" },
        { R"j({"id":"a","fileName":"f","executionType":"pre-install","certificateFileNames":{}})j",
            ExecutionType::PostInstall, {},
            "logic: JSON value 'certificateFileNames' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // Stays as constructed when the reader throws. Its execution type is then PostInstall,
        // which is why failing rows expect that value and no parameters.
        DataModel::CustomAction action;
        EXPECT_EQ(Thrown([&] { action = JsonObjectToCustomAction(json.Object()); }), row.thrown)
            << row.json;
        EXPECT_EQ(action.GetExecutionType(), row.type) << row.json;
        EXPECT_EQ(action.GetParameters(), row.parameters) << row.json;
        // No successful row sets these optional keys, so they have to show their defaults. Failing
        // rows are left out.
        if (row.thrown.empty())
        {
            EXPECT_TRUE(action.GetExecutionCondition().GetExpression().isEmpty()) << row.json;
            EXPECT_FALSE(action.GetIgnoreFailure()) << row.json;
            EXPECT_FALSE(action.GetDeferredFlag()) << row.json;
            EXPECT_TRUE(action.GetWorkingDirectory().isEmpty()) << row.json;
        }
    }
}

// A deferred action knows fewer keys than a full one. Those it does not know may hold anything,
// since they are not read.
TEST(JsonObjectToDeferredCustomAction, ReadsItsKeysAndIgnoresTheFullActionsOnes)
{
    // The last four keys carry values on which JsonObjectToCustomAction would throw: an unknown
    // type, a number for a folder, a string for a flag and a list for an object. Reading without
    // an error proves that they are skipped.
    ParsedJson const json(
        R"j({"id":"d.1","fileName":"lib/libstep.so","function":"Step","ignoreFailure":true,
        "parameters":"x","certificateFileNames":["c.pem","c.pem"],"executionType":"bogus","workingDirectory":5,
        "deferred":"no","executionCondition":[]})j");
    DataModel::DeferredCustomAction const action = JsonObjectToDeferredCustomAction(json.Object());
    EXPECT_EQ(action.GetId(), QStringLiteral("d.1"));
    EXPECT_EQ(action.GetFileName(), QStringLiteral("lib/libstep.so"));
    EXPECT_EQ(action.GetFunction(), QStringLiteral("Step"));
    EXPECT_TRUE(action.GetIgnoreFailure());
    // As in a full action, a single string becomes a list of one.
    EXPECT_EQ(action.GetParameters(), QVector<QString>{ "x" });
    // The certificate names keep their repeats as well.
    EXPECT_EQ(action.GetCertificateFileNames(), (QVector<QString>{ "c.pem", "c.pem" }));

    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // An empty fileName is accepted, because the key just has to exist, while an empty id breaks
    // the id format. Optional keys may be left out, but if present they need the right type: null
    // for ignoreFailure is an error and does not mean false.
    Row const rows[] = {
        { R"j({"id":"d","fileName":""})j", "" },
        { R"j({"fileName":"f"})j", Fill(deferredNotFound, "id") },
        { R"j({"id":"d"})j", Fill(deferredNotFound, "fileName") },
        { R"j({"id":"","fileName":"f"})j", "logic: Incorrect id format: " },
        { R"j({"id":"d","fileName":"f","function":[]})j",
            "logic: JSON value 'function' is not string" },
        { R"j({"id":"d","fileName":"f","ignoreFailure":null})j",
            "logic: JSON value 'ignoreFailure' is not bool" },
        { R"j({"id":"d","fileName":"f","parameters":[true]})j",
            "logic: JSON value '' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // The returned action is dropped, as these rows are about the exception alone; an empty
        // text means that none may be thrown.
        EXPECT_EQ(Thrown([&] { JsonObjectToDeferredCustomAction(json.Object()); }), row.thrown)
            << row.json;
    }
}
