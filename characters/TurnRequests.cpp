// TurnRequests.cpp -- the turn requests of the behaviours.
#include "characters/TurnRequests.h"

#include <cmath>

#include "characters/NPC.h"

namespace {
// Guards and edits the one turn request stored in a character's own fields. A request holds the
// slot from RequestTurnTo until the flag is cleared, as CharacterResetAction does; ClearTurnUpTo
// lowers the priority alone and leaves flag and direction standing.
bool TakesRequests(const NPC_c* character) {
  return character && !character->m_bNetworkManaged && character->CanTurn();
}
}  // namespace

void RequestTurnTo(NPC_c* character, const D3DXVECTOR4& direction) {
  if (!TakesRequests(character) || character->m_bTurnRequested) return;
  const float length =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // The negated test refuses NaN as well as zero, and an overflowed length is refused as infinite.
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  character->m_vTurnDirection =
      D3DXVECTOR4(direction.x / length, direction.y / length, direction.z / length, 0.0f);
  character->m_iTurnPriority = kTurnRequestPriority;
  character->m_bTurnRequested = 1;
}

void CharacterResetAction(NPC_c* character) {
  if (!TakesRequests(character)) return;
  character->m_bTurnRequested = 0;
  character->m_vTurnDirection = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  character->m_iTurnPriority = 0;
}

void ClearTurnUpTo(int32_t priority, NPC_c* character) {
  if (TakesRequests(character) && character->m_iTurnPriority <= priority) character->m_iTurnPriority = 0;
}
