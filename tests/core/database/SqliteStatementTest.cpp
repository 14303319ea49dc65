/*
 * Pins down how prepared statements behave against a real SQLite file: preparing, binding,
 * stepping, reading rows back and generating inserts. The fixture opens a new database with an
 * empty item table before a test body runs, so generated record ids start at 1. Statements under
 * test are mostly built on the raw connection, while stored rows are read back through a separate
 * statement. Exception reasons and log lines are compared as exact text, so a change of wording in
 * the code under test shows up as a failure here.
 */
#include "core/database/SqliteStatement.h"
#include "core/database/SqliteDatabase.h"
#include "core/database/SqliteException.h"

#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Database;
using TarvoInstaller::Test::LogCapture;
using Lines = std::vector<std::string>;

namespace {

class SqliteStatementTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so this runs against an empty
    // temporary directory and no rows leak between tests.
    void SetUp() override
    {
        database = std::make_unique<SqliteDatabase>(dir.filePath(QStringLiteral("s.db")),
            OpenMode::ReadWrite);
        database->Open();
        // Both statements in the text must run, which relies on the text form of Execute going
        // past the first semicolon. An INTEGER PRIMARY KEY column is SQLite's row id, so inserts
        // that leave out record_id get a number assigned. The unique index on id is what makes the
        // conflict tests conflict.
        database->CreateStatement().Execute(
            QStringLiteral("CREATE TABLE item('record_id' INTEGER PRIMARY KEY, 'id' TEXT NOT NULL, "
                           "'path' TEXT NOT NULL);"
                           "CREATE UNIQUE INDEX idx_item ON item(id);"));
    }

    sqlite3* Raw() const { return database->GetDBConnection(); }

    // Reads through a statement of its own, so checking stored rows does not disturb the state or
    // bindings of the statement under test.
    QList<Record> Rows(char const* sql)
    {
        return database->CreateStatement().GetAllRecords(QString::fromUtf8(sql));
    }

    // Leaves out record_id on purpose, so SQLite chooses the row id.
    static Record Item(QString const& id, QString const& path)
    {
        return Record{ { QStringLiteral("id"), id }, { QStringLiteral("path"), path } };
    }

    // Catches E and types derived from it; another exception type leaves the helper and GoogleTest
    // fails the test. A call that does not throw is recorded as a failure, but the rest of the
    // test still runs.
    template <typename E>
    static void ExpectThrows(std::function<void()> const& call, char const* reason)
    {
        try
        {
            call();
            ADD_FAILURE() << "no exception, expected " << reason;
        }
        catch (E const& error)
        {
            EXPECT_EQ(error.GetReason().toStdString(), reason);
        }
    }

    // Declared before database because members are destroyed in reverse order: the database object
    // goes first, then the directory holding its file.
    QTemporaryDir dir;
    std::unique_ptr<SqliteDatabase> database;
};

TEST_F(SqliteStatementTest, NullConnectionIsRefused)
{
    ExpectThrows<Core::ArgumentException>([] { SqliteStatement statement(nullptr); },
        "Null sqlite db pointer passed to SqliteStatement constructor.");
    // This form also has SQL to prepare, yet the argument error is expected instead of a SQLite
    // error, so the pointer has to be checked before preparing.
    ExpectThrows<Core::ArgumentException>(
        [] { SqliteStatement statement(QStringLiteral("SELECT 1;"), nullptr); },
        "Null sqlite db pointer passed to SqliteStatement constructor.");
}

TEST_F(SqliteStatementTest, UnpreparedStatementRefusesEveryStep)
{
    // Built from a connection alone, so nothing is prepared yet. The calls below must be refused
    // with InvalidOperationException instead of reaching SQLite and coming back as a
    // SqliteException.
    SqliteStatement statement(Raw());
    ExpectThrows<Core::InvalidOperationException>([&] { statement.BindValue(1, 5); },
        "Cannot bind: statement is not initialized.");
    ExpectThrows<Core::InvalidOperationException>([&] { statement.Bind(QStringLiteral("x")); },
        "Cannot bind: statement is not initialized.");
    ExpectThrows<Core::InvalidOperationException>([&] { statement.Execute(); },
        "Cannot execute statement, because it is not initialized (not prepared).");
    ExpectThrows<Core::InvalidOperationException>([&] { statement.Next(); },
        "Step will not be executed: statement is not initialized (not prepared).");
    ExpectThrows<Core::InvalidOperationException>([&] { statement.GetAllRecords(); },
        "Step will not be executed: statement is not initialized (not prepared).");
    ExpectThrows<Core::InvalidOperationException>([&] { statement.GetRecord(); },
        "Get record skipping: statement is not initialized (not prepared).");
}

TEST_F(SqliteStatementTest, PrepareFailureCarriesSqliteMessage)
{
    SqliteStatement statement(Raw());
    LogCapture capture;
    // Written out instead of using ExpectThrows, because the result code and SQLite's own message
    // are checked along with the reason.
    try
    {
        statement.Prepare(QStringLiteral("SELECT * FROM nowhere;"));
        FAIL() << "no exception";
    }
    catch (SqliteException const& error)
    {
        EXPECT_EQ(error.GetReason(), QStringLiteral("Error preparing SQL statement."));
        EXPECT_EQ(error.GetResultCode(), SQLITE_ERROR);
        EXPECT_EQ(error.GetSqliteErrorMessage(), QStringLiteral("no such table: nowhere"));
    }
    // SQLite sets the statement pointer to null when preparing fails, hence the 0 in the second
    // line.
    EXPECT_EQ(capture.Entries(),
        (Lines{ "DEBUG : Preparing statement: SELECT * FROM nowhere;",
            "ERROR : statement pointer 0" }));
    ExpectThrows<SqliteException>([&] { SqliteStatement bad(QStringLiteral("NOT SQL"), Raw()); },
        "Error preparing SQL statement.");
}

TEST_F(SqliteStatementTest, ColumnTypesBecomeRecordValues)
{
    SqliteStatement statement(Raw());
    // One column per SQLite storage type, plus an integer too wide for 32 bits. 4294967297 is 2^32
    // + 1, so its low 32 bits hold 1, the value expected at the end.
    const QList<Record> rows = statement.GetAllRecords(QStringLiteral(
        "SELECT 'täxt' AS t, 42 AS i, NULL AS n, 1.5 AS r, x'0102' AS b, 4294967297 AS big;"));
    ASSERT_EQ(rows.size(), 1);
    Record const& row = rows.first();
    // The real column r and the blob column b are missing: they are left out of the record without
    // an error. The keys come in alphabetical order, not in the order of the SELECT.
    EXPECT_EQ(row.keys(), (QStringList{ "big", "i", "n", "t" }));
    EXPECT_EQ(row["t"].userType(), QMetaType::QString);
    EXPECT_EQ(row["t"].toString(), QString::fromUtf8("täxt"));
    EXPECT_EQ(row["i"].userType(), QMetaType::Int);
    EXPECT_EQ(row["i"].toInt(), 42);
    // SQL NULL arrives as a null QString, so the variant's type does not tell it from text; only
    // the string's null state does.
    EXPECT_EQ(row["n"].userType(), QMetaType::QString);
    EXPECT_TRUE(row["n"].toString().isNull());
    // Integers are read as 32 bits.
    EXPECT_EQ(row["big"].toInt(), 1);
}

TEST_F(SqliteStatementTest, ExecuteRefusesRowsThatNextReads)
{
    SqliteStatement statement(QStringLiteral("SELECT 1 AS one;"), Raw());
    // Execute is for statements that yield no rows, so a SELECT that returns one counts as a
    // failed step.
    ExpectThrows<SqliteException>([&] { statement.Execute(); }, "Sqlite step execution failed.");
    // A second statement is used because the first has already been stepped.
    SqliteStatement reader(QStringLiteral("SELECT 1 AS one;"), Raw());
    EXPECT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetRecord()["one"].toInt(), 1);
    // The single row is used up, so the next step reports the end by returning false, without an
    // exception.
    EXPECT_FALSE(reader.Next());
}

TEST_F(SqliteStatementTest, EmptyResultLogsTwoLines)
{
    SqliteStatement statement(QStringLiteral("SELECT id FROM item;"), Raw());
    LogCapture capture(false);
    EXPECT_TRUE(statement.GetAllRecords().isEmpty());
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : Executing prepared statement. Statement after bindings are done: SELECT "
                "id FROM item;",
            "MESSAGE : Getting all records." }));
}

TEST_F(SqliteStatementTest, BindingByPositionAndExecuteAgain)
{
    SqliteStatement statement(QStringLiteral("INSERT INTO item(id, path) VALUES(?, ?);"), Raw());
    // Bound as a parameter, this text stays data. The log shows it with its quote doubled, and the
    // later read finds it stored unchanged in a table that still exists.
    const QString hostile = QStringLiteral("x'); DROP TABLE item; --");
    statement.Bind(hostile, "/p");
    LogCapture capture(false);
    statement.Execute();
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : Executing prepared statement. Statement after bindings are "
                "done: INSERT INTO item(id, path) VALUES('x''); DROP TABLE item; --', '/p');" }));
    // Only the first parameter is bound again; '/p' stays from the earlier Bind, since SQLite
    // keeps bindings across a reset. SQLite refuses to bind to a statement that was stepped and
    // not reset, so a reset has to happen between the two executions.
    statement.BindValue(1, QStringLiteral("second"));
    statement.Execute();
    const QList<Record> rows = Rows("SELECT id, path FROM item;");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["id"].toString(), hostile);
    EXPECT_EQ(rows[1]["id"].toString(), QStringLiteral("second"));
    EXPECT_EQ(rows[1]["path"].toString(), QStringLiteral("/p"));

    SqliteStatement typed(QStringLiteral(
                              "SELECT typeof(?) AS a, typeof(?) AS b, ? AS c, typeof(?) AS d;"),
        Raw());
    // A null QString is bound as text, so it would satisfy a NOT NULL column, while a null char
    // pointer is bound as SQL NULL.
    typed.Bind(7, QString(), "utf8", static_cast<char const*>(nullptr));
    const Record row = typed.GetAllRecords().first();
    EXPECT_EQ(row["a"].toString(), QStringLiteral("integer"));
    EXPECT_EQ(row["b"].toString(), QStringLiteral("text"));
    EXPECT_EQ(row["c"].toString(), QStringLiteral("utf8"));
    EXPECT_EQ(row["d"].toString(), QStringLiteral("null"));
}

TEST_F(SqliteStatementTest, BindOutsideParametersIsRefused)
{
    SqliteStatement statement(QStringLiteral("SELECT ?;"), Raw());
    // SQLite numbers parameters from 1, so with a single placeholder 1 is the valid index. Zero,
    // one past the end and a negative index are tried with both a text and an integer value.
    for (int index : { 0, 2, -1 })
    {
        SCOPED_TRACE(index);
        ExpectThrows<SqliteException>([&] { statement.BindValue(index, QStringLiteral("v")); },
            "Unable to bind value.");
        ExpectThrows<SqliteException>([&] { statement.BindValue(index, 1); },
            "Unable to bind value.");
    }
}

TEST_F(SqliteStatementTest, PrepareReplacesAndTakesOnlyTheFirstStatement)
{
    SqliteStatement statement(QStringLiteral("SELECT 1;"), Raw());
    LogCapture capture;
    statement.Prepare(QStringLiteral("INSERT INTO item(id, path) VALUES('a', 'p'); INSERT INTO "
                                     "item(id, path) VALUES('b', 'p');"));
    const Lines entries = capture.Entries();
    // An assertion that stops the test, because the next lines index the first two entries.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0], "DEBUG : Finalizing previous statement.");
    EXPECT_EQ(entries[1], "DEBUG : Finalizing the statement.");
    // The prepared form runs only the first statement of its text: 'a' is stored and 'b' is not,
    // which leaves one row.
    statement.Execute();
    EXPECT_EQ(Rows("SELECT id FROM item;").size(), 1);

    // The text form runs the whole script, so 'c' and 'd' are both added: 1 + 2 = 3 rows.
    statement.Execute(QStringLiteral("INSERT INTO item(id, path) VALUES('c', 'p'); INSERT INTO "
                                     "item(id, path) VALUES('d', 'p');"));
    EXPECT_EQ(Rows("SELECT id FROM item;").size(), 3);
    ExpectThrows<SqliteException>(
        [&] { statement.Execute(QStringLiteral("INSERT INTO nowhere VALUES(1);")); },
        "Sqlite SQL execution failed.");
}

TEST_F(SqliteStatementTest, InsertIntoBuildsTheGenericInsert)
{
    SqliteStatement statement(Raw());
    Record record = Item(QStringLiteral("dir"), QStringLiteral("/opt/x"));
    // The generated insert skips record_id: 99 appears neither in the column list nor in the
    // table, and the stored row gets id 1.
    record.insert(QStringLiteral("record_id"), QVariant::fromValue<qulonglong>(99));
    LogCapture capture;
    statement.InsertInto(QStringLiteral("item"), record);
    EXPECT_TRUE(capture.ContainsText("Inserting data into table 'item'."));
    EXPECT_TRUE(capture.ContainsText(
        "Preparing statement: INSERT OR ABORT INTO item (id,path) VALUES(?,?);"));
    const QList<Record> rows = Rows("SELECT record_id, id, path FROM item;");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["record_id"].toInt(), 1);
    EXPECT_EQ(rows[0]["path"].toString(), QStringLiteral("/opt/x"));

    // An unsigned 64-bit value is bound as a 32-bit integer.
    database->CreateStatement().Execute(QStringLiteral("CREATE TABLE num(n INTEGER);"));
    SqliteStatement numbers(Raw());
    numbers.InsertInto(QStringLiteral("num"),
        Record{ { QStringLiteral("n"), QVariant::fromValue<qulonglong>(7) } });
    EXPECT_EQ(Rows("SELECT n FROM num;").first()["n"].toInt(), 7);
}

TEST_F(SqliteStatementTest, InsertIntoRefusals)
{
    struct Row
    {
        char const* name;
        QString table;
        Record record;
        char const* reason;
    };
    // The first two rows leave no column to insert, so the generated SQL fails to prepare. A plain
    // int is refused as a value, although the unsigned 64-bit type is accepted. Table and column
    // names cannot be bound as parameters, so the hostile ones must be rejected before they become
    // part of the SQL.
    const std::vector<Row> rows{
        { "empty record", QStringLiteral("item"), Record{}, "Error preparing SQL statement." },
        { "only record_id", QStringLiteral("item"),
            Record{ { QStringLiteral("record_id"), QVariant::fromValue<qulonglong>(1) } },
            "Error preparing SQL statement." },
        { "plain int", QStringLiteral("item"),
            Record{ { QStringLiteral("id"), QStringLiteral("a") }, { QStringLiteral("path"), 5 } },
            "Incorrect data type in record." },
        { "unknown table", QStringLiteral("nowhere"), Item("a", "b"),
            "Error preparing SQL statement." },
        { "hostile table", QStringLiteral("item (id,path) VALUES('x','y');--"), Item("a", "b"),
            "Incorrect SQL table name: 'item (id,path) VALUES('x','y');--'." },
        { "hostile column", QStringLiteral("item"),
            Record{ { QStringLiteral("id) SELECT 1,2;--"), QStringLiteral("a") } },
            "Incorrect SQL column name: 'id) SELECT 1,2;--'." },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        SqliteStatement statement(Raw());
        try
        {
            statement.InsertInto(row.table, row.record);
            ADD_FAILURE() << "no exception";
        }
        catch (Core::CoreException const& error)
        {
            // Caught through the common base, because the rows fail with different exception
            // types.
            EXPECT_EQ(error.GetReason().toStdString(), row.reason);
        }
    }
    // Shows that item still exists and that no refused insert left a row behind, including the one
    // whose second value had the wrong type.
    EXPECT_TRUE(Rows("SELECT id FROM item;").isEmpty());
}

TEST_F(SqliteStatementTest, ReplaceOnKeyColumnsUpdatesInPlace)
{
    // A table whose only insertable column is its key, needed for the case where nothing is left
    // to update.
    database->CreateStatement().Execute(QStringLiteral(
        "CREATE TABLE tag('record_id' INTEGER PRIMARY KEY, 'id' TEXT NOT NULL UNIQUE);"));
    struct Row
    {
        char const* name;
        char const* table; // holds one row, record_id 1 and id "a", before the write
        Record record;
        QStringList keys;
        char const* text;
        char const* stored; // record_id|id afterwards
    };
    // With key columns the existing row is updated and keeps record_id 1. Without them, REPLACE
    // deletes the old row and inserts a new one; its id is picked while row 1 still exists, so it
    // becomes 2. If the keys cover the whole record, the SET list would be empty, so DO NOTHING is
    // generated.
    const std::vector<Row> rows{
        { "update", "item", Item("a", "/new"), { "id" },
            "INSERT INTO item (id,path) VALUES(?,?) ON CONFLICT(id) DO UPDATE SET "
            "path=excluded.path;",
            "1|a" },
        { "all keys", "tag", Record{ { QStringLiteral("id"), QStringLiteral("a") } }, { "id" },
            "INSERT INTO tag (id) VALUES(?) ON CONFLICT(id) DO NOTHING;", "1|a" },
        { "no keys", "item", Item("a", "/new"), {},
            "INSERT OR REPLACE INTO item (id,path) VALUES(?,?);", "2|a" },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        const QString table = QString::fromLatin1(row.table);
        // Puts both tables back to one known row, so the expected record_id does not depend on
        // earlier passes.
        database->CreateStatement().Execute(
            QStringLiteral("DELETE FROM item; DELETE FROM tag; INSERT INTO item VALUES(1, 'a', "
                           "'/old'); INSERT INTO tag VALUES(1, 'a');"));
        const QString text =
            SqliteStatement::InsertIntoText(table, row.record, ConflictAction::Replace, row.keys);
        EXPECT_EQ(text.toStdString(), row.text);
        SqliteStatement statement(text, Raw());
        // The text and the bound values must come from the same record, since values are matched
        // to placeholders by position.
        statement.ExecuteInsert(table, row.record);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid while Rows runs.
        const QList<Record> stored =
            Rows(QStringLiteral("SELECT record_id, id FROM %1;").arg(table).toUtf8().constData());
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(QStringLiteral("%1|%2")
                      .arg(stored[0]["record_id"].toString(), stored[0]["id"].toString())
                      .toStdString(),
            row.stored);
    }
    // Covers only the last pass, because each pass starts by resetting the path to '/old'.
    EXPECT_EQ(Rows("SELECT path FROM item;").first()["path"].toString(), QStringLiteral("/new"));
    ExpectThrows<Core::ArgumentException>(
        [&] {
            SqliteStatement::InsertIntoText(QStringLiteral("item"), Item("a", "b"),
                ConflictAction::Replace, { QStringLiteral("id) DO NOTHING; --") });
        },
        "Incorrect SQL column name: 'id) DO NOTHING; --'.");
}

TEST_F(SqliteStatementTest, ConflictActions)
{
    struct Row
    {
        ConflictAction action;
        char const* word;
    };
    // The value 9 matches no enumerator and must fall back to ABORT, which is also what a fresh
    // statement uses.
    const Row words[] = { { ConflictAction::Abort, "ABORT" },
        { ConflictAction::Replace, "REPLACE" }, { ConflictAction::Ignore, "IGNORE" },
        { static_cast<ConflictAction>(9), "ABORT" } };
    for (Row const& row : words)
    {
        SqliteStatement statement(Raw());
        statement.SetConflictAction(row.action);
        EXPECT_STREQ(statement.GetConflictActionString(), row.word);
    }
    SqliteStatement fresh(Raw());
    EXPECT_STREQ(fresh.GetConflictActionString(), "ABORT");

    // One object serves the following inserts, which shows that a failed insert leaves it usable
    // and that a changed conflict action applies from the next InsertInto.
    SqliteStatement statement(Raw());
    statement.InsertInto(QStringLiteral("item"), Item("a", "first"));
    try
    {
        statement.InsertInto(QStringLiteral("item"), Item("a", "second"));
        FAIL() << "no exception";
    }
    catch (SqliteException const& error)
    {
        // The plain result code only says that a constraint failed; the extended code tells that
        // it was the unique index on id.
        EXPECT_EQ(error.GetReason(), QStringLiteral("Sqlite step execution failed."));
        EXPECT_EQ(error.GetResultCode(), SQLITE_CONSTRAINT);
        EXPECT_EQ(error.GetExtendedErrorCode(), SQLITE_CONSTRAINT_UNIQUE);
    }
    // Ignore drops the second row without an exception, so the stored path remains "first".
    statement.SetConflictAction(ConflictAction::Ignore);
    statement.InsertInto(QStringLiteral("item"), Item("a", "ignored"));
    EXPECT_EQ(Rows("SELECT path FROM item;").first()["path"].toString(), QStringLiteral("first"));
    statement.SetConflictAction(ConflictAction::Replace);
    statement.InsertInto(QStringLiteral("item"), Item("a", "replaced"));
    const QList<Record> rows = Rows("SELECT path FROM item;");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()["path"].toString(), QStringLiteral("replaced"));
}

TEST_F(SqliteStatementTest, DumpRecordAndFinalizeLines)
{
    LogCapture capture;
    DumpRecord(Record{});
    EXPECT_EQ(capture.Entries(), (Lines{ "DEBUG : Dump of the record:" }));
    capture.Clear();
    // Short names are padded so that their values line up; the 20-character name is not cut and
    // pushes its value to the right. The plain int 3 can be dumped, although InsertInto refuses
    // that type.
    DumpRecord(Record{ { QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("long") },
        { QStringLiteral("id"), QStringLiteral("v") }, { QStringLiteral("n"), 3 } });
    EXPECT_EQ(capture.Entries(),
        (Lines{ "DEBUG : Dump of the record:", "DEBUG : abcdefghijklmnopqrst long",
            "DEBUG : id               v", "DEBUG : n                3" }));

    SqliteStatement statement(QStringLiteral("SELECT 1;"), Raw());
    capture.Clear();
    statement.Finalize();
    // A repeated Finalize does no more than write a log line, so calling it twice is allowed.
    statement.Finalize();
    EXPECT_EQ(capture.Entries(),
        (Lines{ "DEBUG : Finalizing the statement.",
            "DEBUG : Statement is not initialized, nothing to finalize." }));
}

TEST(SqliteIdentifierTest, PlainIdentifiers)
{
    // The name ending in a newline matters for regular expressions: a closing $ also matches just
    // before a final newline, so such a pattern would let it through.
    const std::pair<char const*, bool> rows[] = { { "component", true }, { "_x1", true },
        { "install_dir", true }, { "", false }, { "1a", false }, { "a b", false }, { "a;", false },
        { "a\"", false }, { "a-b", false }, { "t\n", false } };
    for (auto const& row : rows)
        EXPECT_EQ(IsPlainIdentifier(QString::fromUtf8(row.first)), row.second) << row.first;
}

} // namespace
