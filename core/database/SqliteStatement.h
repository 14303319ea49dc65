#pragma once

// One prepared SQL statement on one SQLite connection: prepared from text, bound by
// 1-based position, executed or stepped row by row, rows read as records. It also runs
// plain SQL text on its connection and builds the generic insert of a record.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace TarvoInstaller {
namespace Core {
namespace Database {

// One row: column name to value (text as QString, integer as int, NULL as a null QString;
// REAL and BLOB columns are left out).
using Record = QMap<QString, QVariant>;

enum class ConflictAction : qint32
{
    Abort = 0,
    Replace = 1,
    Ignore = 2
};

class SqliteStatement
{
public:
    // connection is not owned and must outlive the statement. A null connection throws
    // ArgumentException.
    explicit SqliteStatement(sqlite3* connection);
    SqliteStatement(QString const& sql, sqlite3* connection);
    SqliteStatement(SqliteStatement&& other) noexcept;
    ~SqliteStatement();

    SqliteStatement(SqliteStatement const&) = delete;
    SqliteStatement& operator=(SqliteStatement const&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    // Prepares the first statement of the text (finalising an earlier one).
    void Prepare(QString const& sql);

    void BindValue(int index, int value);
    void BindValue(int index, QString const& value);
    // UTF-8; a null pointer binds SQL NULL.
    void BindValue(int index, char const* value);

    // Binds the values to positions 1, 2, 3, ... in argument order.
    template <typename... Args> void Bind(Args&&... values)
    {
        BindInternal(1, std::forward<Args>(values)...);
    }

    template <typename T, typename... Rest> void BindInternal(int start, T first, Rest... rest)
    {
        BindValue(start, first);
        BindInternal(start + 1, rest...);
    }
    void BindInternal(int /*start*/) { }

    // Runs every statement of the text on the connection; rows are discarded. The
    // prepared statement is neither used nor changed.
    void Execute(QString const& sql);
    // Runs the prepared statement to completion (it must return no row) and resets it;
    // bindings stay.
    void Execute();
    // One step: true when a row is available, false when done.
    bool Next();
    Record GetRecord();
    // Every remaining row, in the order SQLite delivers them.
    QList<Record> GetAllRecords();
    QList<Record> GetAllRecords(QString const& sql);

    // Makes the statement ready to run again: rows and bindings are dropped.
    void Reset();

    // "INSERT OR <action> INTO table (columns) VALUES(?,...);" from the record's keys (in
    // key order, without "record_id"), values bound. Values must be QString or ULongLong.
    // Table and column names must be plain SQL identifiers: they are placed into the text.
    void InsertInto(QString const& table, Record const& record);

    // The text InsertInto prepares. With the Replace action and keyColumns (the columns of
    // a unique index of the table), a clash on those columns updates the stored row in
    // place instead, so the row keeps its record_id and whatever refers to it stays valid.
    static QString InsertIntoText(QString const& table, Record const& record, ConflictAction action,
        QStringList const& keyColumns = QStringList());
    // Binds the record's values to a statement prepared from InsertIntoText and runs it.
    void ExecuteInsert(QString const& table, Record const& record);

    void SetConflictAction(ConflictAction action);
    char const* GetConflictActionString() const;

    // Releases the prepared statement; a failure is only logged.
    void Finalize();

private:
    ConflictAction conflictAction = ConflictAction::Abort;
    sqlite3_stmt* statement = nullptr;
    sqlite3* connection = nullptr;
};

// Writes the record to the debug log, one line per entry in key order.
void DumpRecord(Record const& record);

// True for a name that may stand in SQL text unquoted: a letter or "_", then letters,
// digits and "_".
bool IsPlainIdentifier(QString const& name);

} // namespace Database
} // namespace Core
} // namespace TarvoInstaller
