// Behavior.cpp -- the random horizontal direction.
#include "ai/Behavior.h"

#include <cmath>

#include "characters/NPC.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"


D3DXVECTOR4 RandomHorizontalDirection() {
  const float angle = RandomLcgFloatRange(g_BehaviorRandom.State(), 0.0f, 6.2831855f);
  return D3DXVECTOR4(std::sin(angle), 0.0f, std::cos(angle), 1.0f);
}
