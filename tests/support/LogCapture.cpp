/*
 * Redirects the process-wide main log to a temporary file and reads it back as lines for tests to
 * compare. Lines flushes the log, reads the file and drops what Clear has passed over; Entries and
 * Texts shorten those lines, and the filters work on these two. Every call reads the file again,
 * so results follow the log as it grows. The static readers apply the same cutting to another
 * file, without flushing or skipping.
 */
#include "tests/support/LogCapture.h"

#include "core/Log.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace TarvoInstaller {
namespace Test {

namespace {

// "date time : thread : LEVEL : text" -> "LEVEL : text"; a line of another form is kept
// whole, so that a test sees it rather than losing it.
std::string EntryOf(const std::string& line)
{
    // Steps past the date-time and thread fields: "D T : 7 : ERROR : disk full" becomes "ERROR :
    // disk full". The separator includes its spaces, so the colons inside a time do not count.
    std::size_t position = 0;
    for (int separators = 0; separators < 2; ++separators)
    {
        position = line.find(" : ", position);
        if (position == std::string::npos)
            return line;
        position += 3;
    }
    return line.substr(position);
}

std::string TextOf(const std::string& line)
{
    const std::string entry = EntryOf(line);
    // Only the first separator of the entry is cut at, so "ERROR : a : b" gives "a : b" and
    // separators within the message survive.
    const std::size_t position = entry.find(" : ");
    return position == std::string::npos ? entry : entry.substr(position + 3);
}

} // namespace

LogCapture::LogCapture(bool debug)
{
    path = folder.filePath(QStringLiteral("captured.log"));
    // An existing file with the reuse flag is opened as it is, whatever naming policy the
    // test has handed to the facade.
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "LogCapture: cannot create " << path.toStdString();
    file.close();
    Core::Log::SetDebugLogLevel(debug);
    Core::Log::OpenLogFile(path, false, true);
    // An empty path from the facade is the sign that no main log is open. The failure is recorded
    // without stopping the constructor.
    if (Core::Log::GetLogFilePath(false).isEmpty())
        ADD_FAILURE() << "LogCapture: the main log did not open at " << path.toStdString();
}

// The log is closed in the body, before the members are destroyed, because destroying the
// temporary folder deletes the file.
LogCapture::~LogCapture()
{
    Core::Log::CloseLogFile(false);
    Core::Log::SetDebugLogLevel(false);
}

QString LogCapture::Path() const
{
    // Falls back to the file made in the constructor once the main log is closed, so captured
    // lines can still be read then.
    return Core::Log::GetLogFilePath(false).isEmpty() ? path : Core::Log::GetLogFilePath(false);
}

std::vector<std::string> LogCapture::Lines() const
{
    Core::Log::FlushLogMessages();
    std::vector<std::string> lines = ReadLines(Path());
    // The minimum keeps the erase within the vector: with 5 skipped and only 3 lines in the file,
    // 3 are erased and the result is empty.
    lines.erase(lines.begin(),
        lines.begin() + static_cast<std::ptrdiff_t>(std::min(skipped, lines.size())));
    return lines;
}

std::vector<std::string> LogCapture::Entries() const
{
    std::vector<std::string> entries;
    for (const std::string& line : Lines())
        entries.push_back(EntryOf(line));
    return entries;
}

std::vector<std::string> LogCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const std::string& line : Lines())
        texts.push_back(TextOf(line));
    return texts;
}

std::vector<std::string> LogCapture::EntriesContaining(const std::string& part) const
{
    std::vector<std::string> entries;
    for (const std::string& entry : Entries())
        if (entry.find(part) != std::string::npos)
            entries.push_back(entry);
    return entries;
}

std::vector<std::string> LogCapture::TextsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> texts;
    // Searching backwards from position 0 can match only at the start. An empty prefix matches
    // every text.
    for (const std::string& text : Texts())
        if (text.rfind(prefix, 0) == 0)
            texts.push_back(text);
    return texts;
}

std::vector<std::string> LogCapture::EntriesOfLevel(const std::string& level) const
{
    // The separator is part of the prefix, so level "ERR" does not match an "ERROR" entry.
    const std::string prefix = level + " : ";
    std::vector<std::string> entries;
    for (const std::string& entry : Entries())
        if (entry.rfind(prefix, 0) == 0)
            entries.push_back(entry);
    return entries;
}

bool LogCapture::ContainsText(const std::string& text) const
{
    for (const std::string& line : Texts())
        if (line == text)
            return true;
    return false;
}

void LogCapture::Clear()
{
    // Lines already leaves out the skipped ones, so its size is added, not assigned: clearing
    // after 3 lines and again after 2 more gives 5. The file itself is not truncated.
    skipped += Lines().size();
}

std::vector<std::string> LogCapture::ReadLines(const QString& path)
{
    std::vector<std::string> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray content = file.readAll();
    // Blank lines inside the file are kept. "a\nb\n" splits into "a", "b" and an empty piece that
    // is removed below; an empty file likewise ends with no lines.
    for (const QByteArray& line : content.split('\n'))
        lines.push_back(line.toStdString());
    // The last line ends with a line feed: nothing follows it.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<std::string> LogCapture::ReadEntries(const QString& path)
{
    std::vector<std::string> entries;
    for (const std::string& line : ReadLines(path))
        entries.push_back(EntryOf(line));
    return entries;
}

std::vector<std::string> LogCapture::ReadTexts(const QString& path)
{
    std::vector<std::string> texts;
    for (const std::string& line : ReadLines(path))
        texts.push_back(TextOf(line));
    return texts;
}

} // namespace Test
} // namespace TarvoInstaller
