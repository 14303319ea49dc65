// Write operations of the cache database, used by the package-manager program.

#include "packagemanagercommon/CacheDatabase.h"

#include "core/Log.h"

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

namespace {

const QString versionField = QStringLiteral("version");
const QString languageField = QStringLiteral("language");

} // namespace

void CacheDatabase::InsertRecord(char const* logText, char const* table, Record const& record)
{
    Core::Log::Instance().Message(Core::Log::Info, false, QString::fromLatin1(logText));
    CheckOpenConnection();
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.SetConflictAction(onConflictAction);
    statement.InsertInto(QString::fromLatin1(table), record.GetData());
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

void CacheDatabase::PutProduct(Product const& product, InstallDir const& installDir,
    PackageRecord const& package)
{
    CheckOpenConnection();
    Core::Database::SqliteTransaction transaction(*connection);
    PutInstallDir(installDir);
    PutPackage(package);
    PutComponent(product);
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(QStringLiteral(
        "REPLACE INTO component_owner (component, install_dir, package)\n    VALUES(\n"
        "    (SELECT record_id FROM component WHERE id==? AND version==? AND language==?),\n"
        "    (SELECT record_id FROM install_dir WHERE id==?),\n"
        "    (SELECT record_id FROM package WHERE id==? AND version==?)\n    );"));
    statement.Bind(product.GetId(), product.Get<QString>(versionField),
        product.Get<QString>(languageField), installDir.GetId(), package.GetId(),
        package.Get<QString>(versionField));
    statement.Execute();
    transaction.Commit();
}

void CacheDatabase::PutComponent(Component const& component, Product const& product,
    InstallDir const& installDir, PackageRecord const& package)
{
    CheckOpenConnection();
    Core::Database::SqliteTransaction transaction(*connection);
    PutInstallDir(installDir);
    PutPackage(package);
    PutComponent(static_cast<Component const&>(product));
    PutComponent(component);
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(QStringLiteral(
        "REPLACE INTO component_owner (component, product, install_dir, package)\n    VALUES(\n"
        "    (SELECT record_id FROM component WHERE id==? AND version==? AND language==?),\n"
        "    (SELECT record_id FROM component WHERE id==? AND version==? AND language==?),\n"
        "    (SELECT record_id FROM install_dir WHERE id==?),\n"
        "    (SELECT record_id FROM package WHERE id==? AND version==?)\n    );"));
    statement.Bind(component.GetId(), component.Get<QString>(versionField),
        component.Get<QString>(languageField), product.GetId(), product.Get<QString>(versionField),
        product.Get<QString>(languageField), installDir.GetId(), package.GetId(),
        package.Get<QString>(versionField));
    statement.Execute();
    transaction.Commit();
}

void CacheDatabase::RemoveComponent(Component const& component, Product const& product)
{
    CheckOpenConnection();
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(QStringLiteral(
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
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(QStringLiteral(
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
