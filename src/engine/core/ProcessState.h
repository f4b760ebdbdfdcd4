#pragma once
// Process-wide state (static events, static flags, the clock, the global random
// generator) registers a reset here. Tests call ResetProcessState() so nothing leaks between them.
#include <functional>

namespace engine {

// Registers fn to run on every ResetProcessState(). Returns an id for RemoveResetHook.
int AddResetHook(std::function<void()> fn);
void RemoveResetHook(int id);
void ResetProcessState();

// Declare one at namespace scope (or as a static member) to reset a piece of static state:
//   static engine::ResetHook resetFlags([] { s_flag = false; });
struct ResetHook {
    explicit ResetHook(std::function<void()> fn);
};

}  // namespace engine
