// The component and product manifest: its defaults, the duplicate rules of its lists and
// maps with their exact warnings, the checked product tags, and the replacing setters.

#include "datamodel/UnifiedPackageManifest.h"
#include "datamodel/InstallationSize.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::UnifiedPackageManifest;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::Thrown;

namespace {

using Lines = std::vector<std::string>;

// The id is set because several duplicate warnings print it; the expected lines below contain
// tools.core.
UnifiedPackageManifest NamedManifest()
{
    UnifiedPackageManifest manifest;
    manifest.SetId(QStringLiteral("tools.core"));
    return manifest;
}

// A null language leaves SetLanguage uncalled, giving a provide whose language was never set. The
// duplicate check treats that as different from en-US and de-DE.
DataModel::Manifest Provide(char const* id, char const* version, char const* language)
{
    DataModel::Manifest provide;
    provide.SetId(QString::fromUtf8(id));
    provide.SetVersion(QString::fromUtf8(version));
    if (language)
        provide.SetLanguage(QString::fromUtf8(language));
    return provide;
}

// The return type keeps its DataModel:: prefix because the plain name means this helper here.
// SetVersion takes a range, such as [1.0,2.0), not a single version.
DataModel::Dependency Dependency(char const* id, char const* range)
{
    DataModel::Dependency dependency;
    dependency.SetId(QString::fromUtf8(id));
    dependency.SetVersion(QString::fromUtf8(range));
    return dependency;
}

// The URL plays no part in the duplicate check, so tests vary it to tell which of two payloads
// with one file name was kept.
DataModel::Payload Payload(char const* fileName, char const* url)
{
    DataModel::Payload payload;
    payload.SetFileName(QString::fromUtf8(fileName));
    payload.SetUrl(QString::fromUtf8(url));
    return payload;
}

// The file name does the same job for actions that the URL does for payloads: the id is the key,
// and the file name shows whose entry stayed.
DataModel::CustomAction Action(char const* id, char const* fileName)
{
    DataModel::CustomAction action;
    action.SetId(QString::fromUtf8(id));
    action.SetFileName(QString::fromUtf8(fileName));
    return action;
}

} // namespace

TEST(UnifiedPackageManifest, NewManifestHoldsOnlyDefaults)
{
    UnifiedPackageManifest const manifest;
    EXPECT_EQ(manifest.GetType(), DataModel::ManifestType::Component);
    EXPECT_TRUE(manifest.GetId().isEmpty());
    // Unlike a shortcut's configuration, whose language starts as en-us, a manifest without a
    // language reads as empty.
    EXPECT_TRUE(manifest.GetLanguage().isEmpty());
    EXPECT_TRUE(manifest.GetProvides().isEmpty());
    EXPECT_TRUE(manifest.GetDependencies().isEmpty());
    EXPECT_TRUE(manifest.GetPayloads().isEmpty());
    EXPECT_EQ(manifest.GetInstallationDirectorySize(), 0);
    EXPECT_TRUE(manifest.GetAdditionalDirectorySizes().isEmpty());
    EXPECT_TRUE(manifest.GetInstallationDirectory().GetId().isEmpty());
    EXPECT_FALSE(manifest.GetInstallationDirectory().GetFixed());
    EXPECT_TRUE(manifest.GetInstallationSubDirectory().isEmpty());
    EXPECT_TRUE(manifest.GetDisplay().GetAllLocalizedResources().isEmpty());
    EXPECT_FALSE(manifest.GetCoexistence().IsSXSMode());
    EXPECT_TRUE(manifest.GetCoexistence().GetUpgrades().isEmpty());
    EXPECT_TRUE(manifest.GetSearchers().isEmpty());
    EXPECT_TRUE(manifest.GetDetectionCondition().GetExpression().isEmpty());
    EXPECT_TRUE(manifest.GetInstallationCondition().GetExpression().isEmpty());
    EXPECT_TRUE(manifest.GetInstallationCondition().GetSupportedHostArchitectures().isEmpty());
    EXPECT_TRUE(manifest.GetCustomActions().isEmpty());
    EXPECT_FALSE(manifest.GetPermanent());
    EXPECT_FALSE(manifest.IsVisible());
    EXPECT_FALSE(manifest.GetGroup());
    EXPECT_TRUE(manifest.GetInstallParameters().GetFileName().isEmpty());
    EXPECT_TRUE(manifest.GetRepairParameters().GetParameters().isEmpty());
    EXPECT_TRUE(manifest.GetRemoveParameters().GetCertificateFileNames().isEmpty());
    EXPECT_TRUE(manifest.GetExitCodes().GetSuccessExitCodes().isEmpty());
    EXPECT_TRUE(manifest.GetExitCodes().GetRebootRequiredExitCodes().isEmpty());
    EXPECT_TRUE(manifest.GetMsiInstallProperties().isEmpty());
    EXPECT_TRUE(manifest.GetMsiRemoveProperties().isEmpty());
    EXPECT_TRUE(manifest.GetMsiRemoveUpgradeProperties().isEmpty());
    EXPECT_TRUE(manifest.GetMsiInfo().GetProductCode().isEmpty());
    EXPECT_TRUE(manifest.GetARP().GetId().isEmpty());
    EXPECT_TRUE(manifest.GetProductTags().isEmpty());
    EXPECT_TRUE(manifest.GetIDEIntegration().GetEclipseIDE().GetPackages().isEmpty());
    EXPECT_TRUE(manifest.GetShortcuts().isEmpty());
}

// Each row pushes into a new manifest, then compares both the length left and the exact warnings,
// so a silent drop fails as much as a stored duplicate.
TEST(UnifiedPackageManifest, KeyedListsKeepTheFirstOfEqualEntries)
{
    struct Row
    {
        char const* name;
        std::function<int(UnifiedPackageManifest&)> fill; // returns the list's length
        int length;
        Lines warnings;
    };
    // The warning names just the id, even though version and language also take part in the
    // comparison.
    std::string const provideWarning = "WARNING : <UnifiedPackageManifest::PushBackProvide>. "
                                       "Package [tools.core] already has Provide [rt]";
    std::string const dependencyWarning = "WARNING : <UnifiedPackageManifest::PushBackDependency>. "
                                          "Package [tools.core] already has Dependency [lib]";
    std::string const payloadWarning = "WARNING : <UnifiedPackageManifest::PushBackPayload>. "
                                       "Package [tools.core] already has Payload file [a.tgz]";
    // Unlike the three texts above, this one puts no brackets round the package and the action id.
    std::string const actionWarning = "WARNING : <UnifiedPackageManifest::PushBackCustomAction>. "
                                      "Package tools.core already has CustomAction act";
    Row const rows[] = {
        { "provides differing in language",
            [](UnifiedPackageManifest& m) {
                // Same id and version three times; the language alone, including one never set,
                // makes them distinct.
                m.PushBackProvide(Provide("rt", "1.0", "en-US"));
                m.PushBackProvide(Provide("rt", "1.0", "de-DE"));
                m.PushBackProvide(Provide("rt", "1.0", nullptr));
                return m.GetProvides().size();
            },
            3, {} },
        { "provide equal in id, version and language",
            [](UnifiedPackageManifest& m) {
                m.PushBackProvide(Provide("rt", "1.0", "en-US"));
                m.PushBackProvide(Provide("rt", "1.0", "de-DE"));
                // Equal to the first entry on each part: 1.0.0+meta compares equal to 1.0, as the
                // missing number counts as zero and the part after the plus is ignored, and en_us
                // normalises to the same tag as en-US.
                m.PushBackProvide(Provide("rt", "1.0.0+meta", "en_us"));
                return m.GetProvides().size();
            },
            2, { provideWarning } },
        { "provides differing in id case or version",
            [](UnifiedPackageManifest& m) {
                // Ids are compared with case, so rt and RT both stay, and a pre-release such as
                // 1.0-beta is a different version from 1.0.
                m.PushBackProvide(Provide("rt", "1.0", nullptr));
                m.PushBackProvide(Provide("RT", "1.0", nullptr));
                m.PushBackProvide(Provide("rt", "1.0-beta", nullptr));
                return m.GetProvides().size();
            },
            3, {} },
        { "dependencies differing in range",
            [](UnifiedPackageManifest& m) {
                m.PushBackDependency(Dependency("lib", "[1.0,2.0)"));
                // The closing bracket includes 2.0 where the first range leaves it out, so the two
                // ranges differ.
                m.PushBackDependency(Dependency("lib", "[1.0,2.0]"));
                m.PushBackDependency(Dependency("Lib", "[1.0,2.0)"));
                return m.GetDependencies().size();
            },
            3, {} },
        { "dependency with an equal range",
            [](UnifiedPackageManifest& m) {
                m.PushBackDependency(Dependency("lib", "[1.0,2.0)"));
                // Ranges are compared as parsed versions and not as text: 1.0.0 equals 1.0 and
                // 2.0.0 equals 2.0, with the same brackets, so this one is dropped.
                m.PushBackDependency(Dependency("lib", "[1.0.0,2.0.0)"));
                return m.GetDependencies().size();
            },
            1, { dependencyWarning } },
        { "payloads differing in case",
            [](UnifiedPackageManifest& m) {
                m.PushBackPayload(Payload("a.tgz", "http://one/"));
                m.PushBackPayload(Payload("A.tgz", "http://one/"));
                return m.GetPayloads().size();
            },
            2, {} },
        { "payload name repeated three times",
            [](UnifiedPackageManifest& m) {
                m.PushBackPayload(Payload("a.tgz", "http://one/"));
                // A different URL doesn't help, as the file name alone is the key. Each further
                // push is refused and logged again, which is why three pushes leave one payload
                // and two warnings.
                m.PushBackPayload(Payload("a.tgz", "http://two/"));
                m.PushBackPayload(Payload("a.tgz", "http://three/"));
                return m.GetPayloads().size();
            },
            1, { payloadWarning, payloadWarning } },
        { "custom actions by id",
            [](UnifiedPackageManifest& m) {
                m.PushBackCustomAction(Action("act", "first.sh"));
                // Act differs from act in case and is kept, so three pushes leave two actions and
                // one warning.
                m.PushBackCustomAction(Action("Act", "other.sh"));
                m.PushBackCustomAction(Action("act", "second.sh"));
                return m.GetCustomActions().size();
            },
            2, { actionWarning } },
    };
    for (Row const& row : rows)
    {
        // Created inside the loop so that it holds the warnings of one row, and before the pushes
        // that write them.
        LogCapture capture(false);
        UnifiedPackageManifest manifest = NamedManifest();
        EXPECT_EQ(row.fill(manifest), row.length) << row.name;
        EXPECT_EQ(capture.Entries(), row.warnings) << row.name;
    }
}

TEST(UnifiedPackageManifest, RefusedEntriesLeaveTheFirstOneWhole)
{
    LogCapture capture(false);
    UnifiedPackageManifest manifest = NamedManifest();
    DataModel::Payload first = Payload("a.tgz", "http://one/");
    first.SetSize(10);
    manifest.PushBackPayload(first);
    // The second payload differs in URL, size and cache flag. The checks below would notice if a
    // refusal merged any of them into the entry already held.
    DataModel::Payload second = Payload("a.tgz", "http://two/");
    second.SetSize(20);
    second.SetCache(true);
    manifest.PushBackPayload(second);
    ASSERT_EQ(manifest.GetPayloads().size(), 1);
    EXPECT_EQ(manifest.GetPayloads()[0].GetUrl(), QStringLiteral("http://one/"));
    EXPECT_EQ(manifest.GetPayloads()[0].GetSize(), 10);
    EXPECT_FALSE(manifest.GetPayloads()[0].GetCache());

    manifest.PushBackCustomAction(Action("act", "first.sh"));
    DataModel::CustomAction repeated = Action("act", "second.sh");
    repeated.SetIgnoreFailure(true);
    manifest.PushBackCustomAction(repeated);
    ASSERT_EQ(manifest.GetCustomActions().size(), 1);
    EXPECT_EQ(manifest.GetCustomActions()[0].GetFileName(), QStringLiteral("first.sh"));
    EXPECT_FALSE(manifest.GetCustomActions()[0].GetIgnoreFailure());
}

TEST(UnifiedPackageManifest, ProductTagsAreCheckedThenKeyed)
{
    struct Row
    {
        QString tag;
        std::string thrown;
    };
    // The accepted tags use letters, digits, underscore, dot and hyphen. The refused ones are
    // empty or hold something else: a space, slash, comma, accented letter, line feed or brackets.
    Row const rows[] = {
        { QStringLiteral("x"), "" },
        { QStringLiteral("Tools_2024.1-rc"), "" },
        { QString(), "logic: Incorrect productTag format: " },
        { QStringLiteral("two words"), "logic: Incorrect productTag format: two words" },
        { QStringLiteral("a/b"), "logic: Incorrect productTag format: a/b" },
        { QStringLiteral("a,b"), "logic: Incorrect productTag format: a,b" },
        { QStringLiteral("caf\u00e9"), "logic: Incorrect productTag format: caf\u00e9" },
        { QStringLiteral("tag\n"), "logic: Incorrect productTag format: tag\n" },
        { QStringLiteral("[tag]"), "logic: Incorrect productTag format: [tag]" },
    };
    for (Row const& row : rows)
    {
        UnifiedPackageManifest manifest = NamedManifest();
        EXPECT_EQ(Thrown([&] { manifest.PushBackProductTag(row.tag); }), row.thrown)
            << row.tag.toStdString();
        // A tag counts as stored just when no exception came, so a refused one mustn't have been
        // added before the check.
        EXPECT_EQ(manifest.GetProductTags().size(), row.thrown.empty() ? 1 : 0)
            << row.tag.toStdString();
    }

    LogCapture capture(false);
    UnifiedPackageManifest manifest = NamedManifest();
    manifest.PushBackProductTag(QStringLiteral("beta"));
    // Case counts here as well: Beta is a second tag, while the repeated beta is dropped with a
    // warning.
    manifest.PushBackProductTag(QStringLiteral("Beta"));
    manifest.PushBackProductTag(QStringLiteral("beta"));
    EXPECT_EQ(manifest.GetProductTags(),
        (QVector<QString>{ QStringLiteral("beta"), QStringLiteral("Beta") }));
    EXPECT_EQ(capture.Entries(),
        (Lines{ "WARNING : <UnifiedPackageManifest::PushBackProductTag>. Package tools.core "
                "already has "
                "productTag beta" }));
}

TEST(UnifiedPackageManifest, MsiPropertyMapsKeepFirstOrLastValue)
{
    LogCapture capture(false);
    UnifiedPackageManifest manifest = NamedManifest();
    // The three methods share a signature, so one loop can run the same four pushes on the three
    // maps. Each map is offered reboot twice, at the start with the value "first" and at the end
    // with "second". REBOOT and an empty name come between them and count as keys of their own.
    for (auto push : { &UnifiedPackageManifest::PushBackMsiInstallProperty,
             &UnifiedPackageManifest::PushBackMsiRemoveProperty,
             &UnifiedPackageManifest::PushBackMsiRemoveUpgradeProperty })
    {
        (manifest.*push)(QStringLiteral("reboot"), QStringLiteral("first"));
        (manifest.*push)(QStringLiteral("REBOOT"), QStringLiteral("upper"));
        (manifest.*push)(QString(), QStringLiteral("unnamed"));
        (manifest.*push)(QStringLiteral("reboot"), QStringLiteral("second"));
    }
    using Map = QMap<QString, QString>;
    // Expected where a repeated key is refused: reboot still has "first" although "second" was
    // offered later.
    Map const firstWins{ { QString(), QStringLiteral("unnamed") },
        { QStringLiteral("REBOOT"), QStringLiteral("upper") },
        { QStringLiteral("reboot"), QStringLiteral("first") } };
    EXPECT_EQ(manifest.GetMsiInstallProperties(), firstWins);
    EXPECT_EQ(manifest.GetMsiRemoveProperties(), firstWins);
    // This map follows the opposite rule: the later push overwrites, so reboot ends as "second".
    // Swapping this method with either of the other two would change which value survives.
    EXPECT_EQ(manifest.GetMsiRemoveUpgradeProperties(),
        (Map{ { QString(), QStringLiteral("unnamed") },
            { QStringLiteral("REBOOT"), QStringLiteral("upper") },
            { QStringLiteral("reboot"), QStringLiteral("second") } }));
    // Code-unit order: the empty name, then upper case before lower case.
    EXPECT_EQ(manifest.GetMsiInstallProperties().keys(),
        (QStringList{ QString(), QStringLiteral("REBOOT"), QStringLiteral("reboot") }));
    // Two warnings for three repeated keys, as the overwriting map logs nothing. The text quotes
    // the value that is kept, "first", and not the refused one.
    EXPECT_EQ(capture.Entries(),
        (Lines{
            "WARNING : <UnifiedPackageManifest::PushBackMsiInstallProperty>. msiInstallProperties "
            "already has value [first] for key [reboot]",
            "WARNING : <UnifiedPackageManifest::PushBackMsiRemoveProperty>. msiRemoveProperties "
            "already "
            "has value [first] for key [reboot]" }));
}

TEST(UnifiedPackageManifest, PlainListsKeepRepeats)
{
    LogCapture capture(false);
    UnifiedPackageManifest manifest = NamedManifest();
    // The same location may be listed more than once, and both sizes stay separate entries; they
    // are added up later, when the space by location is computed.
    manifest.PushBackAdditionalDirectorySize(
        DataModel::InstallationSize(QStringLiteral("[Opt]"), 5));
    manifest.PushBackAdditionalDirectorySize(
        DataModel::InstallationSize(QStringLiteral("[Opt]"), 7));
    DataModel::Searcher searcher;
    searcher.PushBackId(QStringLiteral("Home"));
    searcher.SetEnvironmentVar(QStringLiteral("HOME"));
    manifest.PushBackSearcher(searcher);
    // The identical searcher again, ids included; this list makes no duplicate check.
    manifest.PushBackSearcher(searcher);
    DataModel::Shortcut shortcut;
    shortcut.SetId(QStringLiteral("docs"));
    manifest.PushBackShortcut(shortcut);
    // Changes the local shortcut after it was pushed. The stored first entry must keep its empty
    // file name, so the list has to hold its own copy.
    shortcut.SetFileName(QStringLiteral("index.html"));
    manifest.PushBackShortcut(shortcut);

    ASSERT_EQ(manifest.GetAdditionalDirectorySizes().size(), 2);
    EXPECT_EQ(manifest.GetAdditionalDirectorySizes()[0].GetSize(), 5);
    EXPECT_EQ(manifest.GetAdditionalDirectorySizes()[1].GetSize(), 7);
    EXPECT_EQ(manifest.GetSearchers().size(), 2);
    ASSERT_EQ(manifest.GetShortcuts().size(), 2);
    EXPECT_TRUE(manifest.GetShortcuts()[0].GetFileName().isEmpty());
    EXPECT_EQ(manifest.GetShortcuts()[1].GetFileName(), QStringLiteral("index.html"));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(UnifiedPackageManifest, SettersReplaceTheWholeRecord)
{
    UnifiedPackageManifest manifest = NamedManifest();

    DataModel::InstallationCondition first;
    first.SetExpression(QStringLiteral("[HostArchitecture] == 'x64'"));
    first.PushBackSupportedHostArchitecture(DataModel::HostArchitecture::X64);
    first.SetRequireAdminRights(true);
    manifest.SetInstallationCondition(first);
    // A default record wipes the expression, the architecture list and the admin flag set before;
    // nothing is merged. Anyone wanting to change one part has to read the record, alter the copy
    // and set it again.
    manifest.SetInstallationCondition(DataModel::InstallationCondition());
    EXPECT_TRUE(manifest.GetInstallationCondition().GetExpression().isEmpty());
    EXPECT_TRUE(manifest.GetInstallationCondition().GetSupportedHostArchitectures().isEmpty());
    EXPECT_FALSE(manifest.GetInstallationCondition().GetRequireAdminRights());

    DataModel::ExitCodes both;
    both.PushBackSuccessExitCode(0);
    both.PushBackRebootRequiredExitCode(3010);
    manifest.SetExitCodes(both);
    DataModel::ExitCodes successOnly;
    successOnly.PushBackSuccessExitCode(1);
    // The second record lists no reboot code, so 3010 must vanish along with success code 0.
    manifest.SetExitCodes(successOnly);
    EXPECT_EQ(manifest.GetExitCodes().GetSuccessExitCodes(), QVector<int>{ 1 });
    EXPECT_TRUE(manifest.GetExitCodes().GetRebootRequiredExitCodes().isEmpty());

    DataModel::Coexistence sideBySide(true);
    manifest.SetCoexistence(sideBySide);
    EXPECT_TRUE(manifest.GetCoexistence().IsSXSMode());

    DataModel::InstallationDirectory directory;
    directory.SetId(QStringLiteral("main"));
    manifest.SetInstallationDirectory(directory);
    DataModel::InstallationDirectory inherited;
    inherited.SetId(QStringLiteral("parent"));
    inherited.SetFixed(true);
    manifest.SetInstallationDirectory(inherited);
    EXPECT_EQ(manifest.GetInstallationDirectory().GetId(), QStringLiteral("parent"));
    EXPECT_TRUE(manifest.GetInstallationDirectory().GetFixed());

    // Negative sizes are stored as they come; the setter does no range check.
    manifest.SetInstallationDirectorySize(-5);
    EXPECT_EQ(manifest.GetInstallationDirectorySize(), -5);
    manifest.SetPermanent(true);
    manifest.SetVisible(true);
    manifest.SetGroup(true);
    // Turns one flag back off while the other two must stay on, so the setters don't affect each
    // other.
    manifest.SetVisible(false);
    EXPECT_TRUE(manifest.GetPermanent());
    EXPECT_FALSE(manifest.IsVisible());
    EXPECT_TRUE(manifest.GetGroup());
}

TEST(UnifiedPackageManifest, GettersHandOutIndependentCopies)
{
    UnifiedPackageManifest manifest = NamedManifest();
    manifest.PushBackPayload(Payload("a.tgz", "http://one/"));
    QVector<DataModel::Payload> payloads = manifest.GetPayloads();
    // Works on the returned vector: both the edit of its element and the added payload must stay
    // out of the manifest.
    payloads[0].SetUrl(QStringLiteral("http://changed/"));
    payloads.push_back(Payload("b.tgz", "http://two/"));
    ASSERT_EQ(manifest.GetPayloads().size(), 1);
    EXPECT_EQ(manifest.GetPayloads()[0].GetUrl(), QStringLiteral("http://one/"));
}

TEST(UnifiedPackageManifest, SizesFeedTheSpaceByLocation)
{
    UnifiedPackageManifest manifest = NamedManifest();
    manifest.SetInstallationDirectorySize(100);
    manifest.PushBackAdditionalDirectorySize(
        DataModel::InstallationSize(QStringLiteral("[Opt]"), 5));
    manifest.PushBackAdditionalDirectorySize(
        DataModel::InstallationSize(QStringLiteral("[Opt]"), 7));
    QHash<QString, long> spaces;
    // Returns the sum of the three sizes, 100 + 5 + 7 = 112, and also fills spaces, so it has to
    // run before the lookups below.
    EXPECT_EQ(DataModel::GetInstallationPathSpace(manifest, spaces), 112);
    // The size of the installation directory is booked under the [InstallDir] key.
    EXPECT_EQ(spaces.value(QStringLiteral("[InstallDir]")), 100);
    // Two entries for one location are summed, 5 + 7 = 12, and the later one doesn't overwrite the
    // earlier.
    EXPECT_EQ(spaces.value(QStringLiteral("[Opt]")), 12);
}
