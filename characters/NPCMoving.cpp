// NPCMoving.cpp -- the start and end of a character's walking: its moving flag, the render flags
// of standing and moving, and its footprint on the grid.
#include "characters/CharacterFootprint.h"
#include "characters/NPC.h"

namespace {
// The render flags of a standing and of a moving character.
constexpr uint32_t kRenderStanding = 0x8;
constexpr uint32_t kRenderMoving = 0x10;
}  // namespace

void NPC_c::ClearFootprint() { NavGridMarkCharacter(this, 0); }

void NPC_c::BeginMoving() {
  if (m_bNetworkManaged || !CanMove(true) || m_bMoving) return;
  m_bMoving = 1;
  m_uRenderFlags = (m_uRenderFlags & ~kRenderStanding) | kRenderMoving;
  NavGridMarkCharacter(this, 0);
}

void NPC_c::EndMoving() {
  if (m_bNetworkManaged || !CanMove(true) || !m_bMoving) return;
  m_bMoving = 0;
  // The turn under way ends where the character faces now.
  D3DXVECTOR4 facing;
  GetDirection(&facing);
  TurnTo(facing, 0.0);
  m_vMotion = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  m_uRenderFlags = (m_uRenderFlags & ~kRenderMoving) | kRenderStanding;
  NavGridMarkCharacter(this, 1);
}
