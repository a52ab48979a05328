// BehaviorDirectedCasts.cpp -- the scripted casts and their words.
#include "ai/BehaviorDirectedCasts.h"

#include <cmath>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/Report.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
// A miss only warns and hands back null. The behaviour is still made with a null spell, and its
// Start then refuses each run, so a misspelt name in a script shows up as a warning and a
// behaviour that never begins.
hxSpell_c* FindSpell(const char* className, const char* name) {
  hxSpell_c* spell = SpellFindByName(name);
  if (!spell) Warning("%s: No such spell '%s'", className, name);
  return spell;
}

// The w is set to 1 whatever the stored position holds, so the result is a point and not a
// direction.
D3DXVECTOR4 PointOf(NPC_c* character) {
  const D3DXVECTOR4& at = *character->GetPosition();
  return D3DXVECTOR4(at.x, at.y, at.z, 1.0f);
}

// The unforced cast of the spell from the character's eye to the point: none while the character
// is held or simulated by another client.
void CastAtPoint(NPC_c* owner, const hxSpell_c* spell, NPC_c* target, const D3DXVECTOR4& to) {
  // Both tests come before the cast and a refusal is silent. Callers learn of a cast that did go
  // only through the spell's use notice.
  if (!owner->IsOwner() || !IsNotHeld(owner)) return;
  CastSpell(owner, spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex, target, to);
}
}  // namespace

bool StartForcedCast(NPC_c* owner, const hxSpell_c* spell, NPC_c* target, const D3DXVECTOR4& from,
                     const D3DXVECTOR4& to) {
  // A null target is allowed here, since a cast may be aimed at a bare point; only the caster and
  // the spell are required.
  if (!owner || !spell) return false;
  const int32_t page = spell->m_pInfo->m_iPage, index = spell->m_pInfo->m_iIndex;
  // Page and index must both match for the cast to go without animation. A spell that shares just
  // one of them is animated: page 0, index 3 gives true, page 0, index 0 gives false.
  const bool animated = page != kTeleportPage || index != kTeleportIndex;
  return owner->StartCast(page, index, target, true, animated, false, false, from, to);
}

BehaviorProduceForcedCast_c::BehaviorProduceForcedCast_c(const char* spell)
    : BehaviorFixedTarget_c("ProduceForcedCast") {
  // The lookup happens once, at definition. Clones copy the pointer and do not search by name
  // again.
  m_pSpell = FindSpell("BehaviorProduceForcedCast_c", spell);
  // This only warns: the spell is kept, and the behaviour will still cast it.
  if (m_pSpell && !(m_pSpell->m_pInfo->m_uFlags & kSpellInfoCastable))
    Warning("BehaviorProduceForcedCast_c: Spell '%s' isn't primary spell", spell);
}

bool BehaviorProduceForcedCast_c::Start(AIContext* context) {
  // The spell must be in the owner's book here. Update does not look in the book again, so this is
  // the one place where that rule is kept.
  return FixedSelectedOrEnemy(context) && m_pSpell && SpellInBook(BehaviorOwner(context), m_pSpell);
}

bool BehaviorProduceForcedCast_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = FixedSelectedOrEnemy(context);
  // The result of the cast is dropped and the run finishes either way, so a cast that did not go
  // is not tried again in this run. Both ends are plain positions, without the 1.0 lift that
  // CastAt gives the start of its forced casts.
  if (owner && target && m_pSpell) StartForcedCast(owner, m_pSpell, target, PointOf(owner), PointOf(target));
  return true;
}

BehaviorCastUntilUsed_c::BehaviorCastUntilUsed_c(const char* name, const char* className, const char* spell,
                                                 bool forced)
    : Behavior_c(name), m_bForced(forced) {
  // The class name serves only the warning text, so that it names the derived behaviour and not
  // this shared base.
  m_pSpell = FindSpell(className, spell);
}

void BehaviorCastUntilUsed_c::OnSpellUsed(AIContext*, const CharacterBrainNotice_t& notice) {
  // The notice is matched against the behaviour's own spell, because the character may use another
  // one meanwhile and that must not end the run.
  if (NoticeIsOf(notice, m_pSpell)) m_bCast = true;
}

void BehaviorCastUntilUsed_c::CastAt(NPC_c* owner, NPC_c* target, const D3DXVECTOR4& to, bool heldStops) {
  // Each failed test just leaves this update without a cast. The flag stays false, so the caller
  // comes back on its next update and tries again. The rules are asked before the spell is
  // selected, so a spell that cannot be cast yet does not disturb the character's selection.
  if (!m_bForced && !CanCastNow(m_pSpell, owner)) return;
  // An unforced cast is refused for a held owner in CastAtPoint anyway. This earlier test also
  // covers the forced cast, and leaves the selection alone.
  if (heldStops && !IsNotHeld(owner)) return;
  if (!SelectCharacterSpell(owner, m_pSpell)) return;
  if (m_bForced)
    StartForcedCast(owner, m_pSpell, target, Raised(owner, 1.0f), to);
  else
    CastAtPoint(owner, m_pSpell, target, to);
}

bool BehaviorCastUntilUsed_c::Stop(AIContext*) {
  // The flag is set by OnSpellUsed and cleared here, with the accepted stop. Without the clearing,
  // the next run would count the old use as its own and finish before casting.
  if (!m_bCast) return false;
  m_bCast = false;
  return true;
}

bool BehaviorCastOnCharacter_c::Start(AIContext* context) {
  // Only a selected character will do. There is no fall back to the nearest enemy, unlike in
  // CastToCharactersPosition.
  return SelectedCharacter(context) && m_pSpell && SpellInBook(BehaviorOwner(context), m_pSpell);
}

bool BehaviorCastOnCharacter_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = SelectedCharacter(context);
  if (!owner || !m_pSpell || !target) return true;
  // The spell was used: the run is over, with no second cast.
  if (m_bCast) return true;
  // While the owner is still turning, the cast waits for a later update.
  if (!FaceCharacter(owner, target)) return m_bCast;
  CastAt(owner, target, PointOf(target), false);
  return m_bCast;
}

D3DXVECTOR4 BehaviorCastToCharactersPosition_c::CastPoint(NPC_c* owner, NPC_c* target) const {
  const D3DXVECTOR4& at = *owner->GetPosition();
  const D3DXVECTOR4& to = *target->GetPosition();
  // Height is left out, so the angle is measured on the ground plane. Example: owner at (0, 0, 0),
  // target at (0, 0, 10), distance 2. The direction is (0, 1); angle pi/2 gives along 0 and aside
  // 2, hence the point (-2, 1, 10), and angle pi gives (0, 1, 8).
  float dx = to.x - at.x, dz = to.z - at.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // An owner standing on its target, or being its own target, has no direction to it. The +z axis
  // then stands in, which avoids a division by zero.
  if (length > 0.001f) {
    dx /= length, dz /= length;
  } else {
    dx = 0.0f, dz = 1.0f;
  }
  // perp = (-dir.z, 0, dir.x)
  const float along = m_fDistance * std::cos(m_fAngle), aside = m_fDistance * std::sin(m_fAngle);
  return D3DXVECTOR4(to.x + along * dx - aside * dz, to.y + 1.0f, to.z + along * dz + aside * dx, 1.0f);
}

bool BehaviorCastToCharactersPosition_c::Start(AIContext* context) {
  return SelectedOrNearestEnemy(context) && m_pSpell && SpellInBook(BehaviorOwner(context), m_pSpell);
}

bool BehaviorCastToCharactersPosition_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = SelectedOrNearestEnemy(context);
  if (!owner || !m_pSpell || !target) return true;
  if (m_bCast) return true;
  // An owner that is its own target has nothing to face, so the turn is skipped.
  if (owner != target && !CharacterFacesWithin(owner, target, kCastFacingAngle)) {
    const D3DXVECTOR4& at = *owner->GetPosition();
    const D3DXVECTOR4& to = *target->GetPosition();
    // The y is 0 to keep the turn level when the two stand at different heights.
    TurnCharacterTowardsIn(owner, target, D3DXVECTOR4(to.x - at.x, 0.0f, to.z - at.z, 0.0f), kCastTurnSeconds);
    // Asked again after the turn order: if the owner now faces well enough, the cast goes in this
    // same update, else a later one repeats the turn.
    if (!CharacterFacesWithin(owner, target, kCastFacingAngle)) return m_bCast;
  }
  // The cast gets no target character, only the point, which is worked out afresh on each try and
  // so follows a moving target. The true makes a held owner wait even when the cast is forced.
  CastAt(owner, nullptr, CastPoint(owner, target), true);
  return m_bCast;
}

void BehaviorCastToCharactersPosition_c::SelectDefaultTarget(AIContext* context) { SelectTargetsByDefault(context); }
}  // namespace ai

namespace {
using namespace ai::words;

int BehaviorProduceForcedCast(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 1 || !IsString(state, 1)) return Fail(state, "Behavior_ProduceForcedCast: error");
  Define(definition, new ai::BehaviorProduceForcedCast_c(lua_tostring(state, 1)), -1);
  return Answer(state, true);
}

int BehaviorCastOnCharacter(lua_State* state) {
  const int count = Count(state);
  // The second argument must be a real boolean when given; a number or string there refuses the
  // whole word, and nothing is defined.
  if (count < 1 || count > 2 || !IsString(state, 1) || (count == 2 && !IsBoolean(state, 2)))
    return Fail(state, "Behavior_CastOnCharacter: args error");
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_CastOnCharacter: no brain or already opened behavior");
  Define(definition, new ai::BehaviorCastOnCharacter_c(lua_tostring(state, 1), count == 2 && Flag(state, 2)), -1);
  return Answer(state, true);
}

// (spell [, forced [, angle, distance]]): 1, 2 or 4 arguments; the angle and distance finite.
int BehaviorCastToCharactersPosition(lua_State* state) {
  const int count = Count(state);
  // Three arguments are refused because an angle means nothing without its distance. The count
  // tests come first, so absent arguments are not type-checked.
  const bool ok = (count == 1 || count == 2 || count == 4) && IsString(state, 1) &&
                  (count < 2 || IsBoolean(state, 2)) && (count < 4 || (IsFinite(state, 3) && IsFinite(state, 4)));
  if (!ok) return Fail(state, "Behavior_CastToCharactersPosition: args error");
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_CastToCharactersPosition: no brain or already opened behavior");
  const bool forced = count >= 2 && Flag(state, 2);
  const float angle = count == 4 ? Number(state, 3) : 0.0f;
  // Left out, angle and distance are both 0, and CastPoint then gives the point 1.0 above the
  // target's own position.
  const float distance = count == 4 ? Number(state, 4) : 0.0f;
  Define(definition, new ai::BehaviorCastToCharactersPosition_c(lua_tostring(state, 1), forced, angle, distance), -1);
  return Answer(state, true);
}
}  // namespace

// New words go before the null pair, which marks the end of the table.
const luaL_Reg g_BehaviorDirectedCastWords[] = {
    {"ProduceForcedCast", BehaviorProduceForcedCast},
    {"CastOnCharacter", BehaviorCastOnCharacter},
    {"CastToCharactersPosition", BehaviorCastToCharactersPosition},
    {nullptr, nullptr},
};
