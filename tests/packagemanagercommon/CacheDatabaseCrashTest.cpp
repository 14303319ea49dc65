// A process killed (SIGKILL) at any moment while it creates or writes the cache database
// leaves a file that the next open uses: whole transactions only, intact, readable.

#include "packagemanagercommon/CacheDatabase.h"

#include "tests/packagemanagercommon/CacheDatabaseTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon::DB;
using Core::Database::OpenMode;
using Test::RawExec;
using Test::RawQuery;

namespace {

constexpr int products = 4;
constexpr int componentsPerProduct = 5;

class CacheDatabaseCrashTest : public ::testing::Test
{
protected:
    // Runs the child; true when it was killed. steps receives what it printed.
    bool RunChild(QStringList const& arguments, long long* steps = nullptr)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TARVO_STATISTICS_DISABLE"), QStringLiteral("1"));
        environment.insert(QStringLiteral("TARVO_SUPPRESS_INTERNET_CONNECTION"),
            QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(TARVO_CACHE_DATABASE_CHILD), arguments);
        EXPECT_TRUE(child.waitForFinished(60000));
        if (steps)
            *steps = child.readAllStandardOutput().trimmed().toLongLong();
        if (child.exitStatus() == QProcess::NormalExit)
        {
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        }
        return child.exitStatus() == QProcess::CrashExit;
    }

    // About a dozen moments spread over a run of total steps, first and last included.
    static std::vector<long long> Moments(long long total)
    {
        std::vector<long long> moments;
        for (int i = 0; i <= 12; ++i)
            moments.push_back(std::max(1LL, total * i / 12));
        return moments;
    }

    // The file opens for writing, is intact and holds the schema.
    static void ExpectUsable(QString const& path)
    {
        CacheDatabase database(path, OpenMode::ReadWrite);
        ASSERT_NO_THROW(database.Open());
        database.Close();
        EXPECT_EQ(RawQuery(path, QStringLiteral("PRAGMA integrity_check;")), QStringList{ "ok" });
        EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT value FROM option;")),
            QStringList{ "0.1" });
    }

    QTemporaryDir dir;
};

TEST_F(CacheDatabaseCrashTest, CreationKilledAtAnyMoment)
{
    struct Row
    {
        char const* name;
        bool emptyFile; // at the location first: what a creation killed by an earlier
            // version left behind
    };
    const std::vector<Row> rows{ { "missing", false }, { "empty file", true } };
    int n = 0;
    const auto prepare = [&](Row const& row) {
        const QString path = dir.filePath(QStringLiteral("c%1/cache.db").arg(n++));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (row.emptyFile)
        {
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return path;
    };
    for (Row const& row : rows)
    {
        long long total = 0;
        ASSERT_FALSE(RunChild({ "create", prepare(row), "0" }, &total));
        for (long long moment : Moments(total))
        {
            SCOPED_TRACE(std::string(row.name) + " at step " + std::to_string(moment));
            const QString path = prepare(row);
            EXPECT_TRUE(RunChild({ "create", path, QString::number(moment) }));
            ExpectUsable(path);
        }
    }
}

TEST_F(CacheDatabaseCrashTest, WritesKilledAtAnyMomentKeepWholeTransactions)
{
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    CacheDatabase(empty, OpenMode::ReadWrite).Open();
    const QString perProduct = QStringLiteral(
        "SELECT p.id, COUNT() FROM component_owner o JOIN component p ON p.record_id=o.product"
        " GROUP BY p.id ORDER BY p.id;");
    const QString ownRows =
        QStringLiteral("SELECT COUNT() FROM component_owner WHERE product IS NULL;");
    const QString unowned = QStringLiteral(
        "SELECT COUNT() FROM component WHERE record_id NOT IN (SELECT component FROM "
        "component_owner);");

    for (char const* grouped : { "1", "0" })
    {
        long long total = 0;
        const QString sample = dir.filePath(QStringLiteral("sample%1.db").arg(grouped));
        ASSERT_TRUE(QFile::copy(empty, sample));
        ASSERT_FALSE(RunChild({ "write", sample, "0", QString::number(products),
                                  QString::number(componentsPerProduct), grouped },
            &total));
        EXPECT_EQ(RawQuery(sample, perProduct).size(), products);

        int n = 0;
        for (long long moment : Moments(total))
        {
            SCOPED_TRACE(std::string("grouped ") + grouped + " at step " + std::to_string(moment));
            const QString path = dir.filePath(QStringLiteral("w%1-%2.db").arg(grouped).arg(n++));
            ASSERT_TRUE(QFile::copy(empty, path));
            EXPECT_TRUE(RunChild({ "write", path, QString::number(moment),
                QString::number(products), QString::number(componentsPerProduct), grouped }));
            ExpectUsable(path);

            const QStringList owners = RawQuery(path, perProduct);
            const int written = RawQuery(path, ownRows).value(0).toInt();
            EXPECT_EQ(RawQuery(path, unowned), QStringList{ "0" });
            // Products are written in order: all before the last one are complete; with
            // one transaction per product, so is the last one.
            for (int p = 0; p < owners.size(); ++p)
            {
                const QString complete =
                    QStringLiteral("product%1|%2").arg(p).arg(componentsPerProduct);
                if (p + 1 < owners.size() || grouped == QLatin1String("1"))
                    EXPECT_EQ(owners.at(p), complete);
                else
                    EXPECT_TRUE(owners.at(p).startsWith(QStringLiteral("product%1|").arg(p)));
            }
            EXPECT_GE(written, owners.size());
            EXPECT_LE(written, owners.size() + 1);
        }
    }
}

TEST_F(CacheDatabaseCrashTest, ReaderWithoutWriteAccessReads)
{
    const QString folder = dir.filePath(QStringLiteral("readonly"));
    const QString path = folder + QStringLiteral("/cache.db");
    ASSERT_FALSE(RunChild({ "write", path, "0", "1", "2", "1" }));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (QString const& name : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::setPermissions(folder + QLatin1Char('/') + name, readOnly));
    ASSERT_TRUE(QFile::setPermissions(folder,
        readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));

    CacheDatabase reader(path, OpenMode::Read);
    EXPECT_EQ(reader.GetRecordsCount(QStringLiteral("component")), 3);
    EXPECT_EQ(reader.GetComponentStateById(QStringLiteral("product0.component1")).size(), 1);
    reader.Close();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
