/*
 * Checks how the three naming policies turn a requested log name into a path. The direct policy
 * returns the name, the fixed-folder policy keeps its last part below a folder, and the unified
 * policy builds folder and file name from a log id, the user name, a time stamp and optional
 * settings. Unified policies are built under a controlled environment with a shared temporary
 * root, and expected paths are written with placeholders that are filled in before comparing.
 * Since a unified name ends in three digits that the tests do not predict, a helper strips the
 * tail first.
 */
#include "core/LogNamingPolicy.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TarvoInstaller::Core::ILogNamingPolicy;
using TarvoInstaller::Core::LogNamingPolicyDirect;
using TarvoInstaller::Core::LogNamingPolicyFixedFolder;
using TarvoInstaller::Core::LogNamingPolicyUnified;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::S;
using TarvoInstaller::Test::ScopedEnvironment;

namespace {

// The temporary location the policies are made with (it must exist: Qt names only an
// existing one); "/tarvo-temp" in expected paths stands for it.
QString TempLocation()
{
    // Made on the first call and kept until the process ends, so all policies share one root. The
    // canonical form has no symbolic links, which lets paths be compared as plain text.
    static QTemporaryDir folder;
    return QFileInfo(folder.path()).canonicalFilePath();
}

// Taken by value because replace changes the string in place. A path without the placeholder, such
// as "/var/log/x/installer.", comes back as it was.
QString T(QString path)
{
    return path.replace("/tarvo-temp", TempLocation());
}

// A unified policy made by user1.
std::unique_ptr<LogNamingPolicyUnified> MakeUnified(const QString& logId,
    const QByteArray& user = "user1")
{
    // Both variables are set just while this function runs, so the tests rely on the policy
    // reading the temporary location and the user in its constructor.
    ScopedEnvironment temp("TMPDIR", QFile::encodeName(TempLocation()));
    ScopedEnvironment name("USER", user);
    return std::make_unique<LogNamingPolicyUnified>(logId);
}

// Splits a unified file name into what precedes the time stamp and checks the rest: the
// time stamp, three digits and ".log".
QString BeforeTimestamp(const QString& path, const QString& timestamp)
{
    // The dots of the time stamp are escaped to match literally. The anchored tail takes the last
    // time stamp, so one used as a folder, as in "kit/<ts>/installer.", stays in the captured
    // part.
    const QRegularExpression tail(
        "^(.*)" + QRegularExpression::escape(timestamp) + "\\d{3}\\.log$");
    const QRegularExpressionMatch match = tail.match(path);
    // The marker text makes the caller's comparison fail and shows the offending path in its
    // message.
    if (!match.hasMatch())
        return "<no time stamp and digits in " + path + ">";
    return match.captured(1);
}

TEST(LogNamingPolicyDirect, UsesTheNameAsThePath)
{
    const LogNamingPolicyDirect policy;
    for (const QString& name :
        { QString(), QString("a"), QString("a/b/c.log"), QString("../x"), QString("/abs/p.log") })
    {
        EXPECT_EQ(S(policy.FileName(name)), S(name));
        EXPECT_EQ(S(policy.Clone()->FileName(name)), S(name));
    }
    EXPECT_TRUE(dynamic_cast<LogNamingPolicyDirect*>(policy.Clone().get()));
}

TEST(LogNamingPolicyFixedFolder, PutsTheFileNameIntoTheFolder)
{
    struct Case
    {
        QString folder;
        QString name;
        QString path;
    };
    // Folders in the name are dropped, so "../../etc/passwd" ends up as "/logs/passwd". An empty
    // name gives the folder itself, and an empty folder gives the bare name without a leading
    // slash.
    const std::vector<Case> cases{
        { "/logs", "a/b/c.log", "/logs/c.log" },
        { "/logs", "", "/logs" },
        { "/logs/", "x.log", "/logs/x.log" },
        { "/logs", "../../etc/passwd", "/logs/passwd" },
        { "", "a/x.log", "x.log" },
    };
    for (const Case& c : cases)
    {
        LogNamingPolicyFixedFolder policy(c.folder);
        EXPECT_EQ(S(policy.FileName(c.name)), S(c.path)) << S(c.folder) << " + " << S(c.name);
        EXPECT_EQ(S(policy.Clone()->FileName(c.name)), S(c.path));
    }
    LogNamingPolicyFixedFolder policy("/a");
    policy.SetLogDir("/b");
    EXPECT_EQ(S(policy.FileName("x.log")), "/b/x.log");
}

TEST(LogNamingPolicyUnified, TimestampIsTheConstructionTime)
{
    // The time stamp holds whole milliseconds, so the interval is widened by one on each side.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    const auto policy = MakeUnified("installer");
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    const QString timestamp = policy->GetTimestamp();
    ASSERT_TRUE(QRegularExpression("^\\d{4}\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}$")
                    .match(timestamp)
                    .hasMatch())
        << S(timestamp);
    const QDateTime parsed = QDateTime::fromString(timestamp, "yyyy.MM.dd.hh.mm.ss.zzz");
    EXPECT_LE(before, parsed);
    EXPECT_GE(after, parsed);
}

TEST(LogNamingPolicyUnified, NamesFilesByIdNameTimestampAndFolder)
{
    struct Case
    {
        QString logId;
        QString logDir;
        QString prefix;
        QString name;
        QString before; // the path before the time stamp; "<ts>" stands for the time stamp
    };
    // The name loses its folders and its last suffix, and the rest follows the id: "a.b.c" gives
    // "installer.a.b.", while ".log" leaves nothing to add. A chosen folder replaces the user
    // folder, the prefix and the time stamp folder together. Empty parts leave no stray dot.
    const std::vector<Case> cases{
        { "installer", "", "", "", "/tarvo-temp/user1/installer." },
        { "installer", "", "", "install.1234.log", "/tarvo-temp/user1/installer.install.1234." },
        { "installer", "", "kit", "", "/tarvo-temp/user1/kit/<ts>/installer." },
        { "installer", "/var/log/x", "kit", "", "/var/log/x/installer." },
        { "installer", "/var/log/x/", "", "m.log", "/var/log/x/installer.m." },
        { "installer", "", "", ".log", "/tarvo-temp/user1/installer." },
        { "installer", "", "", "a.b.c", "/tarvo-temp/user1/installer.a.b." },
        { "installer", "", "", "dir/sub/install.7.log", "/tarvo-temp/user1/installer.install.7." },
        { "installer", "", "", "../../etc/passwd", "/tarvo-temp/user1/installer.passwd." },
        { "", "", "", "", "/tarvo-temp/user1/" },
        { "", "", "", "install.9.log", "/tarvo-temp/user1/install.9." },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(S(c.logId + "|" + c.logDir + "|" + c.prefix + "|" + c.name));
        auto policy = MakeUnified(c.logId);
        policy->SetLogDir(c.logDir);
        ASSERT_TRUE(policy->SetLogFolderPrefix(c.prefix));
        const QString timestamp = policy->GetTimestamp();
        QString expected = T(c.before);
        expected.replace("<ts>", timestamp);
        EXPECT_EQ(S(BeforeTimestamp(policy->FileName(c.name), timestamp)), S(expected));
        // The clone must carry over id, folder, prefix and time stamp, since it is checked against
        // the same expectation.
        EXPECT_EQ(S(BeforeTimestamp(policy->Clone()->FileName(c.name), timestamp)), S(expected));
    }
}

TEST(LogNamingPolicyUnified, CallsAndClonesDifferOnlyInTheLastThreeDigits)
{
    const auto policy = MakeUnified("installer");
    const std::unique_ptr<ILogNamingPolicy> clone = policy->Clone();
    const auto* unifiedClone = dynamic_cast<LogNamingPolicyUnified*>(clone.get());
    ASSERT_TRUE(unifiedClone);
    // A clone keeps the original's time stamp instead of taking the moment of cloning.
    EXPECT_EQ(S(unifiedClone->GetTimestamp()), S(policy->GetTimestamp()));
    const QString first = policy->FileName("install.1.log");
    for (const QString& other :
        { policy->FileName("install.1.log"), clone->FileName("install.1.log") })
    {
        ASSERT_EQ(other.size(), first.size());
        // Seven characters are cut: three digits and the four of ".log". The digits are not
        // compared, so the test also passes if they happen to be equal.
        EXPECT_EQ(S(other.left(other.size() - 7)), S(first.left(first.size() - 7)));
    }
}

TEST(LogNamingPolicyUnified, LogIdGrowsByDottedParts)
{
    auto policy = MakeUnified("installer");
    // An empty part adds neither text nor a dot.
    policy->AddLogId("");
    EXPECT_EQ(S(BeforeTimestamp(policy->FileName(""), policy->GetTimestamp())),
        S(T("/tarvo-temp/user1/installer.")));
    policy->AddLogId("x");
    EXPECT_EQ(S(BeforeTimestamp(policy->FileName(""), policy->GetTimestamp())),
        S(T("/tarvo-temp/user1/installer.x.")));
    auto empty = MakeUnified("");
    // The first part added to an empty id gets no dot in front, giving "x." and not ".x.".
    empty->AddLogId("x");
    EXPECT_EQ(S(BeforeTimestamp(empty->FileName(""), empty->GetTimestamp())),
        S(T("/tarvo-temp/user1/x.")));
}

TEST(LogNamingPolicyUnified, LogFolderWinsOverPrefixUntilCleared)
{
    auto policy = MakeUnified("installer");
    const QString prefixFolder = T("/tarvo-temp/user1/kit/") + policy->GetTimestamp();
    EXPECT_EQ(S(policy->GetLogDir()), S(T("/tarvo-temp/user1")));
    ASSERT_TRUE(policy->SetLogFolderPrefix("kit"));
    EXPECT_EQ(S(policy->GetLogDir()), S(prefixFolder));
    policy->SetLogDir("/chosen");
    EXPECT_EQ(S(policy->GetLogDir()), "/chosen");
    EXPECT_TRUE(policy->FileName("").startsWith("/chosen/installer."));
    // Clearing the folder brings the prefix back, which shows that SetLogDir hides it without
    // erasing it.
    policy->SetLogDir("");
    EXPECT_EQ(S(policy->GetLogDir()), S(prefixFolder));
    EXPECT_TRUE(policy->FileName("").startsWith(prefixFolder + "/installer."));
    ASSERT_TRUE(policy->SetLogFolderPrefix(""));
    EXPECT_EQ(S(policy->GetLogDir()), S(T("/tarvo-temp/user1")));
}

TEST(LogNamingPolicyUnified, RefusesAPrefixThatLeadsOutOfTheUserFolder)
{
    LogCapture capture;
    struct Case
    {
        QString prefix;
        bool accepted;
        QString folder; // below /tarvo-temp/user1, before the time stamp
    };
    // What counts is where the prefix leads once its dots are resolved: "x/.." ends in the user
    // folder itself and is accepted, "a/../../b" climbs above it and is refused. "/abs" is taken
    // as relative. "../user1x" guards against comparing plain text, because the sibling folder's
    // path also starts with that of "user1".
    const std::vector<Case> cases{
        { "kit", true, "kit/" },
        { "a/b", true, "a/b/" },
        { "x/..", true, "" },
        { "/abs", true, "abs/" },
        { "..", false, "" },
        { "../other", false, "" },
        { "a/../../b", false, "" },
        { "../user1x", false, "" },
        { "../../../../etc", false, "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(S(c.prefix));
        // One capture serves all cases, so entries from the previous case must go first.
        capture.Clear();
        auto policy = MakeUnified("installer");
        // Gives the policy a known prefix, so that a refusal can be seen to leave the earlier
        // setting in force.
        ASSERT_TRUE(policy->SetLogFolderPrefix("before"));
        EXPECT_EQ(policy->SetLogFolderPrefix(c.prefix), c.accepted);
        const QString folder = c.accepted
            ? T("/tarvo-temp/user1/") + c.folder + policy->GetTimestamp()
            : T("/tarvo-temp/user1/before/") + policy->GetTimestamp();
        EXPECT_EQ(S(policy->GetLogDir()), S(folder));
        // A refusal writes exactly one error entry, and an accepted prefix writes nothing.
        const std::vector<std::string> expectedLog = c.accepted
            ? std::vector<std::string>{}
            : std::vector<std::string>{ S("ERROR : LogNamingPolicyUnified: Log folder prefix \""
                + c.prefix + "\" leads out of " + T("/tarvo-temp/user1") + ", refused") };
        EXPECT_EQ(capture.Entries(), expectedLog);
    }
}

TEST(LogNamingPolicyUnified, UserNameIsOneFolderBelowTheTemporaryLocation)
{
    struct Case
    {
        QByteArray user;
        bool unset;
        QString folder;
    };
    // Slashes become underscores, so "../../etc" turns into the single folder ".._.._etc". The
    // names "." and ".." would still point elsewhere, so their dots are replaced too, while "..x"
    // is an ordinary name and stays. Unset and empty both give "unknown_user".
    const std::vector<Case> cases{
        { "alice", false, "alice" },
        { "", true, "unknown_user" },
        { "", false, "unknown_user" },
        { "a/b", false, "a_b" },
        { "../../etc", false, ".._.._etc" },
        { "..", false, "__" },
        { ".", false, "_" },
        { "/", false, "_" },
        { "..x", false, "..x" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.user.toStdString());
        ScopedEnvironment temp("TMPDIR", QFile::encodeName(TempLocation()));
        ScopedEnvironment user("USER", c.user, c.unset);
        const LogNamingPolicyUnified policy("installer");
        EXPECT_EQ(S(policy.GetLogDir()), S(TempLocation() + "/" + c.folder));
        // The name passed in tries to climb as well; cleanPath resolves any remaining "..", so the
        // check below sees where the file would really land.
        const QString file = QDir::cleanPath(policy.FileName("../../x.log"));
        EXPECT_TRUE(file.startsWith(TempLocation() + "/" + c.folder + "/installer.")) << S(file);
    }
}

} // namespace
