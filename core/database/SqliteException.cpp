/*
 * Keeps the state of a failed SQLite call in an exception that outlives it. The codes and the text
 * are copied during construction, so later calls on the connection cannot change what the getters
 * return.
 */
#include "core/database/SqliteException.h"

#include <sqlite3.h>

namespace TarvoInstaller {
namespace Core {
namespace Database {

SqliteException::SqliteException(QString const& reason, sqlite3* connection)
    : CoreException(reason)
    , resultCode(sqlite3_errcode(connection))
    , extendedErrorCode(sqlite3_extended_errcode(connection))
    , sqliteErrorMessage(QString::fromUtf8(sqlite3_errmsg(connection)))
{
}

SqliteException::~SqliteException() = default;

void SqliteException::raise() const
{
    // Throws a copy with this exact class, so handlers for SqliteException still match.
    throw *this;
}

QException* SqliteException::clone() const
{
    return new SqliteException(*this);
}

int SqliteException::GetResultCode() const
{
    return resultCode;
}

int SqliteException::GetExtendedErrorCode() const
{
    return extendedErrorCode;
}

QString SqliteException::GetSqliteErrorMessage() const
{
    return sqliteErrorMessage;
}

} // namespace Database
} // namespace Core
} // namespace TarvoInstaller
