#pragma once
// A CPU particle system. Particles live in world space in a fixed-capacity buffer (sized by
// `maxParticles`, never grown by the simulation) that the renderer draws as billboards.
//
// The simulation runs in the frame loop's LateUpdate phase (Install adds the hook), for every system
// that is enabled on an active object, in the order they were enabled. It draws its randomness from
// engine::Random, so a fixed seed gives the same particles.
//
// Stop notification: OnStopped is raised once the system is no longer alive (not playing, no particle
// left, and the same for its child systems) after it was stopped or after its emission ended. It is
// raised from the simulation, never from inside Play or Stop.
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/particles/ParticleSettings.h"

namespace engine {

class FrameLoop;

struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    Color startColor;
    Color color;  // current colour, for the renderer
    float startSize = 1.0f;
    float size = 1.0f;  // current size, for the renderer
    float age = 0.0f;
    float lifetime = 1.0f;
};

enum class ParticleStopBehavior {
    StopEmitting,          // the particles already out live on
    StopEmittingAndClear,  // they vanish at once
};

class Scene;
namespace detail {
struct ParticleRegistry;
}

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) : _settings(std::move(settings)) {}
    ~ParticleSystem() override;

    // Adds the simulation of the loop's scene's systems to the loop (once per loop).
    static void Install(FrameLoop& loop);
    // Advances every enabled system of the scene by deltaTime seconds (what the hook runs with the
    // frame time).
    static void SimulateAll(Scene& scene, float deltaTime);

    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }

    // Starts emitting from the beginning of a cycle; particles already out live on. No effect while
    // playing. With withChildren, the systems on child objects play too.
    void Play(bool withChildren = true);
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting, bool withChildren = true);
    // Removes every particle; emission goes on if it was playing.
    void Clear(bool withChildren = true);

    // Between Play and the moment it stops (by Stop, or when emission ended and the last particle died).
    bool IsPlaying() const { return _playing; }
    // Emission is running (after the start delay, within the duration or looping).
    bool IsEmitting() const;
    // Playing or with particles left, counting the child systems too unless told not to.
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return _count; }
    // Seconds into the current emission since Play (start delay included).
    float PlaybackTime() const { return _time; }

    std::span<const Particle> Particles() const { return {_particles.data(), static_cast<size_t>(_count)}; }

    Event<ParticleSystem&> OnStopped;

    // Runs one simulation step of this system alone.
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureCapacity();
    void Emit(int count);
    void EmitOver(float from, float to);
    void Advance(float deltaTime);
    void AgeParticles(float deltaTime);
    void CheckStopped();
    template <typename Fn>
    void ForEachChildSystem(Fn&& fn) const;

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    int _count = 0;
    bool _playing = false;
    bool _emissionDone = false;
    bool _stopNoticePending = false;
    detail::ParticleRegistry* _registry = nullptr;  // the scene's, while enabled
    float _time = 0.0f;                             // seconds since Play
    float _delayLeft = 0.0f;                        // of the start delay
    float _cycleTime = 0.0f;                        // seconds into the current emission cycle
    float _emissionCarry = 0.0f;                    // fraction of a particle owed by the emission rate
};

}  // namespace engine
