#include "framework/level/assets/FastJson.h"

#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/level/assets/AssetLimits.h"
#include "framework/level/assets/QuickJsonReader.h"

namespace _LMR {

using nlohmann::json;

namespace {

// Builds the value from the reader's events, bottom up: every value read waits on a stack (an
// object's keys on a second one) until the list or object around it closes, which then takes its
// items off the top, all at once, and waits there itself. Each list is made at its final size.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
public:
    ValueBuilder() { _values.reserve(64); }

    json TakeValue() { return std::move(_values.back()); }

    // The reader hands every number over as its text (kParseNumbersAsStringsFlag); anything that
    // would reach these is refused, and the text is left to nlohmann.
    bool Default() { return false; }

    bool Null() { return Add(nullptr); }
    bool Bool(bool value) { return Add(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        quickjson::Number number;
        return quickjson::ReadNumber(text, length, number) &&
               std::visit([this](auto value) { return Add(value); }, number);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!quickjson::IsUtf8(text, length)) return false;
        return Add(std::string(text, length));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (!quickjson::IsUtf8(text, length)) return false;
        _keys.emplace_back(text, length);
        return true;
    }
    bool StartObject() { return Open(); }
    bool StartArray() { return Open(); }

    bool EndObject(rapidjson::SizeType count) {
        json::object_t fields;
        const size_t first = _values.size() - count;
        const size_t firstKey = _keys.size() - count;
        // A key given twice keeps its last value, as nlohmann's parser does.
        for (size_t i = 0; i < count; ++i)
            fields.insert_or_assign(std::move(_keys[firstKey + i]), std::move(_values[first + i]));
        _keys.resize(firstKey);
        return Close(first, json(std::move(fields)));
    }

    bool EndArray(rapidjson::SizeType count) {
        const size_t first = _values.size() - count;
        json::array_t items(std::make_move_iterator(_values.begin() + static_cast<std::ptrdiff_t>(first)),
                            std::make_move_iterator(_values.end()));
        return Close(first, json(std::move(items)));
    }

private:
    template <typename Value>
    bool Add(Value&& value) {
        _values.emplace_back(std::forward<Value>(value));
        return true;
    }

    bool Open() {
        // The reader goes one call deeper for every level: past the assets' limit it stops.
        return ++_depth <= AssetLimits::kNestingDepth;
    }

    bool Close(size_t first, json container) {
        --_depth;
        _values.resize(first);
        _values.push_back(std::move(container));
        return true;
    }

    std::vector<json> _values;
    std::vector<std::string> _keys;
    int _depth = 0;
};

}  // namespace

std::optional<json> ParseJsonQuickly(std::string_view text) {
    if (text.empty() || quickjson::NlohmannReadsItDifferently(text)) return std::nullopt;
    ValueBuilder builder;
    if (!quickjson::ReadEvents(text, builder)) return std::nullopt;
    return builder.TakeValue();
}

}  // namespace _LMR
