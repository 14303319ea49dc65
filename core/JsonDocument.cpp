#include "core/JsonDocument.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/writer.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cstdio>

namespace TarvoInstaller {
namespace Core {
namespace Json {

namespace {

constexpr char nestingTooDeepText[] = "Arrays and objects are nested deeper than %1 levels.";
constexpr char notFiniteText[] = "a number in the document is not finite";

QString OpenFailureText(QString const& path)
{
    return QFileInfo::exists(path) ? "Json file '" + path + "' is found, failed to open"
                                   : "Json file '" + path + "' is not found";
}

QString WriteFailureText(QString const& path, QString const& reason)
{
    return "Failed to write Json file '" + path + "': " + reason;
}

// Forwards every event to the document and stops the parse (kParseErrorTermination) at the
// first array or object beyond the nesting bound, before the reader descends into it.
class DepthLimitedHandler
{
public:
    explicit DepthLimitedHandler(rapidjson::Document& target)
        : m_target(target)
    {
    }

    bool Null() { return m_target.Null(); }
    bool Bool(bool value) { return m_target.Bool(value); }
    bool Int(int value) { return m_target.Int(value); }
    bool Uint(unsigned value) { return m_target.Uint(value); }
    bool Int64(int64_t value) { return m_target.Int64(value); }
    bool Uint64(uint64_t value) { return m_target.Uint64(value); }
    bool Double(double value) { return m_target.Double(value); }
    bool RawNumber(char const* text, rapidjson::SizeType length, bool copy)
    {
        return m_target.RawNumber(text, length, copy);
    }
    bool String(char const* text, rapidjson::SizeType length, bool copy)
    {
        return m_target.String(text, length, copy);
    }
    bool Key(char const* text, rapidjson::SizeType length, bool copy)
    {
        return m_target.Key(text, length, copy);
    }
    bool StartObject() { return Enter() && m_target.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        --m_depth;
        return m_target.EndObject(count);
    }
    bool StartArray() { return Enter() && m_target.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --m_depth;
        return m_target.EndArray(count);
    }

private:
    bool Enter() { return ++m_depth <= JsonDocument::MaxNestingDepth; }

    rapidjson::Document& m_target;
    unsigned int m_depth = 0;
};

// rapidjson byte stream over a file through a fixed buffer. Unlike rapidjson's own file
// stream it tells a NUL byte in the file from the end of the file: rapidjson sees '\0' for
// both, so a NUL after the root value would otherwise end the document there.
class FileByteStream
{
public:
    using Ch = char;

    FileByteStream(std::FILE* file, char* buffer, std::size_t size)
        : m_file(file)
        , m_buffer(buffer)
        , m_size(size)
    {
        Fill();
    }

    Ch Peek() const { return m_current < m_last ? *m_current : '\0'; }
    Ch Take()
    {
        if (m_current == m_last)
        {
            m_takenPastEnd = true;
            return '\0';
        }
        const Ch c = *m_current++;
        ++m_count;
        if (m_current == m_last)
            Fill();
        return c;
    }
    std::size_t Tell() const { return m_count; }
    // The first four bytes for the encoding detection, or null when the file is shorter.
    const Ch* Peek4() const { return m_last - m_current >= 4 ? m_current : nullptr; }

    // Whether the reader asked for a character past the last byte of the file.
    bool TakenPastEnd() const { return m_takenPastEnd; }

    // Output side of the stream concept; never used for reading.
    void Put(Ch) { }
    void Flush() { }
    Ch* PutBegin() { return nullptr; }
    std::size_t PutEnd(Ch*) { return 0; }

private:
    void Fill()
    {
        const std::size_t count = std::fread(m_buffer, 1, m_size, m_file);
        m_current = m_buffer;
        m_last = m_buffer + count;
    }

    std::FILE* m_file;
    char* m_buffer;
    std::size_t m_size;
    char* m_current = nullptr;
    char* m_last = nullptr;
    std::size_t m_count = 0;
    bool m_takenPastEnd = false;
};

// Parses with the default flags into the document. On success the parsed value becomes the
// root; on failure the root stays as it was and the document's parse stack is emptied.
// rapidjson ends a document at the first '\0' it reads; atEnd tells whether that was the
// real end of the input: anything else after the root value is an error, as any other
// character there is.
template <typename SourceEncoding, typename Stream, typename AtEnd>
rapidjson::ParseResult ParseInto(rapidjson::Document& document, Stream& stream, AtEnd atEnd)
{
    rapidjson::ParseResult result;
    auto generator = [&result, &stream, &atEnd](rapidjson::Document& target) {
        DepthLimitedHandler handler(target);
        rapidjson::GenericReader<SourceEncoding, rapidjson::UTF8<>> reader;
        result = reader.template Parse<rapidjson::kParseDefaultFlags>(stream, handler);
        if (!result.IsError() && !atEnd())
            result.Set(rapidjson::kParseErrorDocumentRootNotSingular, stream.Tell());
        return !result.IsError();
    };
    document.Populate(generator);
    return result;
}

// rapidjson output stream into a QSaveFile through a fixed buffer; remembers a failed write.
class SaveFileWriteStream
{
public:
    using Ch = char;

    SaveFileWriteStream(QSaveFile& file, char* buffer, std::size_t size)
        : m_file(file)
        , m_buffer(buffer)
        , m_current(buffer)
        , m_end(buffer + size)
    {
    }

    void Put(char c)
    {
        if (m_current == m_end)
            Flush();
        *m_current++ = c;
    }

    void Flush()
    {
        const qint64 size = m_current - m_buffer;
        if (size > 0 && !m_failed && m_file.write(m_buffer, size) != size)
            m_failed = true;
        m_current = m_buffer;
    }

    bool Failed() const { return m_failed; }

private:
    QSaveFile& m_file;
    char* m_buffer;
    char* m_current;
    char* m_end;
    bool m_failed = false;
};

template <typename Writer, typename Stream>
bool WriteValue(rapidjson::Value const& value, Stream& stream)
{
    Writer writer(stream);
    return value.Accept(writer);
}

bool IsFolder(std::FILE* file)
{
    struct stat status;
    return ::fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

JsonDocumentSmartPointer::JsonDocumentSmartPointer(rapidjson::Document* document)
    : m_document(document)
{
}

JsonDocumentSmartPointer::~JsonDocumentSmartPointer() = default;

JsonDocument::JsonDocument()
    : JsonDocumentSmartPointer(new rapidjson::Document())
    , JsonValueBase(GetDocument(), &GetDocument()->GetAllocator(), QString())
{
}

JsonDocument::~JsonDocument() = default;

int JsonDocument::ParseJsonFile(QString const& path)
{
    m_errorText.clear();
    std::FILE* file = std::fopen(path.toUtf8().constData(), "rbe");
    // A folder opens for reading on Linux but cannot be read.
    if (file && IsFolder(file))
    {
        std::fclose(file);
        file = nullptr;
    }
    if (!file)
    {
        m_errorText = OpenFailureText(path);
        LogFailure(false);
        return 1;
    }
    {
        char buffer[Core::bufferSize];
        FileByteStream bytes(file, buffer, sizeof buffer);
        rapidjson::AutoUTFInputStream<unsigned, FileByteStream> stream(bytes);
        // The decoder reads one character ahead: the '\0' that ended the document came
        // from past the last byte only if the file held nothing more.
        m_parseResult = ParseInto<rapidjson::AutoUTF<unsigned>>(*GetDocument(), stream,
            [&bytes] { return bytes.TakenPastEnd(); });
    }
    std::fclose(file);
    if (!m_parseResult.IsError())
        return 0;
    m_errorText = "Failed to parse Json from file '" + path + "', at position "
        + QString::number(GetParseErrorOffset()) + ", with error '" + GetParseErrorMessage() + "'";
    LogFailure(false);
    return 1;
}

int JsonDocument::ParseJsonString(QString const& text)
{
    m_errorText.clear();
    const QByteArray utf8 = text.toUtf8();
    rapidjson::StringStream stream(utf8.constData());
    const auto size = static_cast<std::size_t>(utf8.size());
    m_parseResult = ParseInto<rapidjson::UTF8<>>(*GetDocument(), stream,
        [&stream, size] { return stream.Tell() == size; });
    if (!m_parseResult.IsError())
        return 0;
    m_errorText = "Failed to parse Json from string, at position "
        + QString::number(GetParseErrorOffset()) + ", with error " + GetParseErrorMessage();
    LogFailure(true);
    return 1;
}

int JsonDocument::WriteJsonFile(QString const& path, bool pretty)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists())
        QDir().mkpath(folder.absolutePath());

    // The new text goes to a temporary file beside the target, which replaces the target
    // only once it is complete; until commit() the old file stays untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    {
        m_errorText = OpenFailureText(path);
        LogFailure(false);
        return 1;
    }
    bool written = false;
    bool streamFailed = false;
    {
        char buffer[Core::bufferSize];
        SaveFileWriteStream stream(file, buffer, sizeof buffer);
        rapidjson::Value const& root = *GetDocument();
        written = pretty ? WriteValue<rapidjson::PrettyWriter<SaveFileWriteStream>>(root, stream)
                         : WriteValue<rapidjson::Writer<SaveFileWriteStream>>(root, stream);
        stream.Flush();
        streamFailed = stream.Failed();
    }
    // An uncommitted QSaveFile removes its temporary file when it goes out of scope.
    if (!written)
        m_errorText = WriteFailureText(path, QString::fromLatin1(notFiniteText));
    else if (streamFailed || !file.commit())
        m_errorText = WriteFailureText(path, file.errorString());
    else
        return 0;
    LogFailure(false);
    return 1;
}

rapidjson::ParseErrorCode JsonDocument::GetParseErrorCode() const
{
    return m_parseResult.Code();
}

std::uint64_t JsonDocument::GetParseErrorOffset() const
{
    return m_parseResult.Offset();
}

QString JsonDocument::GetParseErrorMessage() const
{
    // Only the nesting bound stops a parse from the handler side.
    if (m_parseResult.Code() == rapidjson::kParseErrorTermination)
        return QString::fromLatin1(nestingTooDeepText).arg(MaxNestingDepth);
    return QString::fromUtf8(rapidjson::GetParseError_En(m_parseResult.Code()));
}

QString JsonDocument::GetErrorMessage() const
{
    return m_parseResult.Code() != rapidjson::kParseErrorNone ? GetParseErrorMessage()
                                                              : m_errorText;
}

void JsonDocument::LogFailure(bool asError) const
{
    Log::Instance().Message(asError ? Log::Error : Log::Warning, false,
        QStringLiteral("<JsonDocument> {}"), m_errorText.toStdString());
}

} // namespace Json
} // namespace Core
} // namespace TarvoInstaller
