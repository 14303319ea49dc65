// Single-table lookups of the cache database.

#include "packagemanagercommon/CacheDatabase.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/database/DatabaseTexts.h"

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

namespace {

void Info(QString const& text)
{
    Core::Log::Instance().Message(Core::Log::Info, false, text);
}

} // namespace

// The result is a default InstallDir, with record_id 0, unless exactly one row matches.
InstallDir CacheDatabase::GetInstallDir(QString const& id)
{
    Info(QStringLiteral("Get install dir data from DB by ID - '%1'.").arg(id));
    CheckOpenConnection();
    Core::Database::SqliteStatement statement = CreateStatement();
    // The column names must equal the field names of InstallDir, because the record is filled by
    // looking up its own field names in the row.
    statement.Prepare(QStringLiteral("SELECT record_id,id,path from install_dir WHERE id==?;"));
    statement.Bind(id);
    const QList<Core::Database::Record> rows = statement.GetAllRecords();
    return rows.size() == 1 ? InstallDir(rows.first(), QString()) : InstallDir();
}

PackageRecord CacheDatabase::GetPackage(QString const& id, QString const& version)
{
    Info(QStringLiteral("Get package data from DB by ID and version: '%1' '%2'.").arg(id, version));
    CheckOpenConnection();
    // The empty record first supplies the select list and is then filled from the row. The list
    // reads "download_cache_path,id,installer_cache_path,installer_id,record_id,version", the
    // map's key order.
    PackageRecord package;
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(QStringLiteral("SELECT %1 FROM package WHERE id==? AND version==?;")
                          .arg(package.GetFieldsString(QString())));
    statement.Bind(id, version);
    const QList<Core::Database::Record> rows = statement.GetAllRecords();
    // Without a single match the record stays empty. Its id is then "" rather than the requested
    // one, and GetRecordId returns 0.
    if (rows.size() == 1)
        package.InitFromDatabaseRow(rows.first(), QString());
    return package;
}

// Several packages may share an installer id, so every matching row is returned, and no match
// gives an empty list.
QList<PackageRecord> CacheDatabase::GetPackagesByInstallerId(QString const& installerId)
{
    Info(QStringLiteral("Get packages data from DB by installer ID: '%1'.").arg(installerId));
    CheckOpenConnection();
    Core::Database::SqliteStatement statement = CreateStatement();
    statement.Prepare(QStringLiteral("SELECT %1 FROM package WHERE installer_id==?;")
                          .arg(PackageRecord().GetFieldsString(QString())));
    statement.Bind(installerId);
    QList<PackageRecord> packages;
    for (Core::Database::Record const& row : statement.GetAllRecords())
        packages.append(PackageRecord(row, QString()));
    return packages;
}

int CacheDatabase::GetRecordsCount(QString const& tableName)
{
    Info(QStringLiteral("Get records count from DB table '%1'.").arg(tableName));
    CheckOpenConnection();
    // A table name cannot be bound: only a plain identifier goes into the text.
    if (!Core::Database::IsPlainIdentifier(tableName))
        throw Core::ArgumentException(
            QString::fromLatin1(Core::Database::incorrectTableNameText).arg(tableName));
    Core::Database::SqliteStatement statement = CreateStatement();
    // The statement has no parameters, so its text goes straight to GetAllRecords without a
    // separate Prepare.
    const QList<Core::Database::Record> rows =
        statement.GetAllRecords(QStringLiteral("SELECT COUNT() FROM %1;").arg(tableName));
    if (rows.size() != 1)
        return 0;
    // The query gives the count no alias, so SQLite names the column after the expression. The key
    // must therefore match the spelling "COUNT()" in the query.
    return rows.first().value(QStringLiteral("COUNT()"), 0).toInt();
}

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller
