// Dependencies with their product tags, upgrade rules with their checked identities, and
// coexistence blocks.

#include "datamodel/Coexistence.h"
#include "datamodel/Dependency.h"
#include "datamodel/Upgrade.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::Dependency;
using DataModel::Upgrade;
using Test::Thrown;

namespace {

// Checks dependency, upgrade and coexistence records by setting fields and reading them back.
// Checked setters run inside Thrown, which yields an empty string when nothing was thrown, so one
// table can hold accepted and refused texts side by side. After a refusal the getter is read to
// show that the field still has its earlier value. Repeats are treated differently per field: some
// lists keep them, others drop them with a warning that a LogCapture records.
QString const kGuid = QStringLiteral("{0A1b2C3d-4E5f-6A7b-8C9d-0E1f2A3b4C5d}");

} // namespace

TEST(Dependency, Defaults)
{
    Dependency const dependency;
    EXPECT_TRUE(dependency.GetId().isEmpty());
    EXPECT_EQ(dependency.GetType(), DataModel::DependencyType::Required);
    // The default range accepts even a default-constructed Version, so a dependency whose range
    // was not set rules no version out.
    EXPECT_TRUE(dependency.GetVersion().IsMatchAnyVersion());
    EXPECT_TRUE(dependency.GetVersion().MatchRange(Core::Version()));
    // Visibility has three states. While nothing was set, both IsVisible and IsInvisible are
    // false, so !IsVisible() must not be read as invisible.
    EXPECT_EQ(dependency.GetVisible(), DataModel::Visibility::NotGiven);
    EXPECT_FALSE(dependency.IsVisible());
    EXPECT_FALSE(dependency.IsInvisible());
    EXPECT_TRUE(dependency.GetWhen().GetProductTags().isEmpty());
    EXPECT_FALSE(dependency.GetIgnoreExpressionFailure());
    EXPECT_FALSE(dependency.GetIgnoreInstallationConditionFailure());
    EXPECT_FALSE(dependency.GetIgnoreInstallationFailure());
    EXPECT_TRUE(dependency.GetExpression().isEmpty());
}

TEST(Dependency, VisibilityFollowsTheLastSetting)
{
    Dependency dependency;
    dependency.SetVisible(false);
    EXPECT_EQ(dependency.GetVisible(), DataModel::Visibility::Invisible);
    EXPECT_TRUE(dependency.IsInvisible());
    EXPECT_FALSE(dependency.IsVisible());
    dependency.SetVisible(true);
    EXPECT_EQ(dependency.GetVisible(), DataModel::Visibility::Visible);
    EXPECT_TRUE(dependency.IsVisible());
    EXPECT_FALSE(dependency.IsInvisible());
}

TEST(Dependency, IdAndRangeAreCheckedBeforeTheyAreStored)
{
    Dependency dependency;
    dependency.SetId(QStringLiteral("tools.core"));
    dependency.SetVersion(QStringLiteral("[1.0,2.0)"));
    struct Row
    {
        char const* name;
        std::function<void(Dependency&)> set;
        std::string thrown;
    };
    // Every row must throw. A plain "1.0" is refused because this setter wants an interval in
    // brackets, and "[1.0,2.0" lacks its closing one.
    Row const rows[] = {
        { "plain version", [](Dependency& d) { d.SetVersion(QStringLiteral("1.0")); },
            "logic: Incorrect version range format: 1.0" },
        { "empty range", [](Dependency& d) { d.SetVersion(QString()); },
            "logic: Incorrect version range format: " },
        { "unclosed range", [](Dependency& d) { d.SetVersion(QStringLiteral("[1.0,2.0")); },
            "logic: Incorrect version range format: [1.0,2.0" },
        { "id with blank", [](Dependency& d) { d.SetId(QStringLiteral("a b")); },
            "logic: Incorrect id format: a b" },
        { "empty id", [](Dependency& d) { d.SetId(QString()); }, "logic: Incorrect id format: " },
    };
    for (Row const& row : rows)
    {
        // A fresh copy for each row keeps the rows independent. Both fields are checked after each
        // refusal, so a failed SetId may not disturb the range, nor a failed SetVersion the id.
        Dependency changed = dependency;
        EXPECT_EQ(Thrown([&] { row.set(changed); }), row.thrown) << row.name;
        EXPECT_EQ(changed.GetId(), QStringLiteral("tools.core")) << row.name;
        EXPECT_EQ(changed.GetVersion().ToString(), QStringLiteral("[1.0,2.0)")) << row.name;
    }
}

TEST(When, ProductTagsAreCheckedAndRepeatsKept)
{
    struct Row
    {
        QString tag;
        std::string thrown;
    };
    // A product tag may contain letters, digits, underscore, dot and hyphen, as the first row
    // shows. Braces are refused here although ids accept them, so the two checks are not
    // interchangeable.
    Row const rows[] = {
        { QStringLiteral("Pro_2023.1-x"), "" },
        { QStringLiteral("a b"), "logic: Incorrect productTag format: a b" },
        { QStringLiteral("{braced}"), "logic: Incorrect productTag format: {braced}" },
        { QStringLiteral(""), "logic: Incorrect productTag format: " },
        { QStringLiteral("tag\n"), "logic: Incorrect productTag format: tag\n" },
        { QStringLiteral("a+b"), "logic: Incorrect productTag format: a+b" },
    };
    for (Row const& row : rows)
    {
        Dependency dependency;
        EXPECT_EQ(Thrown([&] { dependency.PushBackProductTag(row.tag); }), row.thrown)
            << row.tag.toStdString();
        // A refused tag must leave the list empty, which means the check has to come before the
        // append.
        EXPECT_EQ(dependency.GetWhen().GetProductTags().size(), row.thrown.empty() ? 1 : 0);
    }
    DataModel::When when;
    when.PushBackProductTag(QStringLiteral("b"));
    when.PushBackProductTag(QStringLiteral("a"));
    when.PushBackProductTag(QStringLiteral("b"));
    EXPECT_EQ(when.GetProductTags(), (QVector<QString>{ "b", "a", "b" }));
}

TEST(Upgrade, Defaults)
{
    Upgrade const upgrade;
    EXPECT_TRUE(upgrade.GetId().isEmpty());
    EXPECT_TRUE(upgrade.GetLanguage().isEmpty());
    EXPECT_EQ(upgrade.GetAction(), DataModel::CoexistenceAction::Remove);
    EXPECT_TRUE(upgrade.IsPreventDowngrade());
    EXPECT_FALSE(upgrade.IsUpgradeMode());
    EXPECT_TRUE(upgrade.GetVersion().IsMatchAnyVersion());
    EXPECT_TRUE(upgrade.GetMsiProductVersion().IsMatchAnyVersion());
    EXPECT_TRUE(upgrade.GetRpmVersion().IsMatchAnyVersion());
    EXPECT_TRUE(upgrade.GetDebVersion().IsMatchAnyVersion());
    EXPECT_TRUE(upgrade.GetMsiComponentCodes().isEmpty());
    EXPECT_TRUE(upgrade.GetMsiRemoveProperty().isEmpty());
}

TEST(Upgrade, NullRangeMatchesNoVersion)
{
    Upgrade upgrade;
    // Setting [1.0] first shows that SetVersionToNull replaces a range: 1.0 is among the versions
    // tried below and would match the old one.
    upgrade.SetVersion(QStringLiteral("[1.0]"));
    upgrade.SetVersionToNull();
    EXPECT_TRUE(upgrade.GetVersion().IsNull());
    // The samples run from zero to 2147483647, the largest signed 32-bit value, in all four parts.
    // The default Version is tried separately, since the default range accepts it while the null
    // range must not.
    for (char const* version :
        { "0.0.0.0", "0", "1.0", "2147483647.2147483647.2147483647.2147483647" })
        EXPECT_FALSE(upgrade.GetVersion().MatchRange(Core::Version(QString::fromLatin1(version))))
            << version;
    EXPECT_FALSE(upgrade.GetVersion().MatchRange(Core::Version()));
}

TEST(Upgrade, LanguageIsNormalisedOnlyWhenSet)
{
    Upgrade upgrade;
    upgrade.SetLanguage(QStringLiteral("fr_CA"));
    EXPECT_EQ(upgrade.GetLanguage(), QStringLiteral("fr-ca"));
    // Setting an empty text is not the same as setting none: an untouched language stays empty,
    // but this call stores the neutral en-us.
    upgrade.SetLanguage(QString());
    EXPECT_EQ(upgrade.GetLanguage(), QStringLiteral("en-us"));
}

TEST(Upgrade, CheckedFieldsRefuseBadTextsAndKeepWhatTheyHeld)
{
    using Setter = void (Upgrade::*)(QString const&);
    using Getter = QString (Upgrade::*)() const;
    struct Row
    {
        char const* name;
        // Member pointers let one loop drive all the fields. The setter and getter of a row must
        // belong to the same field, otherwise the check reads a field that was not written.
        Setter set;
        Getter get;
        QString value;
        std::string thrown;
    };
    // Cuts off the first and last character, so the 38 characters of kGuid become the 36 between
    // the braces.
    QString const noBraces = kGuid.mid(1, kGuid.size() - 2);
    // The code fields want braces and hexadecimal digits: the variant ending in 5G} fails on its G
    // alone. RPM and DEB names differ here in the underscore, which lib_tarvo+x-1.2 may have as an
    // RPM name and lib_tarvo may not as a DEB name.
    Row const rows[] = {
        { "id", &Upgrade::SetId, &Upgrade::GetId, QStringLiteral("{id}.x_y-z"), "" },
        { "id", &Upgrade::SetId, &Upgrade::GetId, QStringLiteral("a/b"),
            "logic: Incorrect id format: a/b" },
        { "product code", &Upgrade::SetMsiProductCode, &Upgrade::GetMsiProductCode, kGuid, "" },
        { "product code", &Upgrade::SetMsiProductCode, &Upgrade::GetMsiProductCode, noBraces,
            "logic: Incorrect MSI product code format: " + noBraces.toStdString() },
        { "product code", &Upgrade::SetMsiProductCode, &Upgrade::GetMsiProductCode, kGuid + "\n",
            "logic: Incorrect MSI product code format: " + kGuid.toStdString() + "\n" },
        { "product code", &Upgrade::SetMsiProductCode, &Upgrade::GetMsiProductCode,
            QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5G}"),
            "logic: Incorrect MSI product code format: {0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5G}" },
        { "upgrade code", &Upgrade::SetMsiUpgradeCode, &Upgrade::GetMsiUpgradeCode, kGuid, "" },
        { "upgrade code", &Upgrade::SetMsiUpgradeCode, &Upgrade::GetMsiUpgradeCode, QString(),
            "logic: Incorrect MSI upgrade code format: " },
        { "rpm", &Upgrade::SetRpmName, &Upgrade::GetRpmName, QStringLiteral("lib_tarvo+x-1.2"),
            "" },
        { "rpm", &Upgrade::SetRpmName, &Upgrade::GetRpmName, QStringLiteral("lib tarvo"),
            "logic: Incorrect RPM name format: lib tarvo" },
        { "deb", &Upgrade::SetDebName, &Upgrade::GetDebName, QStringLiteral("libtarvo+x-1.2"), "" },
        { "deb", &Upgrade::SetDebName, &Upgrade::GetDebName, QStringLiteral("lib_tarvo"),
            "logic: Incorrect DEB name format: lib_tarvo" },
        { "deb", &Upgrade::SetDebName, &Upgrade::GetDebName, QString(),
            "logic: Incorrect DEB name format: " },
    };
    for (Row const& row : rows)
    {
        Upgrade upgrade;
        EXPECT_EQ(Thrown([&] { (upgrade.*row.set)(row.value); }), row.thrown) << row.name;
        // An accepted value comes back unchanged, the mixed-case GUID included. A refused one
        // leaves the field of this new record empty, and QString treats null and empty as equal in
        // the comparison.
        EXPECT_EQ((upgrade.*row.get)(), row.thrown.empty() ? row.value : QString()) << row.name;
    }
}

TEST(Upgrade, RangeFieldsParseIntervalsAndKeepTheOldRangeOnError)
{
    using Setter = void (Upgrade::*)(QString const&);
    using Getter = Core::VersionRange (Upgrade::*)() const;
    struct Row
    {
        char const* name;
        Setter set;
        Getter get;
    };
    // Each range has its own field but the same rule and the same message. "(,3.0]" has no lower
    // bound and includes 3.0; the bare 3.0 is then refused and the interval has to survive.
    Row const rows[] = {
        { "version", &Upgrade::SetVersion, &Upgrade::GetVersion },
        { "msi", &Upgrade::SetMsiProductVersion, &Upgrade::GetMsiProductVersion },
        { "rpm", &Upgrade::SetRpmVersion, &Upgrade::GetRpmVersion },
        { "deb", &Upgrade::SetDebVersion, &Upgrade::GetDebVersion },
    };
    for (Row const& row : rows)
    {
        Upgrade upgrade;
        (upgrade.*row.set)(QStringLiteral("(,3.0]"));
        EXPECT_EQ((upgrade.*row.get)().ToString(), QStringLiteral("(,3.0]")) << row.name;
        EXPECT_EQ(Thrown([&] { (upgrade.*row.set)(QStringLiteral("3.0")); }),
            "logic: Incorrect version range format: 3.0")
            << row.name;
        EXPECT_EQ((upgrade.*row.get)().ToString(), QStringLiteral("(,3.0]")) << row.name;
    }
}

TEST(Upgrade, RepeatedComponentCodesAndPropertiesKeepTheFirstWithAWarning)
{
    TarvoInstaller::Test::LogCapture capture;
    Upgrade upgrade;
    upgrade.SetId(QStringLiteral("old.tools"));
    upgrade.PushBackMsiComponentCode(kGuid);
    // Codes are compared with case: the upper-cased GUID becomes a second entry, and only the next
    // push, an exact repeat of the first, is dropped.
    upgrade.PushBackMsiComponentCode(kGuid.toUpper());
    upgrade.PushBackMsiComponentCode(kGuid);
    // A malformed code throws, whereas a repeat only logs; neither adds to the two entries held.
    EXPECT_EQ(Thrown([&] { upgrade.PushBackMsiComponentCode(QStringLiteral("{x}")); }),
        "logic: Incorrect MSI component code format: {x}");
    EXPECT_EQ(upgrade.GetMsiComponentCodes(), (QVector<QString>{ kGuid, kGuid.toUpper() }));

    upgrade.PushBackMsiRemoveProperty(QStringLiteral("REBOOT"), QStringLiteral("ReallySuppress"));
    upgrade.PushBackMsiRemoveProperty(QStringLiteral("reboot"), QStringLiteral("lower"));
    // The key REBOOT already has a value, so Force is discarded and ReallySuppress stays. The
    // lower-case reboot is another key, and even an empty key with an empty value is stored
    // without a warning.
    upgrade.PushBackMsiRemoveProperty(QStringLiteral("REBOOT"), QStringLiteral("Force"));
    upgrade.PushBackMsiRemoveProperty(QString(), QString());
    QMap<QString, QString> const expected{ { QString(), QString() },
        { QStringLiteral("REBOOT"), QStringLiteral("ReallySuppress") },
        { QStringLiteral("reboot"), QStringLiteral("lower") } };
    EXPECT_EQ(upgrade.GetMsiRemoveProperty(), expected);

    // Two pushes were dropped as repeats, so two warnings are expected, in call order. The id set
    // at the start appears in the first, and the refused {x} leaves no entry.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <Upgrade::PushBackMsiComponentCode> Upgrade "
                                   "[old.tools] already has msiComponentCode ["
                + kGuid.toStdString() + "]",
            "WARNING : <Upgrade::PushBackMsiRemoveProperty>. msiRemoveProperties already has value "
            "[ReallySuppress] for key [REBOOT]" }));
}

TEST(Coexistence, KeepsEveryRuleInOrderAndTheGivenSideBySideFlag)
{
    DataModel::Coexistence coexistence(true);
    EXPECT_TRUE(coexistence.IsSXSMode());
    coexistence.SetSXSMode(false);
    EXPECT_FALSE(coexistence.IsSXSMode());
    Upgrade first;
    first.SetId(QStringLiteral("a"));
    Upgrade second;
    second.SetId(QStringLiteral("b"));
    coexistence.PushBackUpgrade(first);
    coexistence.PushBackUpgrade(second);
    // Ids are not compared here, so this push gives a third entry and the order a, b, a remains.
    coexistence.PushBackUpgrade(first);
    QVector<Upgrade> const upgrades = coexistence.GetUpgrades();
    ASSERT_EQ(upgrades.size(), 3);
    EXPECT_EQ(upgrades[0].GetId(), QStringLiteral("a"));
    EXPECT_EQ(upgrades[1].GetId(), QStringLiteral("b"));
    EXPECT_EQ(upgrades[2].GetId(), QStringLiteral("a"));
    EXPECT_FALSE(DataModel::Coexistence(false).IsSXSMode());
}
