#pragma once
// A pipe: it stays for the whole level part, blocks its cell and faces one neighbouring cell, its
// output. Each time the stack in the output cell is tapped away it releases its next group of
// characters into that cell (they come out of the pipe, turned its way). A counter over it shows
// how many groups are still to come.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"
#include "framework/data/GridEntitySpawnData.h"
#include "game/IObservable.h"
#include "game/StackGridEntity.h"

class PipeObstacle : public StackGridEntity, public IObservable {
public:
    static constexpr StackEntityKind kKind = StackEntityKind::Pipe;
    PipeObstacle() : StackGridEntity(kKind) {}

    // Authored: the pipe's model (turned to look away from its output) and its counter.
    void SetVisual(engine::GameObject* visual) { _visual = visual; }
    void SetText(engine::WorldText* text) { _text = text; }
    engine::GameObject* Visual() const { return _visual.Get(); }
    engine::WorldText* Text() const { return _text.Get(); }

    // The next group to release; the number of groups once all are out.
    int pipeIndex = 0;

    // Keeps the record (pipeContent: the groups in order; pipeOrientation: the step from the
    // pipe's cell to its output), turns the model and shows the number of groups.
    void Initialize(const _LMR::EntitySpawnData& entitySpawnData) override;
    // Releases the next group when gridPos is the output cell and groups are left; taps on the
    // other neighbours, and taps once the pipe is empty, change nothing.
    void TryToReact(engine::Int2 gridPos) override;
    // A pooled pipe starts full again.
    void OnDespawn() override;

    const std::optional<_LMR::GridEntitySpawnData>& StackData() const { return _stackData; }
    int GroupCount() const;
    int GroupsLeft() const { return GroupCount() - pipeIndex; }
    // The pipe's cell position plus its orientation.
    engine::Int2 OutputPosition() const;

private:
    void ShowCounter(int groupsLeft);

    engine::Ref<engine::GameObject> _visual;
    engine::Ref<engine::WorldText> _text;
    std::optional<_LMR::GridEntitySpawnData> _stackData;
};
