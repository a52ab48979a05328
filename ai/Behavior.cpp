// Behavior.cpp -- the immortality behaviour and the random horizontal direction.
#include "ai/Behavior.h"

#include <cmath>

#include "characters/NPC.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"

namespace ai {
void BehaviorSetImmortality_c::Run(AIContext* context) {
  if (!g_pGameClient || !context || !context->m_pOwner) return;
  NetMsgCheat_t cheat = {};
  cheat.m_uId = m_bOn ? NET_MSG_CHEAT_ON : NET_MSG_CHEAT_OFF;
  cheat.m_iCharacter = static_cast<int32_t>(context->m_pOwner->GetNetworkId());
  cheat.m_bImmortality = 1;
  g_pGameClient->SendMessage(&cheat);
}
}  // namespace ai

D3DXVECTOR4 RandomHorizontalDirection() {
  const float angle = RandomLcgFloatRange(g_BehaviorRandom.State(), 0.0f, 6.2831855f);
  return D3DXVECTOR4(std::sin(angle), 0.0f, std::cos(angle), 1.0f);
}
