/*
 * Holds the one backend slot the process shares: it starts with a null backend, SetBackend swaps
 * it, and the reset hook passes null to put a fresh null backend there, so the slot is never
 * empty.
 */
#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/ProcessState.h"

namespace engine {

namespace {
std::shared_ptr<AudioBackend>& Slot() {
    static std::shared_ptr<AudioBackend> backend = std::make_shared<NullAudioBackend>();
    return backend;
}
ResetHook resetAudioBackend([] { Audio::SetBackend(nullptr); });
}  // namespace

AudioBackend& Audio::Backend() { return *Slot(); }

const std::shared_ptr<AudioBackend>& Audio::BackendPtr() { return Slot(); }

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
}

}  // namespace engine
