/*
 * Checks the path rules against a real temporary folder: what counts as a single name, what lies
 * below a base, and how a private folder and its files are judged. The second test builds its
 * folder step by step, so later checks depend on what was made before.
 */
#include "installclient/update/UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace TarvoInstaller::InstallClient::UpdatePaths;

TEST(UpdatePathsTest, NamesFromManifests)
{
    // Two dots in a row are refused even inside a name, as in a..json.
    const std::pair<QString, bool> cases[] = {
        { QStringLiteral("channel.json"), true },
        { QStringLiteral("tools.product,v=2.0,l=en-us"), true },
        { QString(), false },
        { QStringLiteral("."), false },
        { QStringLiteral(".."), false },
        { QStringLiteral("../channel.json"), false },
        { QStringLiteral("a/b.json"), false },
        { QStringLiteral("/etc/passwd"), false },
        { QStringLiteral("a..json"), false },
        { QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSinglePathComponent(c.first), c.second) << c.first.toStdString();
}

TEST(UpdatePathsTest, FoldersAndFilesBelowTheirBase)
{
    QTemporaryDir base;
    const QString root = base.path();
    // Dots are resolved first: /update/../.. ends at the parent of root. The last root case shares
    // the text prefix but names a sibling folder, so comparing prefixes is not enough.
    const std::pair<QString, bool> under[] = {
        { root + "/update", true },
        { root + "/a/../update", true },
        { root, false },
        { root + "/", false },
        { root + "/update/../..", false },
        { root + "x/update", false },
        { QString(), false },
    };
    for (const auto& c : under)
        EXPECT_EQ(IsUnder(c.first, root), c.second) << c.first.toStdString();

    const QString folder = root + "/update";
    ASSERT_TRUE(CreatePrivateFolder(folder));
    struct stat info
    { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The folder exists by now, and an existing one is not adopted.
    EXPECT_FALSE(CreatePrivateFolder(folder));

    QFile(folder + "/bootstrapper").open(QIODevice::WriteOnly);
    QDir().mkpath(folder + "/sub");
    QFile(folder + "/sub/bootstrapper").open(QIODevice::WriteOnly);
    // The target is a regular file in the same folder, so the refusal shows that the link itself
    // is judged.
    QFile::link(folder + "/bootstrapper", folder + "/link");
    EXPECT_TRUE(IsRegularFileIn(folder + "/bootstrapper", folder));
    EXPECT_FALSE(IsRegularFileIn(folder + "/sub/bootstrapper", folder));
    EXPECT_FALSE(IsRegularFileIn(folder + "/link", folder));
    EXPECT_FALSE(IsRegularFileIn(folder + "/sub", folder));
    EXPECT_FALSE(IsRegularFileIn(folder + "/missing", folder));
}
