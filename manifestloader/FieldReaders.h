#pragma once

// The generic field readers that every record reader and manifest-kind reader is built
// from, and the schema errors they throw.
//
// How to write a reader (one free function per record, JsonObjectTo + the record's name):
//
//   DataModel::Payload JsonObjectToPayload(Core::Json::JsonObject const& json)
//   {
//       DataModel::Payload payload;                        // 1. the record's defaults
//       QStringList const required{"fileName"};            // 2. required keys, once
//       SetValue("cache", &payload, json, &DataModel::Payload::SetCache,
//                &Core::Json::JsonValueBase::GetBool, {});           // optional key
//       SetValue("fileName", &payload, json, &DataModel::Payload::SetFileName,
//                &Core::Json::JsonValueBase::GetString, required);   // required key
//       return payload;                                    // 3. by value, catch nothing
//   }
//
// Read the keys in the order the record's table gives; pass the reader's one list of
// required keys with a required key and {} with an optional one (a key is required
// exactly when the list it is read with names it, case-sensitively). Keys the reader
// does not name are ignored. Pick the reader by the key's kind:
//   string, bool, int, int64  SetValue with the JsonValueBase getter (GetString, ...)
//   nested object             SetValue with the nested reader (JsonObjectToX)
//   enum, exact name          SetValue with a QString converter (ManifestTypeMapper)
//   enum, lower-cased name    SetEnumValue with a name table (EnumReaders.h)
//   array of objects          PushBackAllObj with the nested reader
//   array of strings or ints  PushBackAllSimpleObj with the getter
//   array of enum names       PushBackAllEnum with a ConvertToEnum... converter
// A single object or value where an array is expected counts as a list of one (except
// for PushBackAllEnum). The schema texts name the class by its run-time (mangled) type
// name, so the type that the reader is instantiated with matters:
//   SetValue, SetEnumValue:  the class that declares the setter (a base when inherited);
//   PushBackAllObj:          the class that declares the push-back member;
//   PushBackAllSimpleObj:    the record type as passed (pass a base pointer to name it).
// Wrong JSON types throw the getters' Core::LogicErrorException; setters' own checks
// throw theirs. Nothing here logs or catches.

#include "core/CoreException.h"
#include "core/JsonValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <typeinfo>

namespace TarvoInstaller {
namespace ManifestLoader {

namespace Detail {

// The run-time type name as 8-bit text, without the "*" that marks a type local to one
// translation unit.
QString CleanTypeName(char const* rawName);
bool IsRequired(QStringList const& required, QString const& key);
// ManifestSchemaException "'<typeName>' field '<key>' not found".
[[noreturn]] void ThrowFieldNotFound(QString const& typeName, QString const& key);
// ManifestSchemaException "<typeName> field '<key>' is not found."
[[noreturn]] void ThrowEnumFieldNotFound(QString const& typeName, QString const& key);

template <typename Holder, typename Base> Base* AsBase(Holder* holder)
{
    static_assert(std::is_base_of<Base, Holder>::value,
        "the member must belong to the holder's class or one of its bases");
    return holder;
}

} // namespace Detail

// The mangled run-time name of T, as the schema errors print it
// ("N14TarvoInstaller9DataModel7PayloadE").
template <typename T> QString TypeName()
{
    return Detail::CleanTypeName(typeid(T).name());
}

// Scalar key read with a getter, the setter taking the getter's type by const reference.
template <typename T, typename S, typename V>
void SetValue(QString const& key, T* holder, Core::Json::JsonObject const& json,
    void (S::*setter)(V const&), V (Core::Json::JsonValueBase::*getter)() const,
    QStringList const& required)
{
    if (json.HasMember(key))
    {
        (Detail::AsBase<T, S>(holder)->*setter)((json.At(key).*getter)());
        return;
    }
    if (Detail::IsRequired(required, key))
        Detail::ThrowFieldNotFound(TypeName<S>(), key);
}

// Scalar key read with a getter, the setter taking a convertible type (a 64-bit size
// taken by value, for example).
template <typename T, typename S, typename A, typename V>
void SetValue(QString const& key, T* holder, Core::Json::JsonObject const& json,
    void (S::*setter)(A), V (Core::Json::JsonValueBase::*getter)() const,
    QStringList const& required)
{
    if (json.HasMember(key))
    {
        (Detail::AsBase<T, S>(holder)->*setter)((json.At(key).*getter)());
        return;
    }
    if (Detail::IsRequired(required, key))
        Detail::ThrowFieldNotFound(TypeName<S>(), key);
}

// Enumeration key: the string, unchanged, through a name converter whose exception
// passes through. A missing required key gives the "is not found." text.
template <typename T, typename S, typename V>
void SetValue(QString const& key, T* holder, Core::Json::JsonObject const& json,
    void (S::*setter)(V const&), V (*converter)(QString const&), QStringList const& required)
{
    if (json.HasMember(key))
    {
        (Detail::AsBase<T, S>(holder)->*setter)(converter(json.At(key).GetString()));
        return;
    }
    if (Detail::IsRequired(required, key))
        Detail::ThrowEnumFieldNotFound(TypeName<S>(), key);
}

// Nested record: the value must be an object; the nested reader's record is set.
template <typename T, typename S, typename V>
void SetValue(QString const& key, T* holder, Core::Json::JsonObject const& json,
    void (S::*setter)(V const&), V (*reader)(Core::Json::JsonObject const&),
    QStringList const& required)
{
    if (json.HasMember(key))
    {
        (Detail::AsBase<T, S>(holder)->*setter)(reader(json.At(key).GetJsonObject()));
        return;
    }
    if (Detail::IsRequired(required, key))
        Detail::ThrowFieldNotFound(TypeName<S>(), key);
}

// Single enumeration name looked up lower-cased in a name table. Found: set. Absent or
// not in the table: the "is not found." text when required, else nothing.
template <typename T, typename S, typename A, typename E>
void SetEnumValue(QString const& key, T* holder, Core::Json::JsonObject const& json,
    void (S::*setter)(A), QHash<QString, E> const& table, QStringList const& required)
{
    if (json.HasMember(key))
    {
        auto const it = table.constFind(json.At(key).GetString().toLower());
        if (it != table.constEnd())
        {
            (Detail::AsBase<T, S>(holder)->*setter)(it.value());
            return;
        }
    }
    if (Detail::IsRequired(required, key))
        Detail::ThrowEnumFieldNotFound(TypeName<S>(), key);
}

// Array of objects, each read by the nested reader and handed to the push-back member in
// array order; a lone object is a list of one; an empty array adds nothing.
template <typename T, typename H, typename A, typename R>
void PushBackAllObj(QString const& key, Core::Json::JsonObject const& json, T* holder,
    void (H::*pushBack)(A), R (*reader)(Core::Json::JsonObject const&), QStringList const& required)
{
    H* const target = Detail::AsBase<T, H>(holder);
    if (json.HasMember(key))
    {
        Core::Json::JsonValueBase const value = json.At(key);
        if (value.IsArray())
        {
            Core::Json::JsonArray const array = value.GetJsonArray();
            for (auto it = array.Begin(); it != array.End(); ++it)
                (target->*pushBack)(reader((*it).GetJsonObject()));
        }
        else
        {
            (target->*pushBack)(reader(value.GetJsonObject()));
        }
        return;
    }
    if (Detail::IsRequired(required, key))
        Detail::ThrowFieldNotFound(TypeName<H>(), key);
}

// Array of strings or integers, each read by the getter and handed to the push-back
// member in array order; a lone value is a list of one; an empty array adds nothing.
template <typename R, typename O, typename A, typename V>
void PushBackAllSimpleObj(QString const& key, Core::Json::JsonObject const& json, R* record,
    void (O::*pushBack)(A), V (Core::Json::JsonValueBase::*getter)() const,
    QStringList const& required)
{
    O* const target = Detail::AsBase<R, O>(record);
    if (json.HasMember(key))
    {
        Core::Json::JsonValueBase const value = json.At(key);
        if (value.IsArray())
        {
            Core::Json::JsonArray const array = value.GetJsonArray();
            for (auto it = array.Begin(); it != array.End(); ++it)
                (target->*pushBack)(((*it).*getter)());
        }
        else
        {
            (target->*pushBack)((value.*getter)());
        }
        return;
    }
    if (Detail::IsRequired(required, key))
        Detail::ThrowFieldNotFound(TypeName<R>(), key);
}

// Array of enumeration names, each converted as written by a ConvertToEnum... reader
// (whose schema error passes through). The value must be an array; an absent key adds
// nothing and is never an error.
template <typename R, typename O, typename A, typename E>
void PushBackAllEnum(QString const& key, Core::Json::JsonObject const& json, R* record,
    void (O::*pushBack)(A), E (*converter)(Core::Json::JsonValueBase const&))
{
    if (!json.HasMember(key))
        return;
    O* const target = Detail::AsBase<R, O>(record);
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
        (target->*pushBack)(converter(*it));
}

// The same with a converter from the text (a data-model mapper such as
// FileSystemTypeMapper::FromString); each element must be a string.
template <typename R, typename O, typename A, typename E>
void PushBackAllEnum(QString const& key, Core::Json::JsonObject const& json, R* record,
    void (O::*pushBack)(A), E (*converter)(QString const&))
{
    if (!json.HasMember(key))
        return;
    O* const target = Detail::AsBase<R, O>(record);
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
        (target->*pushBack)(converter((*it).GetString()));
}

} // namespace ManifestLoader
} // namespace TarvoInstaller
