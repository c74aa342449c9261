#pragma once
// One owner for one operating-system handle (a window, a GDI object, a menu, a
// registry key, ...). The deleter is a stateless function object that releases a
// handle; a null handle means "none" and is never passed to it. Move-only.
#include <utility>

template <class T, class Deleter>
class UniqueHandle {
public:
    UniqueHandle() noexcept = default;
    explicit UniqueHandle(T handle) noexcept : handle_(handle) {}
    ~UniqueHandle() { Reset(); }

    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    T Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != T{}; }

    // Gives up ownership without releasing the handle.
    [[nodiscard]] T Release() noexcept { return std::exchange(handle_, T{}); }

    // Releases the handle held (if any) and takes `handle`.
    void Reset(T handle = T{}) noexcept
    {
        T old = std::exchange(handle_, handle);
        if (old != T{}) Deleter{}(old);
    }

    // For functions that return a handle through an out-parameter: releases the
    // handle held and gives the address to write the new one to.
    T* Put() noexcept
    {
        Reset();
        return &handle_;
    }

private:
    T handle_{};
};
