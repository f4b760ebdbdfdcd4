#pragma once
// Preferences kept in memory only: the store's state until the app opens its save file, and tests.
#include <functional>
#include <map>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class MemoryPrefsBackend : public PrefsBackend {
public:
    std::optional<PrefsValue> Read(std::string_view key) const override;
    bool Write(std::string_view key, PrefsValue value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;
    bool IsPersistent() const override { return false; }

    size_t Size() const { return _values.size(); }

private:
    std::map<std::string, PrefsValue, std::less<>> _values;
};

}  // namespace engine
