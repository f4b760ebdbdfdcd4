#pragma once
// How much memory the game holds, for long runs that must stay flat: the resident set the system
// counts, and the heap in live use (under AddressSanitizer, its own count, which leaves out the
// freed memory it keeps in quarantine).
#include <cstdint>

namespace app {

int64_t ResidentKilobytes();
int64_t HeapInUseKilobytes();

}  // namespace app
