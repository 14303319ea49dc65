// Write operations of the cache database, used by the package-manager program.

#include "packagemanagercommon/CacheDatabase.h"

#include "core/Log.h"

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

using Core::Database::SqliteDatabase;
using Core::Database::SqliteSavepoint;
using Core::Database::SqliteStatement;
using Core::Database::SqliteTransaction;

namespace {

const QString versionField = QStringLiteral("version");
const QString languageField = QStringLiteral("language");

// The columns of each table's unique index: where a Replace updates the stored row.
QStringList KeyColumns(char const* table)
{
    const QString name = QString::fromLatin1(table);
    if (name == QLatin1String("component"))
        return { QStringLiteral("id"), versionField, languageField };
    if (name == QLatin1String("package"))
        return { QStringLiteral("id"), versionField };
    // Tables not named above, such as install_dir, are keyed by id alone.
    return { QStringLiteral("id") };
}

// A product owns itself through a row whose product is NULL. The unique index treats
// NULLs as distinct, so a plain REPLACE would add a second row: the stored row is updated,
// and a row is added only when there is none. Both bind ?1..?3 to the product's id,
// version and language, ?4 to the install dir's id, ?5 and ?6 to the package's id and
// version.
const QString updateProductOwner = QStringLiteral(
    "UPDATE component_owner SET\n"
    "    install_dir=(SELECT record_id FROM install_dir WHERE id==?4),\n"
    "    package=(SELECT record_id FROM package WHERE id==?5 AND version==?6)\n"
    "    WHERE component==(SELECT record_id FROM component WHERE id==?1 AND version==?2 AND "
    "language==?3)\n"
    "    AND product IS NULL;");
// The inner SELECT has no FROM and yields exactly one row holding the three looked-up record ids.
// The outer WHERE drops that row when the component already has an owner row without a product, so
// nothing is added after a successful update.
const QString insertProductOwner = QStringLiteral(
    "INSERT INTO component_owner (component, install_dir, package)\n"
    "    SELECT component, install_dir, package FROM (SELECT\n"
    "    (SELECT record_id FROM component WHERE id==?1 AND version==?2 AND language==?3) AS "
    "component,\n"
    "    (SELECT record_id FROM install_dir WHERE id==?4) AS install_dir,\n"
    "    (SELECT record_id FROM package WHERE id==?5 AND version==?6) AS package) AS owner\n"
    "    WHERE NOT EXISTS (SELECT 1 FROM component_owner WHERE\n"
    "    component_owner.component==owner.component AND component_owner.product IS NULL);");
// With a product given there is no NULL to defeat the unique index, so REPLACE is enough here. The
// nine unnumbered markers take the component's id, version and language, the same three of the
// product, the install directory's id, and the package's id and version.
const QString replaceComponentOwner = QStringLiteral(
    "REPLACE INTO component_owner (component, product, install_dir, package)\n    VALUES(\n"
    "    (SELECT record_id FROM component WHERE id==? AND version==? AND language==?),\n"
    "    (SELECT record_id FROM component WHERE id==? AND version==? AND language==?),\n"
    "    (SELECT record_id FROM install_dir WHERE id==?),\n"
    "    (SELECT record_id FROM package WHERE id==? AND version==?)\n    );");

// All-or-nothing for one composite write: a transaction of its own, or a savepoint when
// the caller already holds a transaction (which stays open either way).
class WriteScope
{
public:
    explicit WriteScope(SqliteDatabase& connection)
    {
        // SQLite does not allow a BEGIN inside an open transaction, whereas savepoints can nest.
        if (connection.IsTransactionStarted())
            savepoint =
                std::make_unique<SqliteSavepoint>(connection, QStringLiteral("cache_write"));
        else
            transaction = std::make_unique<SqliteTransaction>(connection);
    }

    // This must be the last step of a write. If an exception leaves the scope earlier, undoing the
    // work is left to the destructor of the object held. After releasing a savepoint, the changes
    // still depend on the caller's own commit.
    void Commit()
    {
        if (savepoint)
            savepoint->Release();
        else
            transaction->Commit();
    }

private:
    // Exactly one of the two pointers is set, and Commit relies on that.
    std::unique_ptr<SqliteTransaction> transaction;
    std::unique_ptr<SqliteSavepoint> savepoint;
};

} // namespace

CacheDatabase::Transaction::Transaction(CacheDatabase& database)
{
    // The check has to come before the connection is dereferenced in the next line.
    database.CheckOpenConnection();
    transaction = std::make_unique<SqliteTransaction>(*database.connection);
}

CacheDatabase::Transaction::~Transaction() = default;

void CacheDatabase::Transaction::Commit()
{
    transaction->Commit();
}

void CacheDatabase::InsertRecord(char const* logText, char const* table, Record const& record)
{
    Core::Log::Instance().Message(Core::Log::Info, false, QString::fromLatin1(logText));
    CheckOpenConnection();
    const QString name = QString::fromLatin1(table);
    // Text and execution get the same table name and data, so the columns in the statement agree
    // with the values supplied to it.
    SqliteStatement& statement = connection->CachedStatement(SqliteStatement::InsertIntoText(name,
        record.GetData(), onConflictAction, KeyColumns(table)));
    statement.ExecuteInsert(name, record.GetData());
}

void CacheDatabase::PutInstallDir(InstallDir const& installDir)
{
    InsertRecord("Put install dir data to DB.", "install_dir", installDir);
}

void CacheDatabase::PutPackage(PackageRecord const& package)
{
    InsertRecord("Put package info to DB.", "package", package);
}

void CacheDatabase::PutComponent(Component const& component)
{
    InsertRecord("Put component info to DB.", "component", component);
}

// The three rows are written before the owner row, because the owner statements find their record
// ids through subqueries. A row missing at that point would give NULL instead of an id. Inside a
// caller's transaction, the whole sequence becomes one savepoint.
void CacheDatabase::PutProduct(Product const& product, InstallDir const& installDir,
    PackageRecord const& package)
{
    CheckOpenConnection();
    WriteScope scope(*connection);
    PutInstallDir(installDir);
    PutPackage(package);
    PutComponent(product);
    // The update covers a product that is already registered and moves its placement to the new
    // directory and package. For a new product it changes nothing, and the insert then adds the
    // row.
    for (QString const& sql : { updateProductOwner, insertProductOwner })
    {
        SqliteStatement& statement = connection->CachedStatement(sql);
        // The order must match ?1 to ?6, which both statements number alike.
        statement.Bind(product.GetId(), product.Get<QString>(versionField),
            product.Get<QString>(languageField), installDir.GetId(), package.GetId(),
            package.Get<QString>(versionField));
        statement.Execute();
    }
    scope.Commit();
}

void CacheDatabase::PutComponent(Component const& component, Product const& product,
    InstallDir const& installDir, PackageRecord const& package)
{
    CheckOpenConnection();
    WriteScope scope(*connection);
    PutInstallDir(installDir);
    PutPackage(package);
    // The product's row is written as well, since the owner row needs its record id. This does not
    // register the product's own placement, which is the work of PutProduct.
    PutComponent(static_cast<Component const&>(product));
    PutComponent(component);
    SqliteStatement& statement = connection->CachedStatement(replaceComponentOwner);
    statement.Bind(component.GetId(), component.Get<QString>(versionField),
        component.Get<QString>(languageField), product.GetId(), product.Get<QString>(versionField),
        product.Get<QString>(languageField), installDir.GetId(), package.GetId(),
        package.Get<QString>(versionField));
    statement.Execute();
    scope.Commit();
}

// Only the link between this component and this product is deleted, so placements under other
// products stay. If either subquery finds no row, the comparison is with NULL and nothing is
// deleted, without an error. A single statement is atomic in SQLite, so no WriteScope is needed.
void CacheDatabase::RemoveComponent(Component const& component, Product const& product)
{
    CheckOpenConnection();
    SqliteStatement& statement = connection->CachedStatement(QStringLiteral(
        "DELETE FROM component_owner WHERE\n"
        "    component = (SELECT record_id FROM component WHERE id=? AND version=? AND language=?) "
        "AND\n"
        "    product = (SELECT record_id FROM component WHERE id=? AND version=? AND language=?)"));
    statement.Bind(component.GetId(), component.Get<QString>(versionField),
        component.Get<QString>(languageField), product.GetId(), product.Get<QString>(versionField),
        product.Get<QString>(languageField));
    statement.Execute();
}

void CacheDatabase::RemoveProduct(Product const& product)
{
    CheckOpenConnection();
    // The condition tests only the component column, so the product's placements go whether or not
    // their product column is NULL. Owner rows that merely name this product as the owner of
    // another component are not matched by this statement.
    SqliteStatement& statement = connection->CachedStatement(QStringLiteral(
        "DELETE FROM component_owner WHERE\n"
        "    component=(SELECT record_id FROM component WHERE id=? AND version=? AND "
        "language=?);"));
    statement.Bind(product.GetId(), product.Get<QString>(versionField),
        product.Get<QString>(languageField));
    statement.Execute();
}

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller
