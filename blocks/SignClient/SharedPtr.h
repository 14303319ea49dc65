#pragma once

// The library's reference-counted pointer: the object and a separately allocated 16-bit
// count, 1 for a new object. Copies share the object; the last one deletes it. A copy
// that would overflow the count throws OutOfRangeException instead of wrapping round.

#include "blocks/SignClient/Exceptions.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace cpp11 {

template <typename T> class shared_ptr
{
public:
    shared_ptr() = default;
    // Takes ownership; the object is released also when the count cannot be allocated.
    explicit shared_ptr(T* object)
        : m_object(object)
    {
        if (!object)
            return;
        try
        {
            m_count = new std::uint16_t(1);
        }
        catch (...)
        {
            delete object;
            m_object = nullptr;
            throw;
        }
    }
    shared_ptr(const shared_ptr& other)
        : m_object(other.m_object)
        , m_count(other.m_count)
    {
        Acquire();
    }
    shared_ptr(shared_ptr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
        , m_count(std::exchange(other.m_count, nullptr))
    {
    }
    shared_ptr& operator=(shared_ptr other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
        return *this;
    }
    ~shared_ptr() { Release(); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    std::uint16_t use_count() const { return m_count ? *m_count : 0; }

private:
    void Acquire()
    {
        if (!m_count)
            return;
        if (*m_count == std::numeric_limits<std::uint16_t>::max())
        {
            m_object = nullptr;
            m_count = nullptr;
            throw OutOfRangeException("Reference count of a shared object");
        }
        ++*m_count;
    }
    // Kept out of line: inlined into a caller that holds several copies, the compiler's
    // use-after-free analysis cannot see that the count keeps the object alive.
    __attribute__((noinline)) void Release()
    {
        if (m_count)
        {
            if (*m_count > 1)
            {
                --*m_count;
            }
            else
            {
                delete m_object;
                delete m_count;
            }
        }
        m_object = nullptr;
        m_count = nullptr;
    }

    T* m_object = nullptr;
    std::uint16_t* m_count = nullptr;
};

} // namespace cpp11
