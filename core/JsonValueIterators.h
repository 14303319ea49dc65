#pragma once

// Iterators over the elements of a JSON array and the members of a JSON object.
// They yield handles (see core/JsonValue.h) on the values they pass; like every handle
// they point into their owner's tree and go stale when it grows, shrinks or is destroyed.

#include <rapidjson/document.h>

#include <QString>

#include <cstddef>
#include <iterator>
#include <utility>

namespace TarvoInstaller {
namespace Core {
namespace Json {

class JsonValueBase;

// What an element iterator's -> returns: it holds the handle, so it->Op() reaches it.
template <typename Handle> class ArrowOperatorProxy
{
public:
    explicit ArrowOperatorProxy(Handle handle)
        : m_handle(std::move(handle))
    {
    }

    Handle* operator->() { return &m_handle; }

private:
    Handle m_handle;
};

// Turns a rapidjson element into a handle with an empty name.
template <typename Handle, typename RapidValue> class JsonValueWrapper
{
public:
    using ResultType = Handle;
    using ArrowType = ArrowOperatorProxy<Handle>;

    explicit JsonValueWrapper(rapidjson::MemoryPoolAllocator<>* allocator)
        : m_allocator(allocator)
    {
    }

    Handle operator()(RapidValue& value) const { return Handle(&value, m_allocator, QString()); }

private:
    rapidjson::MemoryPoolAllocator<>* m_allocator;
};

// Access to one member of an object: its name and a handle on its value.
template <typename Handle, typename RapidMember> class JsonMemberWrapper
{
public:
    class MemberProxy
    {
    public:
        MemberProxy(RapidMember* member, rapidjson::MemoryPoolAllocator<>* allocator)
            : m_member(member)
            , m_allocator(allocator)
        {
        }

        QString Name() const { return Handle(&m_member->name, m_allocator, QString()).GetString(); }
        Handle Value() const { return Handle(&m_member->value, m_allocator, QString()); }

        // Lets a member iterator's -> reach the proxy that it returns by value.
        MemberProxy* operator->() { return this; }

    private:
        RapidMember* m_member;
        rapidjson::MemoryPoolAllocator<>* m_allocator;
    };

    using ResultType = MemberProxy;
    using ArrowType = MemberProxy;

    explicit JsonMemberWrapper(rapidjson::MemoryPoolAllocator<>* allocator)
        : m_allocator(allocator)
    {
    }

    MemberProxy operator()(RapidMember& member) const { return MemberProxy(&member, m_allocator); }

private:
    rapidjson::MemoryPoolAllocator<>* m_allocator;
};

template <typename Wrapper, typename Position> class JsonIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = typename Wrapper::ResultType;
    using difference_type = std::ptrdiff_t;
    using pointer = typename Wrapper::ArrowType;
    using reference = typename Wrapper::ResultType;

    JsonIterator(Position position, rapidjson::MemoryPoolAllocator<>* allocator)
        : m_position(position)
        , m_allocator(allocator)
    {
    }

    reference operator*() const { return Wrapper(m_allocator)(*m_position); }
    pointer operator->() const { return pointer(**this); }

    JsonIterator& operator++()
    {
        ++m_position;
        return *this;
    }

    bool operator==(JsonIterator const& other) const { return m_position == other.m_position; }
    bool operator!=(JsonIterator const& other) const { return m_position != other.m_position; }

    Position GetPosition() const { return m_position; }
    rapidjson::MemoryPoolAllocator<>* GetAllocatorPointer() const { return m_allocator; }

private:
    Position m_position;
    rapidjson::MemoryPoolAllocator<>* m_allocator;
};

using JsonElementIterator =
    JsonIterator<JsonValueWrapper<JsonValueBase, rapidjson::Value>, rapidjson::Value*>;
using JsonMemberIterator = JsonIterator<JsonMemberWrapper<JsonValueBase, rapidjson::Value::Member>,
    rapidjson::Value::MemberIterator>;

} // namespace Json
} // namespace Core
} // namespace TarvoInstaller
