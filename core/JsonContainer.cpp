// Storage, construction and moves of free-standing JSON values (JsonValueSmartPointer,
// JsonValueTemplate) and the short-named operations of JsonObject and JsonArray.

#include "core/JsonValue.h"

#include <utility>

namespace TarvoInstaller {
namespace Core {
namespace Json {

// Takes ownership: both pointers are later freed with delete, so they must come from new or be
// null. Two nulls mean that the object owns nothing.
JsonValueSmartPointer::JsonValueSmartPointer(rapidjson::Value* value,
    rapidjson::MemoryPoolAllocator<>* allocator)
    : m_value(value)
    , m_allocator(allocator)
{
}

JsonValueSmartPointer::JsonValueSmartPointer(JsonValueSmartPointer&& other) noexcept
    : m_value(other.m_value)
    , m_allocator(other.m_allocator)
{
    // Both objects would delete the same storage if the source kept its pointers.
    other.m_value = nullptr;
    other.m_allocator = nullptr;
}

JsonValueSmartPointer& JsonValueSmartPointer::operator=(JsonValueSmartPointer&& other) noexcept
{
    // A self-move would otherwise free the storage and then copy back its own nulled pointers.
    if (this != &other)
    {
        Release();
        m_value = other.m_value;
        m_allocator = other.m_allocator;
        other.m_value = nullptr;
        other.m_allocator = nullptr;
    }
    return *this;
}

JsonValueSmartPointer::~JsonValueSmartPointer()
{
    Release();
}

// The pool allocator needs no per-value frees, so the value is deleted after its memory.
void JsonValueSmartPointer::Release() noexcept
{
    delete m_allocator;
    m_allocator = nullptr;
    delete m_value;
    m_value = nullptr;
}

rapidjson::Value* JsonValueSmartPointer::SetValueSmartPointer()
{
    // Allocated before the old value is deleted, so a throwing new leaves the old one in place.
    // The caller must point its handle at the result.
    auto* fresh = new rapidjson::Value();
    delete m_value;
    m_value = fresh;
    return fresh;
}

rapidjson::MemoryPoolAllocator<>* JsonValueSmartPointer::SetAllocatorSmartPointer()
{
    // Deleting the old pool frees all memory that values took from it, so the value has to be
    // replaced first, as TakeFreshStorage does.
    auto* fresh = new rapidjson::MemoryPoolAllocator<>();
    delete m_allocator;
    m_allocator = fresh;
    return fresh;
}

template <typename Tag>
JsonValueTemplate<Tag>::JsonValueTemplate()
    : JsonValueSmartPointer(nullptr, nullptr)
    , JsonValueBase(nullptr, nullptr, QString())
{
    TakeFreshStorage();
}

// Wraps an existing handle without owning storage, so the value must be kept alive by its owner.
template <typename Tag>
JsonValueTemplate<Tag>::JsonValueTemplate(JsonValueBase const& handle)
    : JsonValueSmartPointer(nullptr, nullptr)
    , JsonValueBase(handle)
{
}

// Not a deep copy: only the handle part is copied, and the new object owns no storage even if
// other does.
template <typename Tag>
JsonValueTemplate<Tag>::JsonValueTemplate(JsonValueTemplate const& other)
    : JsonValueSmartPointer(nullptr, nullptr)
    , JsonValueBase(static_cast<JsonValueBase const&>(other))
{
}

// Ownership moves but the heap addresses stay the same, so the moved handle still fits the
// storage. Each cast moves one base part only, which is why other can be used twice. The source
// then gets fresh storage and stays usable as an empty value; this allocates, so the move can
// throw.
template <typename Tag>
JsonValueTemplate<Tag>::JsonValueTemplate(JsonValueTemplate&& other)
    : JsonValueSmartPointer(static_cast<JsonValueSmartPointer&&>(other))
    , JsonValueBase(static_cast<JsonValueBase&&>(other))
{
    other.TakeFreshStorage();
}

template <typename Tag>
JsonValueTemplate<Tag>& JsonValueTemplate<Tag>::operator=(JsonValueTemplate&& other)
{
    if (this == &other)
        return *this;
    // Frees the storage this object owned, so other handles into it become invalid here.
    JsonValueSmartPointer::operator=(static_cast<JsonValueSmartPointer&&>(other));
    JsonValueBase::operator=(static_cast<JsonValueBase&&>(other));
    other.TakeFreshStorage();
    return *this;
}

// A new value and allocator of its own, the handle pointed at them, and an empty value.
template <typename Tag> void JsonValueTemplate<Tag>::TakeFreshStorage()
{
    SetValuePointer(SetValueSmartPointer());
    SetAllocatorPointer(SetAllocatorSmartPointer());
    ResetToEmpty();
}

template <typename Tag> void JsonValueTemplate<Tag>::ResetToEmpty()
{
    // Tag picks the branch at compile time: {} for an object, [] for an array, null for the
    // remaining tag.
    if constexpr (std::is_same<Tag, JsonObjectType>::value)
        SetObject();
    else if constexpr (std::is_same<Tag, JsonArrayType>::value)
        SetArray();
    else
        SetNull();
}

// The member templates are defined only in this source file, so other files link against these
// instantiations; a new tag needs its own line here.
template class JsonValueTemplate<JsonNullType>;
template class JsonValueTemplate<JsonObjectType>;
template class JsonValueTemplate<JsonArrayType>;

JsonObject::JsonObject()
    : JsonValueTemplate<JsonObjectType>()
{
}

JsonObject::JsonObject(JsonValueBase const& handle)
    : JsonValueTemplate<JsonObjectType>(handle)
{
}

JsonObject::JsonObject(JsonObject const& other)
    : JsonValueTemplate<JsonObjectType>(other)
{
}

JsonObject::JsonObject(JsonObject&& other)
    : JsonValueTemplate<JsonObjectType>(std::move(other))
{
}

JsonObject& JsonObject::operator=(JsonObject&& other)
{
    JsonValueTemplate<JsonObjectType>::operator=(std::move(other));
    return *this;
}

JsonValueBase JsonObject::operator[](QString const& key) const
{
    return JsonValueBase::At(key);
}

JsonValueBase JsonObject::At(QString const& key) const
{
    // The qualification matters: a plain At(key) would call this method again without end. The
    // same holds for InsertMember below and for the array's At.
    return JsonValueBase::At(key);
}

JsonMemberIterator JsonObject::Begin() const
{
    return MemberBegin();
}

JsonMemberIterator JsonObject::End() const
{
    return MemberEnd();
}

void JsonObject::InsertMember(QString const& key, QString const& text)
{
    JsonValueBase::InsertMember(key, text);
}

JsonArray::JsonArray()
    : JsonValueTemplate<JsonArrayType>()
{
}

JsonArray::JsonArray(JsonValueBase const& handle)
    : JsonValueTemplate<JsonArrayType>(handle)
{
}

JsonArray::JsonArray(JsonArray const& other)
    : JsonValueTemplate<JsonArrayType>(other)
{
}

// Moving from an array of three elements leaves the source as [], not without a value.
JsonArray::JsonArray(JsonArray&& other)
    : JsonValueTemplate<JsonArrayType>(std::move(other))
{
}

JsonArray& JsonArray::operator=(JsonArray&& other)
{
    JsonValueTemplate<JsonArrayType>::operator=(std::move(other));
    return *this;
}

JsonValueBase JsonArray::operator[](unsigned long index) const
{
    return JsonValueBase::At(index);
}

JsonValueBase JsonArray::At(unsigned long index) const
{
    return JsonValueBase::At(index);
}

JsonElementIterator JsonArray::Begin() const
{
    return ValueBegin();
}

JsonElementIterator JsonArray::End() const
{
    return ValueEnd();
}

// The lower-case pair is what a range-based for loop looks up; it yields the same iterators as
// Begin and End.
JsonElementIterator JsonArray::begin() const
{
    return ValueBegin();
}

JsonElementIterator JsonArray::end() const
{
    return ValueEnd();
}

} // namespace Json
} // namespace Core
} // namespace TarvoInstaller
