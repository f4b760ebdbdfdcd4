#pragma once
// Owns the tweens of one scene and advances them, once per frame, in the order they were created
// (a tween made paused keeps its place). Every scene has its own (Scene::Local), and a scene that
// ends drops its tweens silently. Instance() is the current scene's; Tweens::Install(loop)
// attaches Update of the loop's scene's manager to the loop's Tweens phase.
//
// Tweens live in slots; a handle names its manager, a slot and the slot's generation, so a handle
// to a freed tween, or to another scene's, never reaches another tween. Killed tweens are freed at the end of the next
// Update, never while a callback may still be running inside one of them. Advancing allocates nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class TweenBase;
}

class TweenManager {
public:
    // The current scene's manager. While no scene is current, one of its own that no frame loop
    // advances (tweens made then never play).
    static TweenManager& Instance();

    // With room for the tweens of a busy board, so play does not grow the tables.
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every playing tween by deltaTime seconds.
    void Update(float deltaTime);

    // Tweens not driven by a sequence and not killed (completed ones kept by SetAutoKill(false) count).
    size_t ActiveCount() const;
    // Kills every tween (completing each first when complete is true).
    void KillAll(bool complete = false);
    // Kills the tweens whose target (or link) is `target`. Returns how many.
    int KillTweensOf(const Object& target, bool complete = false);
    bool IsTweening(const Object& target) const;
    // Drops every tween without any callback.
    void Clear();

    // For the library.
    TweenId Add(std::unique_ptr<detail::TweenBase> tween);
    // The live tween, or null once it is killed or freed.
    detail::TweenBase* Resolve(TweenId id) const;
    void Kill(detail::TweenBase& tween, bool complete);
    void Complete(detail::TweenBase& tween);
    void Restart(detail::TweenBase& tween, bool includeDelay);
    void Rewind(detail::TweenBase& tween, bool includeDelay);
    void Goto(detail::TweenBase& tween, double seconds, bool andPlay);
    void Play(detail::TweenBase& tween);

private:
    struct Slot {
        std::unique_ptr<detail::TweenBase> tween;
        uint32_t generation = 1;
    };

    void KillTree(detail::TweenBase& tween, bool runCallbacks);
    void RunKillCallbacks(detail::TweenBase& tween);
    void Free(uint32_t index);
    void Compact();
    bool Refers(detail::TweenBase& tween, const Object& target) const;

    // No two managers of the process share a number (it would take four billion scenes).
    const uint32_t _number;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    std::vector<uint32_t> _roots;  // slot indices, in creation order
    int _depth = 0;                // > 0 while tweens are being advanced or controlled
    bool _needsCompact = false;
};

}  // namespace engine
