#include "core/database/SqliteDatabase.h"
#include "core/database/SqliteException.h"

#include "tests/support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Database;
using TarvoInstaller::Test::LogCapture;
using Lines = std::vector<std::string>;

namespace {

const std::string openFailure =
    "Failed to open installer database.\nCheck free disk space and permissions on installer cache "
    "directory. If problem persists, contact support.";

class SqliteDatabaseTest : public ::testing::Test
{
protected:
    QString PathOf(char const* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A writable database with table t(v), made through SQLite directly.
    QString MakeDatabase(char const* name) const
    {
        const QString path = PathOf(name);
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE t(v TEXT);", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(raw);
        return path;
    }

    static int RowCount(SqliteDatabase& database)
    {
        SqliteStatement statement = database.CreateStatement();
        return statement.GetAllRecords(QStringLiteral("SELECT v FROM t;")).size();
    }

    QTemporaryDir dir;
};

TEST_F(SqliteDatabaseTest, ReadModeOnMissingFileThrowsWithSqliteCodes)
{
    const QString path = PathOf("missing.db");
    SqliteDatabase database(path, OpenMode::Read);
    LogCapture capture;
    try
    {
        database.Open();
        FAIL() << "no exception";
    }
    catch (SqliteException const& error)
    {
        EXPECT_EQ(error.GetReason().toStdString(), openFailure);
        EXPECT_EQ(error.GetResultCode(), SQLITE_CANTOPEN);
        EXPECT_EQ(error.GetExtendedErrorCode() & 0xff, SQLITE_CANTOPEN);
        EXPECT_EQ(error.GetSqliteErrorMessage(), QStringLiteral("unable to open database file"));
    }
    EXPECT_FALSE(database.isConnectionOpen());
    EXPECT_EQ(database.GetConnectionStatus(), ConnectionStatus::NotEstablished);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <SqliteDatabase>: Open database " + path.toStdString()
                + " with mode readonly.",
            "MESSAGE : <SqliteDatabase>: Closing connection to database.",
            "WARNING : <SqliteDatabase>: Idle attempt to close a not established connection" }));
}

TEST_F(SqliteDatabaseTest, ReadWriteModeCreatesMissingFileAndCloses)
{
    const QString path = PathOf("new.db");
    SqliteDatabase database(path, OpenMode::ReadWrite);
    EXPECT_EQ(database.GetConnectionStatus(), ConnectionStatus::NotEstablished);
    LogCapture capture;
    database.Open();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(database.GetConnectionStatus(), ConnectionStatus::OpenReadWrite);
    EXPECT_NE(database.GetDBConnection(), nullptr);
    EXPECT_EQ(database.GetOpenedDatabaseName(), path);

    EXPECT_EQ(database.CloseConnection(), 0);
    EXPECT_EQ(database.GetDBConnection(), nullptr);
    EXPECT_TRUE(database.GetOpenedDatabaseName().isEmpty());
    EXPECT_EQ(database.CloseConnection(), 1);
    const std::string p = path.toStdString();
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <SqliteDatabase>: Open database " + p + " with mode readwrite.",
            "MESSAGE : <SqliteDatabase>: Opened a readwrite connection to \"" + p + "\"",
            "MESSAGE : <SqliteDatabase>: Closing connection to database.",
            "MESSAGE : <SqliteDatabase>: Closed connection to \"" + p + "\"",
            "MESSAGE : <SqliteDatabase>: Closing connection to database.",
            "WARNING : <SqliteDatabase>: Idle attempt to close a not established connection" }));
}

TEST_F(SqliteDatabaseTest, ModesOnExistingFiles)
{
    struct Row
    {
        char const* name;
        OpenMode mode;
        bool readOnlyFile;
        ConnectionStatus expected;
        char const* modeName;
    };
    // Root may write any file: only an ordinary user gets a read-only connection there.
    const ConnectionStatus writableForMe =
        geteuid() == 0 ? ConnectionStatus::OpenReadWrite : ConnectionStatus::OpenReadOnly;
    const Row rows[] = {
        { "read", OpenMode::Read, false, ConnectionStatus::OpenReadOnly, "readonly" },
        { "readwrite", OpenMode::ReadWrite, false, ConnectionStatus::OpenReadWrite, "readwrite" },
        { "other mode value", static_cast<OpenMode>(7), false, ConnectionStatus::OpenReadWrite,
            "readwrite" },
        { "read-only file", OpenMode::ReadWrite, true, writableForMe, "readwrite" },
    };
    int n = 0;
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        const QString path = MakeDatabase(("existing" + std::to_string(n++) + ".db").c_str());
        if (row.readOnlyFile)
        {
            ASSERT_TRUE(QFile::setPermissions(path,
                QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        SqliteDatabase database(path, row.mode);
        LogCapture capture;
        database.Open();
        EXPECT_EQ(database.GetConnectionStatus(), row.expected);
        EXPECT_TRUE(database.isConnectionOpen());
        EXPECT_TRUE(capture.ContainsText("<SqliteDatabase>: Opened a " + std::string(row.modeName)
            + " connection to \"" + path.toStdString() + "\""));
    }
}

TEST_F(SqliteDatabaseTest, SecondOpenKeepsTheConnection)
{
    const QString path = MakeDatabase("twice.db");
    SqliteDatabase database(path, OpenMode::ReadWrite);
    database.Open();
    sqlite3* first = database.GetDBConnection();
    LogCapture capture;
    database.Open();
    EXPECT_EQ(database.GetDBConnection(), first);
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <SqliteDatabase>: Open database " + path.toStdString()
                + " with mode readwrite.",
            "WARNING : Connection to " + path.toStdString() + " is already opened." }));
}

TEST_F(SqliteDatabaseTest, CloseWithoutOpenReturnsOne)
{
    SqliteDatabase database(PathOf("never.db"), OpenMode::ReadWrite);
    LogCapture capture;
    EXPECT_EQ(database.CloseConnection(), 1);
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <SqliteDatabase>: Closing connection to database.",
            "WARNING : <SqliteDatabase>: Idle attempt to close a not established connection" }));
    EXPECT_FALSE(QFile::exists(PathOf("never.db")));
}

TEST_F(SqliteDatabaseTest, MoveTakesTheHandle)
{
    SqliteDatabase first(MakeDatabase("move.db"), OpenMode::ReadWrite);
    first.Open();
    sqlite3* handle = first.GetDBConnection();
    SqliteDatabase second(std::move(first));
    EXPECT_EQ(second.GetDBConnection(), handle);
    EXPECT_EQ(first.GetDBConnection(), nullptr);
    EXPECT_EQ(RowCount(second), 0);

    SqliteDatabase third(MakeDatabase("move2.db"), OpenMode::ReadWrite);
    third.Open();
    third = std::move(second);
    EXPECT_EQ(third.GetDBConnection(), handle);
    EXPECT_TRUE(third.isConnectionOpen());
}

TEST_F(SqliteDatabaseTest, TransactionsOnTheConnection)
{
    SqliteDatabase database(MakeDatabase("tx.db"), OpenMode::ReadWrite);
    database.Open();
    sqlite3* raw = database.GetDBConnection();

    LogCapture capture;
    database.BeginTransaction();
    EXPECT_EQ(sqlite3_get_autocommit(raw), 0);
    database.CreateStatement().Execute(QStringLiteral("INSERT INTO t VALUES('a');"));
    database.Rollback();
    EXPECT_EQ(sqlite3_get_autocommit(raw), 1);
    EXPECT_EQ(RowCount(database), 0);

    database.BeginTransaction();
    database.CreateStatement().Execute(QStringLiteral("INSERT INTO t VALUES('b');"));
    database.Commit();
    EXPECT_EQ(RowCount(database), 1);
    EXPECT_TRUE(capture.ContainsText("Start transaction."));
    EXPECT_TRUE(capture.ContainsText("Executing statement: BEGIN TRANSACTION;"));
    EXPECT_TRUE(capture.ContainsText("Rolling back transaction."));
    EXPECT_TRUE(capture.ContainsText("Executing statement: ROLLBACK;"));
    EXPECT_TRUE(capture.ContainsText("Committing transaction."));
    EXPECT_TRUE(capture.ContainsText("Executing statement: COMMIT;"));
}

TEST_F(SqliteDatabaseTest, CommitAndRollbackWithoutBeginSendNoSql)
{
    SqliteDatabase database(MakeDatabase("nobegin.db"), OpenMode::ReadWrite);
    database.Open();
    sqlite3* raw = database.GetDBConnection();
    // A transaction the object did not start: a COMMIT or ROLLBACK sent would end it.
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN;", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture capture;
    database.Commit();
    database.Rollback();
    EXPECT_EQ(sqlite3_get_autocommit(raw), 0);
    EXPECT_EQ(capture.Entries(),
        (Lines{ "DEBUG : Committing transaction.",
            "ERROR : Try to COMMIT without started transaction.",
            "DEBUG : Rolling back transaction.",
            "ERROR : Try to ROLLBACK without started transaction." }));
}

TEST_F(SqliteDatabaseTest, SecondBeginIsRefusedBySqlite)
{
    SqliteDatabase database(MakeDatabase("begin2.db"), OpenMode::ReadWrite);
    database.Open();
    database.BeginTransaction();
    try
    {
        database.BeginTransaction();
        FAIL() << "no exception";
    }
    catch (SqliteException const& error)
    {
        EXPECT_EQ(error.GetReason(), QStringLiteral("Sqlite SQL execution failed."));
        EXPECT_EQ(error.GetResultCode(), SQLITE_ERROR);
        EXPECT_EQ(error.GetSqliteErrorMessage(),
            QStringLiteral("cannot start a transaction within a transaction"));
    }
    // The first transaction is still the object's to commit.
    database.Commit();
    EXPECT_EQ(sqlite3_get_autocommit(database.GetDBConnection()), 1);
}

TEST_F(SqliteDatabaseTest, NullHandleOperationsThrowArgumentException)
{
    SqliteDatabase database(PathOf("null.db"), OpenMode::ReadWrite);
    const QString expected =
        QStringLiteral("Null sqlite db pointer passed to SqliteStatement constructor.");
    const std::vector<std::pair<char const*, std::function<void()>>> calls{
        { "BeginTransaction", [&] { database.BeginTransaction(); } },
        { "CreateStatement", [&] { database.CreateStatement(); } },
    };
    for (auto const& call : calls)
    {
        SCOPED_TRACE(call.first);
        try
        {
            call.second();
            FAIL() << "no exception";
        }
        catch (Core::ArgumentException const& error)
        {
            EXPECT_EQ(error.GetReason(), expected);
        }
    }
}

TEST_F(SqliteDatabaseTest, TransactionGuardRollsBackUnlessCommitted)
{
    SqliteDatabase database(MakeDatabase("guard.db"), OpenMode::ReadWrite);
    database.Open();
    LogCapture capture;
    {
        SqliteTransaction guard(database);
        database.CreateStatement().Execute(QStringLiteral("INSERT INTO t VALUES('lost');"));
    }
    EXPECT_EQ(RowCount(database), 0);
    EXPECT_TRUE(capture.ContainsText("SqliteTransaction: transaction started."));
    EXPECT_TRUE(capture.ContainsText("SqliteTransaction: Rolling transaction back."));
    EXPECT_TRUE(capture.ContainsText("Executing statement: ROLLBACK;"));

    capture.Clear();
    {
        SqliteTransaction guard(database);
        database.CreateStatement().Execute(QStringLiteral("INSERT INTO t VALUES('kept');"));
        guard.Commit();
        guard.Commit();
    }
    EXPECT_EQ(RowCount(database), 1);
    EXPECT_FALSE(capture.ContainsText("Executing statement: ROLLBACK;"));
    EXPECT_FALSE(capture.ContainsText("SqliteTransaction: Rolling transaction back."));
    EXPECT_TRUE(capture.ContainsText("SqliteTransaction: committed."));
    EXPECT_TRUE(capture.ContainsText(
        "SqliteTransaction: skip commiting transaction - transaction not started."));
}

TEST_F(SqliteDatabaseTest, GuardSurvivesARollbackThatSqliteRefuses)
{
    SqliteDatabase database(MakeDatabase("refused.db"), OpenMode::ReadWrite);
    database.Open();
    LogCapture capture;
    {
        SqliteTransaction guard(database);
        // Ends the transaction behind the guard's back: its ROLLBACK then fails.
        ASSERT_EQ(sqlite3_exec(database.GetDBConnection(), "COMMIT;", nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    EXPECT_EQ(sqlite3_get_autocommit(database.GetDBConnection()), 1);
    EXPECT_TRUE(
        capture.ContainsText("SqliteTransaction: rollback failed: Sqlite SQL execution failed."));
}

TEST(SqliteExceptionTest, NullConnectionAndCopies)
{
    const SqliteException error(QStringLiteral("reason"), nullptr);
    EXPECT_EQ(error.GetResultCode(), SQLITE_NOMEM);
    EXPECT_EQ(error.GetExtendedErrorCode(), SQLITE_NOMEM);
    EXPECT_EQ(error.GetSqliteErrorMessage(), QStringLiteral("out of memory"));

    std::unique_ptr<QException> copy(error.clone());
    auto* typed = dynamic_cast<SqliteException*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetReason(), QStringLiteral("reason"));
    EXPECT_EQ(typed->GetResultCode(), SQLITE_NOMEM);
    try
    {
        copy->raise();
        FAIL() << "no exception";
    }
    catch (Core::CoreException const& raised)
    {
        auto const* again = dynamic_cast<SqliteException const*>(&raised);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetSqliteErrorMessage(), QStringLiteral("out of memory"));
    }
}

} // namespace

namespace {

TEST_F(SqliteDatabaseTest, CachedStatementsAreReusedAndEndWithTheConnection)
{
    const QString path = MakeDatabase("cached.db");
    SqliteDatabase database(path, OpenMode::ReadWrite);
    database.Open();
    SqliteStatement& insert = database.CachedStatement(QStringLiteral("INSERT INTO t VALUES(?);"));
    insert.Bind(QStringLiteral("a"));
    insert.Execute();
    SqliteStatement& again = database.CachedStatement(QStringLiteral("INSERT INTO t VALUES(?);"));
    EXPECT_EQ(&again, &insert);
    // Handed out unbound: nothing is left from the last use.
    again.Execute();
    EXPECT_EQ(RowCount(database), 2);

    // A statement left in the middle of its rows holds a read lock until it is finalised.
    SqliteStatement& select = database.CachedStatement(QStringLiteral("SELECT v FROM t;"));
    ASSERT_TRUE(select.Next());
    EXPECT_EQ(database.CloseConnection(), 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; DELETE FROM t; COMMIT;", nullptr, nullptr,
                  nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
}

TEST_F(SqliteDatabaseTest, SavepointUndoesOnlyItsOwnWrites)
{
    SqliteDatabase database(MakeDatabase("savepoint.db"), OpenMode::ReadWrite);
    database.Open();
    const auto insert = [&](char const* value) {
        SqliteStatement statement = database.CreateStatement();
        statement.Prepare(QStringLiteral("INSERT INTO t VALUES(?);"));
        statement.Bind(value);
        statement.Execute();
    };
    database.BeginTransaction();
    insert("kept");
    {
        SqliteSavepoint savepoint(database, QStringLiteral("inner"));
        insert("undone");
    }
    {
        SqliteSavepoint savepoint(database, QStringLiteral("inner"));
        insert("released");
        savepoint.Release();
    }
    EXPECT_TRUE(database.IsTransactionStarted());
    EXPECT_EQ(RowCount(database), 2);
    database.Rollback();
    EXPECT_EQ(RowCount(database), 0);

    // Outside a transaction a savepoint commits by itself.
    {
        SqliteSavepoint savepoint(database, QStringLiteral("alone"));
        insert("alone");
        savepoint.Release();
    }
    EXPECT_EQ(RowCount(database), 1);
    EXPECT_THROW(SqliteSavepoint(database, QStringLiteral("x; DROP TABLE t")),
        Core::ArgumentException);
}

} // namespace
