#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/pool/ObjectPool.h"

namespace engine {

namespace {
Scene* s_current = nullptr;
// Starts queued at once that keep their room in the queue: the objects one frame of play creates.
constexpr size_t kKeptStartRoom = 256;
}  // namespace

Scene::Scene() : _pool(std::make_unique<ObjectPool>(*this)) {
    if (!s_current) s_current = this;
}

Scene::~Scene() {
    // Everything is torn down while all objects are still in memory, so OnDisable handlers can
    // unsubscribe from static events safely.
    _routines.StopAll();
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c->_isEnabledNow) {
            c->_isEnabledNow = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (!c->_destroyed) {
            c->_destroyed = true;
            if (c->_awoken) c->OnDestroy();
        }
    }
    _routines.StopAll();
    _pool.reset();
    for (auto& o : _objects) {
        o->_transform._parent = nullptr;
        o->_transform._children.clear();
    }
    _objects.clear();
    if (s_current == this) s_current = nullptr;
}

Scene* Scene::Current() { return s_current; }
void Scene::MakeCurrent() { s_current = this; }

GameObject* Scene::CreateObject(std::string_view name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, name));
    GameObject* o = _objects.back().get();
    if (parent) o->transform().SetParent(parent, false);
    return o;
}

void Scene::Register(Component* c) {
    _components.push_back(c);
    if (c->_overridesUpdate) _updaters.push_back(c);
    if (c->_overridesLateUpdate) _lateUpdaters.push_back(c);
}

void Scene::QueueStart(Component* c) {
    if (c->_startQueued || c->_started) return;
    if (!c->_needsStart) {
        c->_started = true;  // nothing of its own to run before a first frame it has no part in
        return;
    }
    c->_startQueued = true;
    _pendingStarts.push_back(c);
}

void Scene::Begin() {
    if (_begun) return;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (!c->_destroyed && !c->_awoken && c->_gameObject->ActiveInHierarchy()) {
            c->_awoken = true;
            c->Awake();
        }
    }
    _begun = true;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (!c->_destroyed && c->_awoken && c->_enabled && !c->_isEnabledNow && c->_gameObject->ActiveInHierarchy()) {
            c->_isEnabledNow = true;
            c->OnEnable();
            QueueStart(c);
        }
    }
}

void Scene::RunStarts() {
    // Components created by a Start also start in this pass.
    size_t kept = 0;
    for (size_t i = 0; i < _pendingStarts.size(); ++i) {
        Component* c = _pendingStarts[i];
        if (c->_destroyed || c->_started) continue;
        if (!c->_isEnabledNow) {
            _pendingStarts[kept++] = c;  // starts once it is enabled again
            continue;
        }
        c->_started = true;
        c->_startQueued = false;
        c->Start();
    }
    _pendingStarts.resize(std::min(kept, _pendingStarts.size()));
    // A level just built queued thousands; the room they took goes back (it is freed, nothing is
    // allocated) rather than stay with the scene for as long as it lives.
    if (_pendingStarts.empty() && _pendingStarts.capacity() > kKeptStartRoom)
        std::vector<Component*>().swap(_pendingStarts);
}

template <typename Hook, typename Overrides>
void Scene::RunHook(std::vector<Component*>& list, Hook hook, Overrides overrides) {
    // By index: a hook may create components, which appends to the list.
    const size_t count = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->_started && c->_isEnabledNow && !c->_destroyed) (c->*hook)();
        if (overrides(*c)) list[kept++] = c;
    }
    for (size_t i = count; i < list.size(); ++i) list[kept++] = list[i];
    list.resize(kept);
}

void Scene::RunUpdates() {
    RunHook(_updaters, &Component::Update, [](const Component& c) { return c._overridesUpdate; });
}

void Scene::RunLateUpdates() {
    RunHook(_lateUpdaters, &Component::LateUpdate, [](const Component& c) { return c._overridesLateUpdate; });
}

void Scene::SendApplicationFocus(bool hasFocus) {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c->_isEnabledNow && !c->_destroyed) c->OnApplicationFocus(hasFocus);
    }
}

void Scene::DestroyComponent(Component* c) {
    if (c->_destroyed) return;
    if (c->_isEnabledNow) {
        c->_isEnabledNow = false;
        c->OnDisable();
    }
    _routines.StopAllOf(c);
    c->_destroyed = true;
    if (c->_awoken) c->OnDestroy();
    if (c->_providesService) RemoveServicesOf(c);
    c->MarkDead();
    _hasDestroyed = true;
}

void Scene::RemoveServicesOf(const Component* owner) {
    std::erase_if(_services, [owner](const ServiceSlot& slot) { return slot.owner.Get() == owner || !slot.owner; });
}

void Scene::DestroyRecursive(GameObject* o) {
    if (o->_destroyed) return;
    for (auto& c : o->_components) DestroyComponent(c.get());
    o->_destroyed = true;
    o->MarkDead();
    for (size_t i = 0; i < o->_transform.Children().size(); ++i)
        DestroyRecursive(&o->_transform.Children()[i]->gameObject());
    _hasDestroyed = true;
}

void Scene::Destroy(GameObject* object) {
    if (object) DestroyRecursive(object);
}

void Scene::Destroy(Component* component) {
    if (component) DestroyComponent(component);
}

void Scene::RunDestruction() {
    if (!_hasDestroyed) return;
    // An object put under a destroyed one after the Destroy goes with it, as the children it
    // had then did: freeing the parent must not leave it pointing at freed memory.
    for (size_t i = 0; i < _objects.size(); ++i) {
        GameObject* o = _objects[i].get();
        if (!o->_destroyed) continue;
        const auto& children = o->_transform.Children();
        for (size_t c = 0; c < children.size(); ++c) DestroyRecursive(&children[c]->gameObject());
    }
    _hasDestroyed = false;
    auto dead = [](Component* c) { return c->_destroyed; };
    _components.erase(std::remove_if(_components.begin(), _components.end(), dead), _components.end());
    _updaters.erase(std::remove_if(_updaters.begin(), _updaters.end(), dead), _updaters.end());
    _lateUpdaters.erase(std::remove_if(_lateUpdaters.begin(), _lateUpdaters.end(), dead), _lateUpdaters.end());
    _pendingStarts.erase(std::remove_if(_pendingStarts.begin(), _pendingStarts.end(), dead), _pendingStarts.end());
    for (auto& o : _objects) {
        if (o->_destroyed) {
            Transform* parent = o->_transform.Parent();
            if (parent && !parent->gameObject()._destroyed) {
                auto& s = parent->_children;
                s.erase(std::remove(s.begin(), s.end(), &o->_transform), s.end());
            }
            o->_transform._parent = nullptr;
            o->_transform._children.clear();
        } else {
            auto& comps = o->_components;
            comps.erase(std::remove_if(comps.begin(), comps.end(),
                                       [](const std::unique_ptr<Component>& c) { return c->_destroyed; }),
                        comps.end());
        }
    }
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->_destroyed; }),
                   _objects.end());
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (auto& o : _objects)
        if (!o->_destroyed && !o->_transform.Parent()) out.push_back(o.get());
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : _objects)
        if (!o->_destroyed && o->Name() == name) return o.get();
    return nullptr;
}

}  // namespace engine
