#pragma once
// The record behind one cell of the home screen's level list: the level, its position in the
// container and its position in the list (which shows the last level first). The cell showing
// the record listens to its selection flag.
#include "engine/core/Event.h"

namespace _LMR {

class LevelData;

using SelectedChangedDelegate = engine::Event<bool>;

class HomeCellData {
public:
    HomeCellData(const _LMR::LevelData* levelData, int levelIndex, int dataIndex)
        : LevelData(levelData), LevelIndex(levelIndex), DataIndex(dataIndex) {}
    HomeCellData(const HomeCellData&) = delete;
    HomeCellData& operator=(const HomeCellData&) = delete;

    const _LMR::LevelData* LevelData = nullptr;
    int LevelIndex = 0;  // position in the container, from 0
    int DataIndex = 0;   // position in the list: the container's count - 1 - LevelIndex
    // Told of every change of the selection flag, with the new value.
    SelectedChangedDelegate SelectedChanged;

    bool Selected() const { return _selected; }
    // A new value is stored and then announced; the value it already has changes nothing.
    void SetSelected(bool selected) {
        if (selected == _selected) return;
        _selected = selected;
        SelectedChanged.Raise(selected);
    }

private:
    bool _selected = false;
};

}  // namespace _LMR
