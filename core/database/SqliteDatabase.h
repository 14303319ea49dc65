#pragma once

// One SQLite connection with flag-guarded transactions. Not copyable; one thread at a
// time. After a successful close the object no longer knows its file name: make a new
// object to connect again.

#include "core/database/SqliteStatement.h"

#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;

namespace TarvoInstaller {
namespace Core {
namespace Database {

enum class OpenMode : qint32
{
    Read = 0, // the file must exist; nothing can be written
    ReadWrite = 1 // a missing file is created (every value but 0 counts as this)
};

enum class ConnectionStatus : qint32
{
    OpenReadOnly = 0,
    OpenReadWrite = 1,
    NotEstablished = 2
};

class SqliteDatabase
{
public:
    // No SQLite call is made here.
    SqliteDatabase(QString const& fileName, OpenMode mode);
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    // Closes a connection the target already holds before taking the other's.
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    ~SqliteDatabase();

    SqliteDatabase(SqliteDatabase const&) = delete;
    SqliteDatabase& operator=(SqliteDatabase const&) = delete;

    // Throws SqliteException when SQLite cannot open the file; an open connection is kept.
    void Open();
    // 0 when closed; 1 when nothing was established or SQLite refused to close.
    int CloseConnection();

    ConnectionStatus GetConnectionStatus() const;
    bool isConnectionOpen() const;
    QString GetOpenedDatabaseName() const;
    // The raw handle, possibly null.
    sqlite3* GetDBConnection() const;

    // Plain SQL transactions; a null handle throws ArgumentException, failing SQL throws
    // SqliteException. Commit and Rollback without a started transaction only log.
    void BeginTransaction();
    void Commit();
    void Rollback();

    // True from a successful BeginTransaction until the next successful Commit or Rollback.
    bool IsTransactionStarted() const;

    // A new, unprepared statement on this connection.
    SqliteStatement CreateStatement();
    // A statement prepared from sql once per connection and kept until the connection
    // closes, handed out reset and unbound, so writes that repeat one text skip compiling
    // it. The reference is valid until the connection closes; one user at a time per text.
    SqliteStatement& CachedStatement(QString const& sql);

private:
    void EndTransaction(char const* debugText, char const* sql, char const* notStartedText);

    sqlite3* handle = nullptr;
    QString fileName;
    OpenMode mode;
    bool transactionStarted = false;
    // Finalised before the handle is closed: SQLite keeps a connection open while any of
    // its statements lives.
    QHash<QString, std::shared_ptr<SqliteStatement>> cachedStatements;
};

// Begins a transaction on construction; rolls it back on destruction unless Commit ran.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDatabase& database);
    ~SqliteTransaction();

    SqliteTransaction(SqliteTransaction const&) = delete;
    SqliteTransaction& operator=(SqliteTransaction const&) = delete;

    void Commit();

private:
    SqliteDatabase& database;
    qint32 state = 0;
};

// A savepoint: inside a transaction it makes a group of writes all-or-nothing without
// ending the transaction; outside one it acts as a transaction of its own. Rolled back
// to on destruction unless Release ran.
class SqliteSavepoint
{
public:
    // name must be a plain SQL identifier.
    SqliteSavepoint(SqliteDatabase& database, QString const& name);
    ~SqliteSavepoint();

    SqliteSavepoint(SqliteSavepoint const&) = delete;
    SqliteSavepoint& operator=(SqliteSavepoint const&) = delete;

    void Release();

private:
    SqliteDatabase& database;
    const QString name;
    bool active = false;
};

} // namespace Database
} // namespace Core
} // namespace TarvoInstaller
