#pragma once
// The procedural animation of a character. It sits on the character's visual, next to the
// animation controller, reads the controller after every frame's updates and poses the one model
// it was given, a child or the visual itself (position, rotation, scale relative to that model's
// rest pose); it never moves the character itself, so walking, jumping and stacking stay the
// character's business.
//
//   idle breathing      always, calmer while the stack is blocked ("IsReady" false)
//   walk bounce         while "IsMoving": a hop per step and a sway from side to side
//   "FromOtherEntity"   pops up out of a pipe: grows from small with an overshoot and a hop
//   "Open"              landing in the slot: squashes and springs back
//   "Match"             spins and shrinks away, and stays gone until the controller is reset
//   "Angry"             a quick shake from side to side
//   "Lose"              a slow head shake with a sag
//
// Every pose follows from the frame clock (Time) alone, so replays under the manual clock are
// identical. Resetting the controller (Rebind) stops every clip and puts the model back at rest.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

struct CharacterAnimationSettings {
    // Idle breathing: the figure swells and settles, about its feet.
    float idlePeriod = 2.4f;          // seconds per breath
    float idleAmplitude = 0.03f;      // height change, as a fraction of the figure's height
    float inactiveIdleFactor = 0.4f;  // a blocked character breathes this much of it
    // Walking.
    float walkStepDuration = 0.26f;  // seconds per hop
    float walkBounceHeight = 0.06f;  // world units
    float walkSwayDegrees = 7.0f;    // roll from side to side, once per two hops
    float walkBlendDuration = 0.1f;  // seconds to fade the walk in or out
    // "FromOtherEntity".
    float popDuration = 0.35f;
    float popStartScale = 0.25f;
    float popHopHeight = 0.3f;
    // "Open".
    float openDuration = 0.32f;
    float openSquash = 0.22f;  // height lost at the deepest squash, as a fraction
    // "Match".
    float matchDuration = 0.4f;
    float matchTurns = 1.0f;  // whole turns about the vertical axis
    float matchEndScale = 0.0f;
    float matchRise = 0.25f;  // world units
    // "Angry".
    float angryDuration = 0.45f;
    float angryDegrees = 12.0f;
    float angryShakesPerSecond = 7.0f;
    // "Lose".
    float loseDuration = 0.9f;
    float loseDegrees = 20.0f;
    float loseShakesPerSecond = 2.5f;
    float loseSag = 0.12f;  // height lost at the middle of the clip, as a fraction
};

class CharacterAnimation : public engine::Component {
public:
    // The one-shot clips, each started by the trigger of the same name.
    enum class Clip : uint8_t { FromOtherEntity, Open, Match, Angry, Lose };
    static constexpr int kClipCount = 5;
    static const char* TriggerName(Clip clip);

    // What the model is moved by, relative to its rest pose, after the last frame.
    struct Pose {
        engine::Vec3 offset{0.0f};        // added to the rest position
        engine::Vec3 eulerDegrees{0.0f};  // turned by, in the model's own frame
        engine::Vec3 scale{1.0f};         // multiplies the rest scale
    };

    // Every character of a prefab shares its settings; the first form keeps a copy of its own.
    void SetSettings(const CharacterAnimationSettings& settings) {
        _settings = std::make_shared<const CharacterAnimationSettings>(settings);
    }
    void SetSettings(std::shared_ptr<const CharacterAnimationSettings> settings) { _settings = std::move(settings); }
    const CharacterAnimationSettings& Settings() const { return _settings ? *_settings : kDefaultSettings; }

    // The animated model; its local pose at this moment becomes its rest pose. Left unset, the
    // first child of this object is taken when the component wakes.
    void SetModel(engine::Transform* model);
    engine::Transform* Model() const;
    // The controller read every frame; left unset, the one on this object.
    void SetAnimator(engine::Animator* animator) { _animator = animator; }

    engine::Vec3 RestPosition() const { return _restPosition; }
    engine::Quat RestRotation() const { return _restRotation; }
    engine::Vec3 RestScale() const { return _restScale; }

    bool IsPlaying(Clip clip) const { return _clipStart[static_cast<int>(clip)] >= 0.0f; }
    // True while any one-shot clip plays (a finished "Match" counts as playing: it holds).
    bool IsPlayingAnyClip() const;
    // 0 standing .. 1 walking.
    float WalkWeight() const { return _walkWeight; }
    const Pose& CurrentPose() const { return _pose; }

    // Stops every clip and puts the model back at its rest pose.
    void ResetToRest();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDespawn() override;

private:
    void ReadTriggers(float now);
    // Looks the controller's parameters up by name once (again when it offers new ones).
    void ResolveParameters(const engine::Animator& animator);
    void UpdateWalk(float now, bool moving);
    Pose Evaluate(float now, bool ready) const;
    void ApplyPose();
    float IdlePhaseHere() const;

    static const CharacterAnimationSettings kDefaultSettings;
    std::shared_ptr<const CharacterAnimationSettings> _settings;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _model;
    engine::Vec3 _restPosition{0.0f};
    engine::Quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 _restScale{1.0f};

    std::array<float, kClipCount> _clipStart{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};  // -1: not playing
    int _seenRebindCount = -1;
    // Parameter indices of the controller they were looked up in.
    const engine::Animator* _resolvedAnimator = nullptr;
    uint32_t _resolvedParameterCount = 0;
    int16_t _isMovingParameter = -1;
    int16_t _isReadyParameter = -1;
    std::array<int16_t, kClipCount> _triggerParameters{-1, -1, -1, -1, -1};
    bool _wasMoving = false;
    float _walkStart = 0.0f;
    float _walkWeight = 0.0f;
    float _idlePhase = 0.0f;  // 0..1, so neighbours do not breathe in step
    Pose _pose;
};
