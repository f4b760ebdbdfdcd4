#pragma once
// A request to create one entity of a type.
namespace _LMR {

class EntityType;
struct GridEntitySpawnData;

struct EntitySpawnData {
    explicit EntitySpawnData(const EntityType* entityType) : type(entityType) {}
    virtual ~EntitySpawnData() = default;
    EntitySpawnData(const EntitySpawnData&) = default;
    EntitySpawnData& operator=(const EntitySpawnData&) = default;

    // The request as one for a cell of the board, or none when it is another kind.
    virtual const GridEntitySpawnData* AsGrid() const { return nullptr; }

    // Set at construction; never changed afterwards.
    const EntityType* type;
};

}  // namespace _LMR
