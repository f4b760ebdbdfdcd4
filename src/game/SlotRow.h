#pragma once
// The slot row as a character on its trip sees it: where the slots are and the round (the count of
// part starts). The stack manager is the row and registers itself as the scene's SlotRow, so a
// character needs neither the manager's header nor its singleton; otherwise the two talk through
// the character's trip announcements (ReachedExit, Landed) and the manager's answers (a slot
// granted with SetCanJump, or TurnAway).
#include <cstdint>

#include "engine/core/Math.h"

class SlotRow {
public:
    virtual int WayPointCount() const = 0;
    // World position of slot `index`; the exit point for an index without a live slot.
    virtual engine::Vec3 WayPointPosition(int index) const = 0;
    // Counts part starts; a character remembers it when it is spawned and when it sets out.
    virtual uint32_t Round() const = 0;

protected:
    ~SlotRow() = default;
};
