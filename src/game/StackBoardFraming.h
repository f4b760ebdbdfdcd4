#pragma once
// Lays the scene out around each level part's board: the exit point on the front border row, the
// slot row in front of it, the camera's corner markers on the board plus the row, and the camera
// pulled back until all of that fits the screen (any portrait aspect ratio; it refits on resize).
// It runs when a part is announced, before the board is built, so every path search of the part
// already sees the exit where it belongs. Between those it fits again only when something it frames
// by changes: the screen's size, the game's state (the bars differ between home and play), a part
// (whose dots and lesson the bars show) or the row, when told (Refit); a settled frame costs it two
// comparisons.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/core/GameState.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace _LMR {
class CameraTargetPoints;
class LevelData;
class LevelPartData;
}  // namespace _LMR

class StackBoardFraming : public engine::Component {
public:
    struct Settings {
        float slotSpacing = 0.95f;       // world units between slot centres
        float slotRowGap = 1.9f;         // from the exit (front border row) to the slot row
        float cameraPitch = 56.0f;       // degrees below the horizon
        float marginFraction = 0.04f;    // of the screen width, on the left and right
        float topInsetFraction = 0.16f;  // kept free for the level number and buttons
        float bottomInsetFraction = 0.08f;
        float figureHeight = 1.4f;  // tallest thing standing on the board, for the fit
    };
    Settings settings;
    // The free band between the interface's bars, in pixels from the bottom edge (x) and from the
    // top edge (y), asked once a fit and when the screen, the state or the part changes. Unset: the
    // inset fractions of the settings.
    std::function<engine::Vec2()> screenInsets;

    engine::Ref<engine::GameObject> mainWayPoint;
    engine::Ref<engine::GameObject> slotRow;  // parent of the slot waypoints
    std::vector<engine::Ref<engine::GameObject>> slots;
    engine::Ref<engine::Camera> camera;
    engine::Ref<_LMR::CameraTargetPoints> targetPoints;

    // Places everything for a board of width x height cells (cell size 1, centred on the origin).
    void LayOut(int width, int height);
    // Pulls the camera back until the board and the row fit its viewport.
    void FitCamera();
    // The row (its slots or the settings) or the bars changed: lay out and fit again at the next
    // late update.
    void Refit() { _refit = true; }

    engine::Vec3 BoundsMin() const { return _min; }
    engine::Vec3 BoundsMax() const { return _max; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnLoadLevelPart(const _LMR::LevelData* level, const _LMR::LevelPartData* part, int index);
    void OnGameStateChanged(_LMR::GameState state);
    // The free band of the screen, bottom and top edges in pixels from the bottom, for insets as
    // screenInsets gave them.
    struct Band {
        float left, right, bottom, top;
    };
    Band BandFor(engine::Vec2 insets) const;
    engine::Vec2 Insets() const;
    bool Fits(engine::Vec3 cameraPosition, engine::Quat rotation, const Band& band) const;
    // What the fit was made for: the camera's pixels and the canvas' size.
    engine::Vec4 ScreenNow() const;

    engine::Vec3 _min{0.0f}, _max{0.0f};
    engine::Int2 _board{0, 0};
    engine::Vec4 _fittedScreen{0.0f};
    engine::Vec2 _fittedInsets{0.0f};
    bool _laidOut = false;
    // Ask the bars again at the next late update (a part or the state changed: what the bars show
    // is set by the same announcement, perhaps after this one heard it).
    bool _askBars = false;
    bool _refit = false;
};
