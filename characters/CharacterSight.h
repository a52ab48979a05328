// CharacterSight.h -- whether a character stands in the sight of the one whose senses ask, and
// whether it sees what it casts at.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class AIContext;
class NPC_c;

// Whether nothing but characters lies between the character and the observer that owns the
// context: the line from the character's eye to the middle of the observer meets no world
// geometry. False without either.
bool SelfSeenTest(NPC_c* character, AIContext* context);

// What a cast aims at: a character (kind 1), a point (kind 0), or anything else (another kind).
struct CastTarget_t {
  int32_t m_iKind = 0;
  NPC_c* m_pCharacter = nullptr;
  D3DXVECTOR4 m_vPoint{0.0f, 0.0f, 0.0f, 1.0f};
};
// Whether the character sees what it casts at: a character along a clear line to the middle of
// its bounds (radius 0.4), a point in clear view; any other kind of target passes.
bool CastSightCheck(NPC_c* character, const CastTarget_t& target, AIContext* context);
