/*
 * Checks the small helpers that QML calls for paths, cursors and links. The link tests follow the
 * way a URL takes: first its scheme is accepted or refused, then, in the admin case, the login uid
 * file is turned into a user name, and a command is built that starts the opener as that user.
 * UrlOpener takes the two program names and the uid file as constructor arguments, which lets the
 * tests put temporary files in their place.
 */
#include "app/gui/MouseHelper.h"
#include "app/gui/UrlOpener.h"
#include "app/gui/UtilitiesHelper.h"

#include "tests/support/LogCapture.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient::UI;

namespace {

// Truncating lets a test call this again on one path to replace the content. The file is closed on
// return, so a reader that opens it next sees everything. A failed assertion leaves only this
// function, not the calling test.
void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

TEST(HelpersTest, FolderOfAPath)
{
    UtilitiesHelper helper;
    EXPECT_EQ(helper.GetPath("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(helper.GetPath("c.txt"), ".");
    EXPECT_EQ(helper.GetPath("/c.txt"), "/");
}

TEST(HelpersTest, OverrideCursorsStack)
{
    MouseHelper helper;
    // Override cursors form one stack for the whole application, so the test needs it empty at the
    // start and has to undo both of its own entries.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    helper.OverrideCursor(Qt::WaitCursor);
    helper.OverrideCursor(Qt::PointingHandCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    helper.RestoreCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    helper.RestoreCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(helper.GetPosition(), QPointF(QCursor::pos()));
}

TEST(UrlOpenerTest, OnlyWebMailAndFileUrlsAreOpened)
{
    // QUrl lowercases the scheme, which is why HTTPS passes. A bare path and the empty string have
    // no scheme at all and are refused like an unlisted one.
    const QList<QPair<QString, bool>> cases = {
        { "http://example.invalid/a", true },
        { "HTTPS://example.invalid/a b", true },
        { "mailto:someone@example.invalid", true },
        { "file:///tmp/x", true },
        { "javascript:alert(1)", false },
        { "ftp://example.invalid/", false },
        { "/tmp/plain/path", false },
        { "", false },
        { "smb://host/share", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(UrlOpener::IsOpenableUrl(QUrl(c.first)), c.second) << c.first.toStdString();

    TarvoInstaller::Test::LogCapture capture;
    UrlOpener opener;
    EXPECT_FALSE(opener.OpenAs(QUrl("javascript:alert(1)"), false));
    EXPECT_FALSE(opener.OpenAs(QUrl("javascript:alert(1)"), true));
    // Two entries for two calls: the refusal comes with and without admin rights, before the two
    // ways of opening part.
    EXPECT_EQ(capture.EntriesContaining("Refused to open url 'javascript:alert(1)'").size(), 2u);
}

TEST(UrlOpenerTest, SessionUserFromTheLoginUid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("loginuid");
    struct Case
    {
        QByteArray content;
        bool exists;
        bool known;
    };
    const QList<Case> cases = {
        { "4294967295", true, false }, // unset
        { "0", true, false }, // root
        { "", true, false },
        { "abc", true, false },
        { "-5", true, false },
        { "", false, false },
        { "65534", true, true },
    };
    for (const Case& c : cases)
    {
        // The file left by the row before is removed first, so a row with exists set to false
        // really runs without one.
        QFile::remove(path);
        if (c.exists)
            Write(path, c.content);
        const QString user = UrlOpener("runuser", "xdg-open", path).SessionUserName();
        EXPECT_EQ(!user.isEmpty(), c.known) << c.content.toStdString();
    }
    // A trailing line break after the number must not spoil its parsing.
    Write(path, "65534\n");
    EXPECT_EQ(UrlOpener("runuser", "xdg-open", path).SessionUserName(), "nobody");
}

TEST(UrlOpenerTest, AdminRoadStartsTheOpenerAsTheSessionUser)
{
    // A stand-in for runuser records its arguments, one per line.
    QTemporaryDir dir;
    const QString record = dir.filePath("arguments");
    const QString script = dir.filePath("fake-runuser");
    // The script writes to a .part file and renames it at the end, so once the record exists it is
    // complete and can be read at once.
    Write(script,
        QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.part'\nmv '%1.part' '%1'\n")
            .arg(record)
            .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString loginUid = dir.filePath("loginuid");
    Write(loginUid, "65534");

    const QUrl url("https://example.invalid/a page?q=1&r=$(id);x");
    UrlOpener opener(script, "xdg-open", loginUid);
    // The URL stays one argument, with its blank and $(id) unchanged, because no shell takes the
    // command line apart.
    const UrlOpener::Command command = opener.MakeCommand("nobody", url);
    EXPECT_EQ(command.program, script);
    EXPECT_EQ(command.arguments,
        (QStringList{ "-u", "nobody", "--", "xdg-open",
            "https://example.invalid/a page?q=1&r=$(id);x" }));

    TarvoInstaller::Test::LogCapture capture;
    ASSERT_TRUE(opener.OpenAs(url, true));
    // OpenAs does not wait for the started program, so the test gives it up to ten seconds to
    // leave its record.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
        "-u\nnobody\n--\nxdg-open\nhttps://example.invalid/a page?q=1&r=$(id);x\n");
    EXPECT_TRUE(capture.ContainsText("Installer is run as admin"));

    // Without a session user nothing starts.
    Write(loginUid, "0");
    EXPECT_FALSE(opener.OpenAs(url, true));
    EXPECT_EQ(capture.EntriesContaining("the user of the login session is unknown").size(), 1u);
}
