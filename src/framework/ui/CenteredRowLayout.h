#pragma once
// Lines up the active children of a UI object side by side, centred, and fits the object's width
// around them (the level-part dots: as many as the level has parts). It lays out again only when
// the number of active children changes.
#include "engine/core/Component.h"

namespace _LMR {

class CenteredRowLayout : public engine::Component {
public:
    float itemWidth = 40.0f;
    float spacing = 24.0f;
    float padding = 28.0f;  // left and right of the row

    // Lays out now, whatever changed.
    void Refresh();
    int LaidOutCount() const { return _count; }

protected:
    void Start() override { Refresh(); }
    void LateUpdate() override;

private:
    int ActiveChildCount() const;
    int _count = -1;
};

}  // namespace _LMR
