/*
 * Drives one prepared statement through the SQLite C API and turns result rows into name-to-value
 * maps. Text goes through Prepare and values through BindValue; then Execute runs the statement to
 * its end, or Next and GetRecord walk its rows. These steps share one raw handle, which is null
 * until a prepare succeeds and again after Finalize; binding, stepping or reading with a null
 * handle throws. Inserts are layered on top: InsertIntoText writes the SQL and ExecuteInsert binds
 * the values, both taking their column order from the same helper.
 */
#include "core/database/SqliteStatement.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/database/DatabaseTexts.h"
#include "core/database/SqliteException.h"

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace TarvoInstaller {
namespace Core {
namespace Database {

namespace {

void Debug(QString const& text)
{
    Log::Instance().Message(Log::Debug, false, text);
}

void Info(QString const& text)
{
    Log::Instance().Message(Log::Info, false, text);
}

QString ExpandedSql(sqlite3_stmt* statement)
{
    if (!statement)
        return QString();
    // SQLite allocates this text, so it must go back through sqlite3_free. A null result (out of
    // memory, or text over the length limit) is harmless: fromUtf8 turns it into an empty string
    // and freeing null does nothing.
    char* expanded = sqlite3_expanded_sql(statement);
    const QString text = QString::fromUtf8(expanded);
    sqlite3_free(expanded);
    return text;
}

void LogExecutingPrepared(sqlite3_stmt* statement)
{
    Info(QStringLiteral("Executing prepared statement. Statement after bindings are done: %1")
             .arg(ExpandedSql(statement)));
}

const QString recordIdColumn = QStringLiteral("record_id");

char const* ConflictKeyword(ConflictAction action)
{
    switch (action)
    {
    case ConflictAction::Replace:
        return "REPLACE";
    case ConflictAction::Ignore:
        return "IGNORE";
    // Leaves the switch for the shared return below, so a value outside the enumerators also
    // yields ABORT.
    case ConflictAction::Abort:
        break;
    }
    return "ABORT";
}

// The record's keys in key order, without "record_id" (SQLite assigns it).
QStringList InsertedColumns(Record const& record)
{
    // QMap iterates in ascending key order, so the same keys give the same list on every call. The
    // placeholders of InsertIntoText and the bind positions of ExecuteInsert match only because of
    // that. Keys name, record_id and size give name, size.
    QStringList columns;
    for (auto it = record.cbegin(); it != record.cend(); ++it)
    {
        if (it.key() != recordIdColumn)
            columns.append(it.key());
    }
    return columns;
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* connection)
    : connection(connection)
{
    if (!connection)
        throw ArgumentException(QString::fromUtf8(nullConnectionText));
}

SqliteStatement::SqliteStatement(QString const& sql, sqlite3* connection)
    : SqliteStatement(connection)
{
    try
    {
        Prepare(sql);
    }
    catch (...)
    {
        // The delegated constructor has already completed, so the destructor also runs when this
        // body throws. Finalize nulls the handle, which makes that second call a no-op.
        Finalize();
        throw;
    }
}

// Takes the handle and leaves null in the source, so just one of the two objects finalizes it.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : conflictAction(other.conflictAction)
    , statement(std::exchange(other.statement, nullptr))
    , connection(other.connection)
{
}

SqliteStatement::~SqliteStatement()
{
    Finalize();
}

void SqliteStatement::Prepare(QString const& sql)
{
    // The old handle must go first: sqlite3_prepare_v2 overwrites the pointer, and the earlier
    // statement would leak.
    if (statement)
    {
        Debug(QStringLiteral("Finalizing previous statement."));
        Finalize();
    }
    Debug(QStringLiteral("Preparing statement: %1").arg(sql));
    const QByteArray utf8 = sql.toUtf8();
    // Empty text or a lone comment returns SQLITE_OK with a null handle; the failure then shows up
    // as the InvalidOperationException of the next bind or step.
    if (sqlite3_prepare_v2(connection, utf8.constData(), -1, &statement, nullptr) != SQLITE_OK)
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("statement pointer %1").arg(reinterpret_cast<quintptr>(statement)));
        // SQLite leaves no statement behind on failure; make sure of it.
        sqlite3_finalize(statement);
        statement = nullptr;
        throw SqliteException(QStringLiteral("Error preparing SQL statement."), connection);
    }
}

// An index below 1 or above the number of parameters makes SQLite fail, which ends in
// SqliteException. So does binding to a statement that has been stepped and not reset since.
void SqliteStatement::BindValue(int index, int value)
{
    Debug(QStringLiteral("Binding value %1 to index %2.").arg(value).arg(index));
    if (!statement)
        throw InvalidOperationException(
            QStringLiteral("Cannot bind: statement is not initialized."));
    if (sqlite3_bind_int(statement, index, value) != SQLITE_OK)
        throw SqliteException(QStringLiteral("Unable to bind value."), connection);
}

void SqliteStatement::BindValue(int index, QString const& value)
{
    // The two-string form of arg fills both markers in one pass, so a value that itself contains
    // %2 is logged unchanged.
    Debug(QStringLiteral("Binding value %1 to index %2.").arg(value, QString::number(index)));
    if (!statement)
        throw InvalidOperationException(
            QStringLiteral("Cannot bind: statement is not initialized."));
    // An empty (or null) QString still binds the empty text, never SQL NULL.
    static const ushort empty = 0;
    const void* text =
        value.isNull() ? static_cast<const void*>(&empty) : static_cast<const void*>(value.utf16());
    // SQLITE_TRANSIENT makes SQLite copy the text before returning, so the caller's string may
    // change or vanish before the statement runs. Length -1 reads up to the first zero character.
    if (sqlite3_bind_text16(statement, index, text, -1, SQLITE_TRANSIENT) != SQLITE_OK)
        throw SqliteException(QStringLiteral("Unable to bind value."), connection);
}

void SqliteStatement::BindValue(int index, char const* value)
{
    Debug(QStringLiteral("Binding value %1 to index %2.")
              .arg(QString::fromUtf8(value), QString::number(index)));
    if (!statement)
        throw InvalidOperationException(
            QStringLiteral("Cannot bind: statement is not initialized."));
    // A null pointer is logged as empty text but bound as SQL NULL, unlike a null QString in the
    // overload above.
    if (sqlite3_bind_text(statement, index, value, -1, SQLITE_TRANSIENT) != SQLITE_OK)
        throw SqliteException(QStringLiteral("Unable to bind value."), connection);
}

void SqliteStatement::Execute(QString const& sql)
{
    Info(QStringLiteral("Executing statement: %1").arg(sql));
    const QByteArray utf8 = sql.toUtf8();
    // sqlite3_exec stops at the first statement that fails; the ones before it have already run,
    // so text that must apply as a whole needs its own transaction.
    if (sqlite3_exec(connection, utf8.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw SqliteException(QStringLiteral("Sqlite SQL execution failed."), connection);
}

void SqliteStatement::Execute()
{
    if (!statement)
        throw InvalidOperationException(QStringLiteral(
            "Cannot execute statement, because it is not initialized (not prepared)."));
    LogExecutingPrepared(statement);
    if (sqlite3_step(statement) != SQLITE_DONE)
        throw SqliteException(QStringLiteral("Sqlite step execution failed."), connection);
    // SQLite refuses new bindings on a statement that has run and not been reset. This lets
    // ExecuteInsert be called for record after record on one prepared text.
    sqlite3_reset(statement);
}

bool SqliteStatement::Next()
{
    if (!statement)
        throw InvalidOperationException(QStringLiteral(
            "Step will not be executed: statement is not initialized (not prepared)."));
    Debug(QStringLiteral("Executing step."));
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw SqliteException(QStringLiteral("Sqlite step failed."), connection);
}

// Reads the row the last step stopped on, so it is valid only after Next returned true.
Record SqliteStatement::GetRecord()
{
    if (!statement)
        throw InvalidOperationException(
            QStringLiteral("Get record skipping: statement is not initialized (not prepared)."));
    const int count = sqlite3_column_count(statement);
    Debug(QStringLiteral("Query result columns count: %1.").arg(count));
    Record record;
    for (int column = 0; column < count; ++column)
    {
        // The type has to be read before the value, because SQLite leaves it undefined once a
        // column has been converted.
        const int type = sqlite3_column_type(statement, column);
        // Names are the map's keys: if a join returns two columns called id, the later one
        // replaces the earlier, so such queries need aliases.
        const QString name = QString::fromUtf8(sqlite3_column_name(statement, column));
        switch (type)
        {
        case SQLITE_TEXT:
            // The explicit byte count keeps text with embedded zero characters whole.
            record.insert(name,
                QString::fromUtf8(reinterpret_cast<char const*>(
                                      sqlite3_column_text(statement, column)),
                    sqlite3_column_bytes(statement, column)));
            break;
        case SQLITE_INTEGER:
            record.insert(name, sqlite3_column_int(statement, column));
            break;
        case SQLITE_NULL:
            // The key stays in the record, so a NULL column can be told from a column that was not
            // selected. Passed back to ExecuteInsert, this value is bound as empty text, not as
            // NULL.
            record.insert(name, QVariant(QString()));
            break;
        default:
            break;
        }
    }
    DumpRecord(record);
    return record;
}

QList<Record> SqliteStatement::GetAllRecords()
{
    // With a null handle this logs an empty statement; the exception comes from the first Next.
    LogExecutingPrepared(statement);
    Info(QStringLiteral("Getting all records."));
    QList<Record> records;
    while (Next())
        records.append(GetRecord());
    return records;
}

QList<Record> SqliteStatement::GetAllRecords(QString const& sql)
{
    Prepare(sql);
    return GetAllRecords();
}

void SqliteStatement::Reset()
{
    if (!statement)
        return;
    sqlite3_reset(statement);
    // sqlite3_reset alone keeps the old bindings. After this call each parameter is NULL until it
    // is bound again.
    sqlite3_clear_bindings(statement);
}

void SqliteStatement::InsertInto(QString const& table, Record const& record)
{
    // No key columns are passed, so the Replace action here means INSERT OR REPLACE: SQLite
    // deletes the clashing row and adds a new one instead of updating it in place.
    Prepare(InsertIntoText(table, record, conflictAction));
    ExecuteInsert(table, record);
}

QString SqliteStatement::InsertIntoText(QString const& table, Record const& record,
    ConflictAction action, QStringList const& keyColumns)
{
    // Names go into the SQL text unquoted; anything but a plain identifier could change
    // what the statement does.
    if (!IsPlainIdentifier(table))
        throw ArgumentException(QString::fromLatin1(incorrectTableNameText).arg(table));
    const QStringList columns = InsertedColumns(record);
    for (QString const& column : columns + keyColumns)
    {
        if (!IsPlainIdentifier(column))
            throw ArgumentException(QStringLiteral("Incorrect SQL column name: '%1'.").arg(column));
    }
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    const QString names = columns.join(QLatin1Char(','));
    const QString values = placeholders.join(QLatin1Char(','));
    // Key columns matter only together with Replace. With Ignore, table files and columns name and
    // size, the text is "INSERT OR IGNORE INTO files (name,size) VALUES(?,?);" whatever keyColumns
    // holds.
    if (action != ConflictAction::Replace || keyColumns.isEmpty())
    {
        return QStringLiteral("INSERT OR %1 INTO %2 (%3) VALUES(%4);")
            .arg(QString::fromLatin1(ConflictKeyword(action)), table, names, values);
    }
    QStringList updates;
    for (QString const& column : columns)
    {
        // "excluded" is SQLite's name for the row that failed to go in. For columns name and size
        // with key name, the clause becomes "ON CONFLICT(name) DO UPDATE SET size=excluded.size".
        if (!keyColumns.contains(column))
            updates.append(QStringLiteral("%1=excluded.%1").arg(column));
    }
    // When every inserted column is a key column there is nothing to update, and an empty SET list
    // would be a syntax error.
    const QString onConflict = updates.isEmpty()
        ? QStringLiteral("DO NOTHING")
        : QStringLiteral("DO UPDATE SET ") + updates.join(QLatin1Char(','));
    // SQLite rejects this text in Prepare unless a primary key or unique index covers exactly the
    // key columns.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES(%3) ON CONFLICT(%4) %5;")
        .arg(table, names, values, keyColumns.join(QLatin1Char(',')), onConflict);
}

// The record must have the same keys as the one the text was built from, since values are matched
// by position alone.
void SqliteStatement::ExecuteInsert(QString const& table, Record const& record)
{
    Info(QStringLiteral("Inserting data into table '%1'.").arg(table));
    DumpRecord(record);
    const QStringList columns = InsertedColumns(record);
    for (int i = 0; i < columns.size(); ++i)
    {
        // The stored type picks the bind. An unsigned value keeps its low 32 bits and is stored as
        // signed: 3000000000 goes in as -1294967296. An int, which GetRecord yields for integer
        // columns, is refused with CoreException.
        QVariant const& value = record[columns.at(i)];
        if (value.userType() == QMetaType::QString)
            BindValue(i + 1, value.toString());
        else if (value.userType() == QMetaType::ULongLong)
            BindValue(i + 1, static_cast<int>(static_cast<quint32>(value.toULongLong())));
        else
            throw CoreException(QStringLiteral("Incorrect data type in record."));
    }
    Execute();
}

// Affects later InsertInto calls only; InsertIntoText takes its action as an argument.
void SqliteStatement::SetConflictAction(ConflictAction action)
{
    conflictAction = action;
}

char const* SqliteStatement::GetConflictActionString() const
{
    return ConflictKeyword(conflictAction);
}

void SqliteStatement::Finalize()
{
    if (!statement)
    {
        Debug(QStringLiteral("Statement is not initialized, nothing to finalize."));
        return;
    }
    Debug(QStringLiteral("Finalizing the statement."));
    // The result repeats the error of the last run, if it had one. The handle is released either
    // way, so it is nulled below even after an error.
    if (sqlite3_finalize(statement) != SQLITE_OK)
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("Failed statement finalization."));
    statement = nullptr;
}

void DumpRecord(Record const& record)
{
    Debug(QStringLiteral("Dump of the record:"));
    for (auto it = record.cbegin(); it != record.cend(); ++it)
        Debug(QStringLiteral("%1 %2").arg(it.key().leftJustified(16), it.value().toString()));
}

bool IsPlainIdentifier(QString const& name)
{
    // \A and \z tie the match to the whole name; with $ a trailing line break would pass. An empty
    // name and one like 2files fail.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*\\z"));
    return pattern.match(name).hasMatch();
}

} // namespace Database
} // namespace Core
} // namespace TarvoInstaller
