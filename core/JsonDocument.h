#pragma once

// A JSON file or text held as a rapidjson tree that the document owns. The document is
// itself the handle on the root: every JsonValueBase operation acts on the root value.
//
// Parsing and writing never throw for bad input or a missing file: they return a failure
// flag (0 success, 1 failure), keep an error text and log it. Callers that need an
// exception throw Core::Json::JsonParseException themselves.
//
// Parsing bounds the nesting of arrays and objects to MaxNestingDepth levels, so hostile
// input cannot exhaust the stack here or in the recursive writers and copies later; a
// deeper text fails as a parse error (code kParseErrorTermination) with its own message.

#include "core/JsonValue.h"

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>

#include <QString>

#include <cstdint>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Json {

// The sole owner of one rapidjson document, its pool allocator and so the whole tree.
class JsonDocumentSmartPointer
{
public:
    explicit JsonDocumentSmartPointer(rapidjson::Document* document);
    JsonDocumentSmartPointer(JsonDocumentSmartPointer const&) = delete;
    JsonDocumentSmartPointer& operator=(JsonDocumentSmartPointer const&) = delete;
    ~JsonDocumentSmartPointer();

    rapidjson::Document* GetDocument() const { return m_document.get(); }

private:
    std::unique_ptr<rapidjson::Document> m_document;
};

class JsonDocument : private JsonDocumentSmartPointer, public JsonValueBase
{
public:
    static constexpr unsigned int MaxNestingDepth = 256;

    // A new tree with its own pool allocator; the root is null.
    JsonDocument();
    JsonDocument(JsonDocument const&) = delete;
    JsonDocument(JsonDocument&&) = delete;
    JsonDocument& operator=(JsonDocument const&) = delete;
    JsonDocument& operator=(JsonDocument&&) = delete;
    ~JsonDocument();

    // UTF-8 (with or without a byte-order mark), UTF-16 or UTF-32 of either byte order,
    // told by the mark or by the zero bytes among the first four. A failed parse keeps the
    // root that was there; a file that cannot be opened leaves the parse outcome as it was.
    int ParseJsonFile(QString const& path);
    int ParseJsonString(QString const& text);
    // UTF-8 without a mark; pretty: four blanks per level. Writes a temporary file beside
    // the target and renames it over: a failure (open, write, flush, close, rename, or a
    // number JSON cannot represent) leaves the old file as it was and returns 1.
    int WriteJsonFile(QString const& path, bool pretty);

    rapidjson::ParseErrorCode GetParseErrorCode() const;
    // A byte offset: into the file (counting a byte-order mark), or into the text's UTF-8.
    std::uint64_t GetParseErrorOffset() const;
    // rapidjson's English text for the current code ("No error." for none).
    QString GetParseErrorMessage() const;
    // GetParseErrorMessage while a parse error stands, otherwise the stored error text.
    QString GetErrorMessage() const;

private:
    void LogFailure(bool asError) const;

    QString m_errorText;
    // The outcome of the last parse that ran.
    rapidjson::ParseResult m_parseResult;
};

} // namespace Json
} // namespace Core
} // namespace TarvoInstaller
