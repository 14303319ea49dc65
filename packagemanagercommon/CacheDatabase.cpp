#include "packagemanagercommon/CacheDatabase.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/database/DatabaseTexts.h"
#include "packagemanagercommon/CacheDatabaseFiles_p.h"
#include "packagemanagercommon/CacheDatabaseSchema_p.h"
#include "packagemanagercommon/DBFormatException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

using Core::Database::OpenMode;
using Core::Database::SqliteDatabase;
using Core::Database::SqliteStatement;

namespace {

const QString dbVisibleErrorMessage = QString::fromUtf8(Core::Database::openFailureText);

// Ascending by version; the first step names the schema as created and is never run.
const CacheDatabase::MigrationStep migrations[] = {
    { "0.1", "" },
};

void Info(QString const& text)
{
    Core::Log::Instance().Message(Core::Log::Info, false, text);
}

void Warning(QString const& text)
{
    Core::Log::Instance().Message(Core::Log::Warning, false, text);
}

} // namespace

char const* const CacheDatabase::currentVersion = "0.1";

char const* ModeToStr(OpenMode mode)
{
    return mode == OpenMode::Read ? "Read" : "ReadWrite";
}

CacheDatabase::CacheDatabase(QString const& location, OpenMode mode)
    : location(location)
    , mode(mode)
{
    if (location.isEmpty())
    {
        Core::Log::LogUserInterfaceError(dbVisibleErrorMessage);
        throw Core::ArgumentException(dbVisibleErrorMessage);
    }
    Info(QStringLiteral("Cache database object is created for the file \"%1\" with mode %2.")
             .arg(location, QString::fromLatin1(ModeToStr(mode))));
}

CacheDatabase::~CacheDatabase()
{
    Close();
}

void CacheDatabase::Open()
{
    Info(QStringLiteral("Opening connection to %1.").arg(location));
    if (connection)
    {
        Warning(
            QStringLiteral("Connection to \"%1\" is already opened with mode %2. Open is skipped.")
                .arg(location, QString::fromLatin1(ModeToStr(mode))));
        return;
    }
    const QFileInfo info(location);
    if (info.exists() && !info.isFile())
    {
        Core::Log::LogUserInterfaceError(dbVisibleErrorMessage);
        throw Core::ArgumentException(dbVisibleErrorMessage);
    }
    if (!info.exists() && mode != OpenMode::Read)
        CreateDatabaseStructure();

    connection = std::make_unique<SqliteDatabase>(location, mode);
    connection->Open();
    if (mode != OpenMode::Read)
    {
        ApplyWriteSettings();
        if (HoldsNoTables())
            CreateSchemaInPlace();
        VerifySchema();
    }
}

void CacheDatabase::ApplyWriteSettings()
{
    // Readers may lack write access to the folder, so the journal stays a rollback journal
    // (a write-ahead log needs its shared-memory file writable by every reader). A commit
    // then syncs the journal once before the database is overwritten, the folder entry of
    // the journal, and the database: three syncs instead of four. A crash at any moment
    // still leaves whole transactions only. The journal is truncated, not deleted.
    CreateStatement().Execute(
        QStringLiteral("PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=NORMAL;"));
}

bool CacheDatabase::HoldsNoTables()
{
    const QList<Core::Database::Record> rows = CreateStatement().GetAllRecords(
        QStringLiteral("SELECT COUNT() AS tables FROM sqlite_master;"));
    return !rows.isEmpty() && rows.first().value(QStringLiteral("tables")).toInt() == 0;
}

void CacheDatabase::CreateSchemaInPlace()
{
    // The exclusive lock keeps a second opener out while the file is checked and filled;
    // the schema's own COMMIT ends the transaction.
    Info(QStringLiteral("The database file '%1' holds no tables. The schema will be created!")
             .arg(location));
    CreateStatement().Execute(QStringLiteral("BEGIN EXCLUSIVE;"));
    try
    {
        if (!HoldsNoTables())
        {
            CreateStatement().Execute(QStringLiteral("ROLLBACK;"));
            return;
        }
        QString schema = QString::fromUtf8(cacheDatabaseSchema);
        schema.replace(QStringLiteral("BEGIN TRANSACTION;"), QString());
        CreateStatement().Execute(schema.arg(QString::fromLatin1(currentVersion)));
    }
    catch (...)
    {
        try
        {
            CreateStatement().Execute(QStringLiteral("ROLLBACK;"));
        }
        catch (Core::CoreException const&)
        {
            // SQLite may have ended the transaction itself.
        }
        Core::Log::LogUserInterfaceError(dbVisibleErrorMessage);
        throw;
    }
}

void CacheDatabase::CreateDatabaseStructure()
{
    const QString folder = QFileInfo(location).absolutePath();
    if (!QDir(folder).exists())
    {
        Info(QStringLiteral("The database path '%1' does not exist. The path will be created!")
                 .arg(folder));
        if (!QDir().mkpath(folder))
        {
            Core::Log::LogUserInterfaceError(dbVisibleErrorMessage);
            throw Core::InvalidOperationException(dbVisibleErrorMessage);
        }
    }

    // Built under a name of its own and renamed into place once complete: a process killed
    // on the way never leaves a file without schema at the location, and another process
    // opening the location sees no file or a whole one.
    const QString temporary = CacheDatabaseFiles::CreateExclusiveFile(location);
    if (temporary.isEmpty())
    {
        Core::Log::LogUserInterfaceError(dbVisibleErrorMessage);
        throw Core::InvalidOperationException(dbVisibleErrorMessage);
    }
    SqliteDatabase database(temporary, OpenMode::ReadWrite);
    try
    {
        database.Open();
        SqliteStatement statement = database.CreateStatement();
        statement.Execute(
            QString::fromUtf8(cacheDatabaseSchema).arg(QString::fromLatin1(currentVersion)));
        database.CloseConnection();
        if (!CacheDatabaseFiles::PublishFile(temporary, location))
            throw Core::InvalidOperationException(dbVisibleErrorMessage);
    }
    catch (...)
    {
        database.CloseConnection();
        Core::Log::LogUserInterfaceError(dbVisibleErrorMessage);
        // Only the file this call made goes; the location is never touched.
        QFile::remove(temporary + QStringLiteral("-journal"));
        if (QFile::remove(temporary))
            Core::Log::LogMessage(
                QStringLiteral("The database file '%1' was removed!").arg(temporary));
        else
            Core::Log::LogError(
                QStringLiteral("The database file '%1' was not removed!").arg(temporary));
        throw;
    }
}

void CacheDatabase::VerifySchema()
{
    Info(QStringLiteral("Verifying DB schema."));
    if (!connection || !connection->isConnectionOpen())
    {
        Warning(QStringLiteral("Trying to verify schema on closed DB."));
        return;
    }
    const QList<Core::Database::Record> rows = CreateStatement().GetAllRecords(
        QStringLiteral("SELECT value FROM option WHERE name='version';"));
    if (rows.isEmpty())
        throw DBFormatException(QStringLiteral("Version info is missing in options table."));
    const QString dbVersion = rows.first().value(QStringLiteral("value")).toString();
    Info(QStringLiteral("Extracted DB version: %1").arg(dbVersion));
    if (dbVersion == QLatin1String(currentVersion))
        Info(QStringLiteral("Current DB version matches actual version."));
    else
        UpgradeSchema(dbVersion);
}

void CacheDatabase::UpgradeSchema(QString const& dbVersion)
{
    Info(QStringLiteral("Run DB schema upgrade."));
    const int count = static_cast<int>(std::size(migrations));
    int found = -1;
    for (int i = count - 1; i >= 0; --i)
    {
        if (dbVersion == QLatin1String(migrations[i].version))
        {
            found = i;
            break;
        }
    }
    if (found < 0)
        throw DBFormatException(
            QStringLiteral("Version found in DB ('%1') does not match any migration steps.")
                .arg(dbVersion));
    Info(QStringLiteral("Start schema migrations steps."));
    for (int i = found + 1; i < count; ++i)
        PerformMigrationStep(migrations[i]);
    Info(QStringLiteral("DB Schema migration - completed."));
}

void CacheDatabase::PerformMigrationStep(MigrationStep const& step)
{
    const QString version = QString::fromUtf8(step.version);
    Info(QStringLiteral("Upgrade schema to the version '%1'").arg(version));
    // The step's SQL goes in first, so a "%" inside it cannot take the version's place.
    const QString sql = QStringLiteral("BEGIN TRANSACTION;\n  %1\n  UPDATE option SET value='%2' "
                                       "WHERE name=='version';\n  COMMIT;")
                            .arg(QString::fromUtf8(step.sql), version);
    CreateStatement().Execute(sql);
}

void CacheDatabase::Close()
{
    if (!connection)
    {
        Info(QStringLiteral("CacheDatabase: Db connection is not initialized, nothing to close."));
        return;
    }
    if (connection->CloseConnection() != 0)
        Warning(QStringLiteral("CacheDatabase: Failed closing connection to %1.").arg(location));
    Info(QStringLiteral("CacheDatabase: Connection to %1 is closed.").arg(location));
    connection.reset();
}

QString CacheDatabase::GetDbLocation() const
{
    return location;
}

void CacheDatabase::CheckOpenConnection()
{
    if (!connection)
        Open();
    if (!connection->isConnectionOpen())
        throw Core::CoreException(QStringLiteral("CacheDatabase: Cannot operate on cache database "
                                                 "'%1', because the connection can not be "
                                                 "opened.")
                                      .arg(location));
}

SqliteStatement CacheDatabase::CreateStatement()
{
    return connection->CreateStatement();
}

void CacheDatabase::SetOnConflictAction(Core::Database::ConflictAction action)
{
    onConflictAction = action;
}

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller
