// JSON documents: reading files in every UTF encoding and texts, parse errors with their
// codes, offsets, texts and log lines, the nesting bound, and writing that replaces a file
// only when the new one is complete.

#include "core/JsonDocument.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <limits>
#include <string>
#include <vector>

using TarvoInstaller::Core::Json::JsonDocument;
using TarvoInstaller::Test::LogCapture;

namespace {

// TARVO_TEST_DATA_DIR is a macro set at compile time, so fixtures are found whatever the working
// directory of the test run.
QString Fixture(const char* name)
{
    return QString::fromUtf8(TARVO_TEST_DATA_DIR) + "/json/" + QString::fromUtf8(name);
}

// The marker text keeps an absent file apart from an empty one: an empty file gives an empty
// array, a file that cannot be opened gives "<unreadable>".
// FailedWriteKeepsOldFileAndLeavesNoTemporary counts on this to show that no new file appeared.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed ASSERT leaves only this helper, not the test that called it. The test is marked as
// failed but runs on with whatever is on disk.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// gtest prints a std::string as readable text in failure messages, and the result is UTF-8, so it
// compares directly with the literals here.
std::string Std(const QString& text)
{
    return text.toStdString();
}

// The compact form of the tree every object-*.json fixture holds.
const char* const fixtureTree =
    "{\"name\":\"Grüße €\",\"emoji\":\"😀\",\"list\":[1,-2,2.5,true,false,null],"
    "\"nested\":{\"empty\":{},\"arr\":[]}}";

// UTF-8, UTF-16 and UTF-32, the last two in both byte orders, each once with and once without a
// byte order mark. The files without a mark can only be read if the encoding is worked out from
// the bytes themselves.
const char* const encodedFixtures[] = {
    "object-utf8.json",
    "object-utf8-bom.json",
    "object-utf16le.json",
    "object-utf16be.json",
    "object-utf16le-bom.json",
    "object-utf16be-bom.json",
    "object-utf32le.json",
    "object-utf32be.json",
    "object-utf32le-bom.json",
    "object-utf32be-bom.json",
};

// A fresh document has two separate error texts: rapidjson's text for the parse code, which reads
// "No error.", and GetErrorMessage, which stays empty until something fails.
TEST(JsonDocument, NewDocumentIsNullWithoutError)
{
    JsonDocument document;
    EXPECT_TRUE(document.IsNull());
    EXPECT_EQ(document.GetParseErrorCode(), rapidjson::kParseErrorNone);
    EXPECT_EQ(document.GetParseErrorOffset(), 0u);
    EXPECT_EQ(Std(document.GetParseErrorMessage()), "No error.");
    EXPECT_TRUE(document.GetErrorMessage().isEmpty());
}

TEST(JsonDocument, EveryEncodingParsesToTheSameTree)
{
    for (const char* name : encodedFixtures)
    {
        // Names the fixture in each failure message, since all rows share the same checks.
        SCOPED_TRACE(name);
        JsonDocument document;
        ASSERT_EQ(document.ParseJsonFile(Fixture(name)), 0) << Std(document.GetErrorMessage());
        EXPECT_TRUE(document.GetErrorMessage().isEmpty());
        EXPECT_EQ(Std(document.Stringify(false)), fixtureTree);
        // Read through the getter as well as through Stringify. The emoji lies outside the 16-bit
        // range, so it is a surrogate pair in UTF-16 and in QString but four bytes in UTF-8. A
        // decoder that treats each unit as one character would fail here.
        EXPECT_EQ(document.At("name").GetString(), QString::fromUtf8("Grüße €"));
        EXPECT_EQ(document.At("emoji").GetString(), QString::fromUtf8("😀"));
    }
}

// Whatever encoding was read, the written bytes must equal the UTF-8 tree text exactly. A kept
// byte order mark, a kept source encoding or an added line end would all show in the byte
// comparison.
TEST(JsonDocument, RoundTripWritesUtf8WithoutMark)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : encodedFixtures)
    {
        SCOPED_TRACE(name);
        JsonDocument first;
        ASSERT_EQ(first.ParseJsonFile(Fixture(name)), 0);
        const QString copy = folder.filePath(QString::fromUtf8(name));
        ASSERT_EQ(first.WriteJsonFile(copy, false), 0);
        EXPECT_EQ(ReadAll(copy), QByteArray(fixtureTree));
        // A second document reads the copy, so nothing left in the first one can hide a bad file.
        JsonDocument second;
        ASSERT_EQ(second.ParseJsonFile(copy), 0);
        EXPECT_EQ(Std(second.Stringify(false)), fixtureTree);
    }
}

// One malformed fixture with its expected outcome. The text is used twice: as the document's error
// message and inside the expected log line.
struct FileParseError
{
    const char* file;
    rapidjson::ParseErrorCode code;
    std::uint64_t offset;
    const char* text;
};

TEST(JsonDocument, MalformedFilesReportCodeOffsetTextAndWarning)
{
    const FileParseError cases[] = {
        // The file stream decodes one code unit ahead, so rapidjson reports an offset one unit
        // past the one a string parse of the same bytes gives ("{} x": 4 here, 3 as a string).
        { "empty.json", rapidjson::kParseErrorDocumentEmpty, 0, "The document is empty." },
        { "trailing-comma.json", rapidjson::kParseErrorObjectMissName, 9,
            "Missing a name for object member." },
        { "comment.json", rapidjson::kParseErrorObjectMissCommaOrCurlyBracket, 9,
            "Missing a comma or '}' after an object member." },
        { "not-singular.json", rapidjson::kParseErrorDocumentRootNotSingular, 4,
            "The document root must not be followed by other values." },
        { "truncated.json", rapidjson::kParseErrorArrayMissCommaOrSquareBracket, 11,
            "Missing a comma or ']' after an array element." },
        // A NUL byte after the root value is no end of the file, also as its last byte.
        { "nul-after-root.json", rapidjson::kParseErrorDocumentRootNotSingular, 8,
            "The document root must not be followed by other values." },
        { "nul-at-end.json", rapidjson::kParseErrorDocumentRootNotSingular, 8,
            "The document root must not be followed by other values." },
        { "utf16le-bom-nul-after-root.json", rapidjson::kParseErrorDocumentRootNotSingular, 8,
            "The document root must not be followed by other values." },
        // Offsets count bytes: a UTF-16 mark and code units, and UTF-8 bytes of "äöü".
        { "utf16le-bom-trailing-comma.json", rapidjson::kParseErrorValueInvalid, 10,
            "Invalid value." },
        { "utf16le-bom-lone-surrogate.json", rapidjson::kParseErrorStringInvalidEncoding, 8,
            "Invalid encoding in string." },
        { "utf8-multibyte-trailing-comma.json", rapidjson::kParseErrorValueInvalid, 11,
            "Invalid value." },
    };
    // Each row gets its own capture and document, so neither log lines nor an earlier tree carry
    // over from the row before.
    for (const FileParseError& row : cases)
    {
        SCOPED_TRACE(row.file);
        LogCapture capture;
        JsonDocument document;
        const QString path = Fixture(row.file);
        EXPECT_EQ(document.ParseJsonFile(path), 1);
        EXPECT_EQ(document.GetParseErrorCode(), row.code);
        EXPECT_EQ(document.GetParseErrorOffset(), row.offset);
        EXPECT_EQ(Std(document.GetErrorMessage()), row.text);
        // The document was new, so the failed parse must leave it null rather than holding the
        // part read before the error.
        EXPECT_TRUE(document.IsNull());
        // A file failure is logged as a warning with the error text in quotes. A string failure
        // has another level and form, see StringFailureIsLoggedAsErrorWithoutQuotes.
        const std::string expected = "WARNING : <JsonDocument> Failed to parse Json from file '"
            + Std(path) + "', at position " + std::to_string(row.offset) + ", with error '"
            + row.text + "'";
        // Comparing the whole list also proves that the failure is logged once and nothing else is
        // logged.
        EXPECT_EQ(capture.Entries(), std::vector<std::string>{ expected });
    }
}

TEST(JsonDocument, FilesThatCannotBeOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The suffix starts with the quote that closes the path. The last row passes the folder
    // itself: it exists, so the message must say found but not openable instead of not found.
    const struct
    {
        QString path;
        const char* suffix;
    } cases[] = {
        { folder.filePath("missing.json"), "' is not found" },
        { folder.filePath("no/such/folder/x.json"), "' is not found" },
        { folder.path(), "' is found, failed to open" },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(Std(row.path));
        LogCapture capture;
        JsonDocument document;
        // Gives the document a tree and a successful parse first. The failed open must then leave
        // both the tree and the parse code as they are and report itself only through the message
        // and the log.
        ASSERT_EQ(document.ParseJsonString("{\"kept\": true}"), 0);
        EXPECT_EQ(document.ParseJsonFile(row.path), 1);
        const std::string text = "Json file '" + Std(row.path) + row.suffix;
        EXPECT_EQ(Std(document.GetErrorMessage()), text);
        EXPECT_EQ(document.GetParseErrorCode(), rapidjson::kParseErrorNone);
        EXPECT_TRUE(document.At("kept").GetBool());
        EXPECT_EQ(capture.Entries(),
            std::vector<std::string>{ "WARNING : <JsonDocument> " + text });
    }
}

// Once a parse has failed, a later failed open changes neither code, offset nor message: the parse
// error's text takes precedence over the text about the file. In "[1,]" the value expected after
// the comma is missing at byte 3, the closing bracket.
TEST(JsonDocument, FailedOpenLeavesEarlierParseOutcome)
{
    JsonDocument document;
    EXPECT_EQ(document.ParseJsonString("[1,]"), 1);
    EXPECT_EQ(document.ParseJsonFile(Fixture("does-not-exist.json")), 1);
    EXPECT_EQ(document.GetParseErrorCode(), rapidjson::kParseErrorValueInvalid);
    EXPECT_EQ(document.GetParseErrorOffset(), 3u);
    EXPECT_EQ(Std(document.GetErrorMessage()), "Invalid value.");
}

// Counterpart of the not-singular and NUL rows above: only white space may follow the root value.
TEST(JsonDocument, WhiteSpaceAfterTheRootValueIsNoFailure)
{
    JsonDocument document;
    EXPECT_EQ(document.ParseJsonFile(Fixture("whitespace-after-root.json")), 0);
    EXPECT_EQ(document.At("a").GetInt(), 1);
}

// Parsing accepts any kind of root value, so a return of 0 does not promise an object. A caller
// that needs one has to test IsObject itself.
TEST(JsonDocument, RootArrayIsNoFailure)
{
    JsonDocument document;
    EXPECT_EQ(document.ParseJsonFile(Fixture("root-array.json")), 0);
    EXPECT_FALSE(document.IsObject());
    EXPECT_EQ(document.ArraySize(), 2u);
    EXPECT_TRUE(document.GetErrorMessage().isEmpty());
}

// The text is a QString and not a C string, so that a row can hold a NUL character inside its
// text.
struct StringParseCase
{
    QString text;
    int result;
    rapidjson::ParseErrorCode code;
    std::uint64_t offset;
};

// Offsets point at the byte where parsing stopped. In {"a": 1,} the comma is byte 7 and the brace
// found in place of a name is byte 8. In [01] the 0 is a complete number, so the 1 at byte 2 is
// where a comma or bracket was due. For a number that is too big the offset is the number's start,
// 1 in [1e400]. The rows with NUL pass an explicit length, since without it the QString would end
// before the NUL.
TEST(JsonDocument, ParseStringResultsCodesAndOffsets)
{
    const StringParseCase cases[] = {
        { "{\"a\": [1, 2.5, \"x\"]}", 0, rapidjson::kParseErrorNone, 0 },
        { "  \"just a string\"  ", 0, rapidjson::kParseErrorNone, 0 },
        { "", 1, rapidjson::kParseErrorDocumentEmpty, 0 },
        { "   ", 1, rapidjson::kParseErrorDocumentEmpty, 3 },
        { "{} x", 1, rapidjson::kParseErrorDocumentRootNotSingular, 3 },
        { "{\"a\": 1,}", 1, rapidjson::kParseErrorObjectMissName, 8 },
        { "[1, 2", 1, rapidjson::kParseErrorArrayMissCommaOrSquareBracket, 5 },
        { "{'a': 1}", 1, rapidjson::kParseErrorObjectMissName, 1 },
        { "[\"\\uD800\"]", 1, rapidjson::kParseErrorStringUnicodeSurrogateInvalid, 2 },
        { "[\"tab\tin string\"]", 1, rapidjson::kParseErrorStringEscapeInvalid, 5 },
        { "[01]", 1, rapidjson::kParseErrorArrayMissCommaOrSquareBracket, 2 },
        { "[1e400]", 1, rapidjson::kParseErrorNumberTooBig, 1 },
        // The offset counts UTF-8 bytes of the text, not characters.
        { QString::fromUtf8("[\"äöü\",]"), 1, rapidjson::kParseErrorValueInvalid, 10 },
        // A NUL after the root value is no end of the text.
        { QString::fromUtf8("{}\0 trailing", 12), 1, rapidjson::kParseErrorDocumentRootNotSingular,
            2 },
        { QString::fromUtf8("{} \0", 4), 1, rapidjson::kParseErrorDocumentRootNotSingular, 3 },
    };
    // In the row with umlauts the bracket and quote take bytes 0 and 1, the three letters two
    // bytes each up to 7, the closing quote 8 and the comma 9. The error is therefore at 10, while
    // a count of characters would give 7.
    for (const StringParseCase& row : cases)
    {
        SCOPED_TRACE(Std(row.text));
        JsonDocument document;
        EXPECT_EQ(document.ParseJsonString(row.text), row.result);
        EXPECT_EQ(document.GetParseErrorCode(), row.code);
        EXPECT_EQ(document.GetParseErrorOffset(), row.offset);
    }
}

// Unlike a file failure, a string failure is logged at error level, and the error text follows
// without quotes.
TEST(JsonDocument, StringFailureIsLoggedAsErrorWithoutQuotes)
{
    LogCapture capture;
    JsonDocument document;
    EXPECT_EQ(document.ParseJsonString("{} x"), 1);
    EXPECT_EQ(Std(document.GetErrorMessage()),
        "The document root must not be followed by other values.");
    EXPECT_EQ(capture.Entries(),
        std::vector<std::string>{
            "ERROR : <JsonDocument> Failed to parse Json from string, at position 3, with "
            "error The document root must not be followed by other values." });
}

// The second text is well formed up to its cut end, with a new value for "a" and a part of "b".
// Neither may reach the document, so a failed parse is all or nothing.
TEST(JsonDocument, FailedParseKeepsTheEarlierTree)
{
    JsonDocument document;
    ASSERT_EQ(document.ParseJsonString("{\"a\": 1}"), 0);
    EXPECT_EQ(document.ParseJsonString("{\"a\": 2, \"b\": [3, "), 1);
    EXPECT_EQ(Std(document.Stringify(false)), "{\"a\":1}");
    // A later success replaces the tree and also clears the code and message of the failure before
    // it.
    ASSERT_EQ(document.ParseJsonString("[true]"), 0);
    EXPECT_EQ(document.GetParseErrorCode(), rapidjson::kParseErrorNone);
    EXPECT_TRUE(document.GetErrorMessage().isEmpty());
    EXPECT_TRUE(document.At(0ul).GetBool());
}

// Nesting of `depth` levels, alternating arrays and objects.
QByteArray Nested(unsigned int depth)
{
    // Even levels open an array and odd ones an object, so Nested(2) is [{"k":0}]. Depth 0 gives
    // the bare 0.
    QByteArray text;
    for (unsigned int level = 0; level < depth; ++level)
        text += level % 2 ? "{\"k\":" : "[";
    text += "0";
    // Closes from the innermost level outward. The test compares before it decrements, so the
    // unsigned counter visits depth - 1 down to 0 without wrapping inside the loop.
    for (unsigned int level = depth; level-- > 0;)
        text += level % 2 ? "}" : "]";
    return text;
}

// Offset of the error: just after the first bracket beyond the bound.
std::uint64_t OffsetAfterLevel(unsigned int level)
{
    // The only 0 in the text is the innermost value, so its index is the length of all openers.
    // Level 257 has 129 arrays of one byte and 128 objects of five bytes, 129 + 640 = 769. This is
    // the position just after the last bracket only for an odd level, where the last opener is a
    // lone "["; for an even level it would also count the key.
    return static_cast<std::uint64_t>(Nested(level).indexOf('0'));
}

// The bound is inclusive: 256 levels parse, 257 do not. The message spells out 256, so changing
// MaxNestingDepth means changing the texts here too.
TEST(JsonDocument, NestingDepthIsBounded)
{
    const unsigned int bound = JsonDocument::MaxNestingDepth;
    const std::string tooDeep = "Arrays and objects are nested deeper than 256 levels.";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The million-level row is far deeper than a parser that recurses for each level could be
    // expected to follow on a normal stack. It has to be stopped by the bound, not by the end of
    // the text.
    const struct
    {
        unsigned int depth;
        bool accepted;
    } cases[] = { { 1, true }, { bound, true }, { bound + 1, false }, { 1000000, false } };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.depth);
        const QByteArray text = Nested(row.depth);
        const QString path = folder.filePath("deep.json");
        WriteAll(path, text);

        // The string document starts with a tree and the file document with none, so the end of
        // the loop can check both states after a refusal: the earlier tree kept, and still null.
        JsonDocument fromString;
        JsonDocument fromFile;
        ASSERT_EQ(fromString.ParseJsonString("{\"before\": 1}"), 0);
        EXPECT_EQ(fromString.ParseJsonString(QString::fromLatin1(text)), row.accepted ? 0 : 1);
        EXPECT_EQ(fromFile.ParseJsonFile(path), row.accepted ? 0 : 1);
        if (row.accepted)
        {
            // The accepted text must come back byte for byte, which shows that writing copes with
            // the full depth as well. The text is plain ASCII, so Latin-1 loses nothing.
            EXPECT_EQ(fromString.Stringify(false).toLatin1(), text);
            EXPECT_EQ(fromFile.Stringify(false).toLatin1(), text);
            continue;
        }
        for (const JsonDocument* document : { &fromString, &fromFile })
        {
            // rapidjson gives this code when a parse is stopped from outside its grammar checks.
            // The text is therefore the document's own, naming the limit.
            EXPECT_EQ(document->GetParseErrorCode(), rapidjson::kParseErrorTermination);
            EXPECT_EQ(Std(document->GetErrorMessage()), tooDeep);
        }
        // The file stream reads one unit ahead (see the malformed files).
        EXPECT_EQ(fromString.GetParseErrorOffset(), OffsetAfterLevel(bound + 1));
        // One unit is one byte in this UTF-8 file: 770 here against 769 for the string.
        EXPECT_EQ(fromFile.GetParseErrorOffset(), OffsetAfterLevel(bound + 1) + 1);
        EXPECT_EQ(Std(fromString.Stringify(false)), "{\"before\":1}");
        EXPECT_TRUE(fromFile.IsNull());
    }
}

// With 300 levels the logged position is still that of level 257, because parsing stops at the
// first bracket beyond the bound.
TEST(JsonDocument, NestingFailureIsLoggedWithItsText)
{
    LogCapture capture;
    JsonDocument document;
    EXPECT_EQ(document.ParseJsonString(QString::fromLatin1(Nested(300))), 1);
    EXPECT_EQ(capture.Entries(),
        std::vector<std::string>{
            "ERROR : <JsonDocument> Failed to parse Json from string, at position "
            + std::to_string(OffsetAfterLevel(257))
            + ", with error Arrays and objects are nested deeper than 256 levels." });
}

TEST(JsonDocument, WritesPrettyAndCompactExactly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    JsonDocument document;
    ASSERT_EQ(document.ParseJsonString("{\"a\":1,\"b\":[1,2],\"t\":\"Grüße \\\"q\\\"\\n\"}"), 0);
    const QString pretty = folder.filePath("pretty.json");
    const QString compact = folder.filePath("compact.json");
    ASSERT_EQ(document.WriteJsonFile(pretty, true), 0);
    ASSERT_EQ(document.WriteJsonFile(compact, false), 0);
    EXPECT_EQ(ReadAll(pretty),
        QByteArray("{\n"
                   "    \"a\": 1,\n"
                   "    \"b\": [\n"
                   "        1,\n"
                   "        2\n"
                   "    ],\n"
                   "    \"t\": \"Grüße \\\"q\\\"\\n\"\n"
                   "}"));
    EXPECT_EQ(ReadAll(compact), QByteArray("{\"a\":1,\"b\":[1,2],\"t\":\"Grüße \\\"q\\\"\\n\"}"));
}

TEST(JsonDocument, WriteCreatesMissingFoldersAndReplacesOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // None of the three folders exists yet, so the write has to create the whole chain.
    const QString path = folder.filePath("one/two/three/state.json");
    JsonDocument document;
    ASSERT_EQ(document.ParseJsonString("{\"v\": 1}"), 0);
    ASSERT_EQ(document.WriteJsonFile(path, true), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("{\n    \"v\": 1\n}"));

    // A longer file replaced by a shorter one: nothing of the old one remains.
    ASSERT_EQ(document.ParseJsonString("[]"), 0);
    // A mode that a newly created file would not normally get. If the replacement did not take
    // over the old file's mode, the check below would see the default one.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_EQ(document.WriteJsonFile(path, false), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("[]"));
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // The mask keeps the permission bits and drops the file type, which stat returns in the same
    // field.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // Hidden entries are listed too, so a temporary file with a leading dot would show up next to
    // state.json.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
        QStringList{ "state.json" });
}

// Moving a new file onto the link's own path would turn the link into a plain file and leave the
// target old. The test therefore checks both that the link is still a link and that the target has
// the new content.
TEST(JsonDocument, WriteThroughSymbolicLinkReplacesItsTarget)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath("target.json");
    const QString link = folder.filePath("link.json");
    WriteAll(target, "{\"old\": true}");
    ASSERT_TRUE(QFile::link(target, link));
    JsonDocument document;
    ASSERT_EQ(document.ParseJsonString("{\"new\":true}"), 0);
    ASSERT_EQ(document.WriteJsonFile(link, false), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), QByteArray("{\"new\":true}"));
}

// Everything in the folder besides the given file: leftovers of a failed write.
QStringList Others(const QString& folder, const QString& keep)
{
    // Lists folders and dot files as well as plain files. The kept name need not be there:
    // removeAll then removes nothing, which lets the same check serve a write that created no
    // file.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(keep);
    return names;
}

TEST(JsonDocument, WriteToFolderPathFailsAndKeepsTheFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("a-folder");
    // The inner folder makes the target non-empty, so its survival shows that the contents were
    // not cleared to make room for a file.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    LogCapture capture;
    JsonDocument document;
    ASSERT_EQ(document.ParseJsonString("{}"), 0);
    EXPECT_EQ(document.WriteJsonFile(path, true), 1);
    // The wording is the one ParseJsonFile gives for a folder, so the text alone does not tell a
    // failed read from a failed write.
    const std::string text = "Json file '" + Std(path) + "' is found, failed to open";
    EXPECT_EQ(Std(document.GetErrorMessage()), text);
    EXPECT_EQ(capture.Entries(), std::vector<std::string>{ "WARNING : <JsonDocument> " + text });
    EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
    EXPECT_EQ(Others(folder.path(), "a-folder"), QStringList());
}

// JSON has no notation for NaN or infinity. The write must fail without touching the old file and
// without leaving a partial one beside it.
TEST(JsonDocument, NumberJsonCannotHoldFailsAndKeepsOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("state.json");
    WriteAll(path, "{\"old\": 1}");
    LogCapture capture;
    JsonDocument document;
    document.SetObject();
    // The member is first inserted with an empty text and then overwritten through its handle,
    // which is how the number gets into the tree.
    document.InsertMember("n", QString());
    document.At("n").SetDouble(std::numeric_limits<double>::quiet_NaN());
    // Pretty and compact output are both tried, as either could accept the number on its own.
    for (bool pretty : { true, false })
    {
        EXPECT_EQ(document.WriteJsonFile(path, pretty), 1);
        EXPECT_EQ(ReadAll(path), QByteArray("{\"old\": 1}"));
        EXPECT_EQ(Others(folder.path(), "state.json"), QStringList());
    }
    const std::string text =
        "Failed to write Json file '" + Std(path) + "': a number in the document is not finite";
    EXPECT_EQ(Std(document.GetErrorMessage()), text);
    // Each of the two failed writes logs its own line, although the message they leave is the
    // same. The outer parentheses keep the macro from splitting its arguments at the comma inside
    // the braces.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <JsonDocument> " + text,
            "WARNING : <JsonDocument> " + text }));
}

// Runs WriteJsonFile in a child whose file size limit is far below the document's size,
// so the write fails half-way as on a full disk. Exit code 42: it failed with the write
// failure text.
int WriteInChildWithSizeLimit(JsonDocument& document, const QString& path)
{
    // The limit holds for the whole process, and an unprivileged process cannot raise a lowered
    // hard limit again. In a child it ends with the child. The child also works on its own copy of
    // the document, so the parent's document sees neither the failure nor its message.
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::signal(SIGXFSZ, SIG_IGN);
        // Beyond 4096 bytes a write would raise SIGXFSZ, which ends the process by default. With
        // the signal ignored, the write call returns an error instead, and that is what the code
        // under test must handle.
        const rlimit limit{ 4096, 4096 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool failed = document.WriteJsonFile(path, true) == 1;
        // Both the return value and the start of the message must fit, otherwise the exit code is
        // 43. The child leaves through _exit, so exit handlers and buffered output inherited from
        // the parent are not run or flushed a second time.
        const bool named =
            document.GetErrorMessage().startsWith("Failed to write Json file '" + path + "': ");
        ::_exit(failed && named ? 42 : 43);
    }
    int status = 0;
    // A failed fork, a failed wait or a child killed by a signal gives -1, which can be confused
    // with neither exit code.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(JsonDocument, FailedWriteKeepsOldFileAndLeavesNoTemporary)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("state.json");
    const QByteArray old = "{\"old\": \"content\"}";
    JsonDocument document;
    document.SetObject();
    // Each member takes at least 59 bytes in pretty form, so the document is over 118000 bytes,
    // far beyond the child's limit of 4096.
    for (int index = 0; index < 2000; ++index)
        document.InsertMember(QString("member%1").arg(index), QString(40, QChar('x')));

    const struct
    {
        const char* name;
        bool existing;
    } cases[] = { { "replacing a file", true }, { "new file", false } };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Starts every row from the same state. On the first pass there is nothing to remove, and
        // the false result does not matter.
        QFile::remove(path);
        if (row.existing)
            WriteAll(path, old);
        EXPECT_EQ(WriteInChildWithSizeLimit(document, path), 42);
        // After the failure the old file is still there with its old content, or, if there was
        // none, no half-written file has appeared under the final name.
        EXPECT_EQ(QFileInfo::exists(path), row.existing);
        EXPECT_EQ(ReadAll(path), row.existing ? old : QByteArray("<unreadable>"));
        EXPECT_EQ(Others(folder.path(), "state.json"), QStringList());
    }
    // Without the limit the same document is written whole.
    ASSERT_EQ(document.WriteJsonFile(path, true), 0);
    // The member count of the reread file shows that the write was complete, and that the earlier
    // failures came from the limit and not from the document.
    JsonDocument reread;
    ASSERT_EQ(reread.ParseJsonFile(path), 0);
    EXPECT_EQ(reread.ObjectSize(), 2000u);
}

// A successful write does not clear the message, whereas a successful parse does. Callers must
// judge a write by its return value and not by an empty message. The failed open also left the
// document null, hence the written text "null".
TEST(JsonDocument, SuccessfulWriteKeepsAnEarlierErrorText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    JsonDocument document;
    EXPECT_EQ(document.ParseJsonFile(folder.filePath("missing.json")), 1);
    ASSERT_EQ(document.WriteJsonFile(folder.filePath("out.json"), true), 0);
    EXPECT_EQ(ReadAll(folder.filePath("out.json")), QByteArray("null"));
    EXPECT_EQ(Std(document.GetErrorMessage()),
        "Json file '" + Std(folder.filePath("missing.json")) + "' is not found");
}

} // namespace
