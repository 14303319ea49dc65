// State manifests: the document's own rules and its reader.

#include "datamodel/StateManifest.h"
#include "core/CoreException.h"
#include "manifestloader/StateManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::InstallationState;
using DataModel::ManifestType;
using DataModel::PackageState;
using DataModel::StateManifest;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// A null language means that SetLanguage is not called, which gives an object id without the ",l="
// part, such as "core,v=1.0". An empty but non-null string would still be passed on. The directory
// is optional because it plays no part in telling packages apart.
PackageState State(QString const& id, QString const& version, QString const& language,
    QString const& dir = {})
{
    PackageState state;
    state.SetId(id);
    state.SetVersion(version);
    if (!language.isNull())
        state.SetLanguage(language);
    state.SetInstallationDirectory(dir);
    return state;
}

std::unique_ptr<StateManifest> Read(std::string const& text)
{
    // A failed parse marks the test as failed but doesn't stop it; errors from the reader are left
    // to the caller's Thrown.
    ParsedJson const json(text);
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<StateManifest>(json.Object());
}

// Header keys without braces, to be extended by the rows. Version "1" is kept as written, so the
// object id is "st,v=1" and not "st,v=1.0".
std::string const head = R"("id":"st","version":"1","type":"statemanifest")";

} // namespace

TEST(StateManifest, StartsEmptyOfItsKind)
{
    StateManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::StateManifest);
    EXPECT_TRUE(manifest.GetManifestVersion().IsNull());
    EXPECT_TRUE(manifest.GetInstallDate().isNull());
    EXPECT_TRUE(manifest.GetModifyDate().isNull());
    // Qt treats a null and an empty string as equal, so this check accepts both.
    EXPECT_EQ(manifest.GetInstallDateString(), QString());
    EXPECT_EQ(manifest.GetModifyDateString(), QString());
    EXPECT_TRUE(manifest.GetSettings().isEmpty());
    EXPECT_TRUE(manifest.GetPackages().isEmpty());
}

TEST(StateManifest, DatesAreIsoAndCheckedBeforeTheyAreStored)
{
    struct Row
    {
        QString text;
        std::string thrown; // of the install date; the modify date says "modify"
        QString stored; // GetInstallDateString afterwards
    };
    // A valid date set before the value under test, so that a refused value can be seen to leave
    // it in place.
    QString const earlier = QStringLiteral("2020-01-02T03:04:05");
    // A date without a time gets midnight: "2021-03-04" is returned as "2021-03-04T00:00:00".
    // Slashes, dots, a thirteenth month and an empty string are refused, and the earlier date
    // stays.
    Row const rows[] = {
        { QStringLiteral("2021-03-04T05:06:07"), "", QStringLiteral("2021-03-04T05:06:07") },
        { QStringLiteral("2021-03-04"), "", QStringLiteral("2021-03-04T00:00:00") },
        { QStringLiteral("04/03/2021"), "logic: Incorrect install date: 04/03/2021", earlier },
        { QStringLiteral("04.03.2021"), "logic: Incorrect install date: 04.03.2021", earlier },
        { QStringLiteral("2021-13-01"), "logic: Incorrect install date: 2021-13-01", earlier },
        { QStringLiteral(""), "logic: Incorrect install date: ", earlier },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.text.toStdString());
        StateManifest manifest;
        manifest.SetInstallDate(earlier);
        manifest.SetModifyDate(earlier);
        EXPECT_EQ(Thrown([&] { manifest.SetInstallDate(row.text); }), row.thrown);
        std::string modifyThrown = row.thrown;
        // Turns the install message into the modify one; 7 is the length of "install". The first
        // match lies in the fixed part of the message, ahead of the quoted input. Without the
        // check for an empty text, find would return npos and replace would throw out_of_range.
        if (!modifyThrown.empty())
            modifyThrown.replace(modifyThrown.find("install"), 7, "modify");
        EXPECT_EQ(Thrown([&] { manifest.SetModifyDate(row.text); }), modifyThrown);
        EXPECT_EQ(manifest.GetInstallDateString(), row.stored);
        EXPECT_EQ(manifest.GetModifyDateString(), row.stored);
        // Holds for the refused values too, because the earlier date is still stored.
        EXPECT_TRUE(manifest.GetInstallDate().isValid());
    }
}

TEST(StateManifest, ManifestVersionIsCheckedBeforeItIsStored)
{
    StateManifest manifest;
    manifest.SetManifestVersion(QStringLiteral("1.0.0.0"));
    EXPECT_EQ(Thrown([&] { manifest.SetManifestVersion(QStringLiteral("1.02")); }),
        "logic: Incorrect version format: 1.02");
    EXPECT_EQ(manifest.GetManifestVersion().ToString(), QStringLiteral("1.0.0.0"));
}

TEST(StateManifest, RepeatedSettingTakesTheNewValueWithAWarning)
{
    TarvoInstaller::Test::LogCapture capture;
    StateManifest manifest;
    manifest.SetId(QStringLiteral("st"));
    manifest.PushBackSetting(QStringLiteral("path"), QStringLiteral("/a"));
    // Setting names are compared with case, so this adds a second entry and logs nothing.
    manifest.PushBackSetting(QStringLiteral("Path"), QStringLiteral("/c"));
    // Here the later value wins: "/b" replaces "/a", and the warning names both.
    manifest.PushBackSetting(QStringLiteral("path"), QStringLiteral("/b"));

    // QHash has no fixed order, so the settings are compared as a whole and not entry by entry.
    QHash<QString, QString> const expected{ { QStringLiteral("path"), QStringLiteral("/b") },
        { QStringLiteral("Path"), QStringLiteral("/c") } };
    EXPECT_EQ(manifest.GetSettings(), expected);
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <StateManifest::PushBackSetting> StateManifest "
                                   "st. Setting [path] already has value [/a] which changed "
                                   "to [/b]" }));
}

TEST(StateManifest, PackagesAreKeyedOnIdVersionAndLanguage)
{
    TarvoInstaller::Test::LogCapture capture;
    StateManifest manifest;
    manifest.SetId(QStringLiteral("st"));
    manifest.PushBackPackage(
        State(QStringLiteral("core"), QStringLiteral("1.0"), QStringLiteral("en-us"), "/a"));
    manifest.PushBackPackage(
        State(QStringLiteral("core"), QStringLiteral("1.0"), QStringLiteral("de-de")));
    // No language at all differs from both "en-us" and "de-de", so this is a third entry for the
    // same id and version.
    manifest.PushBackPackage(State(QStringLiteral("core"), QStringLiteral("1.0"), QString()));
    manifest.PushBackPackage(
        State(QStringLiteral("Core"), QStringLiteral("1.0"), QStringLiteral("en-us")));
    manifest.PushBackPackage(
        State(QStringLiteral("core"), QStringLiteral("1.1"), QStringLiteral("en-us")));
    // Equal by version (trailing zero, metadata) whatever the directory: dropped.
    manifest.PushBackPackage(
        State(QStringLiteral("core"), QStringLiteral("1.0.0"), QStringLiteral("en-us"), "/b"));
    // Also a duplicate of the first package: the build part after '+' doesn't count in the
    // comparison, and "en_US" is stored as "en-us".
    manifest.PushBackPackage(
        State(QStringLiteral("core"), QStringLiteral("1.0+build7"), QStringLiteral("en_US")));

    QVector<PackageState> const packages = manifest.GetPackages();
    std::vector<std::string> ids;
    for (PackageState const& package : packages)
        ids.push_back(package.GetObjectId().toStdString());
    // Five of the seven pushes remain, in push order. The two dropped ones are 1.0.0 and
    // 1.0+build7, both equal to the first package.
    EXPECT_EQ(ids,
        (std::vector<std::string>{ "core,v=1.0,l=en-us", "core,v=1.0,l=de-de", "core,v=1.0",
            "Core,v=1.0,l=en-us", "core,v=1.1,l=en-us" }));
    // With packages the first entry wins, so "/a" stays and "/b" is lost; repeated settings work
    // the other way round.
    EXPECT_EQ(packages[0].GetInstallationDirectory(), QStringLiteral("/a"));
    // The message names the package id but not its version or language, so the two refusals give
    // identical texts.
    std::string const warning =
        "WARNING : <StateManifest::PushBackPackage>. StateManifest st already has Package core";
    EXPECT_EQ(capture.Entries(), (std::vector<std::string>{ warning, warning }));
}

TEST(ConvertToStateManifest, ReadsItsKeysAndRefusesBadValues)
{
    // A missing "type" is reported under the Manifest type and not under StateManifest, so this
    // name differs from the one a session manifest uses for its own fields.
    std::string const headerType = "N14TarvoInstaller9DataModel8ManifestE";
    struct Row
    {
        std::string json;
        std::string thrown;
        // Failing rows leave this and the two counts at placeholder values, which are not read
        // because the loop moves on first.
        char const* installDate; // when nothing is thrown
        int settings;
        int packages;
    };
    // "packages" counts only as an array: an object or a string in its place is ignored without an
    // error, unlike the action lists of a session manifest. Packages "1" and "1.0" are equal, so
    // one remains although type and state differ. A setting with an empty value still counts.
    // Among the failures, the row with the wrong type also has a bad date, yet the type is
    // reported, so it is checked first. A null date is refused as not being a string.
    Row const rows[] = {
        { "{" + head + "}", "", "", 0, 0 },
        { "{" + head
                + R"(,"installDate":"2021-03-04","modifyDate":"2021-03-05T10:00:00","other":1})",
            "", "2021-03-04T00:00:00", 0, 0 },
        { "{" + head + R"(,"settings":{}})", "", "", 0, 0 },
        { "{" + head + R"(,"settings":{"a":"1","b":""}})", "", "", 2, 0 },
        { "{" + head
                + R"(,"packages":{"id":"p","version":"1","type":"rpm","installState":"installed"}})",
            "", "", 0, 0 },
        { "{" + head + R"(,"packages":"p"})", "", "", 0, 0 },
        { "{" + head + R"(,"packages":[]})", "", "", 0, 0 },
        { "{" + head
                + R"(,"packages":[{"id":"p","version":"1","type":"rpm","installState":"installed"},)"
                  R"({"id":"p","version":"1.0","type":"zip","installState":"notinstalled"}]})",
            "", "", 0, 1 },
        // Failures.
        { R"({"id":"st","version":"1","type":"downloadconfig","installDate":"x"})",
            "schema: Manifest type 'downloadconfig' doesn't match expected type 'statemanifest'.",
            "", 0, 0 },
        { R"({"id":"st","version":"1"})", "schema: " + headerType + " field 'type' is not found.",
            "", 0, 0 },
        { "{" + head + R"(,"manifestVersion":1})",
            "logic: JSON value 'manifestVersion' is not string", "", 0, 0 },
        { "{" + head + R"(,"manifestVersion":"one"})", "logic: Incorrect version format: one", "",
            0, 0 },
        { "{" + head + R"(,"installDate":"04.03.2021"})",
            "logic: Incorrect install date: 04.03.2021", "", 0, 0 },
        { "{" + head + R"(,"modifyDate":"yesterday"})", "logic: Incorrect modify date: yesterday",
            "", 0, 0 },
        { "{" + head + R"(,"modifyDate":null})", "logic: JSON value 'modifyDate' is not string", "",
            0, 0 },
        { "{" + head + R"(,"settings":["a"]})", "logic: JSON value 'settings' is not object", "", 0,
            0 },
        { "{" + head + R"(,"settings":{"a":5}})", "logic: JSON value '' is not string", "", 0, 0 },
        { "{" + head + R"(,"packages":["p"]})", "logic: JSON value '' is not object", "", 0, 0 },
        { "{" + head + R"(,"packages":[{"id":"p","version":"1","type":"rpm"}]})",
            "schema: N14TarvoInstaller9DataModel12PackageStateE field 'installState' is not found.",
            "", 0, 0 },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.json);
        std::unique_ptr<StateManifest> manifest;
        // The pointer is filled only if Read returns, so after an exception it must still be null.
        EXPECT_EQ(Thrown([&] { manifest = Read(row.json); }), row.thrown);
        if (!row.thrown.empty())
        {
            EXPECT_EQ(manifest, nullptr);
            continue;
        }
        ASSERT_NE(manifest, nullptr);
        EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("st,v=1"));
        // An empty expected text stands for a manifest without an install date, whose date string
        // is empty.
        EXPECT_EQ(manifest->GetInstallDateString(), QString::fromUtf8(row.installDate));
        EXPECT_EQ(manifest->GetSettings().size(), row.settings);
        EXPECT_EQ(manifest->GetPackages().size(), row.packages);
    }
}

TEST(ConvertToStateManifest, LogsAroundASuccessfulReadOnly)
{
    TarvoInstaller::Test::LogCapture capture;
    // The name "a" appears twice in one JSON object. The parser hands both on, so the second
    // reaches PushBackSetting and causes the warning between the start and end messages.
    Read("{" + head + R"(,"settings":{"a":"1","a":"2"}})");
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Deserializing State Manifest from JSON",
            "WARNING : <StateManifest::PushBackSetting> StateManifest st. Setting [a] already has "
            "value [1] "
            "which changed to [2]",
            "MESSAGE : Deserializing State Manifest from JSON - done." }));
    // Empties the capture, so the next check sees the messages of the failing read alone.
    capture.Clear();
    // The exception leaves the reader before its closing message, so a start without a "done" in
    // the log marks a failed read.
    EXPECT_NE(Thrown([] { Read("{" + head + R"(,"installDate":"never"})"); }), "");
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Deserializing State Manifest from JSON" }));
}

TEST(ConvertToStateManifest, LoadsAStateFileFromDisk)
{
    // FromFile does the parsing and the conversion in one call, where the session tests parse the
    // document themselves.
    std::unique_ptr<StateManifest> const manifest = ManifestLoader::FromFile<StateManifest>(
        QStringLiteral(TARVO_TEST_DATA_DIR "/statemanifest/state.json"));
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tools.suite,v=2.1.0,l=en-us"));
    EXPECT_EQ(manifest->GetManifestVersion().ToString(), QStringLiteral("1.0"));
    EXPECT_EQ(manifest->GetInstallDateString(), QStringLiteral("2021-03-04T05:06:07"));
    // The time is midnight, the same form that a date without a time gets.
    EXPECT_EQ(manifest->GetModifyDateString(), QStringLiteral("2022-11-30T00:00:00"));
    QHash<QString, QString> const settings{ { QStringLiteral("eclipsePath"),
                                                QStringLiteral("/opt/eclipse") },
        { QStringLiteral("installDir"), QStringLiteral("/opt/tools") } };
    EXPECT_EQ(manifest->GetSettings(), settings);

    QVector<PackageState> const packages = manifest->GetPackages();
    // Has to stop the test on a wrong size, because the lines below index both elements.
    ASSERT_EQ(packages.size(), 2);
    EXPECT_EQ(packages[0].GetObjectId(), QStringLiteral("tools.core,v=2.1.0,l=en-us"));
    EXPECT_EQ(packages[0].GetType(), ManifestType::Component);
    EXPECT_EQ(packages[0].GetInstallationState(), InstallationState::Installed);
    EXPECT_EQ(packages[0].GetInstallationDirectory(), QStringLiteral("/opt/tools/core"));
    // The value doesn't fit in 32 bits, so the size must pass through the reader and the getter in
    // a wider type.
    EXPECT_EQ(packages[0].GetInstallationSize(), 123456789012L);
    // This package has no language, so its object id ends after the version, while the first one
    // carries "l=en-us".
    EXPECT_EQ(packages[1].GetObjectId(), QStringLiteral("tools.docs,v=2.1.0"));
    EXPECT_EQ(packages[1].GetType(), ManifestType::Rpm);
    EXPECT_EQ(packages[1].GetInstallationState(), InstallationState::NotInstalled);
}
