/*
 * Drives a cache database object against real files: making the schema, verifying the stored
 * version, running migration steps, and closing. A second, raw SQLite connection prepares or
 * alters the file beforehand and reads back afterwards what was really stored. Expected failures
 * are matched by exception type and exact reason, and captured log lines show which path a call
 * took. The object is usually destroyed or closed before the raw reads, so they see what stays on
 * disk. One test also installs a process-wide SQLite hook, which has to be taken out again before
 * later tests open databases.
 */
#include "packagemanagercommon/CacheDatabase.h"
#include "packagemanagercommon/DBFormatException.h"

#include "core/Log.h"
#include "core/database/SqliteException.h"
#include "tests/packagemanagercommon/CacheDatabaseTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon::DB;
using Core::Database::OpenMode;
using Core::Database::SqliteException;
using Test::ExpectReason;
using Test::FileBytes;
using Test::LogCapture;
using Test::RawExec;
using Test::RawQuery;
using Lines = std::vector<std::string>;

namespace {

// Compared for equality, so every character counts, the line break included. The same reason comes
// with different exception types (SqliteException, ArgumentException, InvalidOperationException),
// so the type check is what tells the failures apart.
const std::string visibleError =
    "Failed to open installer database.\nCheck free disk space and permissions on installer cache "
    "directory. If problem persists, contact support.";

// GoogleTest builds a new fixture for each test, so the files of one test can't be seen by
// another.
class CacheDatabaseTest : public ::testing::Test
{
protected:
    // Only builds the name and creates nothing. A name with folders, such as "a/b/cache.db",
    // therefore leaves their creation to the code under test.
    QString PathOf(QString const& name) const { return dir.filePath(name); }

    // A new database with the empty schema, made the way the installer makes it.
    QString MakeDatabase(QString const& name) const
    {
        const QString path = PathOf(name);
        // The temporary object dies at the end of this statement and closes its connection, so
        // callers can change the file or take its bytes at once.
        CacheDatabase(path, OpenMode::ReadWrite).Open();
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(CacheDatabaseTest, CreatesFoldersAndTheEmptySchema)
{
    const QString path = PathOf(QStringLiteral("a/b/cache.db"));
    // Has to exist before the database object, because the constructor already logs a line that is
    // checked below.
    LogCapture capture(false);
    {
        // The inner block ends the object's life before the checks: the destructor writes the
        // closing line that is expected last.
        CacheDatabase database(path, OpenMode::ReadWrite);
        database.Open();
        EXPECT_EQ(database.GetDbLocation(), path);
    }
    // The filter drops SQLite's own objects, such as automatic indexes. Each row reads
    // "type|name|table", and the three triggers all hang on component_owner, the table whose
    // deletions drive the clean-up.
    EXPECT_EQ(RawQuery(path,
                  QStringLiteral(
                      "SELECT type, name, tbl_name FROM sqlite_master WHERE name NOT LIKE "
                      "'sqlite_%' ORDER BY type, name;")),
        (QStringList{ "index|idx_component|component", "index|idx_component_owner|component_owner",
            "index|idx_install_dir|install_dir", "index|idx_option|option",
            "index|idx_package|package", "table|component|component",
            "table|component_owner|component_owner", "table|install_dir|install_dir",
            "table|option|option", "table|package|package",
            "trigger|component_cleanup|component_owner",
            "trigger|install_dir_cleanup|component_owner",
            "trigger|package_cleanup|component_owner" }));
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT name, value FROM option;")),
        (QStringList{ "version|0.1" }));
    // SQLite keeps each statement's text as written: the layout of the schema text.
    EXPECT_EQ(RawQuery(path,
                  QStringLiteral("SELECT sql FROM sqlite_master WHERE name='component';")),
        QStringList{ "CREATE TABLE 'component' (\n    'record_id' INTEGER PRIMARY KEY,\n    'id'   "
                     "     TEXT NOT NULL,\n"
                     "    'version'   TEXT NOT NULL,\n    'language'  TEXT NOT NULL DEFAULT '',\n"
                     "    'type'      TEXT NOT NULL\n    )" });
    // The trigger runs after the delete, so the count no longer includes the deleted row and 0
    // means that it was the last one. For a NULL package the comparison matches nothing, the count
    // is 0 and the trigger fires, but its DELETE then matches no record_id either.
    EXPECT_EQ(RawQuery(path,
                  QStringLiteral("SELECT sql FROM sqlite_master WHERE name='package_cleanup';")),
        QStringList{ "CREATE TRIGGER package_cleanup AFTER DELETE ON component_owner\n    WHEN "
                     "((SELECT COUNT() FROM "
                     "component_owner where component_owner.package==OLD.package) == 0)\n    "
                     "begin\n    DELETE FROM "
                     "package WHERE record_id==OLD.package;\n    end" });
    // Lists the columns in declared order, so moving a column fails here just as adding or
    // dropping one does.
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT name FROM pragma_table_info('package');")),
        (QStringList{ "record_id", "id", "version", "installer_id", "installer_cache_path",
            "download_cache_path" }));

    const std::string p = path.toStdString();
    const Lines texts = capture.Texts();
    // Matches whole messages, not parts of them. The order of the messages is not checked.
    auto has = [&](std::string const& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(
        has("Cache database object is created for the file \"" + p + "\" with mode ReadWrite."));
    EXPECT_TRUE(has("Opening connection to " + p + "."));
    // The message names the folder, not the file: for "a/b/cache.db" the quoted path ends in
    // "a/b".
    EXPECT_TRUE(has("The database path '" + QFileInfo(path).absolutePath().toStdString()
        + "' does not exist. The path will be created!"));
    EXPECT_TRUE(has("Verifying DB schema."));
    EXPECT_TRUE(has("Extracted DB version: 0.1"));
    EXPECT_TRUE(has("Current DB version matches actual version."));
    EXPECT_TRUE(has("CacheDatabase: Connection to " + p + " is closed."));
}

TEST_F(CacheDatabaseTest, ExistingFileIsVerifiedButNotRecreated)
{
    const QString path = MakeDatabase(QStringLiteral("cache.db"));
    // This row is the marker: if Open built the file anew, it would be gone at the last check.
    RawExec(path, QStringLiteral("INSERT INTO install_dir(id, path) VALUES('d', '/opt');"));
    LogCapture capture(false);
    CacheDatabase database(path, OpenMode::ReadWrite);
    database.Open();
    EXPECT_TRUE(capture.ContainsText("Current DB version matches actual version."));
    // Looks for the words anywhere in each message, since a logged statement may stand behind a
    // prefix.
    for (std::string const& text : capture.Texts())
        EXPECT_EQ(text.find("CREATE TABLE"), std::string::npos) << text;
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT id FROM install_dir;")), (QStringList{ "d" }));
}

TEST_F(CacheDatabaseTest, WrongStoredVersionsAreRefusedAndLeaveTheFile)
{
    // The name only labels the failure trace; the SQL alters a good database, and the reason must
    // match exactly.
    struct Row
    {
        char const* name;
        char const* sql;
        std::string reason;
    };
    // The values show that versions are compared as text. As numbers, 0.10 and 0.1 would be equal,
    // yet "0.10" is refused; so are "0.1 " and "0.1A", which trimming or a prefix match would let
    // through. A missing row has its own reason.
    const std::vector<Row> rows{
        { "0.2", "UPDATE option SET value='0.2';",
            "Version found in DB ('0.2') does not match any migration steps." },
        { "0.10", "UPDATE option SET value='0.10';",
            "Version found in DB ('0.10') does not match any migration steps." },
        { "blank", "UPDATE option SET value='0.1 ';",
            "Version found in DB ('0.1 ') does not match any migration steps." },
        { "upper", "UPDATE option SET value='0.1A';",
            "Version found in DB ('0.1A') does not match any migration steps." },
        { "no row", "DELETE FROM option;", "Version info is missing in options table." },
    };
    int n = 0;
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The counter gives every case its own file, v0.db to v4.db, so one altered version can't
        // affect the next case.
        const QString path = MakeDatabase(QStringLiteral("v%1.db").arg(n++));
        RawExec(path, QString::fromLatin1(row.sql));
        // Taken after the raw change, when no connection is open, so any later difference comes
        // from the refused Open.
        const QByteArray before = FileBytes(path);
        CacheDatabase database(path, OpenMode::ReadWrite);
        ExpectReason<DBFormatException>([&] { database.Open(); }, row.reason);
        EXPECT_EQ(FileBytes(path), before);

        // Read mode never checks the version.
        CacheDatabase reader(path, OpenMode::Read);
        EXPECT_NO_THROW(reader.Open());
        // The count comes from a real query on the empty component table, which shows that the
        // reader is connected and did not merely skip the check.
        EXPECT_EQ(reader.GetRecordsCount(QStringLiteral("component")), 0);
    }
}

TEST_F(CacheDatabaseTest, FileWithoutOptionTable)
{
    const QString path = PathOf(QStringLiteral("foreign.db"));
    // A valid SQLite file without the option table. Reading the version already fails when its
    // statement is prepared, so the error is an SqliteException and not the DBFormatException of a
    // wrong version.
    RawExec(path, QStringLiteral("CREATE TABLE other(x);"));
    CacheDatabase database(path, OpenMode::ReadWrite);
    ExpectReason<SqliteException>([&] { database.Open(); }, "Error preparing SQL statement.");
}

TEST_F(CacheDatabaseTest, ReadModeOnMissingFile)
{
    // Both the folder and the file are missing, so the checks below can tell whether Read mode
    // creates either of them.
    const QString path = PathOf(QStringLiteral("none/cache.db"));
    CacheDatabase database(path, OpenMode::Read);
    ExpectReason<SqliteException>([&] { database.Open(); }, visibleError);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));

    LogCapture capture(false);
    // The failed attempt leaves its connection object behind, so this second Open doesn't throw:
    // it logs a warning and returns, as if it were connected.
    database.Open();
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : Opening connection to " + path.toStdString() + ".",
            "WARNING : Connection to \"" + path.toStdString()
                + "\" is already opened with mode Read. Open is skipped." }));
    const std::string cannot = "CacheDatabase: Cannot operate on cache database '"
        + path.toStdString() + "', because the connection can not be opened.";
    // Queries in this state report the unusable connection with a reason of their own, and not the
    // text of the first failure.
    ExpectReason<Core::CoreException>([&] { database.GetInstallDir(QStringLiteral("x")); }, cannot);
    ExpectReason<Core::CoreException>([&] { database.GetComponentStateById(QStringLiteral("x")); },
        cannot);

    // Drops the earlier lines, because the next check compares the complete list, in order and
    // with levels.
    capture.Clear();
    database.Close();
    // Closing a connection that was never established logs warnings but still ends as closed. That
    // resets the object, which is why the Open below throws again and is not skipped.
    EXPECT_EQ(capture.Entries(),
        (Lines{ "MESSAGE : <SqliteDatabase>: Closing connection to database.",
            "WARNING : <SqliteDatabase>: Idle attempt to close a not established connection",
            "WARNING : CacheDatabase: Failed closing connection to " + path.toStdString() + ".",
            "MESSAGE : CacheDatabase: Connection to " + path.toStdString() + " is closed." }));
    // After Close a new Open tries again.
    ExpectReason<SqliteException>([&] { database.Open(); }, visibleError);
}

TEST_F(CacheDatabaseTest, CloseWithoutConnection)
{
    LogCapture capture;
    {
        CacheDatabase database(PathOf(QStringLiteral("c.db")), OpenMode::ReadWrite);
        database.Close();
    }
    // The "nothing to close" line comes twice: once from the explicit Close and once from the
    // destructor, which closes as well.
    const Lines expected{ "MESSAGE : Cache database object is created for the file \""
            + PathOf(QStringLiteral("c.db")).toStdString() + "\" with mode ReadWrite.",
        "MESSAGE : CacheDatabase: Db connection is not initialized, nothing to close.",
        "MESSAGE : CacheDatabase: Db connection is not initialized, nothing to close." };
    EXPECT_EQ(capture.Entries(), expected);
}

TEST_F(CacheDatabaseTest, EmptyLocationIsRefused)
{
    // The list of errors for the user is shared by the whole process, so entries of earlier tests
    // must go before exactly one is expected.
    Core::Log::ClearUserInterfaceErrors();
    LogCapture capture;
    // The constructor itself refuses the empty location, before its creation message is logged and
    // without any call to Open.
    ExpectReason<Core::ArgumentException>([] { CacheDatabase database(QString(), OpenMode::Read); },
        visibleError);
    EXPECT_FALSE(
        capture.ContainsText("Cache database object is created for the file \"\" with mode Read."));
    EXPECT_EQ(Core::Log::GetUserInterfaceErrors(),
        QStringList{ QString::fromStdString(visibleError) });
}

TEST_F(CacheDatabaseTest, LocationThatIsNotAFile)
{
    for (OpenMode mode : { OpenMode::Read, OpenMode::ReadWrite })
    {
        // The location is an existing folder. Both modes have to refuse it, and nothing may be
        // left inside it.
        CacheDatabase database(dir.path(), mode);
        ExpectReason<Core::ArgumentException>([&] { database.Open(); }, visibleError);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

TEST_F(CacheDatabaseTest, FolderThatCannotBeCreated)
{
    // An ordinary file takes the place where a folder would be needed, so "file/sub" can't be
    // created. The statement makes SQLite really write the file.
    const QString blocker = PathOf(QStringLiteral("file"));
    RawExec(blocker, QStringLiteral("CREATE TABLE x(y);"));
    CacheDatabase database(blocker + QStringLiteral("/sub/cache.db"), OpenMode::ReadWrite);
    Core::Log::ClearUserInterfaceErrors();
    ExpectReason<Core::InvalidOperationException>([&] { database.Open(); }, visibleError);
    EXPECT_EQ(Core::Log::GetUserInterfaceErrors().size(), 1);
    // Not Broken: nothing was connected, so a later query tries again.
    ExpectReason<Core::InvalidOperationException>(
        [&] { database.GetRecordsCount(QStringLiteral("option")); }, visibleError);
}

// Stands for another process: when the new file's schema is being made, it creates a
// database at the location, and the schema then fails.
struct Interloper
{
    // The final path of the database. The hook compares file names with it to tell the connection
    // that builds the schema from the others.
    QString location;
    // Lets the other database be created just once, however often a trigger is denied.
    bool created = false;
};
// Global because the authorizer is registered without user data and the hook has no parameter for
// any, so neither could reach a test's local variable.
Interloper interloper;

int DenyTriggers(void*, int action, char const*, char const*, char const*, char const*)
{
    // SQLite asks this callback while it compiles statements. Tables and indexes pass and only a
    // trigger is refused, so the failure comes when the new file is partly filled.
    if (action != SQLITE_CREATE_TRIGGER)
        return SQLITE_OK;
    if (!interloper.created)
    {
        // Set before the call, since opening the raw connection runs the hook again. The table is
        // made on that other connection, because an authorizer must not modify the connection that
        // called it.
        interloper.created = true;
        RawExec(interloper.location, QStringLiteral("CREATE TABLE other(x);"));
    }
    // Makes the CREATE TRIGGER statement fail to compile, which ends the schema creation with an
    // error.
    return SQLITE_DENY;
}

int InterloperHook(sqlite3* connection, char const**, sqlite3_api_routines const*)
{
    const QString name = QString::fromUtf8(sqlite3_db_filename(connection, "main"));
    // The schema is first built in a file with another name, so only that connection gets the
    // authorizer; one that opens the final location directly is left alone.
    if (name != interloper.location)
        sqlite3_set_authorizer(connection, DenyTriggers, nullptr);
    // Any other result would make the opening of the connection itself fail, and the test would
    // never get to the schema.
    return SQLITE_OK;
}

TEST_F(CacheDatabaseTest, SchemaCreationFailureRemovesOnlyItsOwnFile)
{
    // The folder exists, but no file can be made there.
    {
        // On Linux this folder exists but takes no new files, so it is the making of the file that
        // fails here, not the making of the folder.
        const QString path = QStringLiteral("/proc/tarvo-cache-test.db");
        CacheDatabase database(path, OpenMode::ReadWrite);
        ExpectReason<Core::InvalidOperationException>([&] { database.Open(); }, visibleError);
        EXPECT_FALSE(QFileInfo::exists(path));
    }

    // Must be set before the hook is registered, because the hook compares each new connection
    // with it.
    interloper.location = PathOf(QStringLiteral("cache.db"));
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(InterloperHook));
    LogCapture capture;
    CacheDatabase database(interloper.location, OpenMode::ReadWrite);
    ExpectReason<SqliteException>([&] { database.Open(); }, "Sqlite SQL execution failed.");
    // The registration holds for the whole process. Left in place, it would deny the triggers of
    // every database that later tests create.
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(InterloperHook));
    // Proves that the failure came through the authorizer and that the other database was there
    // before the clean-up ran.
    EXPECT_TRUE(interloper.created);
    // The other database stays; the half-made file is gone.
    EXPECT_EQ(RawQuery(interloper.location,
                  QStringLiteral("SELECT name FROM sqlite_master WHERE type='table';")),
        QStringList{ "other" });
    // Checks the complete file list, so a leftover under a temporary name or a journal would be
    // noticed too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{ "cache.db" });
    // The name continues after ".new-" with a part the test doesn't know, so the message is
    // matched by its beginning and its end.
    bool removedLine = false;
    for (std::string const& text : capture.Texts())
        removedLine = removedLine
            || (text.rfind("The database file '" + interloper.location.toStdString() + ".new-", 0)
                    == 0
                && text.find("' was removed!") != std::string::npos);
    EXPECT_TRUE(removedLine);
}

TEST_F(CacheDatabaseTest, CleanupTriggers)
{
    const QString path = MakeDatabase(QStringLiteral("t.db"));
    // Component 1 is the product and owns itself through a row with a NULL product. Component 2
    // belongs to it and shares install dir 1 and package 1. Component 3 stands alone with two
    // rows, one of them without a package.
    RawExec(path,
        QStringLiteral(
            "INSERT INTO component(record_id, id, version, type) VALUES(1, 'prod', '1.0', "
            "'product'), (2, 'comp', '1.0', 'component'),"
            " (3, 'other', '1.0', 'component');"
            "INSERT INTO install_dir(record_id, id, path) VALUES(1, 'd1', '/a'), (2, 'd2', '/b');"
            "INSERT INTO package(record_id, id, version, installer_id, installer_cache_path, "
            "download_cache_path)"
            " VALUES(1, 'p1', '1', 'i', 'c', 'd'), (2, 'p2', '1', 'i', 'c', 'd');"
            "INSERT INTO component_owner(component, product, install_dir, package) VALUES"
            " (1, NULL, 1, 1), (2, 1, 1, 1), (3, NULL, 2, 2), (3, NULL, 2, NULL);"));
    // Two rows of one component without product pass the unique index.
    EXPECT_EQ(RawQuery(path,
                  QStringLiteral("SELECT COUNT() FROM component_owner WHERE component=3;")),
        QStringList{ "2" });

    // Component 3 still has its row with package 2, so nothing may be removed yet.
    RawExec(path,
        QStringLiteral("DELETE FROM component_owner WHERE component=3 AND package IS NULL;"));
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT id FROM component ORDER BY id;")),
        (QStringList{ "comp", "other", "prod" }));
    // This was the last row for component 3, so "other", "d2" and "p2" go together, while "d1" and
    // "p1" are still used by components 1 and 2.
    RawExec(path, QStringLiteral("DELETE FROM component_owner WHERE component=3;"));
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT id FROM component ORDER BY id;")),
        (QStringList{ "comp", "prod" }));
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT id FROM install_dir;")), QStringList{ "d1" });
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT id FROM package;")), QStringList{ "p1" });

    // The product's own row goes, but the product stays while a component names it.
    RawExec(path, QStringLiteral("DELETE FROM component_owner WHERE component=1;"));
    // Component 1 has no row of its own left, but the row (2, 1, 1, 1) still names it in the
    // product column.
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT id FROM component ORDER BY id;")),
        (QStringList{ "comp", "prod" }));
    // The last row names two components, 2 as component and 1 as product, so the clean-up has to
    // free both at once.
    RawExec(path, QStringLiteral("DELETE FROM component_owner WHERE component=2;"));
    EXPECT_TRUE(RawQuery(path, QStringLiteral("SELECT id FROM component;")).isEmpty());
    EXPECT_TRUE(RawQuery(path, QStringLiteral("SELECT id FROM install_dir;")).isEmpty());
    EXPECT_TRUE(RawQuery(path, QStringLiteral("SELECT id FROM package;")).isEmpty());
}

TEST_F(CacheDatabaseTest, MigrationSteps)
{
    const QString path = MakeDatabase(QStringLiteral("m.db"));
    CacheDatabase database(path, OpenMode::ReadWrite);
    database.Open();
    LogCapture capture(false);
    // The database already has this version, so no step runs. Comparing the full list of messages
    // proves it, since a step would log lines of its own.
    database.UpgradeSchema(QStringLiteral("0.1"));
    EXPECT_EQ(capture.Texts(),
        (Lines{ "Run DB schema upgrade.", "Start schema migrations steps.",
            "DB Schema migration - completed." }));

    // A step is a target version and its SQL. Another connection reads the result below, so both
    // the new table and the new version must be committed by then.
    database.PerformMigrationStep({ "0.2", "CREATE TABLE extra(x TEXT);" });
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT value FROM option WHERE name='version';")),
        QStringList{ "0.2" });
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT name FROM sqlite_master WHERE name='extra';")),
        QStringList{ "extra" });
    EXPECT_TRUE(capture.ContainsText("Upgrade schema to the version '0.2'"));
    EXPECT_TRUE(capture.ContainsText("Executing statement: BEGIN TRANSACTION;"));

    ExpectReason<SqliteException>(
        [&] {
            // The table exists since the step before, so the SQL fails and version 0.3 must not be
            // stored.
            database.PerformMigrationStep({ "0.3", "CREATE TABLE extra(x TEXT);" });
        },
        "Sqlite SQL execution failed.");
    // Closing first shows what remains once the connection is gone: still 0.2, as the failed step
    // left nothing behind.
    database.Close();
    EXPECT_EQ(RawQuery(path, QStringLiteral("SELECT value FROM option WHERE name='version';")),
        QStringList{ "0.2" });
}

TEST(DBFormatExceptionTest, CopiesKeepTheType)
{
    const DBFormatException error(QStringLiteral("reason"));
    // The clone belongs to the caller. Its static type is only QException, so the cast below has
    // to prove the real type.
    std::unique_ptr<QException> copy(error.clone());
    ASSERT_NE(dynamic_cast<DBFormatException*>(copy.get()), nullptr);
    try
    {
        // Has to throw the derived type. A raise that was not overridden would throw a plain
        // QException, and the handler below would miss it.
        copy->raise();
        FAIL() << "no exception";
    }
    catch (DBFormatException const& raised)
    {
        EXPECT_EQ(raised.GetReason(), QStringLiteral("reason"));
    }
    EXPECT_STREQ(ModeToStr(OpenMode::Read), "Read");
    EXPECT_STREQ(ModeToStr(OpenMode::ReadWrite), "ReadWrite");
    // A value outside the enumeration still gives a usable text, and not a null pointer.
    EXPECT_STREQ(ModeToStr(static_cast<OpenMode>(5)), "ReadWrite");
}

} // namespace
