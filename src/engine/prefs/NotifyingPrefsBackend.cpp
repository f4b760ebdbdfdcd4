/*
 * Wraps another backend, or a fresh in-memory one when given null; the callback may be empty and
 * runs after the inner change has returned true.
 */
#include "engine/prefs/NotifyingPrefsBackend.h"

#include <utility>

#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

NotifyingPrefsBackend::NotifyingPrefsBackend(std::unique_ptr<PrefsBackend> inner, std::function<void()> committed)
    : _inner(inner ? std::move(inner) : std::make_unique<MemoryPrefsBackend>()), _committed(std::move(committed)) {}

bool NotifyingPrefsBackend::Told(bool committed) {
    if (committed && _committed) _committed();
    return committed;
}

}  // namespace engine
