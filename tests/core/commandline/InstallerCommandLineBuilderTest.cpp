#include "core/commandline/InstallerCommandLineBuilder.h"

#include "core/commandline/BootstrapperInstallerCommandLineParser.h"

#include <gtest/gtest.h>

#include <functional>

using TarvoInstaller::Core::Version;
using TarvoInstaller::Core::CommandLine::BootstrapperInstallerCommandLineParser;
using TarvoInstaller::Core::CommandLine::InstallerCommandLineBuilder;

namespace {

struct Row
{
    const char* name;
    std::function<void(InstallerCommandLineBuilder&)> fill;
    QStringList expected;
};

} // namespace

TEST(InstallerCommandLineBuilder, RendersItsOptions)
{
    const std::vector<Row> rows{
        { "self-removal",
            [](auto& b) {
                b.SetSelfRemove();
                b.SetLogDir("/home/u/My Logs");
                b.AppendProperty("loc2", "/opt/b c");
                b.AppendProperty("loc1", "/opt/a=b");
            },
            { "--log-dir=/home/u/My Logs", "--self-remove", "--property=loc1=/opt/a=b",
                "--property=loc2=/opt/b c" } },
        { "flags",
            [](auto& b) {
                b.SetSilent();
                b.SetDetectDispaly();
                b.SetCLI();
            },
            { "--cli", "--detect-display", "--silent" } },
        { "valued options and the affirmative answers",
            [](auto& b) {
                b.SetContinueWithOptionalError();
                b.SetTarvoSwImprovementProgramConsent();
                b.SetEula();
                b.SetPackagePath("/media/pkg \"x\"/p.json");
                b.SetComponents("a,b c");
                b.SetProduct("prod", Version("1.0.2"), "fr");
                b.SetAction("remove");
            },
            { "--action=remove", "--components=a,b c", "--continue-with-optional-error=yes",
                "--eula=accept", "--package-path=/media/pkg \"x\"/p.json", "--product-id=prod",
                "--product-lang=fr", "--product-ver=1.0.2",
                "--tarvo-sw-improvement-program-consent=yes" } },
    };
    for (const auto& row : rows)
    {
        InstallerCommandLineBuilder builder;
        row.fill(builder);
        EXPECT_EQ(builder.GetArguments(false), row.expected) << row.name;
    }
}

// The installer's own parser reads back what the builder wrote, value for value.
TEST(InstallerCommandLineBuilder, InstallerParserReadsTheList)
{
    InstallerCommandLineBuilder builder;
    builder.SetSelfRemove();
    builder.SetSilent();
    builder.SetEula();
    builder.SetTarvoSwImprovementProgramConsent();
    builder.SetContinueWithOptionalError();
    builder.SetLogDir("/tmp/log dir=1");
    builder.SetPackagePath("/p/q r.json");
    builder.SetComponents("-silent");
    builder.SetInstallDir("", "");
    builder.AppendProperty("first", "/opt/x y=\"z\"");
    builder.AppendProperty("second", "");

    BootstrapperInstallerCommandLineParser parser;
    QStringList arguments = builder.GetArguments(false);
    arguments.prepend("/opt/installer");
    ASSERT_TRUE(parser.Parse(arguments));
    EXPECT_TRUE(parser.GetIncorrectOptionsList().isEmpty());
    EXPECT_TRUE(parser.IsSet("self-remove"));
    EXPECT_TRUE(parser.IsSet("silent"));
    EXPECT_EQ(parser.GetValue("log-dir"), "/tmp/log dir=1");
    EXPECT_EQ(parser.GetValue("package-path"), "/p/q r.json");
    // A value that begins with a dash, or is empty, is no option and no missing value.
    EXPECT_EQ(parser.GetValue("components"), "-silent");
    EXPECT_TRUE(parser.IsSet("install-dir"));
    EXPECT_EQ(parser.GetValue("install-dir"), "");
    EXPECT_EQ(parser.ParseEulaAcceptance(parser.GetValue("eula")),
        TarvoInstaller::Core::CommandLine::EulaAcceptCode::Accept);
    EXPECT_EQ(parser.ParseYesNoParameterValue(
                  parser.GetValue("tarvo-sw-improvement-program-consent")),
        TarvoInstaller::Core::CommandLine::YesNoParameter::Yes);
    EXPECT_EQ(parser.ParseYesNoParameterValue(parser.GetValue("continue-with-optional-error")),
        TarvoInstaller::Core::CommandLine::YesNoParameter::Yes);
    EXPECT_EQ(parser.GetAdditionalParameters().values("first"), QStringList{ "/opt/x y=\"z\"" });
    EXPECT_EQ(parser.GetAdditionalParameters().values("second"), QStringList{ "" });
}
