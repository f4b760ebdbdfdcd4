#pragma once
// A box: it fills its cell and blocks paths until a stack next to it is tapped away (any of the
// four neighbours). Then it bursts and the characters it held stand as a stack in its own cell,
// bottom first, without an arrival animation.
#include <optional>

#include "framework/data/GridEntitySpawnData.h"
#include "game/IObservable.h"
#include "game/StackGridEntity.h"

class BoxObstacle : public StackGridEntity, public IObservable {
public:
    static constexpr StackEntityKind kKind = StackEntityKind::Box;
    BoxObstacle() : StackGridEntity(kKind) {}

    // Keeps the record the box was spawned from; its stackEntityTypes are the contents.
    void Initialize(const _LMR::EntitySpawnData& entitySpawnData) override;
    // Bursts: the effect, the box out of play at once, its cell emptied, then its characters
    // spawned into the cell, entry i on layer i. Where the tap was does not matter.
    void TryToReact(engine::Int2 gridPos) override;

    // The record the box was spawned from, or none before its first Initialize.
    const std::optional<_LMR::GridEntitySpawnData>& StackData() const { return _stackData; }

private:
    std::optional<_LMR::GridEntitySpawnData> _stackData;
};
