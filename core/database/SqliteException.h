#pragma once

// A failed SQLite call: the reason text plus SQLite's result code, extended error code
// and message of the connection, read when the exception is made (right after the call).

#include "core/CoreException.h"

#include <QString>

struct sqlite3;

namespace TarvoInstaller {
namespace Core {
namespace Database {

class SqliteException : public CoreException
{
public:
    // A null connection is handed to SQLite as is: it then reports out of memory (7).
    SqliteException(QString const& reason, sqlite3* connection);
    SqliteException(SqliteException const& other) = default;
    ~SqliteException() override;

    void raise() const override;
    QException* clone() const override;

    int GetResultCode() const;
    int GetExtendedErrorCode() const;
    QString GetSqliteErrorMessage() const;

private:
    int resultCode = 0;
    int extendedErrorCode = 0;
    QString sqliteErrorMessage;
};

} // namespace Database
} // namespace Core
} // namespace TarvoInstaller
