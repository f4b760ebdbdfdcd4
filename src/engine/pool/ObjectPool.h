#pragma once
// Named prefabs and the object pool. A prefab is a template: a factory that builds a GameObject
// with its components and designer values. The pool hands out copies and takes them back:
// a despawned copy is told (OnDespawn), made inactive and detached, and the next Spawn of the same
// prefab reuses it (and tells it OnSpawn).
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

struct Prefab {
    std::string name;
    // Builds a new, active copy in the scene (children included). Returns null on failure.
    std::function<GameObject*(Scene&)> build;
};

class ObjectPool {
public:
    explicit ObjectPool(Scene& scene) : _scene(scene) { _delayed.reserve(256); }
    ~ObjectPool();

    // The pool of the current scene.
    static ObjectPool& Current();

    // A copy of prefab at a world position and rotation, under parent (local values follow from
    // the world ones). Logs an error and returns null when the prefab cannot build.
    GameObject* Spawn(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* Spawn(const Prefab& prefab, Transform* parent = nullptr) {
        return Spawn(prefab, parent ? parent->Position() : Vec3(0.0f), parent ? parent->Rotation() : QuatIdentity(),
                     parent);
    }
    template <typename T>
    T* Spawn(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr) {
        GameObject* o = Spawn(prefab, position, rotation, parent);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Takes the object back now. An object that did not come from the pool is destroyed instead.
    void Despawn(GameObject* object);
    void Despawn(Component* component) {
        if (component) Despawn(&component->gameObject());
    }
    // Takes the object back after delay seconds of game time, unless it was taken back (and maybe
    // handed out again) in the meantime.
    void Despawn(GameObject* object, float delaySeconds);

    // Frame loop: runs the delayed despawns that are due.
    void Update();

    // Builds copies of the template until `count` wait in the pool, with room for that many more
    // delayed returns: spawning up to `count` of them in play then builds and allocates nothing.
    void Prewarm(const Prefab& prefab, int count);

    int FreeCount(const Prefab& prefab) const;
    int PendingDelayedCount() const { return static_cast<int>(_delayed.size()); }
    // Destroys every copy waiting in the pool.
    void ClearFree();

private:
    struct Delayed {
        Ref<GameObject> object;
        uint32_t generation;
        double due;
    };
    Scene& _scene;
    std::unordered_map<const Prefab*, std::vector<Ref<GameObject>>> _free;
    std::vector<Delayed> _delayed;
    // The soonest of the delayed returns (infinity when none waits): most frames check only this.
    double _earliestDue = std::numeric_limits<double>::infinity();
    std::unordered_map<const Prefab*, int> _built;  // copies made of each template
};

}  // namespace engine
