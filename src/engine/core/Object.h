#pragma once
// Base of everything that lives in a scene, and Ref<T>: a handle that reads as null as soon as
// its target is destroyed (never a dangling pointer).
//
// An object keeps the list of the handles that point at it (each handle is a link of that list),
// and clears every one of them when it dies. So an object takes nothing from the heap for its
// handles, and reading a handle is reading a pointer. Objects and handles belong to the main
// thread, like the scene.
#include <cstddef>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// One handle's link in its target's list; `target` is null once the target died (or was never set).
class RefLink {
protected:
    RefLink() noexcept = default;
    ~RefLink() { Unlink(); }
    RefLink(const RefLink&) = delete;
    RefLink& operator=(const RefLink&) = delete;

    inline void Link(const Object* object, void* target) noexcept;
    void Unlink() noexcept {
        if (!_pprev) return;
        *_pprev = _next;
        if (_next) _next->_pprev = _pprev;
        _pprev = nullptr;
        _next = nullptr;
        _target = nullptr;
    }
    // Joins the list other is in, right after it, pointing at `target` (the same object as other's,
    // seen as another type). Needs no complete type, as a copy of a handle may not have one.
    void LinkBeside(const RefLink& other, void* target) noexcept {
        if (this == &other) return;
        Unlink();
        if (!other._pprev || !target) return;
        RefLink& o = const_cast<RefLink&>(other);
        _target = target;
        _next = o._next;
        _pprev = &o._next;
        if (_next) _next->_pprev = &_next;
        o._next = this;
    }
    // Takes other's place in its target's list; other is left empty.
    void TakeOver(RefLink& other) noexcept {
        if (this == &other) return;
        Unlink();
        if (!other._pprev) return;
        _target = other._target;
        _pprev = other._pprev;
        _next = other._next;
        *_pprev = this;
        if (_next) _next->_pprev = &_next;
        other._pprev = nullptr;
        other._next = nullptr;
        other._target = nullptr;
    }
    void* Target() const noexcept { return _target; }

private:
    friend class engine::Object;
    void* _target = nullptr;
    RefLink* _next = nullptr;
    RefLink** _pprev = nullptr;  // the previous link's _next, or the object's list head
};
}  // namespace detail

class Object {
public:
    Object() = default;
    virtual ~Object() { ClearRefs(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False from the moment the object is destroyed (even before its memory is freed).
    bool IsAlive() const { return _alive; }

protected:
    void MarkDead() {
        _alive = false;
        ClearRefs();
    }

private:
    friend class detail::RefLink;
    void ClearRefs() noexcept {
        detail::RefLink* link = _refs;
        _refs = nullptr;
        while (link) {
            detail::RefLink* next = link->_next;
            link->_target = nullptr;
            link->_next = nullptr;
            link->_pprev = nullptr;
            link = next;
        }
    }

    mutable detail::RefLink* _refs = nullptr;
    bool _alive = true;
};

void detail::RefLink::Link(const Object* object, void* target) noexcept {
    Unlink();
    if (!object || !target || !object->_alive) return;
    _target = target;
    _next = object->_refs;
    _pprev = &object->_refs;
    if (_next) _next->_pprev = &_next;
    object->_refs = this;
}

template <typename T>
class Ref : private detail::RefLink {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* target) noexcept { Set(target); }
    Ref(const Ref& other) noexcept { LinkBeside(other, other.Target()); }
    Ref(Ref&& other) noexcept { TakeOver(other); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept {
        LinkBeside(other, Erase(static_cast<T*>(other.Get())));
    }
    Ref& operator=(const Ref& other) noexcept {
        if (this != &other) LinkBeside(other, other.Target());
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        TakeOver(other);
        return *this;
    }
    Ref& operator=(T* target) noexcept {
        Set(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) noexcept {
        Unlink();
        return *this;
    }
    ~Ref() = default;

    T* Get() const noexcept { return static_cast<T*>(Target()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { Unlink(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <typename>
    friend class Ref;
    // The pointer is kept as given: a T* may sit anywhere inside its Object.
    static void* Erase(T* target) noexcept { return const_cast<void*>(static_cast<const void*>(target)); }
    void Set(T* target) noexcept { Link(target ? static_cast<const Object*>(target) : nullptr, Erase(target)); }
};

}  // namespace engine
