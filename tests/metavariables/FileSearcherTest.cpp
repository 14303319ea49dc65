/*
 * Checks how a file pattern with variable references turns into the paths of existing entries. A
 * fixture fills a temporary directory and stores its path in the variable Base; the tests build
 * searchers on the same manager and either call Execute directly or go through a reference such as
 * [Lib]. Several hits come back as one string joined by semicolons, and a search without hits
 * gives an empty hash.
 */
#include "metavariables/FileSearcher.h"
#include "metavariables/MetaVariablesManager.h"

#include "datamodel/MatchAnyVersionRange.h"
#include "tests/metavariables/MetaVariablesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using MetaVariables::FileSearcher;
using MetaVariables::MetaVariablesManager;
using Test::LogCapture;

namespace {

class FileSearcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The names decide the expected lists: upper and lower case mixed, a dot file that even
        // its exact name must not find, and one name outside the lib patterns.
        for (const char* name : { "libB.so", "libA.so", "libc.so", ".libhidden.so", "other.txt" })
            Touch(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("libdir.so")));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("libA.so")),
            root.filePath(QStringLiteral("liblink.so"))));
        // The link is created although its target does not exist, so its name fits lib*.so but it
        // must not be reported.
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("gone")),
            root.filePath(QStringLiteral("libbroken.so"))));
        manager.SetVariable(QStringLiteral("Base"), root.path());
    }

    static void Touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QString Path(const char* name) const { return root.filePath(QString::fromLatin1(name)); }

    QTemporaryDir root;
    MetaVariablesManager manager;
};

} // namespace

TEST_F(FileSearcherTest, PatternTable)
{
    const Core::VersionRange any = DataModel::MatchAnyVersionRange();
    const Core::VersionRange restricted(QStringLiteral("[1.0,2.0)"));
    struct Row
    {
        QString pattern;
        Core::VersionRange range;
        QString expected; // null: empty result
    };
    // Case is ignored, so LIBA.SO finds libA.so. A question mark stands for one character: lib?.so
    // takes libA.so but not libdir.so. Under the restricted range the files and the link to a file
    // drop out and the directory stays.
    const std::vector<Row> rows = {
        { QStringLiteral("[Base]/lib*.so"), any,
            QStringList{ Path("libA.so"), Path("libB.so"), Path("libc.so"), Path("libdir.so"),
                Path("liblink.so") }
                .join(QLatin1Char(';')) },
        { QStringLiteral("[Base]/LIBA.SO"), any, Path("libA.so") },
        { QStringLiteral("[Base]/lib?.so"), any,
            QStringList{ Path("libA.so"), Path("libB.so"), Path("libc.so") }.join(';') },
        // Square brackets are a reference in the template, never a character set.
        { QStringLiteral("[Base]/lib[ab].so"), any, QString() },
        { QStringLiteral("[Base]/.libhidden.so"), any, QString() },
        { QStringLiteral("[Base]/libbroken.so"), any, QString() },
        { QStringLiteral("[Base]/lib*.so"), restricted, Path("libdir.so") },
        { QStringLiteral("[Base]/lib?.so"), restricted, QString() },
        { QStringLiteral("[Base]/missing/lib*.so"), any, QString() },
        { QStringLiteral("[Base]/*/x"), any, QString() },
        { QStringLiteral("[Base]/[Nothing]/lib*.so"), any, QString() },
        { QStringLiteral("[Base]/$(touch pwned)*"), any, QString() },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pattern.toStdString());
        // Two names are offered but B is requested, so the expected hash holds B alone.
        FileSearcher searcher(&manager, { QStringLiteral("A"), QStringLiteral("B") }, row.pattern,
            row.range);
        const QHash<QString, QVariant> result = searcher.Execute(QStringLiteral("B"));
        if (row.expected.isNull())
        {
            EXPECT_TRUE(result.isEmpty());
        }
        else
        {
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            EXPECT_EQ(result, (QHash<QString, QVariant>{ { QStringLiteral("B"), row.expected } }));
        }
    }
    EXPECT_FALSE(QFile::exists(Path("pwned")));
}

TEST_F(FileSearcherTest, ThroughTheManagerAndLogged)
{
    // Resolving [Lib] runs the searcher, which in turn needs Base from the same manager while the
    // first request is still open.
    manager.AddSearcher(
        std::make_shared<FileSearcher>(&manager, QVector<QString>{ QStringLiteral("Lib") },
            QStringLiteral("[Base]/liba.so"), DataModel::MatchAnyVersionRange()));
    LogCapture capture;
    EXPECT_EQ(manager.ResolveAllNames(QStringLiteral("[Lib]")), Path("libA.so"));
    EXPECT_TRUE(capture.ContainsText(
        "<MetaVariablesManager> Searcher 'FileSearcher' is called for var 'Lib'"));
}

TEST_F(FileSearcherTest, BareNameSearchesWorkingDirectory)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    FileSearcher searcher(&manager, { QStringLiteral("A") }, QStringLiteral("other.TXT"),
        DataModel::MatchAnyVersionRange());
    const QHash<QString, QVariant> result = searcher.Execute(QStringLiteral("A"));
    // The working directory belongs to the whole process, so it is restored before the check and
    // before the temporary directory is removed.
    QDir::setCurrent(previous);
    // The canonical path allows for a temporary directory reached through a symbolic link. The
    // file name is the one on disk, not the spelling in the pattern.
    EXPECT_EQ(result,
        (QHash<QString, QVariant>{
            { QStringLiteral("A"), QDir(root.path()).canonicalPath() + "/other.txt" } }));
}
