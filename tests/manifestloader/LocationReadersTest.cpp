// Role-dependent locations, installation and download directories, start-up products and
// package states. CTest runs this executable twice: as the user of the run (root in CI:
// the per-machine values) and as nobody (the per-user values); every expectation names
// both and the role of the process picks one.

#include "manifestloader/LocationReaders.h"
#include "core/utils/AdminRights.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <iostream>
#include <string>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using DataModel::RoleDependentData;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Asks the system for the effective user instead of calling HasAdminRights, so the expectations do
// not lean on the code under test. The first test compares the two answers.
bool PerMachine()
{
    return geteuid() == 0;
}

std::string S(QString const& text)
{
    return text.toStdString();
}

// Shows the value of the current role alone. A mistake in the other half of a pair appears only
// when the executable runs in the other role.
std::string Describe(RoleDependentData<QString> const& pair)
{
    return S(pair.GetCurrent());
}

// "id|linux|windows|mac|fixed", each path as the current role sees it.
std::string Describe(DataModel::InstallationDirectory const& directory)
{
    // Uses the getters of the three platforms and not GetPath, which would hide the Windows and
    // Mac pairs on a Linux run.
    return S(directory.GetId()) + "|" + Describe(directory.GetLinuxPath()) + "|"
        + Describe(directory.GetWindowsPath()) + "|" + Describe(directory.GetMacPath()) + "|"
        + (directory.GetFixed() ? "fixed" : "free");
}

// The order is linux, windows, mac. A directory without paths gives "||", so an empty part still
// keeps its place.
std::string Describe(DataModel::DownloadDirectory const& directory)
{
    return Describe(directory.GetLinuxPath()) + "|" + Describe(directory.GetWindowsPath()) + "|"
        + Describe(directory.GetMacPath());
}

// A product without a language ends in a bare bar, as in "suite|2023.1|", which keeps it apart
// from one whose language became en-us.
std::string Describe(DataModel::StartupProduct const& product)
{
    return S(product.GetId()) + "|" + S(product.GetVersion().ToString()) + "|"
        + S(product.GetLanguage());
}

// Kind and installation state are printed as the numbers of their enumerators, for example 1 for
// product, 10 for statemanifest and 0 for installed. Reordering either enum therefore changes the
// expected texts of the rows below.
std::string Describe(DataModel::PackageState const& state)
{
    return S(state.GetId()) + "|" + S(state.GetVersion().ToString()) + "|"
        + std::to_string(static_cast<int>(state.GetType())) + "|" + S(state.GetLanguage()) + "|"
        + std::to_string(static_cast<int>(state.GetInstallationState())) + "|"
        + S(state.GetInstallationDirectory()) + "|" + std::to_string(state.GetInstallationSize());
}

// A JSON text with what the reader gives per role (the record described, or what it
// throws); one expectation serves both roles.
struct Row
{
    // For results that do not depend on the role, errors above all: the one text is stored for
    // both.
    Row(std::string json, std::string both)
        : json(json)
        , perMachine(both)
        , perUser(both)
    {
    }
    // Takes a text for each role, per machine first. Which constructor a row gets depends on the
    // number of strings in its braces, so leaving one out silently turns the row into the form for
    // both roles.
    Row(std::string json, std::string perMachine, std::string perUser)
        : json(json)
        , perMachine(perMachine)
        , perUser(perUser)
    {
    }

    std::string json;
    std::string perMachine;
    std::string perUser;
};

// Runs one reader over all rows. The reader's return type selects the Describe overload, and a new
// overload has to stand above this template: the records live in the DataModel namespace, so
// argument-dependent lookup would not find one declared further down.
template <typename Reader, std::size_t N>
void CheckRows(Row const (&rows)[N], Reader reader, char const* name)
{
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // Ends CheckRows, not the test that called it. The other rows of this reader are skipped,
        // while a caller that loops over readers goes on with the next one.
        ASSERT_TRUE(json.Parsed()) << row.json;
        std::string described;
        // If the reader throws, described stays empty and the error text takes its place in the
        // comparison below.
        std::string const thrown = Thrown([&] { described = Describe(reader(json.Object())); });
        std::string const& expected = PerMachine() ? row.perMachine : row.perUser;
        // One comparison covers success and failure. When a row that should succeed throws, the
        // error text appears as the actual value, so the cause is visible in the test output.
        EXPECT_EQ(thrown.empty() ? described : thrown, expected) << name << " " << row.json;
    }
}

// The mangled name of the base class Manifest. The package state reader reports faults in id,
// version and type under this name, but a fault in installState under its own.
std::string const kManifestType = "N14TarvoInstaller9DataModel8ManifestE";

} // namespace

// The base of all other expectations here: if HasAdminRights and the effective user disagreed, the
// rows would be judged by the wrong role. The printed line shows in the log which of the two runs
// this is.
TEST(RoleDependentData, RunsInTheRoleOfTheEffectiveUser)
{
    EXPECT_EQ(Core::Utils::HasAdminRights(), PerMachine());
    std::cout << "[ role     ] " << (PerMachine() ? "per machine" : "per user") << std::endl;
}

// Fills a pair step by step. A role whose value is not set gets an empty string, even when the
// other role has one.
TEST(RoleDependentData, GetCurrentGivesTheRoleValueWithoutFallback)
{
    RoleDependentData<QString> pair;
    EXPECT_TRUE(pair.GetCurrent().isEmpty());
    pair.SetPerUser(QStringLiteral("/home/u/tarvo"));
    // As root this is still empty, although a per-user value exists; falling back would hand a
    // user's path to a per-machine installation.
    EXPECT_EQ(pair.GetCurrent(), PerMachine() ? QString() : QStringLiteral("/home/u/tarvo"));
    pair.SetPerMachine(QStringLiteral("/opt/tarvo"));
    EXPECT_EQ(pair.GetCurrent(),
        PerMachine() ? QStringLiteral("/opt/tarvo") : QStringLiteral("/home/u/tarvo"));
    // The mirror case: with only the per-machine value set, an ordinary user gets an empty string.
    RoleDependentData<QString> machineOnly;
    machineOnly.SetPerMachine(QStringLiteral("/opt/tarvo"));
    EXPECT_EQ(machineOnly.GetCurrent(), PerMachine() ? QStringLiteral("/opt/tarvo") : QString());
    // A copy keeps both values.
    RoleDependentData<QString> const copy = pair;
    // Clears the source after the copy. Had the copy merely referred to the same values, it would
    // now be empty as well.
    pair.SetPerMachine(QString());
    pair.SetPerUser(QString());
    EXPECT_EQ(copy.GetCurrent(),
        PerMachine() ? QStringLiteral("/opt/tarvo") : QStringLiteral("/home/u/tarvo"));
}

// Fills the foreign platforms first and expects GetPath to stay empty, then adds the Linux pair
// and expects that one. This holds for both kinds of directory.
TEST(RoleDependentData, DirectoriesChooseTheLinuxPair)
{
    RoleDependentData<QString> windows;
    windows.SetPerMachine(QStringLiteral("C:\\Program Files"));
    windows.SetPerUser(QStringLiteral("C:\\Users"));
    // Not named linux, because GCC predefines that word as a macro in its GNU language modes and
    // the declaration would not compile there.
    RoleDependentData<QString> linuxPath;
    linuxPath.SetPerMachine(QStringLiteral("/opt"));
    linuxPath.SetPerUser(QStringLiteral("~/opt"));

    DataModel::InstallationDirectory installation;
    installation.SetWindowsPath(windows);
    installation.SetMacPath(windows);
    // Windows and Mac are set, Linux is not: GetPath gives an empty value and does not borrow a
    // path that makes no sense on this platform.
    EXPECT_TRUE(installation.GetPath().GetCurrent().isEmpty());
    installation.SetLinuxPath(linuxPath);
    EXPECT_EQ(installation.GetPath().GetCurrent(),
        PerMachine() ? QStringLiteral("/opt") : QStringLiteral("~/opt"));

    DataModel::DownloadDirectory download;
    download.SetWindowsPath(windows);
    EXPECT_TRUE(download.GetPath().GetCurrent().isEmpty());
    download.SetLinuxPath(linuxPath);
    EXPECT_EQ(download.GetPath().GetCurrent(),
        PerMachine() ? QStringLiteral("/opt") : QStringLiteral("~/opt"));
    // Setting the Windows and Linux pairs leaves the Mac pair untouched.
    EXPECT_EQ(download.GetMacPath().GetCurrent(), QString());
}

// Six readers share one table, so a change in the behaviour of one of them against the others
// shows up here with its name.
TEST(JsonObjectToRoleDependentString, EveryLocationReaderTakesBothRolesUnchanged)
{
    // Keys are case-sensitive, absent ones stay empty, and spaces are kept. Of repeated keys the
    // first wins: with a, b per machine and c, d per user, root sees a and a user sees c. Both
    // halves are read whatever the role is, so a wrong type in perUser is an error for root too,
    // and null counts as a wrong type, not as absent.
    Row const rows[] = {
        { R"({"perMachine":"/opt/tarvo","perUser":"[Home]/tarvo"})", "/opt/tarvo", "[Home]/tarvo" },
        { R"({})", "", "" },
        { R"({"perUser":"[Home]/tarvo"})", "", "[Home]/tarvo" },
        { R"({"perMachine":" /opt/x "})", " /opt/x ", "" },
        { R"({"perMachine":"a","perMachine":"b","perUser":"c","perUser":"d"})", "a", "c" },
        { R"({"PerMachine":"/opt","peruser":"/home"})", "", "" },
        { R"({"perMachine":null})", "logic: JSON value 'perMachine' is not string" },
        { R"({"perMachine":"/opt","perUser":1})", "logic: JSON value 'perUser' is not string" },
    };
    using Reader = RoleDependentData<QString> (*)(Core::Json::JsonObject const&);
    // The common pointer type makes the compiler check that each reader has the same signature.
    // The name beside it goes into the failure message.
    std::pair<char const*, Reader> const readers[] = {
        { "role-dependent string", &JsonObjectToRoleDependentString },
        { "installation path", &JsonObjectToInstallationPath },
        { "download path", &JsonObjectToDownloadPath },
        { "database location", &JsonObjectToDatabaseLocation },
        { "installer cache location", &JsonObjectToInstallerCacheLocation },
        { "download cache location", &JsonObjectToDownloadCacheLocation },
    };
    for (auto const& [name, reader] : readers)
        CheckRows(rows, reader, name);
}

TEST(JsonObjectToInstallationDirectory, ReadsIdPlatformPairsAndTheFixedFlag)
{
    // An absent id is accepted but an empty one is refused, since the check applies as soon as the
    // key is present. With only linux.perUser given, a user sees "|~/t|||free" and root
    // "||||free". The flag has to be a real bool: neither 1 nor "true" is converted. The doubled
    // backslashes are a JSON escape in the raw strings and a C++ escape in the expectations; both
    // mean one backslash.
    Row const rows[] = {
        { R"({"id":"{dir}.main","linux":{"perMachine":"/opt/t","perUser":"~/t"},
             "windows":{"perMachine":"C:\\T","perUser":"D:\\T"},"mac":{"perMachine":"/Apps","perUser":"~/Apps"},
             "fixed":true})",
            "{dir}.main|/opt/t|C:\\T|/Apps|fixed", "{dir}.main|~/t|D:\\T|~/Apps|fixed" },
        // No key is required; the id check is not applied to an absent id.
        { R"({"fixed":true})", "||||fixed" },
        { R"({})", "||||free" },
        { R"({"linux":{"perUser":"~/t"}})", "||||free", "|~/t|||free" },
        { R"({"fixed":false,"fixed":true})", "||||free" },
        { R"({"id":"a b"})", "logic: Incorrect id format: a b" },
        { R"({"id":""})", "logic: Incorrect id format: " },
        { R"({"id":5})", "logic: JSON value 'id' is not string" },
        { R"({"linux":"/opt"})", "logic: JSON value 'linux' is not object" },
        { R"({"windows":[]})", "logic: JSON value 'windows' is not object" },
        { R"({"mac":null})", "logic: JSON value 'mac' is not object" },
        { R"({"linux":{"perUser":2}})", "logic: JSON value 'perUser' is not string" },
        { R"({"fixed":"true"})", "logic: JSON value 'fixed' is not bool" },
        { R"({"fixed":1})", "logic: JSON value 'fixed' is not bool" },
    };
    CheckRows(rows, &JsonObjectToInstallationDirectory, "installation directory");
}

TEST(JsonObjectToDownloadDirectory, ReadsThePlatformPairs)
{
    // The keys id and fixed do not belong to this record and are not examined: "fixed":"ignored"
    // passes here, while the installation directory reader would refuse it as not bool. When linux
    // appears twice, the first object is taken.
    Row const rows[] = {
        { R"({"linux":{"perMachine":"/srv/dl","perUser":"~/dl"},"windows":{"perMachine":"C:\\dl"},
             "mac":{"perUser":"~/Downloads"},"id":"ignored","fixed":"ignored"})",
            "/srv/dl|C:\\dl|", "~/dl||~/Downloads" },
        { R"({})", "||" },
        { R"({"linux":{"perMachine":"first"},"linux":{"perMachine":"second"}})", "first||", "||" },
        { R"({"linux":true})", "logic: JSON value 'linux' is not object" },
        { R"({"windows":"C:"})", "logic: JSON value 'windows' is not object" },
        { R"({"mac":1})", "logic: JSON value 'mac' is not object" },
    };
    CheckRows(rows, &JsonObjectToDownloadDirectory, "download directory");
}

TEST(JsonObjectToStartupProduct, IdAndVersionAreRequired)
{
    // Missing keys are reported under the product's own mangled name, where 14 is the length of
    // StartupProduct, because this record is not read through the manifest header.
    std::string const type = "N14TarvoInstaller9DataModel14StartupProductE";
    // An absent language stays empty, an empty one becomes en-us, and de is completed to de-de. In
    // the row with two ids the second, "se cond", would fail the id check, but the first wins and
    // the second is not looked at. With both keys missing, id is the one reported. A bracketed
    // version is refused, because an exact version is needed here.
    Row const rows[] = {
        { R"({"id":"suite","version":"2023.1","language":"de"})", "suite|2023.1|de-de" },
        { R"({"id":"suite","version":"2023.1"})", "suite|2023.1|" },
        { R"({"id":"suite","version":"1","language":""})", "suite|1|en-us" },
        { R"({"id":"first","id":"se cond","version":"1"})", "first|1|" },
        { R"({"version":"1"})", "schema: '" + type + "' field 'id' not found" },
        { R"({"id":"suite"})", "schema: '" + type + "' field 'version' not found" },
        { R"({})", "schema: '" + type + "' field 'id' not found" },
        { R"({"id":"a/b","version":"1"})", "logic: Incorrect id format: a/b" },
        { R"({"id":"suite","version":"[1.0]"})", "logic: Incorrect version format: [1.0]" },
        { R"({"id":"suite","version":""})", "logic: Incorrect version format: " },
        { R"({"id":"suite","version":1})", "logic: JSON value 'version' is not string" },
        { R"({"id":"suite","version":"1","language":7})",
            "logic: JSON value 'language' is not string" },
    };
    CheckRows(rows, &JsonObjectToStartupProduct, "startup product");
}

// The record starts with the manifest header and adds its own keys, of which only installState is
// required. Without installDir and installSize it has an empty directory and the size 0.
TEST(JsonObjectToPackageState, ReadsTheHeaderAndTheInstallationState)
{
    std::string const stateType = "N14TarvoInstaller9DataModel12PackageStateE";
    // The size 5000000000 lies above the 32-bit limit of 4294967295, so it has to stay a 64-bit
    // number from the JSON to the record. installState ignores case, as NotInstalled and INSTALLED
    // show, but type does not: Statemanifest is unknown. A misspelt state such as not-installed
    // gives the same message as a missing one, so the text alone does not tell which it was.
    Row const rows[] = {
        { R"({"id":"pkg","version":"1.2","type":"product","language":"de","installState":"installed",
             "installDir":"/opt/tarvo","installSize":5000000000})",
            "pkg|1.2|1|de-de|0|/opt/tarvo|5000000000" },
        { R"({"id":"pkg","version":"1","type":"statemanifest","installState":"NotInstalled"})",
            "pkg|1|10||1||0" },
        { R"({"id":"pkg","version":"1","type":"component","installState":"INSTALLED"})",
            "pkg|1|0||0||0" },
        { R"({"id":"pkg","version":"1","type":"component","installState":"installed","installState":"x"})",
            "pkg|1|0||0||0" },
        { R"({"version":"1","type":"component","installState":"installed"})",
            "schema: '" + kManifestType + "' field 'id' not found" },
        { R"({"id":"pkg","type":"component","installState":"installed"})",
            "schema: '" + kManifestType + "' field 'version' not found" },
        { R"({"id":"pkg","version":"1","installState":"installed"})",
            "schema: " + kManifestType + " field 'type' is not found." },
        { R"({"id":"pkg","version":"1","type":"component"})",
            "schema: " + stateType + " field 'installState' is not found." },
        { R"({"id":"pkg","version":"1","type":"component","installState":"not-installed"})",
            "schema: " + stateType + " field 'installState' is not found." },
        { R"({"id":"pkg","version":"1","type":"Statemanifest","installState":"installed"})",
            "core: 'Statemanifest' is unknown manifest type name. Conversion to manifest type is "
            "failed." },
        { R"({"id":"p k","version":"1","type":"component","installState":"installed"})",
            "logic: Incorrect id format: p k" },
        { R"({"id":"pkg","version":"x","type":"component","installState":"installed"})",
            "logic: Incorrect version format: x" },
        { R"({"id":"pkg","version":"1","type":1,"installState":"installed"})",
            "logic: JSON value 'type' is not string" },
        { R"({"id":"pkg","version":"1","type":"component","installState":0})",
            "logic: JSON value 'installState' is not string" },
        { R"({"id":"pkg","version":"1","type":"component","installState":"installed","installDir":[]})",
            "logic: JSON value 'installDir' is not string" },
        { R"({"id":"pkg","version":"1","type":"component","installState":"installed","installSize":"12"})",
            "logic: JSON value 'installSize' is not int64" },
        { R"({"id":"pkg","version":"1","type":"component","installState":"installed","installSize":1.5})",
            "logic: JSON value 'installSize' is not int64" },
        // Keys are read in order: the first failing key decides.
        { R"({"id":"p k","type":"nonsense"})", "logic: Incorrect id format: p k" },
    };
    CheckRows(rows, &JsonObjectToPackageState, "package state");
}
