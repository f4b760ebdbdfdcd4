#pragma once
// The scene owns every GameObject and drives the component hooks. One scene is current at a
// time (Scene::Current()), which is where pooled objects and effects are created.
//
// Building a scene: create objects and add components while the scene has not begun; then
// Begin() gives every component Awake, then every one OnEnable, before any first frame.
// After Begin(), new components get Awake and OnEnable at once and Start before their next Update.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class ObjectPool;

// One address per type, so finding a scene's part or service is a pointer comparison. (Comparing
// type_info objects compares the types' names when they differ.) Not const, so that no linker
// may fold two of them into one.
template <typename T>
inline char kSceneTypeKey = 0;
using SceneTypeKey = const char*;
template <typename T>
constexpr SceneTypeKey SceneKeyOf() {
    return &kSceneTypeKey<T>;
}

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current();
    void MakeCurrent();

    GameObject* CreateObject(std::string_view name, Transform* parent = nullptr);
    // Marks the object (and its children) destroyed at once: OnDisable, OnDestroy, routines
    // stopped, Refs read null. The memory is freed in the frame's destruction phase.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    void Begin();
    bool HasBegun() const { return _begun; }

    // Frame loop phases.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunDestruction();
    void SendApplicationFocus(bool hasFocus);

    RoutineScheduler& Routines() { return _routines; }
    ObjectPool& Pool() { return *_pool; }

    // Parts of the engine that belong to one scene and live as long as it does (its tweens, its
    // particle systems): one T per scene, made on first use, gone with the scene after its objects.
    template <typename T>
    T& Local() {
        for (const LocalSlot& slot : _locals)
            if (slot.type == SceneKeyOf<T>()) return *static_cast<T*>(slot.object.get());
        _locals.push_back(LocalSlot{SceneKeyOf<T>(), LocalPtr(new T(), [](void* p) { delete static_cast<T*>(p); })});
        return *static_cast<T*>(_locals.back().object.get());
    }

    // Services of this scene, one per type: a component registers what it provides, under its own
    // type or an interface it implements, and others ask the scene instead of a process-wide slot.
    // Registering a type again replaces it; a component's services go when it is destroyed.
    template <typename T>
    void RegisterService(T* service, Component& owner) {
        owner._providesService = true;
        for (ServiceSlot& slot : _services)
            if (slot.type == SceneKeyOf<T>()) {
                slot = ServiceSlot{slot.type, service, Ref<Component>(&owner)};
                return;
            }
        _services.push_back(ServiceSlot{SceneKeyOf<T>(), service, Ref<Component>(&owner)});
    }
    // The service registered under T, or none.
    template <typename T>
    T* Service() const {
        for (const ServiceSlot& slot : _services)
            if (slot.type == SceneKeyOf<T>()) return slot.owner ? static_cast<T*>(slot.service) : nullptr;
        return nullptr;
    }
    // Root objects (no parent), in creation order.
    void GetRootObjects(std::vector<GameObject*>& out) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
    GameObject* Find(std::string_view name) const;  // first live object with that name

    template <typename T>
    T* FindComponent() const {
        for (auto& o : _objects)
            if (!o->IsDestroyed())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    void FindComponents(std::vector<T*>& out) const {
        for (auto& o : _objects)
            if (!o->IsDestroyed()) o->GetComponents<T>(out);
    }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* c);
    void QueueStart(Component* c);
    void DestroyRecursive(GameObject* object);
    void DestroyComponent(Component* c);
    void RemoveServicesOf(const Component* owner);
    // Calls `hook` of every started, enabled, live component of `list`; drops those that do not
    // override it. Components created meanwhile join the list after the ones called.
    template <typename Hook, typename Overrides>
    void RunHook(std::vector<Component*>& list, Hook hook, Overrides overrides);

    struct ServiceSlot {
        SceneTypeKey type;
        void* service;
        Ref<Component> owner;
    };

    using LocalPtr = std::unique_ptr<void, void (*)(void*)>;
    struct LocalSlot {
        SceneTypeKey type;
        LocalPtr object;
    };

    // First member: its parts outlive every object of the scene.
    std::vector<LocalSlot> _locals;
    std::vector<ServiceSlot> _services;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;  // creation order
    // The components whose Update / LateUpdate may do something, in creation order: each
    // component is dropped from its list once its hook turns out to be the empty base version.
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Component*> _pendingStarts;
    std::unique_ptr<ObjectPool> _pool;
    RoutineScheduler _routines;
    bool _begun = false;
    bool _hasDestroyed = false;
};

}  // namespace engine
