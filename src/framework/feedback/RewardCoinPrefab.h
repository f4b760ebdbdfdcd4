#pragma once
// The reward coin's template: a gold disc standing upright (it spins about its local z, the
// upright axis, like a coin spun on a table) with a trail of sparkles that the flight switches on.
//
//   RewardCoin      FlyingObj
//     CoinPicture   MeshRenderer (a flat gold cylinder with a ring emblem), the spinning part
//     Trail         ParticleSystem (sparkles left behind in the world; off until the flight)
#include <string>

#include "engine/pool/ObjectPool.h"

namespace _LMR {

engine::Prefab MakeRewardCoinPrefab(std::string name = "RewardCoin", float size = 0.45f);

}  // namespace _LMR
