#include "app/ProcessMemory.h"

#include <cstddef>
#include <fstream>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SP_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SP_WITH_ASAN 1
#endif
#endif

#ifdef SP_WITH_ASAN
// The sanitizer runtime's count of live heap bytes (its public allocator interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace app {

int64_t ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return -1;
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

int64_t HeapInUseKilobytes() {
#ifdef SP_WITH_ASAN
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__EMSCRIPTEN__)
    return static_cast<int64_t>(mallinfo().uordblks / 1024);  // the web build's C library has no mallinfo2
#else
    return static_cast<int64_t>(mallinfo2().uordblks / 1024);
#endif
}

}  // namespace app
