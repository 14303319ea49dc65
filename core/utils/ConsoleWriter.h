#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Console output outside the text interface: one complete line per message on standard
// output (UTF-8, flushed), optionally copied into the main log, and tables aligned in
// columns by blank padding with an optional rule under the first row.
class ConsoleWriter
{
public:
    static void Message(const QString& text, bool toLog);
    // key is a user-visible text key; its translation is printed (and logged).
    static void Message(const char* const& key, bool toLog);
    // rule: repeated under the first row when more rows follow; the null character for none.
    static void Table(const QList<QStringList>& rows, QChar rule, bool toLog);
    static void Hold();
    static ConsoleWriter& Instance();

    void MessageToConsole(const QString& text, bool toLog);
    void MessageToConsole(const char* const& key, bool toLog);
    void TableToConsole(const QList<QStringList>& rows, QChar rule, bool toLog);

    // For each column, one more than its longest cell (UTF-16 code units).
    QList<int> GetLineElementsSize(const QList<QStringList>& rows);
    // The row's cells, each padded on the right to its column's width.
    QString GetLineForTable(const QStringList& row, const QList<int>& widths);

    virtual ~ConsoleWriter();

    ConsoleWriter(const ConsoleWriter&) = delete;
    ConsoleWriter& operator=(const ConsoleWriter&) = delete;

private:
    ConsoleWriter() = default;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
