#pragma once

// Handles on the values of a rapidjson tree (UTF-8 strings, memory from a pool allocator).
//
// Owners and views: a JsonDocument (core/JsonDocument.h) and a default-constructed
// JsonObject or JsonArray own a tree; every other handle (At, operator[], GetJsonObject,
// GetJsonArray, iterators, member proxies, copies) is a view into its owner's tree and must
// not outlive it. A view also goes stale when its value is erased, when the array or object
// holding it grows, and when the value is spent by a template insertion.
//
// Texts cross the boundary as QString and are stored as UTF-8, up to their first NUL; a
// string read from JSON that holds a NUL (escaped as \u0000) is refused by GetString with
// ManifestSchemaException, as is a member name holding one.
// Memory is given back only when the owning allocator is destroyed.
//
// Typed access is guarded: a type that does not fit throws Core::LogicErrorException, a
// missing key or an index past the end throws Core::IndexOutOfRangeException. A handle's
// name (the key it was looked up by) only serves those exception texts.

#include "core/JsonValueIterators.h"

#include <rapidjson/document.h>

#include <QString>

#include <cstdint>
#include <type_traits>

namespace TarvoInstaller {
namespace Core {
namespace Json {

class JsonObject;
class JsonArray;

template <typename T>
constexpr bool IsJsonContainer =
    std::is_same<T, JsonObject>::value || std::is_same<T, JsonArray>::value;

class JsonValueBase
{
public:
    JsonValueBase(rapidjson::Value* value, rapidjson::MemoryPoolAllocator<>* allocator,
        QString const& name);
    // Same value and allocator, empty name.
    JsonValueBase(JsonValueBase const& other);
    // Takes value and allocator and leaves the source with neither; empty name.
    JsonValueBase(JsonValueBase&& other) noexcept;
    // Takes value and allocator and leaves the source with neither; keeps this name.
    JsonValueBase& operator=(JsonValueBase&& other) noexcept;
    JsonValueBase& operator=(JsonValueBase const&) = delete;
    ~JsonValueBase() = default;

    rapidjson::Value* GetValuePointer() const { return m_value; }
    rapidjson::MemoryPoolAllocator<>* GetAllocatorPointer() const { return m_allocator; }
    void SetValuePointer(rapidjson::Value* value) { m_value = value; }
    void SetAllocatorPointer(rapidjson::MemoryPoolAllocator<>* allocator)
    {
        m_allocator = allocator;
    }

    // The member's value, named by the key.
    JsonValueBase At(QString const& key) const;
    JsonValueBase operator[](QString const& key) const;
    // The element, with an empty name.
    JsonValueBase At(unsigned long index) const;
    JsonValueBase operator[](unsigned long index) const;

    bool HasMember(QString const& key) const;
    // The first member of that name, or MemberEnd().
    JsonMemberIterator FindMember(QString const& key) const;
    JsonMemberIterator MemberBegin() const;
    JsonMemberIterator MemberEnd() const;
    JsonElementIterator ValueBegin() const;
    JsonElementIterator ValueEnd() const;

    // 0 null, 1 false, 2 true, 3 object, 4 array, 5 string, 6 number.
    rapidjson::Type GetType() const;
    bool IsNull() const;
    bool IsFalse() const;
    bool IsTrue() const;
    bool IsBool() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsDouble() const;
    bool IsInt() const;
    bool IsUint() const;
    bool IsInt64() const;
    bool IsUint64() const;

    // Replace the value in place; no effect on a handle without a value. const protects
    // the handle, not the value: template insertions spend their argument through it.
    void SetNull() const;
    void SetObject();
    void SetArray();
    void SetBool(bool value);
    void SetInt(int value);
    void SetUint(unsigned int value);
    void SetInt64(std::int64_t value);
    void SetUint64(std::uint64_t value);
    void SetDouble(double value);
    void SetString(QString const& value);

    bool GetBool() const;
    QString GetString() const;
    // Only for numbers written with a fraction or an exponent (or too large for 64 bits).
    double GetDouble() const;
    int GetInt() const;
    unsigned int GetUint() const;
    std::int64_t GetInt64() const;
    std::uint64_t GetUint64() const;

    // Views on the same value, with an empty name.
    JsonObject GetJsonObject() const;
    JsonArray GetJsonArray() const;

    bool ArrayIsEmpty() const;
    unsigned int ArraySize() const;
    // Appends a string element; no effect unless the value is an array.
    void PushBack(QString const& text);
    // Removes the last element; no effect on an empty array.
    void PopBack();
    // Both return an iterator at the first removed position.
    JsonElementIterator EraseElement(JsonElementIterator position);
    JsonElementIterator EraseElement(JsonElementIterator first, JsonElementIterator last);
    void ClearArray();

    bool ObjectIsEmpty() const;
    unsigned int ObjectSize() const;
    // Appends a string member, even when the key is already there (lookups then find the
    // first); no effect unless the value is an object.
    void InsertMember(QString const& key, QString const& text);
    // Appends a deep copy of the object's or array's value, then sets that value to null:
    // the argument is spent, as after a move. No effect unless this value is an object.
    template <typename T, typename = std::enable_if_t<IsJsonContainer<T>>>
    void InsertMember(QString const& key, T const& value)
    {
        InsertSpentMember(key, value);
    }
    // Removes the first member of that name; false when there is none.
    bool EraseMember(QString const& key);
    JsonMemberIterator EraseMember(JsonMemberIterator position);
    JsonMemberIterator EraseMember(JsonMemberIterator first, JsonMemberIterator last);
    void ClearObject();

    // JSON text of the value (four blanks per level when pretty). Empty when the value
    // holds a number JSON cannot represent (NaN, infinity).
    QString Stringify(bool pretty) const;

protected:
    void InsertSpentMember(QString const& key, JsonValueBase const& value);
    void PushBackSpent(JsonValueBase const& value);

private:
    // The value, or a null value when the handle has none.
    rapidjson::Value const& Raw() const;
    rapidjson::Value::MemberIterator FindRawMember(QString const& key) const;
    void RequireObject(QString const& name) const;
    void RequireArray(QString const& name) const;

    rapidjson::Value* m_value;
    rapidjson::MemoryPoolAllocator<>* m_allocator;
    QString m_name;
};

// The storage of a free-standing object or array: owns a value and the allocator that its
// strings, members and elements come from.
class JsonValueSmartPointer
{
public:
    // Takes ownership of both; either may be null.
    JsonValueSmartPointer(rapidjson::Value* value, rapidjson::MemoryPoolAllocator<>* allocator);
    JsonValueSmartPointer(JsonValueSmartPointer&& other) noexcept;
    JsonValueSmartPointer& operator=(JsonValueSmartPointer&& other) noexcept;
    JsonValueSmartPointer(JsonValueSmartPointer const&) = delete;
    JsonValueSmartPointer& operator=(JsonValueSmartPointer const&) = delete;
    // Destroys the allocator (all memory taken from it), then the value.
    ~JsonValueSmartPointer();

    // Replace the owned value by a new null value (the old one is deleted) / the owned
    // allocator by a new one (the old one and all its memory are destroyed).
    rapidjson::Value* SetValueSmartPointer();
    rapidjson::MemoryPoolAllocator<>* SetAllocatorSmartPointer();

private:
    void Release() noexcept;

    rapidjson::Value* m_value;
    rapidjson::MemoryPoolAllocator<>* m_allocator;
};

struct JsonNullType
{ };
struct JsonObjectType
{ };
struct JsonArrayType
{ };

// A value that may own its storage (an owner) or point into someone else's tree (a view).
// Every operation goes through the JsonValueBase part.
template <typename Tag>
class JsonValueTemplate : protected JsonValueSmartPointer, public JsonValueBase
{
public:
    // An owner of a new empty value of its kind (null, object or array).
    JsonValueTemplate();
    // A view on the handle's value, empty name, no type check.
    JsonValueTemplate(JsonValueBase const& handle);
    // A view, whatever the source is: same value, empty name.
    JsonValueTemplate(JsonValueTemplate const& other);
    // Takes the source's storage and handle; the source gets new storage of its own and
    // is left an empty value of its kind.
    JsonValueTemplate(JsonValueTemplate&& other);
    JsonValueTemplate& operator=(JsonValueTemplate&& other);
    JsonValueTemplate& operator=(JsonValueTemplate const&) = delete;
    ~JsonValueTemplate() = default;

private:
    void ResetToEmpty();
    void TakeFreshStorage();
};

extern template class JsonValueTemplate<JsonNullType>;
extern template class JsonValueTemplate<JsonObjectType>;
extern template class JsonValueTemplate<JsonArrayType>;

class JsonObject : public JsonValueTemplate<JsonObjectType>
{
public:
    // An owner of a new empty object with its own allocator.
    JsonObject();
    JsonObject(JsonValueBase const& handle);
    JsonObject(JsonObject const& other);
    JsonObject(JsonObject&& other);
    JsonObject& operator=(JsonObject&& other);
    JsonObject& operator=(JsonObject const&) = delete;
    ~JsonObject() = default;

    JsonValueBase operator[](QString const& key) const;
    JsonValueBase At(QString const& key) const;
    JsonMemberIterator Begin() const;
    JsonMemberIterator End() const;

    void InsertMember(QString const& key, QString const& text);
    template <typename T,
        typename = std::enable_if_t<std::is_same<T, QString>::value || IsJsonContainer<T>>>
    void InsertMember(QString const& key, T const& value)
    {
        JsonValueBase::InsertMember(key, value);
    }
};

class JsonArray : public JsonValueTemplate<JsonArrayType>
{
public:
    // An owner of a new empty array with its own allocator.
    JsonArray();
    JsonArray(JsonValueBase const& handle);
    JsonArray(JsonArray const& other);
    JsonArray(JsonArray&& other);
    JsonArray& operator=(JsonArray&& other);
    JsonArray& operator=(JsonArray const&) = delete;
    ~JsonArray() = default;

    JsonValueBase operator[](unsigned long index) const;
    JsonValueBase At(unsigned long index) const;
    JsonElementIterator Begin() const;
    JsonElementIterator End() const;
    JsonElementIterator begin() const;
    JsonElementIterator end() const;

    using JsonValueBase::PushBack;
    // Appends a deep copy of the object's value and spends the object (see InsertMember).
    template <typename T, typename = std::enable_if_t<std::is_same<T, JsonObject>::value>>
    void PushBack(T const& value)
    {
        PushBackSpent(value);
    }
};

} // namespace Json
} // namespace Core
} // namespace TarvoInstaller
