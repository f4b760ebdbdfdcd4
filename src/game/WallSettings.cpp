/*
 * Turns piece kinds and neighbour masks into names and back, and answers the questions asked when
 * one quarter of a wall cell is dressed. A mask goes through TryGetType to a kind, the kind
 * through TryGetPrefab to a template, and kind and quarter together through the two Convert
 * methods to a place and a turn. The lookups report a gap by returning false, while the name
 * functions and the Convert methods throw for a value they have no answer for. TryGetPrefab
 * depends on typeToPrefab, which BindPrefabs fills from the names.
 */
#include "game/WallSettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/utils/OutOfRange.h"

using _LMR::CornerType;

namespace {

// Indexed by the enum's number in both directions, so the order must follow SubWallType: entry 3
// is Horizontal because Horizontal = 3.
constexpr std::array<const char*, 6> kSubWallTypeNames = {"Full",       "Corner", "Vertical",
                                                          "Horizontal", "Inner",  "SpecialCorner"};
// Entry i names the flag combination i: 5 is Vertical (1) plus Diagonal (4), hence
// VerticalDiagonal.
constexpr std::array<const char*, 8> kMaskNames = {
    "None",     "Vertical",         "Horizontal",         "VerticalHorizontal",
    "Diagonal", "VerticalDiagonal", "HorizontalDiagonal", "VerticalHorizontalDiagonal"};

[[noreturn]] void ThrowBadQuarter(CornerType subPosition) {
    _LMR::ThrowArgumentOutOfRange("subPosition", static_cast<long long>(subPosition));
}

}  // namespace

const char* ToString(SubWallType type) {
    const int value = static_cast<int>(type);
    // A cast can put any int into the enum, so both ends are checked before the value serves as an
    // index.
    if (value < 0 || value >= static_cast<int>(kSubWallTypeNames.size())) _LMR::ThrowArgumentOutOfRange("type", value);
    return kSubWallTypeNames[static_cast<size_t>(value)];
}

const char* ToString(VerticalHorizontalDiagonal mask) {
    const int value = static_cast<int>(mask);
    if (value < 0 || value >= static_cast<int>(kMaskNames.size())) _LMR::ThrowArgumentOutOfRange("mask", value);
    return kMaskNames[static_cast<size_t>(value)];
}

SubWallType SubWallTypeFromString(std::string_view name) {
    // The match is exact, case included, and the position found is itself the enum value.
    for (size_t i = 0; i < kSubWallTypeNames.size(); ++i)
        if (name == kSubWallTypeNames[i]) return static_cast<SubWallType>(i);
    _LMR::ThrowArgumentOutOfRange("name", name);
}

VerticalHorizontalDiagonal NeighbourMaskFromString(std::string_view name) {
    for (size_t i = 0; i < kMaskNames.size(); ++i)
        if (name == kMaskNames[i]) return static_cast<VerticalHorizontalDiagonal>(i);
    _LMR::ThrowArgumentOutOfRange("name", name);
}

bool WallSettings::TryGetType(VerticalHorizontalDiagonal mask, SubWallType& subWallType) const {
    const SubWallType* found = engine::Lookup(maskToType, mask);
    // On a miss the caller's variable keeps its old value.
    if (found) subWallType = *found;
    return found != nullptr;
}

bool WallSettings::TryGetPrefab(SubWallType type, const engine::Prefab*& prefab) const {
    const engine::Prefab* const* found = engine::Lookup(typeToPrefab, type);
    // A null entry counts as a miss, so a true result comes with a non-null template.
    if (!found || !*found) return false;
    prefab = *found;
    return true;
}

bool WallSettings::IsCornerType(SubWallType subWallType) {
    switch (subWallType) {
        case SubWallType::Full:
        case SubWallType::Corner:
        case SubWallType::Inner:
        case SubWallType::SpecialCorner:
            return true;
        case SubWallType::Vertical:
        case SubWallType::Horizontal:
            return false;
    }
    _LMR::ThrowArgumentOutOfRange("subWallType", static_cast<long long>(subWallType));
}

engine::Vec3 WallSettings::ConvertToPositionOffset(SubWallType subWallType, CornerType subPosition) const {
    const float d = defaultPositionOffset;
    const float s = straightPositionOffset;
    // Across its run a straight piece uses s: a Horizontal piece's z, a Vertical piece's x.
    float x = d;
    float z = d;
    // IsCornerType throws for an unknown kind, so the else below can only mean Vertical. With the
    // default offsets a Horizontal piece in TopRight ends up at x = 0.25, z = 0.1875.
    if (!IsCornerType(subWallType)) {
        if (subWallType == SubWallType::Horizontal) z = s;
        else x = s;
    }
    switch (subPosition) {
        case CornerType::TopLeft:
            return {-x, 0.0f, z};
        case CornerType::TopRight:
            return {x, 0.0f, z};
        case CornerType::BottomLeft:
            return {-x, 0.0f, -z};
        case CornerType::BottomRight:
            return {x, 0.0f, -z};
        case CornerType::None:
            break;
    }
    ThrowBadQuarter(subPosition);
}

engine::Vec3 WallSettings::ConvertToRotation(SubWallType subWallType, CornerType subPosition) {
    // Degrees about the vertical axis for TopLeft, TopRight, BottomLeft, BottomRight.
    static constexpr float kCornerLike[4] = {0.0f, 90.0f, 270.0f, 180.0f};
    // A horizontal run is drawn open above, so only the two bottom quarters need the half turn; a
    // vertical run is open to the left, so only the two right ones do.
    static constexpr float kHorizontal[4] = {0.0f, 0.0f, 180.0f, 180.0f};
    static constexpr float kVertical[4] = {0.0f, 180.0f, 0.0f, 180.0f};
    int quarter = -1;
    switch (subPosition) {
        case CornerType::TopLeft:
            quarter = 0;
            break;
        case CornerType::TopRight:
            quarter = 1;
            break;
        case CornerType::BottomLeft:
            quarter = 2;
            break;
        case CornerType::BottomRight:
            quarter = 3;
            break;
        case CornerType::None:
            break;
    }
    // Checked before the table is read, so the index below is 0 to 3.
    if (quarter < 0) ThrowBadQuarter(subPosition);
    const float* table = IsCornerType(subWallType)                ? kCornerLike
                         : subWallType == SubWallType::Horizontal ? kHorizontal
                                                                  : kVertical;
    return {0.0f, table[quarter], 0.0f};
}

void WallSettings::ReportUnknownPrefab(SubWallType type, const std::string& name) const {
    engine::Log::Error(
        fmt::format("Wall settings '{}': no prefab named '{}' for the {} piece", Name(), name, ToString(type)));
}
