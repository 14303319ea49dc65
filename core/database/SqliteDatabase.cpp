/*
 * Wraps a SQLite connection and the guards that undo unfinished work on it. SqliteDatabase owns
 * the handle and a cache of prepared statements, and must be opened before statements or
 * transactions are used. SqliteTransaction drives BeginTransaction, Commit and Rollback, which
 * share the transactionStarted flag; SqliteSavepoint sends its SQL through CachedStatement and
 * leaves that flag alone. Both guards hold a reference to the database, so it must outlive them.
 */
#include "core/database/SqliteDatabase.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/database/DatabaseTexts.h"
#include "core/database/SqliteException.h"

#include <sqlite3.h>

#include <utility>

namespace TarvoInstaller {
namespace Core {
namespace Database {

namespace {

char const* ModeName(OpenMode mode)
{
    return mode == OpenMode::Read ? "readonly" : "readwrite";
}

int ModeFlags(OpenMode mode)
{
    return mode == OpenMode::Read ? SQLITE_OPEN_READONLY
                                  : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

} // namespace

SqliteDatabase::SqliteDatabase(QString const& fileName, OpenMode mode)
    : fileName(fileName)
    , mode(mode)
{
}

// Nulling the source's handle keeps its destructor from closing the connection that has moved
// here. The cached statements come along because they were prepared on that same handle.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : handle(std::exchange(other.handle, nullptr))
    , fileName(other.fileName)
    , mode(other.mode)
    , transactionStarted(other.transactionStarted)
    , cachedStatements(std::move(other.cachedStatements))
{
}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept
{
    // Without this check, assigning an object to itself would close its own connection and clear
    // its file name.
    if (this != &other)
    {
        if (handle)
            CloseConnection();
        handle = std::exchange(other.handle, nullptr);
        fileName = other.fileName;
        mode = other.mode;
        transactionStarted = other.transactionStarted;
        cachedStatements = std::move(other.cachedStatements);
    }
    return *this;
}

SqliteDatabase::~SqliteDatabase()
{
    // The test spares objects that never opened, or were moved from, the warning CloseConnection
    // logs for an idle close.
    if (handle)
        CloseConnection();
}

void SqliteDatabase::Open()
{
    const QString modeName = QString::fromLatin1(ModeName(mode));
    Log::Instance().Message(Log::Info, false,
        QStringLiteral("<SqliteDatabase>: Open database %1 with mode %2.").arg(fileName, modeName));
    if (isConnectionOpen())
    {
        Log::Instance().Message(Log::Warning, false,
            QStringLiteral("Connection to %1 is already opened.").arg(fileName));
        return;
    }
    handle = nullptr;
    // SQLite takes the file name as UTF-8; the named local keeps the bytes alive during the open
    // call.
    const QByteArray utf8 = fileName.toUtf8();
    // SQLite usually hands out a handle even when the open fails. It carries the error details and
    // still has to be closed.
    if (sqlite3_open_v2(utf8.constData(), &handle, ModeFlags(mode), nullptr) != SQLITE_OK)
    {
        CloseConnection();
        const SqliteException error(QString::fromUtf8(openFailureText), handle);
        // The codes are read; the handle of the failed open is of no further use.
        sqlite3_close_v2(handle);
        handle = nullptr;
        throw error;
    }
    Log::Instance().Message(Log::Info, false,
        QStringLiteral("<SqliteDatabase>: Opened a %1 connection to \"%2\"")
            .arg(modeName, fileName));
}

int SqliteDatabase::CloseConnection()
{
    Log::Instance().Message(Log::Info, false,
        QStringLiteral("<SqliteDatabase>: Closing connection to database."));
    if (!isConnectionOpen())
    {
        Log::Instance().Message(Log::Warning, false,
            QStringLiteral("<SqliteDatabase>: Idle attempt to close a not established connection"));
        return 1;
    }
    // References handed out by CachedStatement dangle from here on, whatever the close below
    // returns.
    cachedStatements.clear();
    if (sqlite3_close_v2(handle) == SQLITE_OK)
    {
        // Logged before the name is cleared, since the message needs it.
        Log::LogMessage(QStringLiteral("<SqliteDatabase>: Closed connection to \"{}\""),
            fileName.toStdString());
        handle = nullptr;
        fileName.clear();
        return 0;
    }
    Log::LogError(QStringLiteral("<SqliteDatabase>: Cannot close connection to \"{0}\": {1}"),
        fileName.toStdString(), std::string(sqlite3_errmsg(handle)));
    return 1;
}

ConnectionStatus SqliteDatabase::GetConnectionStatus() const
{
    if (!handle)
        return ConnectionStatus::NotEstablished;
    // SQLite reports the actual access, not the requested mode: a write-protected file opened with
    // ReadWrite can come out as OpenReadOnly. The default branch takes -1, returned when the
    // connection has no "main" database.
    switch (sqlite3_db_readonly(handle, "main"))
    {
    case 1:
        return ConnectionStatus::OpenReadOnly;
    case 0:
        return ConnectionStatus::OpenReadWrite;
    default:
        return ConnectionStatus::NotEstablished;
    }
}

bool SqliteDatabase::isConnectionOpen() const
{
    const ConnectionStatus status = GetConnectionStatus();
    return status == ConnectionStatus::OpenReadOnly || status == ConnectionStatus::OpenReadWrite;
}

// Gives the constructor's name even before Open has run, and an empty string after a successful
// close.
QString SqliteDatabase::GetOpenedDatabaseName() const
{
    return fileName;
}

sqlite3* SqliteDatabase::GetDBConnection() const
{
    return handle;
}

void SqliteDatabase::BeginTransaction()
{
    Log::Instance().Message(Log::Debug, false, QStringLiteral("Start transaction."));
    {
        SqliteStatement statement(handle);
        statement.Execute(QStringLiteral("BEGIN TRANSACTION;"));
    }
    // Reached only when BEGIN succeeded. SQLite refuses a BEGIN inside a running transaction, so
    // nested groups of writes need SqliteSavepoint.
    transactionStarted = true;
}

void SqliteDatabase::Commit()
{
    EndTransaction("Committing transaction.", "COMMIT;",
        "Try to COMMIT without started transaction.");
}

void SqliteDatabase::Rollback()
{
    EndTransaction("Rolling back transaction.", "ROLLBACK;",
        "Try to ROLLBACK without started transaction.");
}

void SqliteDatabase::EndTransaction(char const* debugText, char const* sql,
    char const* notStartedText)
{
    Log::Instance().Message(Log::Debug, false, QString::fromLatin1(debugText));
    if (!transactionStarted)
    {
        Log::Instance().Message(Log::Error, false, QString::fromLatin1(notStartedText));
        return;
    }
    {
        SqliteStatement statement(handle);
        statement.Execute(QString::fromLatin1(sql));
    }
    // A throwing statement skips this line, so after a failed COMMIT, for example on a busy
    // database, the flag still lets Rollback run.
    transactionStarted = false;
}

bool SqliteDatabase::IsTransactionStarted() const
{
    return transactionStarted;
}

SqliteStatement SqliteDatabase::CreateStatement()
{
    return SqliteStatement(handle);
}

// The exact SQL text is the key, so a difference in spacing compiles a second statement. The hash
// stores shared pointers, which keeps a returned reference valid when later inserts rearrange the
// table. A statement whose construction throws is never cached.
SqliteStatement& SqliteDatabase::CachedStatement(QString const& sql)
{
    auto found = cachedStatements.constFind(sql);
    if (found != cachedStatements.constEnd())
    {
        found.value()->Reset();
        return *found.value();
    }
    auto statement = std::make_shared<SqliteStatement>(sql, handle);
    cachedStatements.insert(sql, statement);
    return *statement;
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& database)
    : database(database)
{
    database.BeginTransaction();
    // State 1 means this guard owes a commit or rollback. If BEGIN throws, construction fails and
    // the destructor does not run, so a transaction begun elsewhere is not rolled back by mistake.
    state = 1;
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("SqliteTransaction: transaction started."));
}

SqliteTransaction::~SqliteTransaction()
{
    if (state != 1)
        return;
    Log::Instance().Message(Log::Warning, false,
        QStringLiteral("SqliteTransaction: Rolling transaction back."));
    // An exception leaving a destructor would terminate the program, so failures end in the log.
    try
    {
        database.Rollback();
    }
    catch (CoreException const& error)
    {
        // SQLite may already have ended the transaction itself (after some failed writes).
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("SqliteTransaction: rollback failed: %1").arg(error.GetReason()));
    }
    catch (...)
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("SqliteTransaction: rollback failed."));
    }
    state = 0;
}

void SqliteTransaction::Commit()
{
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("SqliteTransaction: committing the transaction."));
    if (state != 1)
    {
        Log::Instance().Message(Log::Warning, false,
            QStringLiteral(
                "SqliteTransaction: skip commiting transaction - transaction not started."));
        return;
    }
    database.Commit();
    // When the database's Commit throws, state stays 1 and the destructor rolls the transaction
    // back.
    state = 0;
    Log::Instance().Message(Log::Debug, false, QStringLiteral("SqliteTransaction: committed."));
}

SqliteSavepoint::SqliteSavepoint(SqliteDatabase& database, QString const& name)
    : database(database)
    , name(name)
{
    // SQL parameters cannot stand for a savepoint name, so the name is pasted into the statement
    // text and has to be checked first.
    if (!IsPlainIdentifier(name))
        throw ArgumentException(QStringLiteral("Incorrect SQL savepoint name: '%1'.").arg(name));
    database.CachedStatement(QStringLiteral("SAVEPOINT %1;").arg(name)).Execute();
    active = true;
}

SqliteSavepoint::~SqliteSavepoint()
{
    if (!active)
        return;
    Log::Instance().Message(Log::Warning, false,
        QStringLiteral("SqliteSavepoint: Rolling back to savepoint %1.").arg(name));
    try
    {
        // ROLLBACK TO undoes the writes but leaves the savepoint itself on SQLite's stack; RELEASE
        // then removes it. Without the second step, a savepoint made outside a transaction would
        // keep one open.
        database.CachedStatement(QStringLiteral("ROLLBACK TO %1;").arg(name)).Execute();
        database.CachedStatement(QStringLiteral("RELEASE %1;").arg(name)).Execute();
    }
    catch (CoreException const& error)
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("SqliteSavepoint: rollback failed: %1").arg(error.GetReason()));
    }
}

// A repeated call does nothing. If RELEASE throws, active stays true and the destructor still
// rolls back. For an outermost savepoint made outside a transaction, RELEASE is what commits the
// writes.
void SqliteSavepoint::Release()
{
    if (!active)
        return;
    database.CachedStatement(QStringLiteral("RELEASE %1;").arg(name)).Execute();
    active = false;
}

} // namespace Database
} // namespace Core
} // namespace TarvoInstaller
