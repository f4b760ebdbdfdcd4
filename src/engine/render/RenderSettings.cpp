/*
 * Keeps the one settings object in a function-local static, built on first use, and has the
 * process reset restore its defaults.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
RenderSettings& Storage() {
    static RenderSettings settings;
    return settings;
}
ResetHook resetRenderSettings([] { RenderSettings::ResetToDefaults(); });
}  // namespace

RenderSettings& RenderSettings::Current() { return Storage(); }

void RenderSettings::ResetToDefaults() { Storage() = RenderSettings{}; }

}  // namespace engine
