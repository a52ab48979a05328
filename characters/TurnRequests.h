// TurnRequests.h -- the turn a behaviour asks of a character it runs: one request pending at a
// time, with a priority that the movement controller's stop and the behaviours clear up to a
// level. The walking character carries the turn out.
//
// Only a character simulated here that may turn (CanTurn) takes requests. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;

constexpr int32_t kTurnRequestPriority = 2;

// Stores the normalised direction with priority 2 unless a request is pending; a direction of no
// length asks nothing.
void RequestTurnTo(NPC_c* character, const D3DXVECTOR4& direction);
// The request, its direction and its priority cleared.
void CharacterResetAction(NPC_c* character);
// The priority cleared when it is p or less.
void ClearTurnUpTo(int32_t priority, NPC_c* character);
