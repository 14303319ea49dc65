#pragma once

// Shared test helper: captures the lines that the log facade writes to the main log.
//
//   TarvoInstaller::Test::LogCapture capture;   // main log open in a fresh temporary folder
//   CodeUnderTest();
//   EXPECT_EQ(capture.Entries(), (std::vector<std::string>{"ERROR : <Foo> failed"}));
//
// While a LogCapture lives, the main log (Log::OpenLogFile, not a thread's logger) is a
// file of its own in a temporary folder; debug lines are written too unless the
// constructor is told otherwise. The destructor closes the main log and sets the level
// back to information. Use one LogCapture at a time per test executable (the facade is
// process-wide). Lines written through a thread's own logger (Log::SetThreadLogger) or to
// the user log are not captured; read their files with ReadEntries / ReadTexts.
// Lines are split at line feeds, so a text that holds a line feed gives several elements
// (the continuation elements hold no " : LEVEL : " prefix and are kept whole).

#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Test {

class LogCapture
{
public:
    explicit LogCapture(bool debug = true);
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Path of the captured main log file.
    QString Path() const;

    // Everything written so far (the log is flushed first), one element per line:
    // the whole line, "LEVEL : text", or only the text after " : LEVEL : ".
    std::vector<std::string> Lines() const;
    std::vector<std::string> Entries() const;
    std::vector<std::string> Texts() const;

    // The entries that hold part anywhere, and those of one level ("WARNING", "ERROR").
    std::vector<std::string> EntriesContaining(const std::string& part) const;
    std::vector<std::string> EntriesOfLevel(const std::string& level) const;

    // The texts that begin with prefix, in their order.
    std::vector<std::string> TextsStartingWith(const std::string& prefix) const;

    // True when some line's text equals text exactly.
    bool ContainsText(const std::string& text) const;

    // Forgets the lines written so far: later calls see only newer lines.
    void Clear();

    // The same views of any log file in the system's line format (for example a user
    // log); a missing file gives no lines.
    static std::vector<std::string> ReadLines(const QString& path);
    static std::vector<std::string> ReadEntries(const QString& path);
    static std::vector<std::string> ReadTexts(const QString& path);

private:
    QTemporaryDir folder;
    QString path;
    std::size_t skipped = 0;
};

} // namespace Test
} // namespace TarvoInstaller
