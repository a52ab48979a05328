// BehaviorMoves.cpp -- the moving behaviours' shared characters, geometry and approach.
#include "ai/BehaviorMoves.h"

#include <cmath>

#include "ai/PerceptionReads.h"
#include "characters/ApproachOrders.h"
#include "characters/CharacterRandomPlace.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "characters/NPCWalker.h"
#include "characters/SenseCache.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxCast.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
// Compares exactly and ignores w. ApproachForAttack uses it to see whether the offset being
// followed is the one asked for, so even a tiny change counts as a new offset.
bool SamePoint(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
}  // namespace

NPC_c* BehaviorOwner(AIContext* context) { return context ? context->m_pOwner : nullptr; }

// m_pCustom is read only when its sense bit is set. The cast also gives null when the object is
// not an NPC_c, so callers need just one null test.
NPC_c* SelectedCharacter(AIContext* context) {
  if (!context || !(context->m_Computed2 & SENSE2_CUSTOM)) return nullptr;
  return dynamic_cast<NPC_c*>(context->m_pCustom);
}

// The context is tested again because a null from SelectedCharacter can also mean that there was
// no context.
NPC_c* SelectedOrNearestEnemy(AIContext* context) {
  if (NPC_c* target = SelectedCharacter(context)) return target;
  return context ? context->m_pEnemy : nullptr;
}

NPC_c* ContextParent(AIContext* context) { return context ? context->m_pParent : nullptr; }

// Searches only when no usable Target is selected, so an earlier choice is kept.
void SelectTargetsByDefault(AIContext* context) {
  if (context && !SelectedCharacter(context)) context->SenseFindTargets();
}

void SelectParentByDefault(AIContext* context) {
  if (context) context->SenseFindParent();
}

// A missing character counts as idle, so code waiting for a walk to end does not wait forever.
bool MoveIdle(NPC_c* character) { return !character || character->m_MoveCtl.Has(MOVECTL_IDLE); }

// Saves the square root where only a comparison is needed, but the range must then be squared too:
// an offset of (1, 2, 2) gives 9, for a distance of 3.
float DistanceSquared3(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

float Distance3(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::sqrt(DistanceSquared3(a, b)); }

// ApproachForAttack writes both the move controller and the approach fields, so both have to be
// cleared for the character to stay put.
void StandStill(NPC_c* character) {
  if (!character) return;
  MoveCtlStop(&character->m_MoveCtl);
  ClearApproach(character, true);
}

// A vector of length 0.01 or less has no dependable direction and gives the x axis instead of a
// division by nearly zero; the negated test sends NaN the same way. (3, 0, 4) becomes (0.6, 0,
// 0.8), with w set to 0.
D3DXVECTOR4 UnitOrX(const D3DXVECTOR4& v) {
  const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (!(squared > 0.0001f)) return D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
  const float length = std::sqrt(squared);
  return D3DXVECTOR4(v.x / length, v.y / length, v.z / length, 0.0f);
}

// The angle is in radians. A quarter turn takes (0, 0, 1) to (1, 0, 0), and w is carried over
// unchanged.
D3DXVECTOR4 TurnAboutY(const D3DXVECTOR4& v, float angle) {
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, angle);
  D3DXVECTOR3 point(v.x, v.y, v.z), turned;
  D3DXVec3TransformCoord(&turned, &point, &turn);
  return D3DXVECTOR4(turned.x, turned.y, turned.z, v.w);
}

// Meant to be called repeatedly: beyond farDistance it keeps a follow going and returns false, and
// within it the answer comes from ApproachCharacter. A character that is its own target is in
// place at once, even when it cannot act.
bool ApproachForAttack(NPC_c* character, NPC_c* target, const D3DXVECTOR4& offset, float nearDistance,
                       float farDistance) {
  if (character && character == target) return true;
  if (!character || !target || !character->CanAct()) return false;
  const D3DXVECTOR4& at = *character->GetPosition();
  const D3DXVECTOR4& there = *target->GetPosition();
  // Height is left out, so a target 3 along x, 4 along z and 10 up counts as 5 away.
  const float d = std::hypot(at.x - there.x, at.z - there.z);
  if (d > farDistance) {
    if (!character->CanMove(true)) return false;
    const bool offsetGiven = offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f;
    MoveController_t* ctl = &character->m_MoveCtl;
    // A follow already running to the same target with the same offset is left alone, so repeated
    // calls do not restart it. An idle controller gets a new one.
    const bool following =
        ctl->m_pFollowTarget == target && SamePoint(ctl->m_vFollowOffset, offset) && !ctl->Has(MOVECTL_IDLE);
    // A given offset already names the spot to reach, so the stopping distance is then 0;
    // otherwise nearDistance applies.
    if (!following) MoveCtlFollow(ctl, target, offsetGiven ? 0.0f : nearDistance, offset);
    character->m_pApproachTarget = target;
    character->m_vApproachA = offset;
    return false;
  }
  ClearApproach(character, false);
  // Within far the approach only stops the walk and turns the character to the target.
  return ApproachCharacter(character, target, 0.0f, farDistance, 0);
}

// Only walkers carry a stun count, so any other character, and null, counts as not stunned.
bool IsNotStunned(NPC_c* character) {
  const NPC_Walker_c* walker = dynamic_cast<const NPC_Walker_c*>(character);
  return !walker || walker->m_iStunCount == 0;
}

// False without the spell's info or without role-playing data of the right type; otherwise the
// casting rules decide, with the current time of day.
bool CanTeleportNow(NPC_c* character) {
  const rpgSpellInfo_c* info = SpellGetInfo(kTeleportPage, kTeleportIndex);
  rpgCharacterInfo_c* rpg = character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
  return info && rpg && RpgCanCastNow(info, rpg, GameTimeOfDay());
}

// Names the spell in the cast itself and gives both ends of the jump, so unlike RequestTeleport it
// does not select the spell first.
bool RequestTeleportNow(NPC_c* character, const D3DXVECTOR4& from, const D3DXVECTOR4& to) {
  return character &&
         character->StartCast(kTeleportPage, kTeleportIndex, nullptr, true, false, true, false, from, to);
}

// The selection has to come before the cast, because CastSelectedSpell is given only the
// destination and no spell.
bool RequestTeleport(NPC_c* character, const D3DXVECTOR4& to) {
  if (!character) return false;
  // The server and the role-playing data hear of the selection; the character casts what it
  // holds selected itself.
  SelectSpell(character, kTeleportPage, kTeleportIndex);
  character->SetSpell(kTeleportPage, kTeleportIndex, true);
  return CastSelectedSpell(character, to, nullptr);
}

// Returns false for a null character without writing to out, so the point may be used only after a
// true result.
bool FindFreeSpot(NPC_c* character, float x, float z, float spread, D3DXVECTOR4* out) {
  return character && FindCharacterRandomPos(character, x, z, spread, 0.0f, kAnyHeight, out);
}
}  // namespace ai
