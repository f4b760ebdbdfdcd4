#pragma once
// Where the small objects that play makes and drops every few frames live: tweens, sequences and
// their items, paths, routines and their records. A freed block is kept in a list by its size
// class and handed out again, so once the game has reserved its blocks (Reserve, at start-up) a
// frame of play takes nothing from the heap for them. Blocks larger than the biggest class go to
// the heap as usual. Process-wide, one thread, like the rest of the engine; blocks are never given
// back, so the memory held is the most that was ever in use at once.
#include <cstddef>
#include <new>

namespace engine {

class BlockRecycler {
public:
    static constexpr std::size_t kLargestBlock = 2048;

    static void* Allocate(std::size_t bytes);
    static void Release(void* block, std::size_t bytes) noexcept;
    // Puts `count` blocks of the class that holds `bytes` in its list ahead of use.
    static void Reserve(std::size_t bytes, int count);
    // What a busy board has in use at once: called when a game's frame loop is built.
    static void ReserveForPlay();
    // Blocks of that class waiting in its list.
    static int Waiting(std::size_t bytes);
};

// A standard allocator over the recycler, for containers that live and die with a tween or a
// routine.
template <typename T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() noexcept = default;
    template <typename U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockRecycler::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockRecycler::Release(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

// Derive from this to have a class's objects (of any derived size) made from recycled blocks.
struct Recycled {
    static void* operator new(std::size_t bytes) { return BlockRecycler::Allocate(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { BlockRecycler::Release(p, bytes); }
};

}  // namespace engine
