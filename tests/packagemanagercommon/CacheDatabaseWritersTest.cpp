/*
 * Checks how products, components, install dirs and packages are written to and removed from a
 * cache database, with the results read back over a separate read-only connection that sees
 * committed data only. One put can touch several tables, and the tests verify that it lands
 * completely or not at all, on its own or inside a larger transaction. The conflict action set on
 * the database object decides what happens to rows that are already stored. No test calls Open,
 * because the writing methods open the database when they need it.
 */
#include "packagemanagercommon/CacheDatabase.h"

#include "core/database/SqliteException.h"
#include "tests/packagemanagercommon/CacheDatabaseTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon::DB;
using Core::Database::ConflictAction;
using Core::Database::OpenMode;
using Core::Database::SqliteException;
using Test::ExpectReason;
using Test::RawQuery;

namespace {

class CacheDatabaseWritersTest : public ::testing::Test
{
protected:
    void SetUp() override { UseFile(QStringLiteral("cache.db")); }

    // Switches the test to another file. The new object starts with the default conflict action,
    // so a test that needs another one must set it after this call.
    void UseFile(QString const& name)
    {
        // Destroys the old object first. The assignment below would otherwise build the new one
        // while the old connection was still open.
        database.reset();
        path = dir.filePath(name);
        database = std::make_unique<CacheDatabase>(path, OpenMode::ReadWrite);
    }

    // Opens the file read-only and so never creates it: a test has to make the database object
    // open the file before it calls this.
    QStringList Query(char const* sql) const { return RawQuery(path, QString::fromLatin1(sql)); }

    // Gives one line per ownership row as "component|product|install dir|package version", for
    // example "comp|prod|dir|pkg 1.0". The left joins keep rows without a product or package and
    // show "NULL". The inner joins drop a row whose component or install dir id leads nowhere, so
    // a broken reference shows as a missing line.
    QStringList Owners() const
    {
        return Query(
            "SELECT c.id, IFNULL(p.id, 'NULL'), d.id, IFNULL(k.id || ' ' || k.version, 'NULL')"
            " FROM component_owner o JOIN component c ON c.record_id=o.component"
            " LEFT JOIN component p ON p.record_id=o.product JOIN install_dir d ON "
            "d.record_id=o.install_dir"
            " LEFT JOIN package k ON k.record_id=o.package ORDER BY c.id, p.id;");
    }

    const Product product{ "prod", "1.0", "", 0 };
    const InstallDir installDir{ "dir", "/opt/prod", 0 };
    const PackageRecord package{ "pkg", "1.0", "inst", "/cache/pkg", "/dl/pkg", 0 };
    const Component component{ "comp", "2.0", "", "component", 0 };

    // Declared before the database, so it is destroyed after it: the connection is closed before
    // the folder is deleted.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CacheDatabase> database;
};

TEST_F(CacheDatabaseWritersTest, PutProductAndComponentThenRemove)
{
    TarvoInstaller::Test::LogCapture capture(false);
    // One call fills four tables: install_dir, package, component with the type "product", and
    // component_owner with a NULL product, which marks the product's own row.
    database->PutProduct(product, installDir, package);
    EXPECT_TRUE(capture.ContainsText("Put install dir data to DB."));
    EXPECT_TRUE(capture.ContainsText("Put package info to DB."));
    EXPECT_TRUE(capture.ContainsText("Put component info to DB."));
    EXPECT_EQ(Owners(), (QStringList{ "prod|NULL|dir|pkg 1.0" }));

    // Differs from the other component only in its language, which is enough to make it a separate
    // component.
    const Component german("comp", "2.0", "de", "component", 0);
    // Needed because the next two calls pass a product, install dir and package that are already
    // stored. The default action would fail on them.
    database->SetOnConflictAction(ConflictAction::Ignore);
    database->PutComponent(component, product, installDir, package);
    database->PutComponent(german, product, installDir, package);
    EXPECT_EQ(Owners(),
        (QStringList{ "comp|prod|dir|pkg 1.0", "comp|prod|dir|pkg 1.0", "prod|NULL|dir|pkg 1.0" }));
    EXPECT_EQ(Query("SELECT id, version, language, type FROM component ORDER BY record_id;"),
        (QStringList{ "prod|1.0||product", "comp|2.0||component", "comp|2.0|de|component" }));
    // Three puts named this package, yet it is stored once.
    EXPECT_EQ(Query("SELECT download_cache_path, id, installer_cache_path, installer_id, version "
                    "FROM package;"),
        (QStringList{ "/dl/pkg|pkg|/cache/pkg|inst|1.0" }));

    // Read back through the queries: an empty language matches only the empty language.
    EXPECT_EQ(database->GetComponentStateByObjectId("comp", "2.0", "").size(), 1);
    // Counts both languages of the component. The product's own row has a NULL product and is not
    // among them.
    EXPECT_EQ(database->GetComponentStateByProduct(product).size(), 2);

    // Not owned by that product: nothing happens.
    database->RemoveComponent(component, Product("other", "1.0", "", 0));
    EXPECT_EQ(Owners().size(), 3);

    // The product's own row goes; its components' rows stay.
    database->RemoveProduct(product);
    EXPECT_EQ(Owners(), (QStringList{ "comp|prod|dir|pkg 1.0", "comp|prod|dir|pkg 1.0" }));
    // The component row of the product survives as well, because the two remaining ownership rows
    // still name it as their product.
    EXPECT_EQ(Query("SELECT COUNT() FROM component WHERE id='prod';"), QStringList{ "1" });

    // Each removal takes one language only, so both are needed before nothing owns the install dir
    // and the package.
    database->RemoveComponent(component, product);
    database->RemoveComponent(german, product);
    EXPECT_TRUE(Owners().isEmpty());
    // The clean-up triggers removed everything nothing owns any more.
    EXPECT_EQ(Query("SELECT (SELECT COUNT() FROM component), (SELECT COUNT() FROM install_dir),"
                    " (SELECT COUNT() FROM package);"),
        QStringList{ "0|0|0" });
}

TEST_F(CacheDatabaseWritersTest, AbortRollsBackTheWholeCall)
{
    // No conflict action is set in this test, so it covers the default, under which a duplicate is
    // an error.
    database->PutProduct(product, installDir, package);
    try
    {
        // Has the same id, version, language and type as the row PutProduct has just stored for
        // the product, so it breaks the unique index.
        database->PutComponent(Component("prod", "1.0", "", "product", 0));
        FAIL() << "no exception";
    }
    catch (SqliteException const& error)
    {
        // Caught by hand because the extended code is checked too. It tells a unique conflict from
        // other constraint failures, which the reason text alone does not.
        EXPECT_EQ(error.GetReason(), QStringLiteral("Sqlite step execution failed."));
        EXPECT_EQ(error.GetExtendedErrorCode(), SQLITE_CONSTRAINT_UNIQUE);
    }

    // A new install dir and package come before the duplicate product: neither stays.
    const InstallDir otherDir("dir2", "/opt/2", 0);
    const PackageRecord otherPackage("pkg2", "1.0", "inst", "/c", "/d", 0);
    ExpectReason<SqliteException>([&] { database->PutProduct(product, otherDir, otherPackage); },
        "Sqlite step execution failed.");
    // Here the component is new, but the call also stores its product, and that is the duplicate.
    // The new component must vanish along with the install dir and package.
    ExpectReason<SqliteException>(
        [&] { database->PutComponent(component, product, otherDir, otherPackage); },
        "Sqlite step execution failed.");
    EXPECT_EQ(Query("SELECT id FROM install_dir;"), QStringList{ "dir" });
    EXPECT_EQ(Query("SELECT id FROM package;"), QStringList{ "pkg" });
    EXPECT_EQ(Query("SELECT id FROM component;"), QStringList{ "prod" });
    EXPECT_EQ(Owners(), (QStringList{ "prod|NULL|dir|pkg 1.0" }));

    // The connection is usable again afterwards (no transaction left open).
    database->PutComponent(component);
    // Written without a product, the component gets a row of its own but no ownership row.
    EXPECT_EQ(Query("SELECT COUNT() FROM component;"), QStringList{ "2" });
}

TEST_F(CacheDatabaseWritersTest, IgnoreKeepsStoredRowsAndStillOwns)
{
    database->PutProduct(product, installDir, package);
    database->SetOnConflictAction(ConflictAction::Ignore);
    // The install dir and package have known ids but different contents. The stored contents win,
    // and the new ownership row has to point to the stored rows, although nothing was inserted for
    // them.
    database->PutComponent(component, product, InstallDir("dir", "/elsewhere", 0),
        PackageRecord("pkg", "1.0", "other", "/x", "/y", 0));
    EXPECT_EQ(Query("SELECT path FROM install_dir;"), QStringList{ "/opt/prod" });
    EXPECT_EQ(Query("SELECT installer_id FROM package;"), QStringList{ "inst" });
    EXPECT_EQ(Owners(), (QStringList{ "comp|prod|dir|pkg 1.0", "prod|NULL|dir|pkg 1.0" }));
}

TEST_F(CacheDatabaseWritersTest, WritingAgainKeepsRowsAndOwnership)
{
    // Gathers the record ids of all three tables in one line, such as "1,2|1|1", to compare before
    // and after. SQLite's own REPLACE deletes the old row and inserts one with a new id, which
    // would cut the ownership rows off; this comparison would notice that.
    const char* idsQuery = "SELECT (SELECT group_concat(record_id) FROM component),"
                           " (SELECT record_id FROM install_dir), (SELECT record_id FROM package);";
    struct Row
    {
        char const* name;
        ConflictAction action;
        char const* path; // of the install dir after the second write
    };
    // With Ignore the first path stays, while Replace takes over the new one. All the other
    // expectations are the same for both.
    const std::vector<Row> rows{
        { "ignore", ConflictAction::Ignore, "/opt/prod" },
        { "replace", ConflictAction::Replace, "/opt/moved" },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each action gets its own file, so the rows of the first run can't count as duplicates in
        // the second.
        UseFile(QString::fromLatin1(row.name));
        database->SetOnConflictAction(row.action);
        database->PutProduct(product, installDir, package);
        database->PutComponent(component, product, installDir, package);
        const QStringList ids = Query(idsQuery);

        const InstallDir moved("dir", "/opt/moved", 0);
        database->PutProduct(product, moved, package);
        database->PutComponent(component, product, moved, package);
        // A third write of the product, after the component already refers to it, must not disturb
        // that reference either.
        database->PutProduct(product, moved, package);

        // The rows keep their record ids, so the ownership rows still lead to them, and
        // each ownership is there once.
        EXPECT_EQ(Query(idsQuery), ids);
        EXPECT_EQ(Owners(), (QStringList{ "comp|prod|dir|pkg 1.0", "prod|NULL|dir|pkg 1.0" }));
        EXPECT_EQ(Query("SELECT path FROM install_dir;"), QStringList{ row.path });
        // Only the component counts here. A duplicated ownership row would give 2.
        EXPECT_EQ(database->GetComponentStateByProduct(product).size(), 1);
        EXPECT_EQ(database->GetComponentStateById("prod").size(), 1);
    }
}

TEST_F(CacheDatabaseWritersTest, SeveralWritesInOneTransaction)
{
    const Component second("comp2", "2.0", "", "component", 0);
    database->SetOnConflictAction(ConflictAction::Ignore);
    {
        // Leaves its scope without Commit, so its destructor has to undo both writes.
        CacheDatabase::Transaction transaction(*database);
        database->PutProduct(product, installDir, package);
        database->PutComponent(component, product, installDir, package);
    }
    EXPECT_TRUE(Owners().isEmpty());

    // Repeats the product write on the same connection, which also shows that the abandoned
    // transaction has really ended.
    CacheDatabase::Transaction transaction(*database);
    database->PutProduct(product, installDir, package);
    // A failing write inside (the product is there already) undoes only its own rows; the
    // transaction goes on.
    database->SetOnConflictAction(ConflictAction::Abort);
    ExpectReason<SqliteException>(
        [&] {
            // The new install dir and package are written before the product conflict is found, so
            // there is something to undo.
            database->PutComponent(component, product, InstallDir("dir3", "/opt/3", 0),
                PackageRecord("pkg3", "1.0", "inst", "/c", "/d", 0));
        },
        "Sqlite step execution failed.");
    database->SetOnConflictAction(ConflictAction::Ignore);
    // Uses the product written before the failure, which must still be there within the open
    // transaction.
    database->PutComponent(second, product, InstallDir("dir2", "/opt/2", 0),
        PackageRecord("pkg2", "1.0", "inst", "/c", "/d", 0));
    // Another connection sees nothing before the commit.
    EXPECT_TRUE(Owners().isEmpty());
    transaction.Commit();
    // "comp" is missing because its only write failed, and "dir3" is absent below for the same
    // reason.
    EXPECT_EQ(Owners(), (QStringList{ "comp2|prod|dir2|pkg2 1.0", "prod|NULL|dir|pkg 1.0" }));
    EXPECT_EQ(Query("SELECT id FROM install_dir ORDER BY id;"), (QStringList{ "dir", "dir2" }));
}

TEST_F(CacheDatabaseWritersTest, ValuesAreStoredLiterally)
{
    // Pasted into the SQL text, this id would end the literal and start a second statement. Stored
    // as a value, it comes back unchanged.
    const Product hostile("p'); DELETE FROM component; --", "1.0", "", 0);
    database->PutProduct(hostile, InstallDir("d\"x", "/a b/'c'", 0), package);
    EXPECT_EQ(Query("SELECT id FROM component;"), QStringList{ "p'); DELETE FROM component; --" });
    EXPECT_EQ(Query("SELECT path FROM install_dir;"), QStringList{ "/a b/'c'" });
    // The removal has to find the row by the same literal id.
    database->RemoveProduct(hostile);
    EXPECT_TRUE(Owners().isEmpty());
}

TEST_F(CacheDatabaseWritersTest, WrongValueTypeWritesNothing)
{
    Component bad = component;
    // Puts a number where the record holds text.
    bad.Set("version", 2);
    ExpectReason<Core::CoreException>(
        [&] { database->PutComponent(bad, product, installDir, package); },
        "Incorrect data type in record.");
    // The install dir and package were valid, but they must not stay behind when the component is
    // refused.
    EXPECT_EQ(Query("SELECT (SELECT COUNT() FROM component), (SELECT COUNT() FROM install_dir),"
                    " (SELECT COUNT() FROM package), (SELECT COUNT() FROM component_owner);"),
        QStringList{ "0|0|0|0" });
}

TEST_F(CacheDatabaseWritersTest, ConnectionProblems)
{
    // Read mode on an existing database: SQLite refuses the write.
    database->PutInstallDir(installDir);
    // Opening succeeds because the file exists; only running the insert fails, hence the step
    // error and not the opening error.
    CacheDatabase reader(path, OpenMode::Read);
    ExpectReason<SqliteException>([&] { reader.PutPackage(package); },
        "Sqlite step execution failed.");

    CacheDatabase missing(dir.filePath(QStringLiteral("missing.db")), OpenMode::Read);
    ExpectReason<SqliteException>([&] { missing.PutProduct(product, installDir, package); },
        "Failed to open installer database.\nCheck free disk space and permissions on installer "
        "cache directory. "
        "If problem persists, contact support.");
    // The call above has already failed to open the file and left the object unusable, so this one
    // gets the other reason. Swapping the two calls would swap the messages.
    ExpectReason<Core::CoreException>([&] { missing.RemoveProduct(product); },
        "CacheDatabase: Cannot operate on cache database '"
            + dir.filePath(QStringLiteral("missing.db")).toStdString()
            + "', because the connection can not be opened.");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.db"))));
}

} // namespace
