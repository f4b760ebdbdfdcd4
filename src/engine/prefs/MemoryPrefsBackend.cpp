/*
 * Keeps preferences in a map that dies with the object. Nothing is saved, so each change reports
 * success, even erasing a key that was never there.
 */
#include "engine/prefs/MemoryPrefsBackend.h"

namespace engine {

std::optional<PrefsValue> MemoryPrefsBackend::Read(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefsBackend::Write(std::string_view key, PrefsValue value) {
    auto it = _values.find(key);
    if (it != _values.end()) it->second = value;
    else _values.emplace(std::string(key), value);
    return true;
}

bool MemoryPrefsBackend::Erase(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
    return true;
}

bool MemoryPrefsBackend::EraseAll() {
    _values.clear();
    return true;
}

}  // namespace engine
