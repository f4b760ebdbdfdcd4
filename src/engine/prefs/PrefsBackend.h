#pragma once
// Where the preferences live. A key holds one value of one kind, an int or a float; writing the
// other kind under the same key replaces both the value and its kind.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefsValue = std::variant<int, float>;

class PrefsBackend {
public:
    virtual ~PrefsBackend() = default;

    virtual std::optional<PrefsValue> Read(std::string_view key) const = 0;
    // Each call is complete when it returns: a persistent backend has committed it.
    // False when it could not be saved (the backend has logged why).
    virtual bool Write(std::string_view key, PrefsValue value) = 0;
    virtual bool Erase(std::string_view key) = 0;
    virtual bool EraseAll() = 0;
    // True when values outlive the process.
    virtual bool IsPersistent() const = 0;
};

}  // namespace engine
