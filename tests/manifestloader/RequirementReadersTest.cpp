// The operating-system definition, operating-system requirement and IDE requirement readers.

#include "manifestloader/RequirementReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using DataModel::IDE;
using DataModel::OperatingSystem;
using DataModel::OperatingSystemType;
using DataModel::PreRequisiteType;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Range text expected when "version" is absent. It is also what a default-constructed definition
// or IDE prints, so rows that expect an exception use it too.
std::string const allVersions = "[0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]";
// The quoted part is the mangled type name in the form GCC and Clang use, where each name follows
// its length: 14 for TarvoInstaller, 9 for DataModel, 25 for OperatingSystemDefinition. Renaming
// the class or a namespace changes this text. The "schema" prefix is KindOf's word for
// ManifestSchemaException.
std::string const definitionNotFound =
    "schema: 'N14TarvoInstaller9DataModel25OperatingSystemDefinitionE' field 'type' not found";

// Flattens a list into one string so that a table row can state content and order together.
// Entries are joined by one space with none in front of the first, and an empty list gives "".
std::string Describe(QVector<DataModel::OperatingSystemDefinition> const& definitions)
{
    std::string described;
    for (DataModel::OperatingSystemDefinition const& definition : definitions)
        described += (described.empty() ? "" : " ") + definition.ToString().toStdString();
    return described;
}

} // namespace

// Each row is parsed, read inside Thrown, and then compared both by exception text and by the
// state of the result. Checking the state after a failure as well shows that a refused object
// leaves the caller's definition untouched.
TEST(JsonObjectToOperatingSystemDefinition, ReadsTypeAndRange)
{
    struct Row
    {
        std::string json;
        OperatingSystem system;
        OperatingSystemType family;
        std::string range;
        // "" means that the reader must return normally, because Thrown gives an empty string when
        // nothing is caught.
        std::string thrown;
    };
    // Values are matched without regard to case ("UBUNTU", "debian", "windowsServer"), but keys
    // are not: "Type" counts as missing and gives the schema error. A key that is present with
    // null is a different failure, a logic error about the value's kind. Names are not trimmed, so
    // "ubuntu " with its trailing space is refused, and a bare "1.0" without brackets is no range.
    Row const rows[] = {
        { R"j({"type":"UBUNTU"})j", OperatingSystem::Ubuntu, OperatingSystemType::Linux,
            allVersions, "" },
        { R"j({"version":"[10,12)","type":"debian","other":1})j", OperatingSystem::Debian,
            OperatingSystemType::Linux, "[10,12)", "" },
        { R"j({"type":"windowsServer","version":"(,2019]"})j", OperatingSystem::WindowsServer,
            OperatingSystemType::Windows, "(,2019]", "" },
        { R"j({})j", OperatingSystem::Unknown, OperatingSystemType::Unknown, allVersions,
            definitionNotFound },
        { R"j({"Type":"ubuntu","version":"[1]"})j", OperatingSystem::Unknown,
            OperatingSystemType::Unknown, allVersions, definitionNotFound },
        { R"j({"type":null})j", OperatingSystem::Unknown, OperatingSystemType::Unknown, allVersions,
            "logic: JSON value 'type' is not string" },
        { R"j({"type":"ubuntu "})j", OperatingSystem::Unknown, OperatingSystemType::Unknown,
            allVersions, "logic: Incorrect OS: ubuntu " },
        { R"j({"type":""})j", OperatingSystem::Unknown, OperatingSystemType::Unknown, allVersions,
            "logic: Incorrect OS: " },
        { R"j({"type":"ubuntu","version":"1.0"})j", OperatingSystem::Unknown,
            OperatingSystemType::Unknown, allVersions,
            "logic: Incorrect version range format: 1.0" },
        { R"j({"type":"ubuntu","version":["[1]"]})j", OperatingSystem::Unknown,
            OperatingSystemType::Unknown, allVersions,
            "logic: JSON value 'version' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // ASSERT leaves the whole test at the first text that does not parse, since reading such a
        // document would say nothing about the reader. The EXPECT checks below let the remaining
        // rows run.
        ASSERT_TRUE(json.Parsed()) << row.json;
        // Declared outside the lambda so that it outlives a throw. The assignment happens only
        // after the reader returns, so a failing row still sees Unknown and the full range, even
        // when "type" itself was valid, as in the row with version "1.0".
        DataModel::OperatingSystemDefinition definition;
        EXPECT_EQ(Thrown(
                      [&] { definition = JsonObjectToOperatingSystemDefinition(json.Object()); }),
            row.thrown)
            << row.json;
        EXPECT_EQ(definition.GetOperatingSystem(), row.system) << row.json;
        EXPECT_EQ(definition.GetOperatingSystemType(), row.family) << row.json;
        EXPECT_EQ(definition.GetVersion().ToString().toStdString(), row.range) << row.json;
    }
}

// Covers the two ways the reader handles bad input: an unknown severity word or a duplicate entry
// is logged and reading goes on, while a value of the wrong JSON kind or a bad definition throws.
TEST(JsonObjectToSupportedOperatingSystem, SeverityListsDuplicatesAndErrors)
{
    struct Row
    {
        std::string json;
        PreRequisiteType type;
        std::string supported;
        std::string unsupported;
        // The complete list of expected log entries, in order; {} therefore demands that nothing
        // was logged.
        std::vector<std::string> log;
        std::string thrown;
    };
    // A definition prints as name, dash, range, so this is the text of an Ubuntu entry without a
    // "version".
    std::string const ubuntu = "Ubuntu-" + allVersions;
    // A list may be given as one object or as an array. Duplicates are judged by system and range
    // together: of "ubuntu", "Ubuntu" and "ubuntu" with [20,), the second is logged and dropped
    // and the third stays. The same system may stand in both lists without a log entry. Array
    // elements have no name, hence the '' in the message for "unsupported":["ubuntu"]. One bad
    // element fails the whole read, so the valid Ubuntu entry before it does not reach the result.
    Row const rows[] = {
        { R"j({})j", PreRequisiteType::Warning, "", "", {}, "" },
        { R"j({"type":"critical-retry"})j", PreRequisiteType::Critical, "", "", {}, "" },
        { R"j({"type":"CRITICAL"})j", PreRequisiteType::Critical, "", "", {}, "" },
        { R"j({"type":"WARNING"})j", PreRequisiteType::Warning, "", "", {}, "" },
        { R"j({"type":"fatal"})j", PreRequisiteType::Warning, "", "",
            { "WARNING : <ManifestLoader::JsonObjectToSupportedOperatingSystem> Unknown "
              "prerequisite type 'fatal' is "
              "ignored, the default severity stays" },
            "" },
        { R"j({"type":" critical%2"})j", PreRequisiteType::Warning, "", "",
            { "WARNING : <ManifestLoader::JsonObjectToSupportedOperatingSystem> Unknown "
              "prerequisite type ' critical%2' "
              "is ignored, the default severity stays" },
            "" },
        { R"j({"type":"critical","supported":{"type":"ubuntu"},"unsupported":[{"type":"fedora","version":"[30,)"},
             {"type":"ubuntu"}]})j",
            PreRequisiteType::Critical, ubuntu, "Fedora-[30,) " + ubuntu, {}, "" },
        { R"j({"supported":[{"type":"ubuntu"},{"type":"Ubuntu"},{"type":"ubuntu","version":"[20,)"}]})j",
            PreRequisiteType::Warning, ubuntu + " Ubuntu-[20,)", "",
            { "WARNING : <SupportedOS::PushBackSupportedOperatingSystem>. SupportedOperatingSystem "
              "already has "
              "OperatingSystemDefinition ["
                + ubuntu + "] in supported list" },
            "" },
        { R"j({"supported":[],"unsupported":[]})j", PreRequisiteType::Warning, "", "", {}, "" },
        { R"j({"type":1})j", PreRequisiteType::Warning, "", "", {},
            "logic: JSON value 'type' is not string" },
        { R"j({"supported":"ubuntu"})j", PreRequisiteType::Warning, "", "", {},
            "logic: JSON value 'supported' is not object" },
        { R"j({"unsupported":["ubuntu"]})j", PreRequisiteType::Warning, "", "", {},
            "logic: JSON value '' is not object" },
        { R"j({"supported":[{"type":"ubuntu"},{"version":"[1]"}]})j", PreRequisiteType::Warning, "",
            "", {}, definitionNotFound },
        { R"j({"unsupported":[{"type":"windows"}]})j", PreRequisiteType::Warning, "", "", {},
            "logic: Incorrect OS: windows" },
    };
    for (Row const& row : rows)
    {
        // Created anew for each row and before the reader runs, so that the comparison at the end
        // of the loop body concerns this row's messages.
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // Starts as Warning with two empty lists, which is exactly what the throwing rows expect
        // to find afterwards.
        DataModel::SupportedOperatingSystem requirement;
        EXPECT_EQ(Thrown(
                      [&] { requirement = JsonObjectToSupportedOperatingSystem(json.Object()); }),
            row.thrown)
            << row.json;
        EXPECT_EQ(requirement.GetType(), row.type) << row.json;
        EXPECT_EQ(Describe(requirement.GetSupportedOperatingSystems()), row.supported) << row.json;
        EXPECT_EQ(Describe(requirement.GetUnSupportedOperatingSystems()), row.unsupported)
            << row.json;
        EXPECT_EQ(capture.Entries(), row.log) << row.json;
    }
}

// Follows the pattern of the operating-system definition test: type and range are checked after a
// successful read and after a throw.
TEST(JsonObjectToSupportedIDE, ReadsTypeAndRange)
{
    struct Row
    {
        std::string json;
        IDE ide;
        std::string range;
        std::string thrown;
    };
    // Differs from definitionNotFound only in the mangled class name, here 12 characters long for
    // SupportedIDE.
    std::string const notFound =
        "schema: 'N14TarvoInstaller9DataModel12SupportedIDEE' field 'type' not found";
    // Several spellings lead to an IDE value, such as "VisualStudio2019" to VS2019, but a bare
    // "2019" is refused. The two bad versions fail for different reasons: "16.0" is a string
    // without range brackets, while 16 is not a string at all. In both cases the valid "xcode" is
    // lost with the exception and the IDE stays Unknown.
    Row const rows[] = {
        // Xcode has a name here although the reader table of IDE names lacks it.
        { R"j({"type":"xcode"})j", IDE::Xcode, allVersions, "" },
        { R"j({"type":"Eclipse CDT","version":"[4.7,)"})j", IDE::Eclipse, "[4.7,)", "" },
        { R"j({"type":"VisualStudio2019","version":"[16.0,17.0)"})j", IDE::VS2019, "[16.0,17.0)",
            "" },
        { R"j({"type":"VS2010"})j", IDE::VS2010, allVersions, "" },
        { R"j({})j", IDE::Unknown, allVersions, notFound },
        { R"j({"TYPE":"xcode"})j", IDE::Unknown, allVersions, notFound },
        { R"j({"type":"vs2012"})j", IDE::Unknown, allVersions, "logic: Incorrect IDE: vs2012" },
        { R"j({"type":"2019"})j", IDE::Unknown, allVersions, "logic: Incorrect IDE: 2019" },
        { R"j({"type":true})j", IDE::Unknown, allVersions,
            "logic: JSON value 'type' is not string" },
        { R"j({"type":"xcode","version":"16.0"})j", IDE::Unknown, allVersions,
            "logic: Incorrect version range format: 16.0" },
        { R"j({"type":"xcode","version":16})j", IDE::Unknown, allVersions,
            "logic: JSON value 'version' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        DataModel::SupportedIDE ide;
        EXPECT_EQ(Thrown([&] { ide = JsonObjectToSupportedIDE(json.Object()); }), row.thrown)
            << row.json;
        EXPECT_EQ(ide.GetIDE(), row.ide) << row.json;
        EXPECT_EQ(ide.GetVersion().ToString().toStdString(), row.range) << row.json;
    }
}
