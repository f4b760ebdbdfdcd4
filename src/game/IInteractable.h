#pragma once
// What a tap reaches: the player input asks the tapped thing to act, and it answers whether it did.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual bool TryToInteract() = 0;
};
