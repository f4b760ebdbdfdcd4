#pragma once
// An obstacle that reacts when the player empties a cell next to it (boxes open, pipes release
// their next group). gridPos is the emptied cell's position.
#include "engine/core/Math.h"

class IObservable {
public:
    virtual ~IObservable() = default;
    virtual void TryToReact(engine::Int2 gridPos) = 0;
};
