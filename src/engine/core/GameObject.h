#pragma once
// A scene object: a name, a layer, an active flag, a Transform and a list of components.
// Objects are created and owned by a Scene (Scene::CreateObject) and destroyed through it.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
struct Prefab;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string_view name);
    ~GameObject() override;

    Scene& GetScene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    // Names are kept once for the whole program (most objects share theirs with many others).
    const std::string& Name() const { return *_name; }
    void SetName(std::string_view name);
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Activating calls Awake (first time) and OnEnable on the components that become active,
    // top-down; deactivating calls OnDisable and stops their routines.
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }

    // Adds a component; it gets Awake and OnEnable at once when the object is active and the
    // scene has started, and Start before its next Update.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        static_cast<Component*>(raw)->NoteHooksOf<T>();
        Attach(std::move(c));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object first. Inactive objects are skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : _transform.Children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() {
        for (Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The prefab this object was built from (set by the pool), or null.
    const Prefab* SourcePrefab() const { return _prefab; }
    void SetSourcePrefab(const Prefab* prefab) { _prefab = prefab; }
    // Changes every time the pool hands the object out or takes it back.
    uint32_t PoolGeneration() const { return _poolGeneration; }
    void BumpPoolGeneration() { ++_poolGeneration; }
    bool IsInPool() const { return _inPool; }
    void SetInPool(bool inPool) { _inPool = inPool; }

private:
    friend class Scene;
    friend class Transform;

    static constexpr size_t kComponentsAtFirst = 4;
    void Attach(std::unique_ptr<Component> c);
    // Runs enable/disable hooks for the subtree when its active-in-hierarchy state changed.
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    void PropagateActivation(bool nowActive);

    // The small fields first: they share the word the base ends in.
    bool _activeSelf = true;
    bool _destroyed = false;
    bool _inPool = false;
    int _layer = 0;
    Scene* _scene;
    const std::string* _name;
    const Prefab* _prefab = nullptr;
    uint32_t _poolGeneration = 0;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
}  // namespace engine
