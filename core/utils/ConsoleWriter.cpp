/*
 * Prints messages and tables through one shared instance, to which the static functions forward.
 * Text keys are translated first, and tables are broken into rows, so all output ends in the
 * QString form of MessageToConsole, which writes the line and passes it to the log on request.
 */
#include "core/utils/ConsoleWriter.h"

#include "core/Log.h"
#include "core/UserVisibleStrings.h"

#include <cstdio>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

ConsoleWriter::~ConsoleWriter() = default;

ConsoleWriter& ConsoleWriter::Instance()
{
    static ConsoleWriter writer;
    return writer;
}

void ConsoleWriter::Message(const QString& text, bool toLog)
{
    Instance().MessageToConsole(text, toLog);
}

// A string literal selects this overload and is taken as a key; literal text has to be passed as a
// QString.
void ConsoleWriter::Message(const char* const& key, bool toLog)
{
    Instance().MessageToConsole(key, toLog);
}

void ConsoleWriter::Table(const QList<QStringList>& rows, QChar rule, bool toLog)
{
    Instance().TableToConsole(rows, rule, toLog);
}

void ConsoleWriter::Hold() { }

void ConsoleWriter::MessageToConsole(const QString& text, bool toLog)
{
    // One write per line, so lines of several writers never interleave inside a line.
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    // Output to a pipe or file is buffered by the block, so without the flush a line could appear
    // late.
    std::fflush(stdout);
    if (toLog)
        Log::LogMessage(text);
}

void ConsoleWriter::MessageToConsole(const char* const& key, bool toLog)
{
    MessageToConsole(UserVisibleStringsBase::Translate(key), toLog);
}

// Rows may differ in length. For the rows "id", "name" and "10", "x", "y" the widths are 3, 5 and
// 2.
QList<int> ConsoleWriter::GetLineElementsSize(const QList<QStringList>& rows)
{
    QList<int> widths;
    for (const QStringList& row : rows)
    {
        for (int i = 0; i < row.size(); ++i)
        {
            const int width = row.at(i).size() + 1;
            if (i >= widths.size())
                widths.append(width);
            else if (width > widths.at(i))
                widths[i] = width;
        }
    }
    return widths;
}

QString ConsoleWriter::GetLineForTable(const QStringList& row, const QList<int>& widths)
{
    QString line;
    // Cells are never cut, and a column without a known width is left unpadded.
    for (int i = 0; i < row.size(); ++i)
        line +=
            row.at(i).leftJustified(i < widths.size() ? widths.at(i) : 0, QLatin1Char(' '), false);
    return line;
}

void ConsoleWriter::TableToConsole(const QList<QStringList>& rows, QChar rule, bool toLog)
{
    const QList<int> widths = GetLineElementsSize(rows);
    // The rule spans the sum of all column widths, 10 for widths of 3, 5 and 2.
    int total = 0;
    for (const int width : widths)
        total += width;

    for (int i = 0; i < rows.size(); ++i)
    {
        MessageToConsole(GetLineForTable(rows.at(i), widths), toLog);
        if (i == 0 && rows.size() > 1 && !rule.isNull())
            MessageToConsole(QString(total, rule), toLog);
    }
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller
