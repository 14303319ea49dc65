// The IDE plug-in records: checked ids, the Eclipse version fallback and the keyed lists.

#include "datamodel/IDEPlugin.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::EclipsePackage;
using DataModel::IDEPlugin;
using DataModel::PluginDependency;
using DataModel::VSIXPackage;
using Test::Thrown;

namespace {

PluginDependency Reference(QString const& id, QString const& range = QString())
{
    PluginDependency dependency;
    dependency.SetId(id);
    // An empty range is not passed to the parser; the dependency then keeps its default range,
    // which matches every version.
    if (!range.isEmpty())
        dependency.SetVersion(range);
    return dependency;
}

// "major.minor.update.build|release" of the stored version.
std::string Numbers(Core::Version const& version)
{
    return QStringLiteral("%1.%2.%3.%4|%5")
        .arg(version.GetMajor())
        .arg(version.GetMinor())
        .arg(version.GetUpdate())
        .arg(version.GetBuild())
        .arg(version.GetRelease())
        .toStdString();
}

} // namespace

TEST(EclipsePackage, FallsBackToTheEclipseVersionStyle)
{
    // One input with the numbers expected afterwards and the expected exception text, where an
    // empty string means that nothing is thrown.
    struct Row
    {
        char const* text;
        std::string stored;
        std::string thrown;
    };
    Row const rows[] = {
        { "4.7.0.I20170612-0950", "4.7.0.0|I20170612-0950", "" },
        { "2.1", "2.1.0.0|", "" },
        { "4.7.0-beta", "4.7.0.0|beta", "" },
        { "1.2.3.4.5", "1.2.3.0|4.5", "" },
        { "3.8.1.I2018_1234", "3.8.1.0|I2018.1234", "" },
        // Refused by both: the conversion's text, and the version held stays.
        { "latest", "9.0.0.0|", "logic: Incorrect version format: latest" },
        { "", "9.0.0.0|", "logic: Incorrect version format: " },
    };
    for (Row const& row : rows)
    {
        EclipsePackage package;
        package.SetVersion(QStringLiteral("9"));
        // Through the base, as the readers call it.
        IDEPlugin& plugin = package;
        // The call goes through an IDEPlugin reference and still has to reach the Eclipse
        // fallback, so SetVersion must stay virtual. The package already holds version 9, which is
        // how the refused rows show that the old value survives.
        EXPECT_EQ(Thrown([&] { plugin.SetVersion(QString::fromUtf8(row.text)); }), row.thrown)
            << row.text;
        EXPECT_EQ(Numbers(package.GetVersion()), row.stored) << row.text;
    }
}

TEST(IDEPlugin, OnlyEclipsePackagesHaveTheFallback)
{
    VSIXPackage vsix;
    IDEPlugin plain;
    // Text that an EclipsePackage would accept through its fallback is refused here, by the
    // sibling type as well as by the base class itself.
    EXPECT_EQ(Thrown([&] { vsix.SetVersion(QStringLiteral("4.7.0.I20170612")); }),
        "logic: Incorrect version format: 4.7.0.I20170612");
    EXPECT_EQ(Thrown([&] { plain.SetVersion(QStringLiteral("4.7.0.I20170612")); }),
        "logic: Incorrect version format: 4.7.0.I20170612");
    // A refused text leaves the version as it was constructed, which is the minimal one.
    EXPECT_TRUE(vsix.GetVersion().IsMinimal());
    EXPECT_TRUE(plain.GetVersion().IsMinimal());
}

TEST(IDEPlugin, IdsAreCheckedWithTheSystemsLogicError)
{
    struct Row
    {
        char const* id;
        std::string thrown;
    };
    // Letters, digits, braces, hyphens, dots and underscores pass; an empty id, a space and a
    // slash do not. The trailing newline has a row of its own because a pattern that ends in "$"
    // can match just before a final newline and so let it through.
    Row const rows[] = {
        { "{1A2B}-com.tarvo_x.y", "" },
        { "", "logic: Incorrect id format: " },
        { "com tarvo", "logic: Incorrect id format: com tarvo" },
        { "com/tarvo", "logic: Incorrect id format: com/tarvo" },
        { "com.tarvo\n", "logic: Incorrect id format: com.tarvo\n" },
    };
    for (Row const& row : rows)
    {
        QString const id = QString::fromUtf8(row.id);
        EclipsePackage package;
        package.SetId(QStringLiteral("held"));
        PluginDependency dependency;
        dependency.SetId(QStringLiteral("held"));
        // The package and the dependency have separate SetId methods, and both must apply the same
        // check with the same message.
        EXPECT_EQ(Thrown([&] { package.SetId(id); }), row.thrown) << row.id;
        EXPECT_EQ(Thrown([&] { dependency.SetId(id); }), row.thrown) << row.id;
        // An accepted id replaces "held"; a refused one must leave it in place.
        QString const expected = row.thrown.empty() ? id : QStringLiteral("held");
        EXPECT_EQ(package.GetId(), expected) << row.id;
        EXPECT_EQ(dependency.GetId(), expected) << row.id;
    }
}

TEST(PluginDependency, MatchesEveryVersionUntilARangeIsSet)
{
    PluginDependency dependency;
    // Without a range the dependency accepts every version. A bare "1.0" is not a range, and
    // refusing it must not narrow that default.
    EXPECT_TRUE(dependency.GetVersion().IsMatchAnyVersion());
    EXPECT_EQ(Thrown([&] { dependency.SetVersion(QStringLiteral("1.0")); }),
        "logic: Incorrect version range format: 1.0");
    EXPECT_TRUE(dependency.GetVersion().IsMatchAnyVersion());
    dependency.SetVersion(QStringLiteral("[1.0,2.0)"));
    EXPECT_EQ(dependency.GetVersion().ToString(), QStringLiteral("[1.0,2.0)"));
}

TEST(IDEPlugin, KeyedListsDropEqualReferencesWithAWarning)
{
    // Created before the first push, so that the warnings logged by the pushes are recorded.
    TarvoInstaller::Test::LogCapture capture;
    EclipsePackage package;
    package.SetId(QStringLiteral("p"));
    package.PushBackDependency(Reference("a", "[1.0,2.0)"));
    package.PushBackDependency(Reference("a", "[1.0,2.0)"));
    package.PushBackDependency(Reference("A", "[1.0,2.0)"));
    package.PushBackDependency(Reference("a", "[1.0,3.0)"));
    // Deprecated packages are a list of their own.
    package.PushBackDeprecatedPackage(Reference("a", "[1.0,2.0)"));
    package.PushBackDeprecatedPackage(Reference("a", "[1.0,2.0)"));
    package.PushBackDeprecatedPackage(Reference("old"));
    // The key is the id together with the range. Of four pushes the second repeats the first and
    // is dropped, while "A" differs in case and "[1.0,3.0)" in range, so three remain. The dropped
    // entry takes no place, which puts "A" at index 1.
    EXPECT_EQ(package.GetDependencies().size(), 3);
    EXPECT_EQ(package.GetDependencies()[1].GetId(), QStringLiteral("A"));
    EXPECT_EQ(package.GetDeprecatedPackages().size(), 2);
    // Comparing the whole vector also fixes the number and order of warnings: one for each dropped
    // reference. The text for a deprecated package names the range as well, the one for a
    // dependency just the id.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "WARNING : <IDEPlugin::PushBackDependency> IDEPlugin [p] already has dependency [a]",
            "WARNING : <IDEPlugin::PushBackDeprecatedPackage> IDEPlugin [p] already has "
            "deprecatedPackage [a] "
            "with version [[1.0,2.0)]" }));
}

TEST(VSIXPackage, VersionsAreKeyedWithoutMetadataAndCertificatesKept)
{
    TarvoInstaller::Test::LogCapture capture;
    VSIXPackage package;
    package.SetId(QStringLiteral("ext"));
    package.PushBackVSVersion(QStringLiteral("16.0+y"));
    package.PushBackVSVersion(QStringLiteral("16.0+x"));
    package.PushBackVSVersion(QStringLiteral("15.9"));
    // Unlike a repeat, which is dropped with a warning, text that cannot be parsed throws, and it
    // adds nothing to the list or the log.
    EXPECT_EQ(Thrown([&] { package.PushBackVSVersion(QStringLiteral("sixteen")); }),
        "logic: Incorrect version format: sixteen");
    // VSIXPackage is also a Certificate, so code that knows only that base can add file names,
    // which are then read back from the package.
    DataModel::Certificate& certificate = package;
    certificate.PushBackCertificateFileName(QStringLiteral("vs.pem"));
    QVector<Core::Version> const versions = package.GetVSVersions();
    // "16.0+x" counts as a repeat of "16.0+y" because the metadata after "+" is not part of the
    // key. The first one pushed stays, hence "y" below, and the warning shows the dropped text
    // with its own metadata.
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(versions[0].GetMetaData(), QStringLiteral("y"));
    EXPECT_EQ(versions[1].ToString(), QStringLiteral("15.9"));
    EXPECT_EQ(package.GetCertificateFileNames(), QVector<QString>{ "vs.pem" });
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "WARNING : <VSIXPackage::PushBackVSVersion>. Package ext already has "
            "VSVersion 16.0+x" }));
}

TEST(IDEPlugin, ConditionsKeepTheirExpressionAndCopiesAreIndependent)
{
    EclipsePackage package;
    DataModel::ExecutionCondition condition;
    condition.SetExpression(QStringLiteral("[EclipseDir] != ''"));
    package.SetInstallationCondition(condition);
    package.SetFileName(QStringLiteral("plugin.zip"));
    package.SetDisplayName(QStringLiteral("Plug-in"));
    // Taken after the installation condition is set and before the remove condition and the new
    // file name, so the copy must show the first and neither of the later changes.
    EclipsePackage copy = package;
    package.SetRemoveCondition(condition);
    package.SetFileName(QStringLiteral("other.zip"));
    EXPECT_EQ(copy.GetInstallationCondition().GetExpression(),
        QStringLiteral("[EclipseDir] != ''"));
    EXPECT_TRUE(copy.GetRemoveCondition().GetExpression().isEmpty());
    EXPECT_EQ(copy.GetFileName(), QStringLiteral("plugin.zip"));
    EXPECT_EQ(copy.GetDisplayName(), QStringLiteral("Plug-in"));
}
