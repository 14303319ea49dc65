#pragma once

// One lazily created instance of T per process. GetInstance creates it on first use
// under a lock, so a first use on several threads at once makes exactly one instance.
// Destroying the instance resets the pointer; the next GetInstance creates a fresh one.

#include <mutex>

template <typename T> class Singleton
{
public:
    virtual ~Singleton()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (this == _SelfBase)
        {
            _Self = nullptr;
            _SelfBase = nullptr;
        }
    }

    static T* GetInstance()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        if (!_Self)
        {
            _Self = new T();
            _SelfBase = _Self;
        }
        return _Self;
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    static T* _Self;
    // The same object as its base, recorded while it is whole: a base destructor cannot
    // convert itself back to T.
    static Singleton* _SelfBase;
};

template <typename T> T* Singleton<T>::_Self = nullptr;
template <typename T> Singleton<T>* Singleton<T>::_SelfBase = nullptr;
