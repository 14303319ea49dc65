#pragma once

// Small helpers of the reader tests: parse a JSON text in place, and describe what an
// action throws as "<kind>: <reason>" so that tables can state the exact type and text.

#include "core/CoreException.h"
#include "core/JsonDocument.h"

#include <QString>

#include <functional>
#include <string>
#include <typeinfo>

namespace TarvoInstaller {
namespace Test {

class ParsedJson
{
public:
    explicit ParsedJson(std::string const& text)
        : parsed(document.ParseJsonString(QString::fromStdString(text)) == 0)
    {
    }

    bool Parsed() const { return parsed; }
    Core::Json::JsonObject Object() const { return document.GetJsonObject(); }
    // The member named key, carrying the key as its name.
    Core::Json::JsonValueBase Member(QString const& key) const { return document.At(key); }

private:
    Core::Json::JsonDocument document;
    bool parsed;
};

inline std::string KindOf(Core::CoreException const& e)
{
    std::type_info const& type = typeid(e);
    if (type == typeid(ManifestSchemaException))
        return "schema";
    if (type == typeid(Core::LogicErrorException))
        return "logic";
    if (type == typeid(Core::IndexOutOfRangeException))
        return "index";
    if (type == typeid(Core::Json::JsonParseException))
        return "parse";
    if (type == typeid(Core::SignatureException))
        return "signature";
    if (type == typeid(Core::CoreException))
        return "core";
    return std::string("other ") + type.name();
}

// "" when nothing is thrown, otherwise "<kind>: <reason>".
inline std::string Thrown(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (Core::CoreException const& e)
    {
        return KindOf(e) + ": " + e.GetReason().toStdString();
    }
    return std::string();
}

} // namespace Test
} // namespace TarvoInstaller
