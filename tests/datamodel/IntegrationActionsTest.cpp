// The session's IDE actions: unchecked ids, parsed versions and the keyed lists.

#include "datamodel/IntegrationActions.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ActionInstall;
using DataModel::ActionRemove;
using DataModel::PluginDependency;
using DataModel::VSActionInstall;
using DataModel::VSActionRemove;
using Test::Thrown;

TEST(IntegrationActions, IdsAreStoredUncheckedAndRangesDefaultToEveryVersion)
{
    // An empty id, a space and a slash would be refused by the SetId of the plug-in records; the
    // actions store all of them as given.
    for (char const* id : { "", "com tarvo/plugin", "{x}" })
    {
        ActionInstall install;
        ActionRemove remove;
        install.SetId(QString::fromUtf8(id));
        remove.SetId(QString::fromUtf8(id));
        EXPECT_EQ(install.GetId(), QString::fromUtf8(id));
        EXPECT_EQ(remove.GetId(), QString::fromUtf8(id));
    }
    // A removal holds a range and starts out matching every version. An installation names one
    // version, so its default is the minimal version instead.
    EXPECT_TRUE(ActionRemove().GetVersion().IsMatchAnyVersion());
    EXPECT_TRUE(VSActionRemove().GetVersion().IsMatchAnyVersion());
    EXPECT_TRUE(ActionInstall().GetVersion().IsMinimal());
}

TEST(IntegrationActions, VersionTextsAreParsedBeforeAnythingChanges)
{
    ActionInstall install;
    ActionRemove remove;
    install.SetVersion(QStringLiteral("1.2"));
    remove.SetVersionRange(QStringLiteral("[1.0,2.0)"));
    // The Eclipse fallback does not apply to actions: a build part such as "I2017" is refused
    // here, although EclipsePackage accepts that style.
    EXPECT_EQ(Thrown([&] { install.SetVersion(QStringLiteral("4.7.0.I2017")); }),
        "logic: Incorrect version format: 4.7.0.I2017");
    EXPECT_EQ(Thrown([&] { remove.SetVersionRange(QStringLiteral("1.0")); }),
        "logic: Incorrect version range format: 1.0");
    // The values set earlier survive both refusals. ToString returns "1.2" without padding it to
    // four parts.
    EXPECT_EQ(install.GetVersion().ToString(), QStringLiteral("1.2"));
    EXPECT_EQ(remove.GetVersion().ToString(), QStringLiteral("[1.0,2.0)"));
}

TEST(IntegrationActions, KeyedListsDropRepeatsWithTheirWarnings)
{
    TarvoInstaller::Test::LogCapture capture;
    PluginDependency dependency;
    dependency.SetId(QStringLiteral("dep"));
    VSActionInstall install;
    // A "%" in the id is not taken for a placeholder.
    install.SetId(QStringLiteral("%2ext"));
    install.PushBackPluginDependency(dependency);
    install.PushBackPluginDependency(dependency);
    // "16.0+build" has the same key as "16.0" and is dropped, so these three pushes leave two
    // versions.
    install.PushBackVSVersion(QStringLiteral("16.0"));
    install.PushBackVSVersion(QStringLiteral("16.0+build"));
    install.PushBackVSVersion(QStringLiteral("15.0"));
    VSActionRemove remove;
    remove.SetId(QStringLiteral("old"));
    remove.PushBackVSVersion(QStringLiteral("16.0"));
    remove.PushBackVSVersion(QStringLiteral("16.0"));
    // A null string is refused by the parser like an empty one. It leaves the list at one entry
    // and adds no warning to those compared below.
    EXPECT_EQ(Thrown([&] { remove.PushBackVSVersion(QString()); }),
        "logic: Incorrect version format: ");
    EXPECT_EQ(install.GetPluginDependencies().size(), 1);
    EXPECT_EQ(install.GetVSVersions().size(), 2);
    EXPECT_EQ(remove.GetVSVersions().size(), 1);
    // If the message were filled by chained arg() calls, the "%2" brought in with the id would be
    // replaced by the next argument, giving "[depext]" instead of "[%2ext]". The id must therefore
    // appear unchanged in the first two warnings.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <ActionInstall::PushBackPluginDependency>. "
                                   "ActionInstall [%2ext] already has "
                                   "PluginDependency [dep]",
            "WARNING : <VSActionInstall::PushBackVSVersion>. VSActionInstall [%2ext] already has "
            "VSVersion "
            "[16.0+build]",
            "WARNING : <VSActionRemove::PushBackVSVersion>. VSActionRemove [old] already has "
            "VSVersion [16.0]" }));
}
