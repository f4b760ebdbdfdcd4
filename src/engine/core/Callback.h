#pragma once
// A move-only callable kept in a recycled block (BlockRecycler): what a tween runs when it
// starts, completes or is killed. Unlike std::function, a lambda that captures more than two
// pointers (an object reference, a handle, another callable) takes nothing from the heap once
// the game has reserved its blocks.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/BlockRecycler.h"

namespace engine {

class Callback {
public:
    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}
    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_v<D&>>>
    Callback(F&& f) {
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;  // an empty std::function or a null function pointer
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable aligned past what the recycler gives");
        _target = new (BlockRecycler::Allocate(sizeof(D))) D(std::forward<F>(f));
        _call = [](void* t) { (*static_cast<D*>(t))(); };
        _drop = [](void* t) noexcept {
            static_cast<D*>(t)->~D();
            BlockRecycler::Release(t, sizeof(D));
        };
    }
    Callback(Callback&& o) noexcept
        : _target(std::exchange(o._target, nullptr)),
          _call(std::exchange(o._call, nullptr)),
          _drop(std::exchange(o._drop, nullptr)) {}
    Callback& operator=(Callback&& o) noexcept {
        if (this != &o) {
            Reset();
            _target = std::exchange(o._target, nullptr);
            _call = std::exchange(o._call, nullptr);
            _drop = std::exchange(o._drop, nullptr);
        }
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return _target != nullptr; }
    void operator()() const {
        if (!_target) throw std::bad_function_call();
        _call(_target);
    }
    void Reset() noexcept {
        if (_target) _drop(_target);
        _target = nullptr;
        _call = nullptr;
        _drop = nullptr;
    }

private:
    void* _target = nullptr;
    void (*_call)(void*) = nullptr;
    void (*_drop)(void*) noexcept = nullptr;
};

}  // namespace engine
