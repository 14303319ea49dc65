#include "core/commandline/PackageManagerCommandLineBuilder.h"

#include "core/commandline/CommandLineParserBase.h"

#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

using TarvoInstaller::Core::Version;
using TarvoInstaller::Core::CommandLine::ICommandLineBuilder;
using TarvoInstaller::Core::CommandLine::PackageManagerCommandLineBuilder;

namespace {

struct Row
{
    const char* name;
    std::function<void(PackageManagerCommandLineBuilder&)> fill;
    QStringList expected;
};

// The elements a real child receives, read back as NUL-separated argv entries. The shell only
// prints its positional parameters; no argument is interpreted by it.
QStringList ArgumentsSeenByChild(const QStringList& arguments)
{
    QProcess child;
    child.start(QStringLiteral("/bin/sh"),
        QStringList{ QStringLiteral("-c"), QStringLiteral("printf '%s\\0' \"$@\""),
            QStringLiteral("sh") }
            + arguments);
    EXPECT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    QList<QByteArray> parts = child.readAllStandardOutput().split('\0');
    parts.removeLast(); // after the final NUL
    QStringList seen;
    for (const QByteArray& part : parts)
        seen.append(QString::fromUtf8(part));
    return seen;
}

} // namespace

TEST(PackageManagerCommandLineBuilder, RendersOptionsInNameOrderThenProperties)
{
    const std::vector<Row> rows{
        { "empty builder", [](auto&) {}, {} },
        { "remove, calls in any order",
            [](auto& b) {
                b.SetLogDir("/var/log/t");
                b.SetSession("s-1");
                b.SetAction("remove");
            },
            { "--action=remove", "--log-dir=/var/log/t", "--session=s-1" } },
        { "full install",
            [](auto& b) {
                b.AppendProperty("Z", "last");
                b.SetSession("sess");
                b.SetProduct("prod", Version("2.1"), "en-us");
                b.SetPackage("pkg", Version("1.2.3.4-beta+meta"));
                b.SetLogDir("/logs");
                b.SetInstallerId("inst");
                b.SetInstallDir("/opt/p", "main");
                b.SetInstallerCache("/cache/i");
                b.SetDownloadCache("/cache/d");
                b.SetComponentManifest("/m/c.json");
                b.SetAction("install");
                b.AppendProperty("A", "first");
            },
            { "--action=install", "--component-manifest=/m/c.json", "--download-cache=/cache/d",
                "--install-dir=/opt/p", "--install-dir-id=main", "--installer-cache=/cache/i",
                "--installer-id=inst", "--log-dir=/logs", "--package-id=pkg",
                "--package-ver=1.2.3.4-beta+meta", "--product-id=prod", "--product-lang=en-us",
                "--product-ver=2.1", "--session=sess", "--property=A=first",
                "--property=Z=last" } },
        { "empty language and dir id are left out",
            [](auto& b) {
                b.SetProduct("p", Version("1.0"), "");
                b.SetInstallDir("/d", "");
                b.SetComponent("c", Version("3"), "");
            },
            { "--component-id=c", "--component-ver=3", "--install-dir=/d", "--product-id=p",
                "--product-ver=1.0" } },
        { "component with language, force flag",
            [](auto& b) {
                b.SetForce();
                b.SetComponent("c", Version("3.1"), "de");
            },
            { "--component-id=c", "--component-lang=de", "--component-ver=3.1", "--force" } },
        { "empty value stays a value",
            [](auto& b) {
                b.SetLogDir("");
                b.SetSession("s");
            },
            { "--log-dir=", "--session=s" } },
        { "second value replaces the first",
            [](auto& b) {
                b.SetAction("install");
                b.SetAction("repair");
                b.AppendProperty("k", "old");
                b.AppendProperty("k", "new");
            },
            { "--action=repair", "--property=k=new" } },
        { "properties in name order, code-unit order (upper before lower)",
            [](auto& b) {
                b.AppendProperty("b", "2");
                b.AppendProperty("a", "1");
                b.AppendProperty("B", "3");
            },
            { "--property=B=3", "--property=a=1", "--property=b=2" } },
        { "hostile values stay inside their option's element, unchanged",
            [](auto& b) {
                b.SetInstallDir("/opt/my dir; rm -rf /", "id with \"quotes\"");
                b.SetSession("--force");
                b.SetLogDir("-x=y");
                b.SetComponentManifest("$(touch /tmp/x) `id` 'q' %1 %2");
                b.AppendProperty("path", "/a b/=c \"d\" %1");
                b.AppendProperty("%1", "%2");
            },
            { "--component-manifest=$(touch /tmp/x) `id` 'q' %1 %2",
                "--install-dir=/opt/my dir; rm -rf /", "--install-dir-id=id with \"quotes\"",
                "--log-dir=-x=y", "--session=--force", "--property=%1=%2",
                "--property=path=/a b/=c \"d\" %1" } },
    };
    for (const auto& row : rows)
    {
        PackageManagerCommandLineBuilder builder;
        row.fill(builder);
        EXPECT_EQ(builder.GetArguments(false), row.expected) << row.name;
        // printf with no arguments still prints its format once.
        if (!row.expected.isEmpty())
        {
            EXPECT_EQ(ArgumentsSeenByChild(builder.GetArguments(false)), row.expected) << row.name;
        }
    }
}

TEST(PackageManagerCommandLineBuilder, QuotedPropertiesAndTextForm)
{
    PackageManagerCommandLineBuilder builder;
    builder.AppendProperty("b", "2");
    builder.AppendProperty("a", "1 x");
    builder.SetAction("install");
    EXPECT_EQ(builder.GetArguments(true),
        (QStringList{ "--action=install", "--property=a=\"1 x\"", "--property=b=\"2\"" }));
    EXPECT_EQ(builder.Build(), "--action=install --property=a=\"1 x\" --property=b=\"2\"");
    // The unquoted list is unaffected by having rendered the quoted one.
    EXPECT_EQ(builder.GetArguments(false),
        (QStringList{ "--action=install", "--property=a=1 x", "--property=b=2" }));
}

TEST(PackageManagerCommandLineBuilder, TextFormMasksCredentialsButArgumentsKeepThem)
{
    PackageManagerCommandLineBuilder builder;
    builder.SetDownloadCache("http://bob:s3 c@ret@cache.example/d");
    builder.AppendProperty("mirror", "https://u:p w@m.example/x");
    EXPECT_EQ(builder.Build(),
        "--download-cache=http://bob:***@cache.example/d "
        "--property=mirror=\"https://u:***@m.example/x\"");
    EXPECT_EQ(builder.GetArguments(false),
        (QStringList{ "--download-cache=http://bob:s3 c@ret@cache.example/d",
            "--property=mirror=https://u:p w@m.example/x" }));
}

// The proxy reaches the child through its environment; nothing of it is on the command line.
TEST(PackageManagerCommandLineBuilder, ProxyGoesToTheEnvironment)
{
    struct ProxyRow
    {
        const char* name;
        TarvoInstaller::Core::CommandLine::Proxy proxy;
        QString url;
    };
    const std::vector<ProxyRow> rows{
        { "credentials with blank, '@' and ':'", { "proxy.lan", 3128, "bob", "p w@x:y" },
            "http://bob:p%20w%40x%3Ay@proxy.lan:3128" },
        { "user only, no port", { "proxy.lan", 0, "bob", "" }, "http://bob@proxy.lan" },
        { "no credentials", { "proxy.lan", 8080, "", "" }, "http://proxy.lan:8080" },
        { "no host: nothing", { "", 8080, "bob", "pw" }, "" },
    };
    for (const ProxyRow& row : rows)
    {
        PackageManagerCommandLineBuilder builder;
        builder.SetAction("install");
        builder.SetProxy(row.proxy);
        EXPECT_EQ(builder.GetArguments(false), QStringList{ "--action=install" }) << row.name;
        const QMap<QString, QString> expected = row.url.isEmpty()
            ? QMap<QString, QString>()
            : QMap<QString, QString>{ { "http_proxy", row.url }, { "https_proxy", row.url } };
        EXPECT_EQ(builder.GetEnvironment(), expected) << row.name;
        if (row.url.isEmpty())
            continue;
        // What a child reads back from the variable is the proxy as given.
        const QUrl read(builder.GetEnvironment().value("http_proxy"), QUrl::TolerantMode);
        EXPECT_EQ(read.host(), row.proxy.host) << row.name;
        EXPECT_EQ(read.userName(QUrl::FullyDecoded), row.proxy.user) << row.name;
        EXPECT_EQ(read.password(QUrl::FullyDecoded), row.proxy.password) << row.name;
    }
}

TEST(PackageManagerCommandLineBuilder, CopiesAreIndependentValues)
{
    PackageManagerCommandLineBuilder first;
    first.SetAction("remove");
    PackageManagerCommandLineBuilder second = first;
    second.SetAction("repair");
    second.AppendProperty("p", "v");
    EXPECT_EQ(first.GetArguments(false), (QStringList{ "--action=remove" }));
    EXPECT_EQ(second.GetArguments(false), (QStringList{ "--action=repair", "--property=p=v" }));
}

namespace {

// The package-manager program's options, read with the project's generic parser.
class PackageManagerParser : public TarvoInstaller::Core::CommandLine::CommandLineParserBase
{
public:
    PackageManagerParser()
    {
        namespace C = TarvoInstaller::Core::CommandLine;
        QList<PropertyDefinition> definitions{ { nullptr, false, QChar(), C::Force } };
        for (const QString& name :
            { C::Action, C::Session, C::ComponentManifest, C::ProductId, C::ProductVersion,
                C::ProductLanguage, C::PackageId, C::PackageVersion, C::InstallDir, C::InstallDirId,
                C::InstallerId, C::InstallerCache, C::DownloadCache })
            definitions.append({ nullptr, true, QChar(), name });
        addPropertyDefinitions(definitions);
        enableAdditionalProperties();
    }
};

} // namespace

// Empty values and values that begin with a dash come back as the values they were.
TEST(PackageManagerCommandLineBuilder, ChildReadsEveryValueBack)
{
    PackageManagerCommandLineBuilder builder;
    builder.SetAction("install");
    builder.SetDownloadCache("");
    builder.SetInstallDir("-opt", "--force");
    builder.SetSession("-");
    builder.SetInstallerCache("--installer-id=evil");
    builder.SetForce();
    builder.AppendProperty("p", "-q");
    builder.AppendProperty("e", "");

    PackageManagerParser parser;
    ASSERT_TRUE(parser.Parse(QStringList{ "pm" } + builder.GetArguments(false)));
    EXPECT_TRUE(parser.GetIncorrectOptionsList().isEmpty());
    const std::vector<std::pair<const char*, QString>> expected{ { "action", "install" },
        { "download-cache", "" }, { "install-dir", "-opt" }, { "install-dir-id", "--force" },
        { "session", "-" }, { "installer-cache", "--installer-id=evil" }, { "force", "" } };
    for (const auto& [name, value] : expected)
    {
        EXPECT_TRUE(parser.IsSet(name)) << name;
        EXPECT_EQ(parser.GetValue(name), value) << name;
    }
    EXPECT_FALSE(parser.IsSet("installer-id"));
    EXPECT_EQ(parser.GetAdditionalParameters().values("p"), QStringList{ "-q" });
    EXPECT_EQ(parser.GetAdditionalParameters().values("e"), QStringList{ "" });
}
