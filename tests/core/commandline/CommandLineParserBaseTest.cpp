#include "core/commandline/CommandLineParserBase.h"

#include "core/CoreException.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace TarvoInstaller::Core;
using namespace TarvoInstaller::Core::CommandLine;
using TarvoInstaller::Test::LogCapture;

namespace {

// A small concrete parser: a valued option, a flag with an alias, and properties.
class TestParser : public CommandLineParserBase
{
public:
    explicit TestParser(bool properties = true)
    {
        addPropertyDefinitions({
            { "[HelpSilent]", false, QChar('s'), QStringLiteral("silent") },
            { "[HelpInstallDir]", true, QChar(), QStringLiteral("install-dir") },
        });
        if (properties)
            enableAdditionalProperties();
    }
    using CommandLineParserBase::addParameterValidators;
    using CommandLineParserBase::addPropertyDefinition;
};

QStringList Args(QStringList rest)
{
    rest.prepend(QStringLiteral("/opt/inst"));
    return rest;
}

QString WriteFile(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("options.ini"));
    TarvoInstaller::Test::WriteFile(path, content);
    return path;
}

} // namespace

TEST(CommandLineParserBase, ArgumentTable)
{
    using Map = QMap<QString, QString>;
    struct Row
    {
        QStringList args;
        bool ok;
        Map parameters;
        QStringList incorrect;
    };
    const std::vector<Row> rows{
        { { "--install-dir=/a=b" }, true, { { "install-dir", "/a=b" } }, {} },
        { { "--Install-Dir", "/Opt" }, true, { { "install-dir", "/Opt" } }, {} },
        { { "--log-dir=" }, true, { { "log-dir", "" } }, {} },
        { { "-S" }, true, { { "silent", "" } }, {} },
        { { "-h", "--silent" }, true, { { "help", "" }, { "silent", "" } }, {} },
        { { "--install-dir", "/a", "--install-dir=/b" }, true, { { "install-dir", "/b" } }, {} },
        { { "--log-dir", "-x" }, false, {}, {} },
        { { "--install-dir" }, false, {}, {} },
        { { "--silent", "foo" }, false, {}, {} },
        { { "--silent=" }, false, {}, {} },
        { { "--" }, true, {}, { "--" } },
        { { "--", "foo", "--silent" }, true, { { "silent", "" } }, { "--" } },
        { { "foo", "--silent" }, true, { { "silent", "" } }, { "foo" } },
        { { "-xy" }, true, {}, { "-xy" } },
        { { "-q" }, true, {}, { "-q" } },
        { { "--nope", "--nope=1", "--NOPE" }, true, {}, { "--nope" } },
        { { "--admin" }, true, { { "admin", "" } }, {} },
        { { "--install-dir=$(rm -rf /);`x`", "-" }, true, { { "install-dir", "$(rm -rf /);`x`" } },
            { "-" } },
        { {}, true, {}, {} },
    };
    for (const Row& row : rows)
    {
        TestParser parser;
        const std::string label = row.args.join(' ').toStdString();
        EXPECT_EQ(parser.Parse(Args(row.args)), row.ok) << label;
        if (row.ok)
        {
            EXPECT_EQ(parser.GetParameters(), row.parameters) << label;
        }
        EXPECT_EQ(parser.GetIncorrectOptionsList(), row.incorrect) << label;
    }
}

TEST(CommandLineParserBase, LogLinesOfRefusedAndIgnoredOptions)
{
    struct Row
    {
        QStringList args;
        std::vector<std::string> entries;
    };
    const std::vector<Row> rows{
        { { "--silent", "foo" },
            { "ERROR : CommandLineParserBase: Option '--silent' should not have value, but was "
              "used with value 'foo'." } },
        { { "--log-dir" },
            { "ERROR : CommandLineParserBase: Option '--log-dir' should have value, but was used "
              "without it." } },
        { { "-xy" },
            { "ERROR : CommandLineParserBase: Invalid option '-xy'",
                "WARNING : CommandLineParserBase: Ignored unknown option '-xy' without value." } },
        { { "--", "foo" },
            { "ERROR : CommandLineParserBase: Invalid option '--'",
                "WARNING : CommandLineParserBase: Ignored unknown option '--' with value "
                "'foo'." } },
        { { "--Nope=%1" },
            { "MESSAGE : CommandLineParserBase: Ignored unknown option '--nope' with value "
              "'%1'." } },
        { { "--install-dir=/x" },
            { "MESSAGE : CommandLineParserBase: Parsed option 'install-dir' with value '/x'" } },
        { { "-p", "x" },
            { "ERROR : CommandLineParser: No delimiter found for additional parameter value "
              "'x'" } },
        { { "-p", "=x" },
            { "ERROR : CommandLineParser: No parameter name found for additional parameter value "
              "'=x'" } },
        { { "-p", "  =x" },
            { "ERROR : CommandLineParser: Empty parameter name given for additional parameter "
              "value '  =x'" } },
        { { "-p" },
            { "ERROR : CommandLineParserBase: Option '-p' should have value, but was used without "
              "it." } },
    };
    for (const Row& row : rows)
    {
        TestParser parser;
        LogCapture capture;
        parser.Parse(Args(row.args));
        std::vector<std::string> entries = capture.EntriesContaining("CommandLineParser");
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                          [](const std::string& entry) {
                              return entry.find("all arguments parsed") != std::string::npos;
                          }),
            entries.end());
        EXPECT_EQ(entries, row.entries) << row.args.join(' ').toStdString();
    }
}

TEST(CommandLineParserBase, StartLineMasksPasswords)
{
    TestParser parser;
    LogCapture capture;
    EXPECT_TRUE(parser.Parse(
        Args({ "--install-dir", "http://bob:s3cret@proxy:8080", "-p", "u=me:pw@host" })));
    EXPECT_TRUE(capture.ContainsText("/opt/inst is run with arguments: --install-dir "
                                     "http://bob:***@proxy:8080 -p u=me:***@host"));
    EXPECT_TRUE(capture.ContainsText("CommandLineParserBase: Parsed option 'install-dir' with "
                                     "value 'http://bob:***@proxy:8080'"));
    for (const std::string& line : capture.Lines())
    {
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find(":pw@"), std::string::npos) << line;
    }
    // The stored value keeps the password.
    EXPECT_EQ(parser.GetValue("install-dir"), QStringLiteral("http://bob:s3cret@proxy:8080"));
}

TEST(CommandLineParserBase, EmptyArgumentList)
{
    TestParser parser;
    LogCapture capture;
    EXPECT_FALSE(parser.Parse({}));
    EXPECT_TRUE(capture.ContainsText("CommandLineParser: No application name given"));
}

TEST(CommandLineParserBase, Properties)
{
    TestParser parser;
    ASSERT_TRUE(parser.Parse(Args({ "-p", "a=1", "-P", "a=2", "--property=b=", "-p", " c =x=y" })));
    const QMultiMap<QString, QString>& pairs = parser.GetAdditionalParameters();
    EXPECT_EQ(pairs.values("a"), (QStringList{ "2", "1" }));
    EXPECT_EQ(pairs.values("b"), (QStringList{ "" }));
    EXPECT_EQ(pairs.values("c"), (QStringList{ "x=y" }));
    EXPECT_TRUE(parser.IsSet("property"));
    EXPECT_TRUE(parser.GetValue("property").isEmpty());
    EXPECT_FALSE(parser.GetParameters().contains("property"));

    // A second Parse starts from empty maps.
    ASSERT_TRUE(parser.Parse(Args({ "--silent" })));
    EXPECT_FALSE(parser.IsSet("property"));
    EXPECT_TRUE(parser.IsSet("silent"));

    // Without "property" enabled, -p is an unknown alias.
    TestParser plain(false);
    ASSERT_TRUE(plain.Parse(Args({ "-p", "a=1" })));
    EXPECT_EQ(plain.GetIncorrectOptionsList(), QStringList{ "-p" });
}

TEST(CommandLineParserBase, OptionFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WriteFile(dir,
        "silent=\ninstall-dir=/b\nSilent=\np=k=v\nproperty=k=w\nlog-dir=\"a,b\"\n[extra]\nkey=1\n");
    TestParser parser;
    ASSERT_TRUE(parser.Parse(Args({ "--install-dir=/a", "--config", path, "-p", "k=cli" })));
    EXPECT_TRUE(parser.IsSet("silent"));
    EXPECT_EQ(parser.GetValue("install-dir"), QStringLiteral("/b"));
    EXPECT_EQ(parser.GetValue("log-dir"), QStringLiteral("a,b"));
    EXPECT_EQ(parser.GetAdditionalParameters().values("k").size(), 3);
    QStringList incorrect = parser.GetIncorrectOptionsList();
    std::sort(incorrect.begin(), incorrect.end());
    EXPECT_EQ(incorrect, (QStringList{ "Silent", "extra/key" }));
}

TEST(CommandLineParserBase, OptionFileRefusals)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Row
    {
        QByteArray content;
        bool ok;
    };
    const std::vector<Row> rows{
        { "silent=yes\n", false }, // a flag with a value
        { "install-dir=a,b\n", false }, // an unquoted comma makes a list, whose text is empty
        { "install-dir=\"a,b\"\n", true },
        { "p=novalue\n", false },
        { "", true },
        { "\x01\x02garbage\xff", true },
    };
    for (const Row& row : rows)
    {
        const QString path = WriteFile(dir, row.content);
        TestParser parser;
        EXPECT_EQ(parser.Parse(Args({ "--config=" + path })), row.ok) << row.content.toStdString();
    }
}

TEST(CommandLineParserBase, MissingOptionFileThrows)
{
    TestParser parser;
    try
    {
        parser.Parse(Args({ "--config", "/nonexistent/opts.ini" }));
        FAIL() << "no exception";
    }
    catch (const ArgumentException& e)
    {
        EXPECT_EQ(e.GetReason(),
            QStringLiteral("File /nonexistent/opts.ini for option config not exist"));
    }
    EXPECT_TRUE(parser.Parse(Args({ "--config=" })));
}

TEST(CommandLineParserBase, OptionFileThatIsNoRegularFileIsNotRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : { dir.path(), QStringLiteral("/dev/zero") })
    {
        TestParser parser;
        LogCapture capture;
        EXPECT_TRUE(parser.Parse(Args({ "--silent", "--config", path })));
        EXPECT_EQ(parser.GetParameters().size(), 2);
        EXPECT_TRUE(capture.ContainsText(
            QStringLiteral("CommandLineParserBase: File %1 for option config is not a "
                           "regular file, nothing read")
                .arg(path)
                .toStdString()));
    }
}

TEST(CommandLineParserBase, DuplicateDefinitionsThrow)
{
    TestParser parser;
    struct Row
    {
        CommandLineParserBase::PropertyDefinition definition;
        QString reason;
    };
    const std::vector<Row> rows{
        { { nullptr, false, QChar(), "help" },
            "Command line parser already have definition for property 'help'" },
        { { nullptr, false, QChar('h'), "other" },
            "Command line parser already have definition for property 'h'" },
    };
    for (const Row& row : rows)
    {
        try
        {
            parser.addPropertyDefinition(row.definition);
            ADD_FAILURE() << "no exception";
        }
        catch (const ArgumentException& e)
        {
            EXPECT_EQ(e.GetReason(), row.reason);
        }
    }
}

TEST(CommandLineParserBase, ValidateStopsAtFirstFailure)
{
    TestParser parser;
    CommandLineParameterValidator first(QStringLiteral("install-dir"), {}, {}, {});
    CommandLineParameterValidator second(QStringLiteral("log-dir"), {}, {}, {});
    parser.addParameterValidators({ first, second });
    ASSERT_TRUE(parser.Parse(Args({ "-p", "install-dir=x" })));
    QString error;
    EXPECT_FALSE(parser.Validate(error));
    EXPECT_EQ(error,
        QStringLiteral("[CommandLineErrorStepValidationParameterMissed|Name[install-dir]]"));
    ASSERT_TRUE(parser.Parse(Args({ "--install-dir=/x" })));
    EXPECT_FALSE(parser.Validate(error));
    EXPECT_EQ(error,
        QStringLiteral("[CommandLineErrorStepValidationParameterMissed|Name[log-dir]]"));
    ASSERT_TRUE(parser.Parse(Args({ "--install-dir=/x", "--log-dir=/l" })));
    EXPECT_TRUE(parser.Validate(error));
    EXPECT_TRUE(error.isEmpty());
}

TEST(CommandLineParserBase, HelpText)
{
    TestParser parser;
    const QString expected =
        QStringLiteral("[CommandLineHelpTextSectionUsage|ApplicationName[inst]]\n\n"
                       "[CommandLineHelpTextSectionOptions|OptionsListing["
                       "    --config - [CommandLineHelpTextParamConfig]\n"
                       "    -h, --help - [CommandLineHelpTextParamHelp]\n"
                       "    --install-dir - [HelpInstallDir]\n"
                       "    --log-dir - [CommandLineHelpTextParamLogDir]\n"
                       "    -p, --property - [CommandLineHelpTextParamAdditional]\n"
                       "    -s, --silent - [HelpSilent]]]\n\n"
                       "[CommandLineHelpTextSectionAdditionalParameters|ShortProperty[p]|"
                       "LongProperty[property]]\n");
    EXPECT_EQ(parser.GetHelpString("inst"), expected);

    TestParser plain(false);
    const QString help = plain.GetHelpString("%1%2");
    EXPECT_TRUE(help.startsWith("[CommandLineHelpTextSectionUsage|ApplicationName[%1%2]]\n\n"));
    EXPECT_TRUE(help.endsWith("[HelpSilent]]]\n"));
    EXPECT_FALSE(help.contains("admin"));
    EXPECT_FALSE(help.contains("AdditionalParameters"));
}
