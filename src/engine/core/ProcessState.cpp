/*
 * Keeps a process-wide list of callbacks and runs them in registration order to return static
 * state to its start, then reseeds the global random generator.
 */
#include "engine/core/ProcessState.h"

#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace engine {

namespace {
struct Hook {
    int id;
    std::function<void()> fn;
};
struct Hooks {
    std::vector<Hook> list;
    int nextId = 1;
};
// Built on first use, so a ResetHook at namespace scope in another source file can register during
// static initialisation.
Hooks& All() {
    static Hooks hooks;
    return hooks;
}
}  // namespace

int AddResetHook(std::function<void()> fn) {
    Hooks& h = All();
    int id = h.nextId++;
    h.list.push_back({id, std::move(fn)});
    return id;
}

void RemoveResetHook(int id) {
    auto& v = All().list;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].id == id) {
            v.erase(v.begin() + static_cast<long>(i));
            return;
        }
}

void ResetProcessState() {
    auto& v = All().list;
    for (size_t i = 0; i < v.size(); ++i) v[i].fn();
    Random::InitState(5489u);
}

ResetHook::ResetHook(std::function<void()> fn) { AddResetHook(std::move(fn)); }

}  // namespace engine
