/*
 * Keeps the models, the figure's look, the bone shadow and the animator in step with one ready
 * flag. Switch handles a change of state: it first notes whether the wanted state is already on
 * show, then toggles the models, redraws a shared figure through ShowLook, sets the shadow, and
 * last tells the animator if the state was not showing. The animation calls after it only set
 * parameters or rebind, and do nothing without an animator.
 */
#include "game/CharacterVisual.h"

#include "engine/core/Transform.h"

namespace {

// Depth first: a child's whole subtree is searched before its next sibling, so among duplicate
// names the first in that order wins. The parent itself is not compared.
engine::Transform* FindInChildren(engine::Transform& parent, std::string_view name) {
    for (engine::Transform* child : parent.Children()) {
        if (child->gameObject().Name() == name) return child;
        if (engine::Transform* found = FindInChildren(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

engine::GameObject* CharacterVisual::FindBoneShadow() const {
    if (!_animator || _boneShadowName.empty()) return nullptr;
    engine::Transform* shadow = FindInChildren(_animator->transform(), _boneShadowName);
    return shadow ? &shadow->gameObject() : nullptr;
}

void CharacterVisual::SetFigure(engine::MeshRenderer* figure, std::shared_ptr<const FigureLooks> looks) {
    _figure = figure;
    _looks = std::move(looks);
    ShowLook(true);
}

void CharacterVisual::ShowLook(bool isReady) {
    _figureShowsReady = isReady;
    engine::MeshRenderer* figure = _figure.Get();
    if (!figure || !_looks) return;
    const FigureLook& look = _looks->Of(isReady);
    figure->SetColor(look.color);
    figure->SetFace(look.face);
    figure->SetMeshScale(look.scale);
}

engine::MeshRenderer* CharacterVisual::ShownFigure(bool isReady) const {
    if (_figure && _looks) return _figure.Get();
    engine::GameObject* shown = isReady ? _readyVisual.Get() : _inactiveVisual.Get();
    return shown && shown->ActiveSelf() ? shown->GetComponent<engine::MeshRenderer>() : nullptr;
}

void CharacterVisual::Switch(bool isReady) {
    engine::GameObject* wanted = isReady ? _readyVisual.Get() : _inactiveVisual.Get();
    // Read before the SetActive calls below, which would otherwise hide that the model was off.
    bool wasShowing = wanted != nullptr && wanted->ActiveSelf();
    // A shared object must not be toggled: for isReady false the second call would switch off what
    // the first switched on.
    if (_readyVisual.Get() != _inactiveVisual.Get()) {
        if (_inactiveVisual) _inactiveVisual->SetActive(!isReady);
        if (_readyVisual) _readyVisual->SetActive(isReady);
    }
    // One model for both states: it shows the state's look, and "shows" means that look.
    if (_figure && _looks) {
        // Compared before ShowLook overwrites the flag. A shared model drawing its ready look
        // makes Switch(false) count as not showing, so the animator is still told.
        wasShowing = wasShowing && _figureShowsReady == isReady;
        if (_figureShowsReady != isReady) ShowLook(isReady);
    }
    if (_animator) {
        if (engine::GameObject* shadow = FindBoneShadow()) shadow->SetActive(isReady);
    }
    if (!wasShowing && _animator) _animator->SetBool("IsReady", isReady);
}

void CharacterVisual::SpawnFromOtherEntity() {
    if (!_animator) return;
    _animator->Rebind();
    _animator->SetTrigger("FromOtherEntity");
}

void CharacterVisual::MoveAnim() {
    if (_animator) _animator->SetBool("IsMoving", true);
}

void CharacterVisual::Stop() {
    if (_animator) _animator->SetBool("IsMoving", false);
}

void CharacterVisual::OpenClose() {
    if (_animator) _animator->SetTrigger("Open");
}

void CharacterVisual::Match() {
    if (_animator) _animator->SetTrigger("Match");
}

void CharacterVisual::Angry() {
    if (_animator) _animator->SetTrigger("Angry");
}

void CharacterVisual::LoseAnim() {
    if (_animator) _animator->SetTrigger("Lose");
}

void CharacterVisual::Clear() {
    if (_animator) _animator->Rebind();
}
