#pragma once
// How a wall cell is dressed. Each wall is drawn as four quarter pieces, one per quarter of its
// cell. A quarter looks at three neighbours (the one above or below it, the one beside it and the
// one at its corner); that mask picks the piece kind, the kind picks the piece's template, and the
// kind and quarter fix where the piece sits and which way it turns. So neighbouring walls join
// into one continuous shape.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "framework/data/DataAsset.h"
#include "framework/grid/CornerType.h"

namespace engine {
struct Prefab;
}

// The shape of one quarter piece. Full, Corner, Inner and SpecialCorner sit in the middle of their
// quarter ("corner-like"); Vertical and Horizontal are straight runs pulled towards the cell's
// middle line.
enum class SubWallType : int { Full = 0, Corner = 1, Vertical = 2, Horizontal = 3, Inner = 4, SpecialCorner = 5 };

// Which of a quarter's three neighbours are walls, as flags.
enum class VerticalHorizontalDiagonal : int {
    None = 0,
    Vertical = 1,
    Horizontal = 2,
    VerticalHorizontal = 3,
    Diagonal = 4,
    VerticalDiagonal = 5,
    HorizontalDiagonal = 6,
    VerticalHorizontalDiagonal = 7,
};

constexpr VerticalHorizontalDiagonal operator|(VerticalHorizontalDiagonal a, VerticalHorizontalDiagonal b) {
    return static_cast<VerticalHorizontalDiagonal>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr std::array<SubWallType, 6> kAllSubWallTypes = {SubWallType::Full,     SubWallType::Corner,
                                                         SubWallType::Vertical, SubWallType::Horizontal,
                                                         SubWallType::Inner,    SubWallType::SpecialCorner};
constexpr std::array<VerticalHorizontalDiagonal, 8> kAllNeighbourMasks = {
    VerticalHorizontalDiagonal::None,
    VerticalHorizontalDiagonal::Vertical,
    VerticalHorizontalDiagonal::Horizontal,
    VerticalHorizontalDiagonal::VerticalHorizontal,
    VerticalHorizontalDiagonal::Diagonal,
    VerticalHorizontalDiagonal::VerticalDiagonal,
    VerticalHorizontalDiagonal::HorizontalDiagonal,
    VerticalHorizontalDiagonal::VerticalHorizontalDiagonal,
};

// Names as the wall settings file writes them ("Full", "HorizontalDiagonal"...). The converters
// throw std::out_of_range naming the parameter and the value.
const char* ToString(SubWallType type);
const char* ToString(VerticalHorizontalDiagonal mask);
SubWallType SubWallTypeFromString(std::string_view name);
VerticalHorizontalDiagonal NeighbourMaskFromString(std::string_view name);

class WallSettings : public _LMR::DataAsset {
public:
    using DataAsset::DataAsset;
    using PrefabTable = engine::OrderedMap<SubWallType, const engine::Prefab*>;
    using PrefabNameTable = engine::OrderedMap<SubWallType, std::string>;
    using TypeTable = engine::OrderedMap<VerticalHorizontalDiagonal, SubWallType>;

    float WallScale() const { return wallScale; }
    engine::Vec3 PositionOffset() const { return positionOffset; }

    // The kind chosen for a quarter's neighbour mask; false when the table has no entry.
    bool TryGetType(VerticalHorizontalDiagonal mask, SubWallType& subWallType) const;
    // The template of a kind; false when there is none (no entry, or an entry not bound yet).
    bool TryGetPrefab(SubWallType type, const engine::Prefab*& prefab) const;

    // Where a piece of this kind sits in quarter subPosition, from the cell's centre, before the
    // wall scale: corner-like kinds in the middle of the quarter (+-d, +-d), straight kinds at the
    // reduced offset s across their run. y is always 0. A quarter other than the four throws
    // std::out_of_range naming "subPosition".
    engine::Vec3 ConvertToPositionOffset(SubWallType subWallType, _LMR::CornerType subPosition) const;
    // Euler angles in degrees (only about the vertical axis) that turn a piece drawn for the top
    // left quarter into quarter subPosition. Throws like ConvertToPositionOffset.
    static engine::Vec3 ConvertToRotation(SubWallType subWallType, _LMR::CornerType subPosition);

    // Resolves typeToPrefabName into typeToPrefab with the app's prefab registry. Returns the
    // number of names the registry did not know (their kinds get no template; each is logged).
    template <typename Resolver>
    int BindPrefabs(Resolver&& resolve) {
        int missing = 0;
        typeToPrefab.clear();
        for (const auto& [type, name] : typeToPrefabName) {
            const engine::Prefab* prefab = resolve(std::string_view(name));
            if (!prefab) {
                ++missing;
                ReportUnknownPrefab(type, name);
                continue;
            }
            typeToPrefab[type] = prefab;
        }
        return missing;
    }

    // "Settings"
    engine::Vec3 positionOffset{0.0f};  // added to every piece's position
    float wallScale = 1.0f;             // scale of the pieces' parent and factor of the quarter offsets
    // "Prefabs": the template of each kind, and the prefab names the asset file gives them.
    PrefabTable typeToPrefab;
    PrefabNameTable typeToPrefabName;
    // "Types": the kind chosen for each neighbour mask.
    TypeTable maskToType;
    // "Debug Settings"
    float defaultPositionOffset = 0.25f;     // d: from the cell's centre to a quarter's centre
    float straightPositionOffset = 0.1875f;  // s: a straight piece's offset across its run

private:
    static bool IsCornerType(SubWallType subWallType);
    void ReportUnknownPrefab(SubWallType type, const std::string& name) const;
};
