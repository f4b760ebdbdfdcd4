#pragma once
// A prefs backend that tells someone after every change it has committed: the web build copies
// the save file to the browser's storage soon after (a write that failed tells nobody).
#include <functional>
#include <memory>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class NotifyingPrefsBackend : public PrefsBackend {
public:
    NotifyingPrefsBackend(std::unique_ptr<PrefsBackend> inner, std::function<void()> committed);

    std::optional<PrefsValue> Read(std::string_view key) const override { return _inner->Read(key); }
    bool Write(std::string_view key, PrefsValue value) override { return Told(_inner->Write(key, value)); }
    bool Erase(std::string_view key) override { return Told(_inner->Erase(key)); }
    bool EraseAll() override { return Told(_inner->EraseAll()); }
    bool IsPersistent() const override { return _inner->IsPersistent(); }

private:
    bool Told(bool committed);

    std::unique_ptr<PrefsBackend> _inner;
    std::function<void()> _committed;
};

}  // namespace engine
