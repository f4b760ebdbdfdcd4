/*
 * Flips a coin with one draw from the engine's global generator.
 */
#include "framework/utils/RNG.h"

namespace _LMR {

bool RNG::Bool() { return engine::Random::Value() >= 0.5f; }

}  // namespace _LMR
