#pragma once
// The looks of a character: its ready and inactive models, the shadow on one of its bones, and
// its animation controller, which every character's animation offers with the bool parameters
// "IsReady" and "IsMoving" and the triggers "FromOtherEntity", "Open", "Match", "Angry", "Lose".
//
// The two models may be two objects, each shown only in its state, or one object whose figure
// renderer draws the ready or the inactive look (the game's characters: one object and one
// renderer fewer for each of them).
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Emblem.h"
#include "engine/render/MeshRenderer.h"

// How a character's figure looks in one state, when one renderer draws both states.
struct FigureLook {
    engine::Color color = engine::Color::White();
    engine::FigureFace face = engine::FigureFace::None;
    engine::Vec3 scale{1.0f};  // of the mesh inside its model

    friend bool operator==(const FigureLook&, const FigureLook&) = default;
};

// Both looks, shared by every character of a type.
struct FigureLooks {
    FigureLook ready;
    FigureLook inactive;

    const FigureLook& Of(bool isReady) const { return isReady ? ready : inactive; }
};

class CharacterVisual : public engine::Component {
public:
    // Authored. The two models may be one and the same object; the animation controller may be absent.
    void SetReadyVisual(engine::GameObject* model) { _readyVisual = model; }
    void SetInactiveVisual(engine::GameObject* model) { _inactiveVisual = model; }
    void SetAnimator(engine::Animator* animator) { _animator = animator; }
    // Name of the shadow object found under the animation controller's object; shown only while ready.
    void SetBoneShadowName(std::string name) { _boneShadowName = std::move(name); }
    // Authored, when the ready and the inactive model are one object: the renderer that draws its
    // figure, and the two looks it draws. The figure shows the ready look from here on.
    void SetFigure(engine::MeshRenderer* figure, std::shared_ptr<const FigureLooks> looks);

    engine::GameObject* ReadyVisual() const { return _readyVisual.Get(); }
    engine::GameObject* InactiveVisual() const { return _inactiveVisual.Get(); }
    engine::Animator* Animator() const { return _animator.Get(); }
    // The renderer drawing both looks, and the looks, when one model is both (else null).
    engine::MeshRenderer* Figure() const { return _figure.Get(); }
    const FigureLooks* Looks() const { return _looks.get(); }
    // Whether the figure draws its ready look now (true without a figure).
    bool FigureShowsReadyLook() const { return _figureShowsReady; }
    // The renderer that draws the character's figure now: the figure, or else the renderer on the
    // model of the state (null when that model is hidden or has none).
    engine::MeshRenderer* ShownFigure(bool isReady) const;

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
    void ShowLook(bool isReady);

    engine::Ref<engine::GameObject> _readyVisual;
    engine::Ref<engine::GameObject> _inactiveVisual;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::MeshRenderer> _figure;
    std::shared_ptr<const FigureLooks> _looks;
    std::string _boneShadowName;
    bool _figureShowsReady = true;
};
