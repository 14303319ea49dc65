#include "core/commandline/BootstrapperInstallerCommandLineParser.h"

#include "tests/support/LogCapture.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core;
using namespace TarvoInstaller::Core::CommandLine;
using TarvoInstaller::Test::LogCapture;
using Parser = BootstrapperInstallerCommandLineParser;

namespace {

QString General(const QString& name)
{
    return QStringLiteral("[CommandLineErrorStepValidationParameterInvalidValueGeneral|Name[%1]]")
        .arg(name);
}

} // namespace

TEST(BootstrapperInstallerCommandLineParser, ValueReaders)
{
    Parser parser;
    const std::vector<std::pair<QString, InstallMode>> actions{ { "install", Install },
        { "modify", Modify }, { "repair", Repair }, { "remove", Remove },
        { "downloadonly", Download }, { "update", Update }, { "Install", None },
        { "unregister", None }, { "complete-session", None }, { "", None }, { "install ", None } };
    for (const auto& row : actions)
        EXPECT_EQ(parser.ParseAction(row.first), row.second) << row.first.toStdString();

    EXPECT_EQ(parser.ParseEulaAcceptance("accept"), EulaAcceptCode::Accept);
    EXPECT_EQ(parser.ParseEulaAcceptance("decline"), EulaAcceptCode::Decline);
    EXPECT_EQ(parser.ParseEulaAcceptance("Accept"), EulaAcceptCode::None);
    EXPECT_EQ(parser.ParseYesNoParameterValue("yes"), YesNoParameter::Yes);
    EXPECT_EQ(parser.ParseYesNoParameterValue("no"), YesNoParameter::No);
    EXPECT_EQ(parser.ParseYesNoParameterValue("YES"), YesNoParameter::None);
}

TEST(BootstrapperInstallerCommandLineParser, Components)
{
    Parser parser;
    struct Row
    {
        QString value;
        ComponentsSelection::SelectionType type;
        QStringList ids;
    };
    const std::vector<Row> rows{
        { "all", ComponentsSelection::All, {} },
        { "default", ComponentsSelection::Default, {} },
        { "a:b:a", ComponentsSelection::List, { "a", "b", "a" } },
        { "All", ComponentsSelection::List, { "All" } },
        { "::a:: b", ComponentsSelection::List, { "a", " b" } },
        { ":::", ComponentsSelection::Invalid, {} },
        { "", ComponentsSelection::Invalid, {} },
    };
    for (const Row& row : rows)
    {
        const ComponentsSelection result = parser.ParseComponentsParameter(row.value);
        EXPECT_EQ(result.type, row.type) << row.value.toStdString();
        EXPECT_EQ(result.ids, row.ids) << row.value.toStdString();
    }
}

TEST(BootstrapperInstallerCommandLineParser, Proxy)
{
    Parser parser;
    struct Row
    {
        QString value;
        QString host;
        int port;
        QString user;
        QString password;
    };
    const std::vector<Row> rows{
        { "http://bob:pw@proxy.local:8080", "proxy.local", 8080, "bob", "pw" },
        { "proxy.local", "proxy.local", 0, "", "" },
        { "proxy.local:", "proxy.local", 0, "", "" },
        { "proxy.local:abc", "proxy.local", 0, "", "" },
        { "bob@proxy:3128", "proxy", 3128, "bob", "" },
        { "@proxy", "proxy", 0, "", "" },
        { "a:b:c@proxy:1", "proxy", 1, "", "" }, // malformed user part: no credentials
        { "a@b@proxy", "", 0, "", "" },
        { "proxy:1:2", "", 0, "", "" },
        { "proxy:70000", "", 0, "", "" }, // beyond 16 bits: refused
        { "socks5://proxy:65535", "proxy", 65535, "", "" },
        { "", "", 0, "", "" },
    };
    for (const Row& row : rows)
    {
        const CommandLine::Proxy proxy = parser.ParseProxy(row.value);
        const std::string label = row.value.toStdString();
        EXPECT_EQ(proxy.host, row.host) << label;
        EXPECT_EQ(proxy.port, row.port) << label;
        EXPECT_EQ(proxy.user, row.user) << label;
        EXPECT_EQ(proxy.password, row.password) << label;
    }
}

TEST(BootstrapperInstallerCommandLineParser, UrlReplacement)
{
    Parser parser;
    using Pairs = QList<QPair<QString, QString>>;
    EXPECT_EQ(parser.ParseDownloadURLReplacement("a*b*c*d"), (Pairs{ { "a", "b" }, { "c", "d" } }));
    EXPECT_EQ(parser.ParseDownloadURLReplacement("http://x*"), (Pairs{ { "http://x", "" } }));
    EXPECT_TRUE(parser.ParseDownloadURLReplacement("a*b*c").isEmpty());
    EXPECT_TRUE(parser.ParseDownloadURLReplacement("").isEmpty());
}

TEST(BootstrapperInstallerCommandLineParser, ValidationTable)
{
    struct Row
    {
        QStringList args;
        bool ok;
        QString error;
        std::string logged;
    };
    const std::vector<Row> rows{
        { {}, true, "", "" },
        { { "--action=install", "--eula=accept", "--components=all" }, true, "", "" },
        { { "--action=Install" }, false, General("action"),
            "ERROR : <BootstrapperInstallerCommandLineParser> No valid action provided" },
        { { "--action", "complete-session" }, false, General("action"), "" },
        { { "--eula=yes" }, false, General("eula"),
            "ERROR : <BootstrapperInstallerCommandLineParser> No eula acceptance provided" },
        { { "--components=::" }, false, General("components"),
            "ERROR : <BootstrapperInstallerCommandLineParser> Incorrect components set is "
            "provided" },
        { { "--proxy=a@b@c" }, false, General("proxy"),
            "ERROR : <BootstrapperInstallerCommandLineParser> Fail validate proxy parameter" },
        { { "--proxy=host" }, true, "",
            "MESSAGE : <BootstrapperInstallerCommandLineParser> Proxy validation passed" },
        { { "--download-url-replacement=a*b*c" }, false, General("download-url-replacement"),
            "ERROR : <BootstrapperInstallerCommandLineParser> Fail validate DownloadURLReplacement "
            "parameter" },
        { { "--tarvo-sw-improvement-program-consent=YES" }, false,
            General("tarvo-sw-improvement-program-consent"),
            "ERROR : <BootstrapperInstallerCommandLineParser> Yes/No validation parameter failed" },
        { { "--continue-with-optional-error=no" }, true, "",
            "MESSAGE : <BootstrapperInstallerCommandLineParser> Yes/No validation parameter "
            "passed" },
        { { "--continue-with-optional-error=" }, false, General("continue-with-optional-error"),
            "" },
        // Several wrong: the validator order decides which one is reported.
        { { "--eula=x", "--action=x", "--components=:" }, false, General("components"), "" },
        { { "--eula=x", "--action=x" }, false, General("action"), "" },
        { { "--consent=x", "--proxy=", "--eula=x" }, false, General("eula"), "" },
    };
    for (const Row& row : rows)
    {
        Parser parser;
        LogCapture capture;
        const std::string label = row.args.join(' ').toStdString();
        QStringList args = row.args;
        args.prepend("inst");
        ASSERT_TRUE(parser.Parse(args)) << label;
        QString error;
        EXPECT_EQ(parser.Validate(error), row.ok) << label;
        EXPECT_EQ(error, row.error) << label;
        if (!row.logged.empty())
        {
            const std::vector<std::string> entries = capture.Entries();
            EXPECT_NE(std::find(entries.begin(), entries.end(), row.logged), entries.end())
                << label;
        }
    }
}

TEST(BootstrapperInstallerCommandLineParser, OptionsAndAliases)
{
    Parser parser;
    ASSERT_TRUE(parser.Parse({ "inst", "-S", "-c", "--admin", "--self-remove", "--detect-display",
        "--list-products", "--PRODUCT-ID", "Prod", "-p", "k=v" }));
    for (const QString& name : { Parser::Silent, Parser::CLI, CommandLineParserBase::Admin,
             Parser::SelfRemove, Parser::DetectDisplay, Parser::ListProducts })
        EXPECT_TRUE(parser.IsSet(name)) << name.toStdString();
    EXPECT_EQ(parser.GetValue(Parser::ProductId), QStringLiteral("Prod"));
    EXPECT_EQ(parser.GetAdditionalParameters().value("k"), QStringLiteral("v"));
    EXPECT_FALSE(parser.Parse({ "inst", "--list-components=1" }));
    EXPECT_FALSE(parser.Parse({ "inst", "--eula" }));
}

TEST(BootstrapperInstallerCommandLineParser, HelpListsVisibleOptionsOnly)
{
    Parser parser;
    const QString help = parser.GetHelpString("inst");
    for (const char* hidden :
        { "--admin", "--download-url-replacement", "--self-remove", "--detect-display" })
        EXPECT_FALSE(help.contains(QLatin1String(hidden))) << hidden;
    for (const char* line : { "    -s, --silent - [CommandLineHelpTextParamSilent]",
             "    -c, --cli - [CommandLineHelpTextParamCLI]",
             "    --action - [CommandLineHelpTextParamInstallAction]",
             "    -p, --property - [CommandLineHelpTextParamAdditional]",
             "[CommandLineHelpTextSectionAdditionalParameters|ShortProperty[p]|LongProperty["
             "property]]" })
        EXPECT_TRUE(help.contains(QLatin1String(line))) << line;
    // Sorted by long name.
    EXPECT_LT(help.indexOf("--action"), help.indexOf("--cli"));
    EXPECT_LT(help.indexOf("--list-products"), help.indexOf("--log-dir"));
}

TEST(BootstrapperInstallerCommandLineParser, UpdateModeParameters)
{
    struct Row
    {
        const char* name;
        QStringList arguments;
        // The forwarded list, in any order.
        QStringList expected;
        QMap<QString, QString> environment;
    };
    const QString withCredentials = "http://bob:p w&x@proxy:8080";
    const QString url = "http://bob:p%20w%26x@proxy:8080";
    const std::vector<Row> rows{
        { "flags and values, the rest left out",
            { "--silent", "--proxy", "proxy:3128", "--action=install", "--components=a:b",
                "--log-dir=/l", "-p", "x=y" },
            { "--silent", "--proxy=proxy:3128", "--components=a:b" }, {} },
        { "empty and dash-leading values",
            { "--install-dir=-opt", "--download-cache=", "--download-dir=--silent", "--cli" },
            { "--install-dir=-opt", "--download-cache=", "--download-dir=--silent", "--cli" }, {} },
        { "a proxy with credentials goes to the environment", { "--proxy", withCredentials }, {},
            { { "http_proxy", url }, { "https_proxy", url } } },
    };
    for (const Row& row : rows)
    {
        Parser parser;
        ASSERT_TRUE(parser.Parse(QStringList{ "inst" } + row.arguments)) << row.name;
        LogCapture capture;
        const QStringList list = parser.GetUpdateModeParametersList();
        EXPECT_EQ(QSet<QString>(list.begin(), list.end()),
            QSet<QString>(row.expected.begin(), row.expected.end()))
            << row.name;
        EXPECT_EQ(list.size(), row.expected.size()) << row.name;
        EXPECT_EQ(parser.GetUpdateModeEnvironment(), row.environment) << row.name;
        for (const std::string& text : capture.Texts())
            EXPECT_EQ(text.find("p w"), std::string::npos) << text;

        // The newer installer reads back exactly the values that were forwarded.
        Parser child;
        ASSERT_TRUE(child.Parse(QStringList{ "newer" } + list)) << row.name;
        EXPECT_TRUE(child.GetIncorrectOptionsList().isEmpty()) << row.name;
        for (const QString name : { "silent", "cli", "install-dir", "download-dir",
                 "download-cache", "proxy", "components" })
        {
            const bool forwarded =
                parser.IsSet(name) && (name != "proxy" || row.environment.isEmpty());
            EXPECT_EQ(child.IsSet(name), forwarded) << row.name << " " << name.toStdString();
            if (forwarded)
            {
                EXPECT_EQ(child.GetValue(name), parser.GetValue(name)) << name.toStdString();
            }
        }
    }
}

TEST(BootstrapperInstallerCommandLineParser, LogLinesMaskPasswordsWithBlanksAndAts)
{
    LogCapture capture;
    Parser parser;
    ASSERT_TRUE(parser.Parse(
        { "inst", "--proxy", "bob:s3 cr@t@proxy:8080", "-p", "mirror=https://u:a b@c@m.example" }));
    QString error;
    EXPECT_FALSE(parser.Validate(error)); // two "@": no proxy the parser can read
    EXPECT_EQ(error.indexOf("s3 cr"), -1);
    bool shown = false;
    for (const std::string& text : capture.Texts())
    {
        EXPECT_EQ(text.find("s3 cr"), std::string::npos) << text;
        EXPECT_EQ(text.find("a b@c"), std::string::npos) << text;
        shown = shown || text.find("bob:***@proxy:8080") != std::string::npos;
    }
    EXPECT_TRUE(shown);
}
