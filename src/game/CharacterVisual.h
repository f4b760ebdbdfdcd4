#pragma once
// The looks of a character: its ready and inactive models, the shadow on one of its bones, and
// its animation controller, which every character's animation offers with the bool parameters
// "IsReady" and "IsMoving" and the triggers "FromOtherEntity", "Open", "Match", "Angry", "Lose".
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class CharacterVisual : public engine::Component {
public:
    // Authored. The two models may be one and the same object; the animation controller may be absent.
    void SetReadyVisual(engine::GameObject* model) { _readyVisual = model; }
    void SetInactiveVisual(engine::GameObject* model) { _inactiveVisual = model; }
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    // Name of the shadow object found under the animation controller's object; shown only while ready.
    void SetBoneShadowName(std::string name) { _boneShadowName = std::move(name); }

    engine::GameObject* ReadyVisual() const { return _readyVisual.Get(); }
    engine::GameObject* InactiveVisual() const { return _inactiveVisual.Get(); }
    engine::Animator* Animator() const { return _animator.Get(); }

    // Shows the model of the state; tells the animation only when that model was hidden.
    void Switch(bool isReady);
    // Back to the initial animation state, then the arrival out of a pipe.
    void SpawnFromOtherEntity();
    void MoveAnim();
    void Stop();
    void OpenClose();
    void Match();
    void Angry();
    void LoseAnim();
    // Back to the initial animation state.
    void Clear();

private:
    engine::GameObject* FindBoneShadow() const;

    engine::Ref<engine::GameObject> _readyVisual;
    engine::Ref<engine::GameObject> _inactiveVisual;
    engine::Ref<engine::Animator> _animator;
    std::string _boneShadowName;
};
