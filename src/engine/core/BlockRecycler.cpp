#include "engine/core/BlockRecycler.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SP_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SP_POISON(p, n) ((void)(p), (void)(n))
#define SP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace {

// Classes of 32, 64, ... kLargestBlock bytes.
constexpr std::size_t kSmallest = 32;
constexpr int kClasses = 7;
static_assert(kSmallest << (kClasses - 1) == BlockRecycler::kLargestBlock);

// The kept blocks of each class, as pointers outside the blocks (the leak checker sees them held).
struct Lists {
    std::array<std::vector<void*>, kClasses> free;
    // What Reserve carved its blocks from: one allocation per call, never given back. A block of
    // one is never handed to operator delete.
    std::vector<std::pair<const char*, const char*>> slabs;
};

bool InSlab(const Lists& lists, const void* block) {
    const char* p = static_cast<const char*>(block);
    for (const auto& [begin, end] : lists.slabs)
        if (p >= begin && p < end) return true;
    return false;
}

Lists& TheLists() {
    static Lists& lists = *new Lists;  // for the life of the process
    return lists;
}

int ClassOf(std::size_t bytes) {
    int c = 0;
    for (std::size_t size = kSmallest; size < bytes; size <<= 1) ++c;
    return c;
}

std::size_t SizeOf(int c) { return kSmallest << c; }

}  // namespace

void* BlockRecycler::Allocate(std::size_t bytes) {
    if (bytes > kLargestBlock) return ::operator new(bytes);
    std::vector<void*>& list = TheLists().free[static_cast<size_t>(ClassOf(bytes))];
    if (list.empty()) return ::operator new(SizeOf(ClassOf(bytes)));
    void* block = list.back();
    list.pop_back();
    SP_UNPOISON(block, SizeOf(ClassOf(bytes)));
    return block;
}

void BlockRecycler::Release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const int c = ClassOf(bytes);
    Lists& lists = TheLists();
    std::vector<void*>& list = lists.free[static_cast<size_t>(c)];
    try {
        list.push_back(block);
    } catch (...) {
        if (!InSlab(lists, block)) ::operator delete(block);  // no room to keep it
        return;
    }
    // A tween or routine touched after it was freed is still caught under AddressSanitizer.
    SP_POISON(block, SizeOf(c));
}

void BlockRecycler::Reserve(std::size_t bytes, int count) {
    if (bytes > kLargestBlock || count <= 0) return;
    const int c = ClassOf(bytes);
    Lists& lists = TheLists();
    std::vector<void*>& list = lists.free[static_cast<size_t>(c)];
    // Room to take back twice as many as are reserved before the list grows.
    list.reserve(std::max(list.capacity(), static_cast<size_t>(count) * 2));
    const size_t missing = list.size() < static_cast<size_t>(count) ? static_cast<size_t>(count) - list.size() : 0;
    if (missing == 0) return;
    // One allocation for all of them: the memory of a block is first touched when it is first used,
    // so start-up neither writes nor maps what play may never need.
    const size_t size = SizeOf(c);
    lists.slabs.reserve(lists.slabs.size() + 1);
    char* slab = static_cast<char*>(::operator new(missing* size));
    lists.slabs.emplace_back(slab, slab + missing * size);
    for (size_t i = 0; i < missing; ++i) Release(slab + i * size, size);
}

void BlockRecycler::ReserveForPlay() {
    // 32 to 2048 bytes: callbacks and records, tweeners, sequences and coroutine frames.
    constexpr int kCounts[kClasses] = {512, 512, 256, 256, 128, 64, 32};
    for (int c = 0; c < kClasses; ++c) Reserve(SizeOf(c), kCounts[c]);
}

int BlockRecycler::Waiting(std::size_t bytes) {
    return bytes > kLargestBlock ? 0 : static_cast<int>(TheLists().free[static_cast<size_t>(ClassOf(bytes))].size());
}

}  // namespace engine
