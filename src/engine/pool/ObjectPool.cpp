#include "engine/pool/ObjectPool.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
void Notify(GameObject& o, bool spawn) {
    // Copy the list first: a handler may add components. A handler may also spawn or despawn in
    // turn, so every depth of that has a list of its own, kept for the next time: once grown,
    // spawning and despawning allocate nothing here.
    static std::vector<std::vector<Component*>> lists;
    static size_t depth = 0;
    struct Level {
        size_t index;
        Level() : index(depth++) {}
        ~Level() { --depth; }
    } level;
    if (lists.size() <= level.index) lists.emplace_back();
    lists[level.index].clear();
    o.GetComponentsInChildren<Component>(lists[level.index], true);
    // By index: deeper levels may add lists, which moves this one (its elements stay).
    for (size_t i = 0; i < lists[level.index].size(); ++i) {
        Component* c = lists[level.index][i];
        if (!c->IsAlive()) continue;
        if (spawn) c->OnSpawn();
        else c->OnDespawn();
    }
}
}  // namespace

ObjectPool::~ObjectPool() = default;

ObjectPool& ObjectPool::Current() { return Scene::Current()->Pool(); }

GameObject* ObjectPool::Spawn(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* object = nullptr;
    auto it = _free.find(&prefab);
    if (it != _free.end()) {
        auto& list = it->second;
        while (!list.empty() && !object) {
            object = list.back().Get();
            list.pop_back();
        }
    }
    if (object) {
        object->SetInPool(false);
        object->transform().SetParent(parent, false);
        object->transform().SetPosition(position);
        object->transform().SetRotation(rotation);
        object->SetActive(true);
    } else {
        if (!prefab.build) {
            Log::Error("ObjectPool: prefab '" + prefab.name + "' has no template to build from");
            return nullptr;
        }
        object = prefab.build(_scene);
        if (!object) {
            Log::Error("ObjectPool: prefab '" + prefab.name + "' failed to build");
            return nullptr;
        }
        object->SetSourcePrefab(&prefab);
        // The free list has room for every copy built, so taking one back never grows it.
        std::vector<Ref<GameObject>>& list = _free[&prefab];
        // Grown by half: a board of thousands of characters keeps one list entry of room per copy
        // it built, and a quarter of that spare on average rather than a half.
        if (list.capacity() < static_cast<size_t>(++_built[&prefab]))
            list.reserve(list.capacity() + list.capacity() / 2 + 8);
        object->transform().SetParent(parent, false);
        object->transform().SetPosition(position);
        object->transform().SetRotation(rotation);
        object->SetActive(true);
    }
    object->BumpPoolGeneration();
    Notify(*object, true);
    return object;
}

void ObjectPool::Despawn(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    if (object->IsInPool()) return;  // already back
    const Prefab* prefab = object->SourcePrefab();
    if (!prefab) {
        Log::Warning("ObjectPool: '" + object->Name() + "' was not spawned from the pool; destroying it");
        _scene.Destroy(object);
        return;
    }
    object->BumpPoolGeneration();
    Notify(*object, false);
    object->SetActive(false);
    object->transform().SetParent(nullptr, true);
    object->SetInPool(true);
    _free[prefab].push_back(Ref<GameObject>(object));
}

void ObjectPool::Despawn(GameObject* object, float delaySeconds) {
    if (!object || !object->IsAlive() || object->IsInPool()) return;
    if (delaySeconds <= 0.0f) {
        Despawn(object);
        return;
    }
    const double due = Time::SecondsD() + delaySeconds;
    _delayed.push_back({Ref<GameObject>(object), object->PoolGeneration(), due});
    _earliestDue = std::min(_earliestDue, due);
}

void ObjectPool::Update() {
    const double now = Time::SecondsD();
    if (now + 1e-6 < _earliestDue) return;  // nothing is due yet (or nothing waits)
    // Despawning may queue more delayed despawns: handle the ones that are due now, in order.
    size_t kept = 0;
    const size_t count = _delayed.size();
    for (size_t i = 0; i < count; ++i) {
        Delayed d = _delayed[i];
        if (now + 1e-6 >= d.due) {
            GameObject* o = d.object.Get();
            if (o && o->PoolGeneration() == d.generation && !o->IsInPool()) Despawn(o);
        } else {
            _delayed[kept++] = d;
        }
    }
    // Entries added during the loop sit after `count`.
    for (size_t i = count; i < _delayed.size(); ++i) _delayed[kept++] = _delayed[i];
    _delayed.resize(kept);
    _earliestDue = std::numeric_limits<double>::infinity();
    for (const Delayed& d : _delayed) _earliestDue = std::min(_earliestDue, d.due);
}

void ObjectPool::Prewarm(const Prefab& prefab, int count) {
    if (count <= 0 || !prefab.build) return;
    std::vector<GameObject*> spawned;
    for (int i = FreeCount(prefab); i < count; ++i)
        if (GameObject* o = Spawn(prefab)) spawned.push_back(o);
    for (GameObject* o : spawned) Despawn(o);
    std::vector<Ref<GameObject>>& list = _free[&prefab];
    list.reserve(std::max(list.capacity(), static_cast<size_t>(count) * 2));
    _delayed.reserve(_delayed.size() + static_cast<size_t>(count));
}

int ObjectPool::FreeCount(const Prefab& prefab) const {
    auto it = _free.find(&prefab);
    if (it == _free.end()) return 0;
    int n = 0;
    for (auto& r : it->second) n += r.Get() != nullptr;
    return n;
}

void ObjectPool::ClearFree() {
    for (auto& [prefab, list] : _free)
        for (auto& r : list)
            if (GameObject* o = r.Get()) _scene.Destroy(o);
    _free.clear();
}

}  // namespace engine
