#include "framework/feedback/FxManager.h"

#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"

namespace _LMR {

const FxManager::FxData* FxManager::Find(std::string_view fxName) const {
    // Compared as views so that a request by a literal name allocates nothing.
    for (const auto& [name, data] : _stringToFxPrefab)
        if (name == fxName) return &data;
    return nullptr;
}

void FxManager::Start() {
    // A match shows three at once; a few matches may overlap.
    constexpr int kReady = 8;
    for (const auto& [name, data] : _stringToFxPrefab)
        if (data.prefab) GetScene().Pool().Prewarm(*data.prefab, kReady);
}

engine::GameObject* FxManager::SpawnFx(std::string_view fxName, engine::Vec3 position, engine::Quat rotation,
                                       engine::Transform* parent, float lifetime) {
    const FxData* data = Find(fxName);
    if (!data || !data->prefab) return nullptr;
    engine::ObjectPool& pool = GetScene().Pool();
    engine::GameObject* copy = pool.Spawn(*data->prefab, position + data->offset, rotation, parent);
    if (copy && lifetime != 0.0f) pool.Despawn(copy, lifetime);
    return copy;
}

}  // namespace _LMR
