/*
 * Runs the Debian and RPM package searchers against shell scripts that take the place of dpkg,
 * dpkg-query and rpm, so results do not depend on the packages of the machine. The fixture writes
 * the scripts into a temporary folder, points PATH at it and gives the scripts a log file. A test
 * chooses the installed package and its version through environment variables, runs a searcher
 * directly or through a MetaVariablesManager, and checks the value, the logged command lines or
 * both. The log grows with each call, so tests that compare it row by row delete it before each
 * row.
 */
#include "metavariables/DebDatabaseSearcher.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/RpmDatabaseSearcher.h"

#include "datamodel/MatchAnyVersionRange.h"
#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace TarvoInstaller;
using MetaVariables::DebDatabaseSearcher;
using MetaVariables::MetaVariablesManager;
using MetaVariables::RpmDatabaseSearcher;
using Test::LogCapture;
using Test::ScopedEnvironment;

namespace {

// Records each call (program name and every argument in <>) in $FAKE_LOG; answers for the
// one package named by $FAKE_PACKAGE, whose version is $FAKE_VERSION.
const char recordCall[] = "#!/bin/sh\n"
                          "printf '%s' \"${0##*/}\" >> \"$FAKE_LOG\"\n"
                          "for a in \"$@\"; do printf ' <%s>' \"$a\" >> \"$FAKE_LOG\"; done\n"
                          "echo >> \"$FAKE_LOG\"\n";

// Follows recordCall in the script file, so a call is logged even when it then fails. With libfoo
// installed, -l libbar writes to stderr and exits 1. The doubled backslashes leave \n for the
// shell's printf, so -L prints three lines and ends with a newline that the expected values do not
// have.
const char fakeDpkg[] = "case \"$1\" in\n"
                        "-l) [ \"$2\" = \"$FAKE_PACKAGE\" ] && { echo \"ii  $2\"; exit 0; }\n"
                        "    echo \"dpkg-query: no packages found matching $2\" >&2; exit 1;;\n"
                        "-L) [ \"$2\" = \"$FAKE_PACKAGE\" ] && { printf "
                        "'/.\\n/usr/lib/deb\\n/usr/share/deb\\n'; exit 0; }; exit 1;;\n"
                        "esac\n"
                        "exit 2\n";

const char fakeDpkgQuery[] = "[ \"$1\" = '--showformat=${Version}' ] && [ \"$2\" = --show ] && [ "
                             "\"$3\" = \"$FAKE_PACKAGE\" ] && "
                             "{ printf '%s' \"$FAKE_VERSION\"; exit 0; }\n"
                             "exit 1\n";

// Tells the two query forms apart by the second argument: plain -q has the package there, while
// --queryformat pushes it to the fourth place. Exit code 1 means not installed, 2 a call without
// -q, and 3 a format other than VERSION or DIRNAMES.
const char fakeRpm[] =
    "[ \"$1\" = -q ] || exit 2\n"
    "case \"$2\" in\n"
    "--queryformat) [ \"$4\" = \"$FAKE_PACKAGE\" ] || exit 1\n"
    "    [ \"$3\" = '%{VERSION}' ] && { printf '%s' \"$FAKE_VERSION\"; exit 0; }\n"
    "    [ \"$3\" = '%{DIRNAMES}' ] && { printf '/usr/lib/rpm/\\n'; exit 0; }; exit 3;;\n"
    "*) [ \"$2\" = \"$FAKE_PACKAGE\" ] && { echo \"$2-1.0\"; exit 0; }; echo \"package $2 is not "
    "installed\"; exit 1;;\n"
    "esac\n";

class PackageDatabaseSearchersTest : public ::testing::Test
{
protected:
    // A failed ASSERT inside Write leaves Write alone, so the later steps here still run, but
    // gtest skips the test body once SetUp has recorded a fatal failure.
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        ASSERT_TRUE(QDir(bin.path()).mkdir(QStringLiteral("tools")));
        Write(QStringLiteral("dpkg"), fakeDpkg);
        Write(QStringLiteral("dpkg-query"), fakeDpkgQuery);
        Write(QStringLiteral("rpm"), fakeRpm);
        // Only the fake tools can be found; the test switches them off with an empty folder.
        path = std::make_unique<ScopedEnvironment>("PATH", tools().toUtf8());
        log = std::make_unique<ScopedEnvironment>("FAKE_LOG", logPath().toUtf8());
    }

    QString tools() const { return bin.filePath(QStringLiteral("tools")); }
    QString logPath() const { return bin.filePath(QStringLiteral("calls.log")); }

    // recordCall must come first because it starts with the #!/bin/sh line. That absolute path
    // lets a script start although PATH holds just the fake tools.
    void Write(const QString& name, const char* body)
    {
        QFile file(tools() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recordCall);
        file.write(body);
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Gives the calls in the order they ran, one string per log line. A missing log means that no
    // script ran and yields an empty list, not a failure.
    QStringList Calls() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void ClearCalls() const { QFile::remove(logPath()); }

    // Declared before path and log so that it is destroyed after them; the folder outlives the
    // variables that point into it.
    QTemporaryDir bin;
    std::unique_ptr<ScopedEnvironment> path;
    std::unique_ptr<ScopedEnvironment> log;
};

// One table case. A package that differs from installed is the not-installed case. calls holds the
// complete command lines in order, so an extra, missing or reordered query fails the row.
struct Row
{
    const char* label;
    QString package; // the searcher's package name
    QByteArray installed; // $FAKE_PACKAGE
    QByteArray version;
    QString range; // empty: every version
    QString expected; // null: not found
    QStringList calls;
};

QString Quoted(const QString& name)
{
    return QStringLiteral("<") + name + QStringLiteral(">");
}

} // namespace

// The steps are -l, then the version, then -L, and a failed step ends the sequence. Version
// 2.1-3~ubuntu1 lies in [2.0,3.0) and leads to the listing; with [2.2,3.0) the search stops after
// two calls and gives a null string.
TEST_F(PackageDatabaseSearchersTest, DebTable)
{
    const QString listing = QStringLiteral("/.\n/usr/lib/deb\n/usr/share/deb");
    // Quotes, a semicolon, command substitution and a star would change the command if a shell
    // read them. The same text becomes $FAKE_PACKAGE, so the scripts answer only if the name
    // arrives unchanged as one argument.
    const QString hostile = QStringLiteral("x'; touch pwned; echo '$(id)`id`\"*");
    const std::vector<Row> rows = {
        { "in range", "libfoo", "libfoo", "2.1-3~ubuntu1", "[2.0,3.0)", listing,
            { "dpkg <-l> <libfoo>", "dpkg-query <--showformat=${Version}> <--show> <libfoo>",
                "dpkg <-L> <libfoo>" } },
        { "out of range", "libfoo", "libfoo", "2.1-3~ubuntu1", "[2.2,3.0)", QString(),
            { "dpkg <-l> <libfoo>", "dpkg-query <--showformat=${Version}> <--show> <libfoo>" } },
        { "any version still asks the version", "libfoo", "libfoo", "7", "", listing,
            { "dpkg <-l> <libfoo>", "dpkg-query <--showformat=${Version}> <--show> <libfoo>",
                "dpkg <-L> <libfoo>" } },
        { "not installed", "libbar", "libfoo", "1.0", "", QString(), { "dpkg <-l> <libbar>" } },
        { "hostile name is one literal word", hostile, hostile.toUtf8(), "1.0", "", listing,
            { "dpkg <-l> " + Quoted(hostile),
                "dpkg-query <--showformat=${Version}> <--show> " + Quoted(hostile),
                "dpkg <-L> " + Quoted(hostile) } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        ClearCalls();
        ScopedEnvironment package("FAKE_PACKAGE", row.installed);
        ScopedEnvironment version("FAKE_VERSION", row.version);
        const Core::VersionRange range =
            row.range.isEmpty() ? DataModel::MatchAnyVersionRange() : Core::VersionRange(row.range);
        DebDatabaseSearcher searcher(nullptr, { QStringLiteral("A"), QStringLiteral("B") },
            row.package, range);
        const QHash<QString, QVariant> result = searcher.Execute(QStringLiteral("B"));
        // Not found still returns the requested key, with a null string as its value. A must not
        // appear, although the searcher serves it too.
        ASSERT_EQ(result.keys(), QList<QString>{ QStringLiteral("B") });
        EXPECT_EQ(result.value(QStringLiteral("B")).toString(), row.expected);
        // QString treats a null string as equal to an empty one, so the comparison above cannot
        // tell not found from an empty value; this check can.
        EXPECT_EQ(result.value(QStringLiteral("B")).toString().isNull(), row.expected.isNull());
        EXPECT_EQ(Calls(), row.calls);
    }
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFile::exists(tools() + QStringLiteral("/pwned")));
}

// The same three steps, each as its own rpm -q call. Version 3.0 fails [2.0,3.0) because the upper
// bound is excluded, so DIRNAMES is not queried.
TEST_F(PackageDatabaseSearchersTest, RpmTable)
{
    const QString listing = QStringLiteral("/usr/lib/rpm/");
    const QString hostile = QStringLiteral("a b'\\''c; touch pwned");
    const std::vector<Row> rows = {
        { "in range", "foo", "foo", "2.4.1", "[2.0,3.0)", listing,
            { "rpm <-q> <foo>", "rpm <-q> <--queryformat> <%{VERSION}> <foo>",
                "rpm <-q> <--queryformat> <%{DIRNAMES}> <foo>" } },
        { "out of range", "foo", "foo", "3.0", "[2.0,3.0)", QString(),
            { "rpm <-q> <foo>", "rpm <-q> <--queryformat> <%{VERSION}> <foo>" } },
        { "not installed", "bar", "foo", "1.0", "", QString(), { "rpm <-q> <bar>" } },
        { "hostile name", hostile, hostile.toUtf8(), "1.0", "", listing,
            { "rpm <-q> " + Quoted(hostile),
                "rpm <-q> <--queryformat> <%{VERSION}> " + Quoted(hostile),
                "rpm <-q> <--queryformat> <%{DIRNAMES}> " + Quoted(hostile) } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        ClearCalls();
        ScopedEnvironment package("FAKE_PACKAGE", row.installed);
        ScopedEnvironment version("FAKE_VERSION", row.version);
        const Core::VersionRange range =
            row.range.isEmpty() ? DataModel::MatchAnyVersionRange() : Core::VersionRange(row.range);
        RpmDatabaseSearcher searcher(nullptr, { QStringLiteral("A") }, row.package, range);
        const QHash<QString, QVariant> result = searcher.Execute(QStringLiteral("A"));
        ASSERT_EQ(result.keys(), QList<QString>{ QStringLiteral("A") });
        EXPECT_EQ(result.value(QStringLiteral("A")).toString(), row.expected);
        EXPECT_EQ(result.value(QStringLiteral("A")).toString().isNull(), row.expected.isNull());
        EXPECT_EQ(Calls(), row.calls);
    }
    EXPECT_FALSE(QFile::exists(tools() + QStringLiteral("/pwned")));
}

TEST_F(PackageDatabaseSearchersTest, WithoutToolsNothingRuns)
{
    QTemporaryDir empty;
    // Replaces the PATH from SetUp. FAKE_PACKAGE names foo and FAKE_LOG still points at the log,
    // so a script that was found after all would answer and leave a line.
    ScopedEnvironment noTools("PATH", empty.path().toUtf8());
    ScopedEnvironment package("FAKE_PACKAGE", "foo");
    DebDatabaseSearcher deb(nullptr, { QStringLiteral("A") }, QStringLiteral("foo"),
        DataModel::MatchAnyVersionRange());
    RpmDatabaseSearcher rpm(nullptr, { QStringLiteral("A") }, QStringLiteral("foo"),
        DataModel::MatchAnyVersionRange());
    EXPECT_FALSE(deb.IsDebAvailable());
    EXPECT_FALSE(rpm.IsRpmAvailable());
    EXPECT_TRUE(deb.Execute(QStringLiteral("A")).value(QStringLiteral("A")).toString().isNull());
    EXPECT_TRUE(rpm.Execute(QStringLiteral("A")).value(QStringLiteral("A")).toString().isNull());
    EXPECT_TRUE(Calls().isEmpty());
}

// Variable names are matched by case: the searcher serves A, so a is refused. The result is an
// empty hash, unlike the key with a null value that a missing package gives.
TEST_F(PackageDatabaseSearchersTest, UnsupportedVariableWarnsAndRunsNothing)
{
    ScopedEnvironment package("FAKE_PACKAGE", "foo");
    DebDatabaseSearcher searcher(nullptr, { QStringLiteral("A") }, QStringLiteral("foo"),
        DataModel::MatchAnyVersionRange());
    LogCapture capture;
    EXPECT_TRUE(searcher.Execute(QStringLiteral("a")).isEmpty());
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "MESSAGE : <MetaVariablesManager> Searcher 'DebDatabaseSearcher' is called for var 'a'",
            "WARNING : <MetaVariablesManager> Var 'a' is not supported by this "
            "'DebDatabaseSearcher' searcher" }));
    EXPECT_TRUE(Calls().isEmpty());
}

// A version that cannot be parsed counts as not found when there is a range to check. The leading
// numbers, 2.38.1 and 1.0, would lie inside their ranges, so those rows fail for the form of the
// text and not for the bounds.
TEST_F(PackageDatabaseSearchersTest, UnreadableVersionIsNotFound)
{
    struct VersionRow
    {
        bool deb;
        QByteArray version;
        QString range; // empty: every version
        QString expected; // null: not found
    };
    // The whole listing replaces [A], so the /lib of the text lands after the last line alone.
    const QString debListing = QStringLiteral("/.\n/usr/lib/deb\n/usr/share/deb/lib");
    const std::vector<VersionRow> rows = {
        { true, "1:2.38.1-5+deb12u3", "[2.0,3.0)", QString() },
        { true, "", "[2.0,3.0)", QString() },
        { false, "1.0~rc1", "[0.1,3.0)", QString() },
        // Any version is accepted, so the version text does not matter.
        { true, "1:2.38.1-5+deb12u3", "", debListing },
    };
    ScopedEnvironment package("FAKE_PACKAGE", "foo");
    for (const VersionRow& row : rows)
    {
        SCOPED_TRACE(row.version.toStdString() + " " + row.range.toStdString());
        ScopedEnvironment version("FAKE_VERSION", row.version);
        const Core::VersionRange range =
            row.range.isEmpty() ? DataModel::MatchAnyVersionRange() : Core::VersionRange(row.range);
        const QVector<QString> ids{ QStringLiteral("A") };
        MetaVariablesManager manager;
        if (row.deb)
            manager.AddSearcher(
                std::make_shared<DebDatabaseSearcher>(&manager, ids, QStringLiteral("foo"), range));
        else
            manager.AddSearcher(
                std::make_shared<RpmDatabaseSearcher>(&manager, ids, QStringLiteral("foo"), range));
        LogCapture capture;
        bool ok = false;
        const QString text = QStringLiteral("[A]/lib");
        const QString resolved = manager.ResolveAllNames(text, ok);
        EXPECT_EQ(ok, !row.expected.isNull());
        EXPECT_EQ(resolved, ok ? row.expected : text);
        const std::string warning = "WARNING : <MetaVariablesManager> Cannot read version '"
            + row.version.toStdString() + "' of package 'foo'; it counts as not found";
        const std::vector<std::string> entries = capture.Entries();
        // The warning quotes the version as the tool printed it. It is counted, not compared with
        // the whole log, because other entries may stand beside it.
        EXPECT_EQ(std::count(entries.begin(), entries.end(), warning), ok ? 0 : 1);
    }
}

// One lookup costs three rpm calls: installed, version, directories. A and B share a searcher and
// a package, yet asking for B runs all three again, taking the uncleared log from 3 lines to 6.
TEST_F(PackageDatabaseSearchersTest, SecondIdRunsEveryQueryAgain)
{
    ScopedEnvironment package("FAKE_PACKAGE", "foo");
    ScopedEnvironment version("FAKE_VERSION", "1.0");
    MetaVariablesManager manager;
    manager.AddSearcher(std::make_shared<RpmDatabaseSearcher>(&manager,
        QVector<QString>{ QStringLiteral("A"), QStringLiteral("B") }, QStringLiteral("foo"),
        DataModel::MatchAnyVersionRange()));
    EXPECT_EQ(manager.GetValue(QStringLiteral("A")), QVariant(QStringLiteral("/usr/lib/rpm/")));
    EXPECT_EQ(Calls().size(), 3);
    EXPECT_EQ(manager.GetValue(QStringLiteral("B")), QVariant(QStringLiteral("/usr/lib/rpm/")));
    EXPECT_EQ(Calls().size(), 6);
}

TEST(FixDebVersionTest, FirstTildeOnly)
{
    const std::vector<std::pair<QString, QString>> rows = {
        { QStringLiteral("2.1-3~ubuntu1"), QStringLiteral("2.1-3+ubuntu1") },
        { QStringLiteral("1.0"), QStringLiteral("1.0") },
        { QStringLiteral("1~a~b"), QStringLiteral("1+a~b") },
        { QStringLiteral(""), QStringLiteral("") },
    };
    for (const auto& row : rows)
        EXPECT_EQ(MetaVariables::fixDebVersion(row.first), row.second);
    const Core::Version version(MetaVariables::fixDebVersion(QStringLiteral("2.1-3~ubuntu1")));
    EXPECT_EQ(version, Core::Version(2, 1, 0, 0, QStringLiteral("3"), QStringLiteral("ubuntu1")));
}
