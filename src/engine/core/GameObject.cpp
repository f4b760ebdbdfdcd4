#include "engine/core/GameObject.h"

#include <functional>
#include <string_view>
#include <unordered_set>

#include "engine/core/Scene.h"

namespace engine {

namespace {
// Looked up by view: a name already kept is found without making a string of it.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Every name an object ever had, once (the table lives as long as the program: names are few and
// come back level after level). Main thread only, like the scenes.
const std::string* Intern(std::string_view name) {
    static auto* names = [] {
        auto* table = new std::unordered_set<std::string, NameHash, std::equal_to<>>();
        table->reserve(256);  // a scene's worth, so that the first scene does not regrow the table
        return table;
    }();
    if (auto it = names->find(name); it != names->end()) return &*it;
    return &*names->emplace(name).first;
}
}  // namespace

GameObject::GameObject(Scene& scene, std::string_view name) : _scene(&scene), _name(Intern(name)), _transform(*this) {}

void GameObject::SetName(std::string_view name) { _name = Intern(name); }

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (!t->gameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    for (Transform* c : _transform.Children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || _destroyed) return;
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    if (!_scene->HasBegun()) return;  // the scene's start wakes whatever is active then
    const bool now = ActiveInHierarchy();
    if (now != wasActive) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    if (_destroyed) return;
    if (nowActive) {
        // Components first (Awake then OnEnable each), then the children.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_destroyed) continue;
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            // Awake may have destroyed the component (a refused duplicate manager, say).
            if (!c->_destroyed && c->_enabled && !c->_isEnabledNow && ActiveInHierarchy()) {
                c->_isEnabledNow = true;
                c->OnEnable();
                if (!c->_started) _scene->QueueStart(c);
            }
        }
        for (size_t i = 0; i < _transform.Children().size(); ++i) {
            GameObject& child = _transform.Children()[i]->gameObject();
            if (child._activeSelf) child.PropagateActivation(true);
        }
    } else {
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_isEnabledNow) {
                c->_isEnabledNow = false;
                c->OnDisable();
            }
            _scene->Routines().StopAllOf(c);
        }
        for (size_t i = 0; i < _transform.Children().size(); ++i) {
            GameObject& child = _transform.Children()[i]->gameObject();
            if (child._activeSelf) child.PropagateActivation(false);
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    // Most objects have a few components: room for them at the first, not regrown one by one.
    if (_components.capacity() == 0) _components.reserve(kComponentsAtFirst);
    _components.push_back(std::move(c));
    _scene->Register(raw);
    if (_scene->HasBegun() && ActiveInHierarchy() && !_destroyed) {
        raw->_awoken = true;
        raw->Awake();
        if (raw->_enabled && !raw->_destroyed && ActiveInHierarchy()) {
            raw->_isEnabledNow = true;
            raw->OnEnable();
            _scene->QueueStart(raw);
        }
    }
}

}  // namespace engine
