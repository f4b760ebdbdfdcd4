#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 1e-3f;
}  // namespace

// A scene's enabled systems in the order they were enabled. Each takes itself out when disabled or
// destroyed; while the list is being walked, a removal only blanks the slot and the list is
// compacted after.
struct detail::ParticleRegistry {
    std::vector<ParticleSystem*> systems;
    int walking = 0;
    bool hasBlanks = false;

    void Add(ParticleSystem* s) { systems.push_back(s); }
    void Remove(ParticleSystem* s) {
        auto it = std::find(systems.begin(), systems.end(), s);
        if (it == systems.end()) return;
        if (walking > 0) {
            *it = nullptr;
            hasBlanks = true;
        } else {
            systems.erase(it);
        }
    }
    void Compact() {
        if (walking > 0 || !hasBlanks) return;
        systems.erase(std::remove(systems.begin(), systems.end(), nullptr), systems.end());
        hasBlanks = false;
    }
};

namespace {
template <typename Fn>
void ForEachSystemBelow(const Transform& parent, Fn& fn) {
    for (Transform* child : parent.Children()) {
        for (const auto& component : child->gameObject().Components())
            if (auto* system = ComponentCast<ParticleSystem>(component.get())) fn(*system);
        ForEachSystemBelow(*child, fn);
    }
}

float RangeOrdered(float a, float b) { return a <= b ? Random::Range(a, b) : Random::Range(b, a); }
}  // namespace

template <typename Fn>
void ParticleSystem::ForEachChildSystem(Fn&& fn) const {
    ForEachSystemBelow(transform(), fn);
}

ParticleSystem::~ParticleSystem() {
    if (_registry) _registry->Remove(this);
}

void ParticleSystem::Install(FrameLoop& loop) {
    Scene& scene = loop.GetScene();
    loop.AddHook(FramePhase::LateUpdate, [&scene] { SimulateAll(scene, Time::DeltaTime()); });
}

void ParticleSystem::SimulateAll(Scene& scene, float deltaTime) {
    detail::ParticleRegistry& r = scene.Local<detail::ParticleRegistry>();
    ++r.walking;
    // Step every system first, then send the stop notices, so a parent sees its children's state of
    // this frame and the handlers (which may despawn or spawn effects) run after all the stepping.
    const size_t count = r.systems.size();
    for (size_t i = 0; i < count; ++i)
        if (ParticleSystem* s = r.systems[i]) s->Advance(deltaTime);
    for (size_t i = 0; i < r.systems.size(); ++i)
        if (ParticleSystem* s = r.systems[i]) s->CheckStopped();
    --r.walking;
    r.Compact();
}

void ParticleSystem::Simulate(float deltaTime) {
    Advance(deltaTime);
    CheckStopped();
}

void ParticleSystem::OnEnable() {
    if (!_registry) {
        _registry = &GetScene().Local<detail::ParticleRegistry>();
        _registry->Add(this);
    }
    if (_settings.playOnEnable) Play(false);
}

void ParticleSystem::OnDisable() {
    if (_registry) _registry->Remove(this);
    _registry = nullptr;
    // A disabled system is silent: nothing left over, nothing to announce.
    _playing = false;
    _count = 0;
    _stopNoticePending = false;
    // Back in the pool (or made ahead), it keeps a buffer that fits its settings for the next play.
    EnsureCapacity();
}

void ParticleSystem::EnsureCapacity() {
    const size_t capacity = static_cast<size_t>(std::max(0, _settings.maxParticles));
    if (_particles.size() == capacity) return;
    _particles.resize(capacity);
    _count = std::min(_count, static_cast<int>(capacity));
}

void ParticleSystem::Play(bool withChildren) {
    if (!_playing) {
        EnsureCapacity();
        _playing = true;
        _emissionDone = false;
        _stopNoticePending = false;
        _time = 0.0f;
        _delayLeft = std::max(0.0f, _settings.startDelay);
        _cycleTime = 0.0f;
        _emissionCarry = 0.0f;
    }
    if (withChildren) ForEachChildSystem([](ParticleSystem& child) { child.Play(false); });
}

void ParticleSystem::Stop(ParticleStopBehavior behavior, bool withChildren) {
    if (_playing) {
        _playing = false;
        _stopNoticePending = true;
    }
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) _count = 0;
    if (withChildren) ForEachChildSystem([behavior](ParticleSystem& child) { child.Stop(behavior, false); });
}

void ParticleSystem::Clear(bool withChildren) {
    _count = 0;
    if (withChildren) ForEachChildSystem([](ParticleSystem& child) { child.Clear(false); });
}

bool ParticleSystem::IsEmitting() const { return _playing && !_emissionDone && _delayLeft <= 0.0f; }

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing || _count > 0) return true;
    if (!withChildren) return false;
    bool alive = false;
    ForEachChildSystem([&alive](ParticleSystem& child) { alive = alive || child.IsAlive(false); });
    return alive;
}

void ParticleSystem::Advance(float deltaTime) {
    EnsureCapacity();
    AgeParticles(deltaTime);
    if (!_playing) return;

    _time += deltaTime;
    float remaining = deltaTime;
    if (_delayLeft > 0.0f) {
        const float used = std::min(_delayLeft, remaining);
        _delayLeft -= used;
        remaining -= used;
    }
    const float duration = std::max(kMinDuration, _settings.duration);
    // Walk the step cycle by cycle so every burst of every cycle crossed fires once.
    while (remaining > 0.0f && !_emissionDone) {
        const float step = std::min(remaining, duration - _cycleTime);
        EmitOver(_cycleTime, _cycleTime + step);
        _cycleTime += step;
        remaining -= step;
        if (_cycleTime >= duration) {
            if (_settings.looping) {
                _cycleTime = 0.0f;
            } else {
                _emissionDone = true;
            }
        }
    }
    // A finished emission stops the system once its last particle is gone.
    if (_emissionDone && _count == 0) {
        _playing = false;
        _stopNoticePending = true;
    }
}

void ParticleSystem::EmitOver(float from, float to) {
    int count = 0;
    for (const ParticleBurst& burst : _settings.bursts)
        if (burst.time >= from && burst.time < to) count += std::max(0, burst.count);
    const float owed = std::max(0.0f, _settings.emissionRate) * (to - from) + _emissionCarry;
    // The slack absorbs rounding in the frame times, so 7 a second for 2 s gives 14, not 13.
    const float whole = std::floor(owed + 1e-4f);
    _emissionCarry = std::max(0.0f, owed - whole);
    count += static_cast<int>(whole);
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    const ParticleSettings& s = _settings;
    const int capacity = static_cast<int>(_particles.size());
    for (int n = 0; n < count && _count < capacity; ++n) {
        const float lifetime = RangeOrdered(s.startLifetimeMin, s.startLifetimeMax);
        const float speed = RangeOrdered(s.startSpeedMin, s.startSpeedMax);
        const float size = RangeOrdered(s.startSizeMin, s.startSizeMax);
        Vec3 offset, direction;
        if (s.shape == ParticleShape::Cone) {
            const Vec2 u = Random::InsideUnitCircle();
            const float spread = std::tan(std::clamp(s.coneAngle, 0.0f, 89.0f) * kDeg2Rad);
            offset = Vec3(u.x * s.radius, u.y * s.radius, 0.0f);
            direction = glm::normalize(Vec3(u.x * spread, u.y * spread, 1.0f));
        } else {
            direction = Random::OnUnitSphere();
            offset = direction * (s.radius * std::cbrt(Random::Value()));
        }
        if (lifetime <= 0.0f) continue;  // would die before it is seen
        Particle& p = _particles[static_cast<size_t>(_count++)];
        p.position = origin + rotation * offset;
        p.velocity = rotation * direction * speed;
        p.startColor = p.color = s.startColor;
        p.startSize = p.size = size;
        p.age = 0.0f;
        p.lifetime = lifetime;
    }
}

void ParticleSystem::AgeParticles(float deltaTime) {
    const ParticleSettings& s = _settings;
    const Vec3 gravity(0.0f, -kGravity * s.gravity, 0.0f);
    for (int i = 0; i < _count;) {
        Particle& p = _particles[static_cast<size_t>(i)];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            // Order does not matter to the renderer: the last particle fills the gap.
            p = _particles[static_cast<size_t>(--_count)];
            continue;
        }
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        const float life = p.age / p.lifetime;
        p.size = p.startSize * Lerp(1.0f, s.endSizeMultiplier, life);
        p.color = p.startColor;
        p.color.a = p.startColor.a * Lerp(1.0f, s.endAlphaMultiplier, life);
        ++i;
    }
}

void ParticleSystem::CheckStopped() {
    if (!_stopNoticePending || IsAlive(true)) return;
    _stopNoticePending = false;
    OnStopped.Raise(*this);
}

}  // namespace engine
