#include "app/RunModeChoice.h"

#include "tests/support/ScopedEnvironment.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace TarvoInstaller;
using InstallClient::RunMode;

namespace {

struct ChoiceCase
{
    const char* name;
    QStringList options;
    bool display;
    RunMode expected;
    bool probed;
};

class RunModeChoiceTest : public ::testing::Test
{
protected:
    TarvoInstaller::Test::ScopedEnvironment statistics{ "TARVO_STATISTICS_DISABLE", "1" };
    TarvoInstaller::Test::ScopedEnvironment internet{ "TARVO_SUPPRESS_INTERNET_CONNECTION", "1" };
};

TEST_F(RunModeChoiceTest, FirstMatchingRuleWins)
{
    const QList<ChoiceCase> cases{
        { "help", { "--help" }, true, RunMode::NoInstaller, false },
        { "self-remove", { "--self-remove" }, true, RunMode::NoInstaller, false },
        { "detect-display", { "--detect-display" }, true, RunMode::NoInstaller, false },
        { "silent and help", { "--silent", "--help" }, true, RunMode::NoInstaller, false },
        { "help and list", { "--list-products", "--help" }, true, RunMode::NoInstaller, false },
        { "list-products", { "--list-products" }, true, RunMode::Listing, false },
        { "list-components", { "--list-components", "--product-id", "p" }, true, RunMode::Listing,
            false },
        { "list and silent", { "--list-products", "--silent" }, true, RunMode::Listing, false },
        { "silent", { "--silent" }, true, RunMode::Silent, false },
        { "silent and cli", { "--silent", "--cli" }, false, RunMode::Silent, false },
        { "cli", { "--cli" }, true, RunMode::Text, false },
        { "display", {}, true, RunMode::Graphical, true },
        { "no display", {}, false, RunMode::Text, true },
        { "unknown option, display", { "--no-such-option" }, true, RunMode::Graphical, true },
    };
    for (const ChoiceCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        InstallClient::InstallExecutor::Parser parser;
        ASSERT_TRUE(parser.Parse(QStringList{ "installer" } + row.options));
        bool probed = false;
        const RunMode mode = InstallClient::ChooseRunMode(parser, [&] {
            probed = true;
            return row.display;
        });
        EXPECT_EQ(mode, row.expected);
        EXPECT_EQ(probed, row.probed);
    }
}

struct ProbeCase
{
    const char* name;
    QString program;
    QStringList arguments;
    bool expected;
};

TEST_F(RunModeChoiceTest, ProbeCountsOnlyAChildThatEndsNormallyWithZero)
{
    const QList<ProbeCase> cases{
        { "exit 0", "/bin/sh", { "-c", "exit 0" }, true },
        { "exit 1", "/bin/sh", { "-c", "exit 1" }, false },
        { "crash", "/bin/sh", { "-c", "kill -SEGV $$" }, false },
        { "missing program", "/nonexistent/installer", {}, false },
        { "never ends", "/bin/sleep", { "60" }, false },
    };
    for (const ProbeCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(InstallClient::ProbeDisplayWith(row.program, row.arguments, 5000, 300),
            row.expected);
    }
}

} // namespace
