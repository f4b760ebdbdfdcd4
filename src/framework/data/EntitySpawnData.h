#pragma once
// A request to create one entity of a type.
namespace _LMR {

class EntityType;

struct EntitySpawnData {
    explicit EntitySpawnData(const EntityType* entityType) : type(entityType) {}
    virtual ~EntitySpawnData() = default;
    EntitySpawnData(const EntitySpawnData&) = default;
    EntitySpawnData& operator=(const EntitySpawnData&) = default;

    // Set at construction; never changed afterwards.
    const EntityType* type;
};

}  // namespace _LMR
