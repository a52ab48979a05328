// BehaviorPentagrams.cpp -- the pentagram stances and the words that make them.
#include "ai/BehaviorPentagrams.h"

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/CharacterRandomPlace.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
// Runs four timed stances, each adding the dt of its updates to its own elapsed time, and
// registers the words that make them. Two of them only wait. The other two also place a spell on
// the ground after a delay, always in the order of asking whether it may be cast, finding a spot,
// selecting the spell and casting it there without a target. Their m_bCast flag, cleared in Start,
// holds each run to one cast.
constexpr int32_t kWebSelfPage = 0, kWebSelfIndex = 0;
}  // namespace

bool BehaviorPentagramProtection_c::Stop(AIContext* context) {
  if (NPC_c* owner = BehaviorOwner(context)) MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

bool BehaviorPentagramProtection_c::Update(double dt, AIContext* context) {
  m_dElapsed += dt;
  if (m_dElapsed <= m_dDuration) return false;
  // Past the duration the stance still waits for a walk to end. MoveIdle answers true for a null
  // owner, so a missing character cannot keep it running.
  return MoveIdle(BehaviorOwner(context));
}

void BehaviorPentagramProtection_c::SelectDefaultTarget(AIContext* context) { SelectTargetsByDefault(context); }

bool BehaviorPentagramPetersGate_c::Start(AIContext*) {
  // Without this reset a second run would start with the time of the first and finish early.
  m_dElapsed = 0.0;
  return true;
}

bool BehaviorPentagramPetersGate_c::Update(double dt, AIContext*) {
  m_dElapsed += dt;
  // Strictly greater: the default of -1.0 is exceeded by the first update, even one with a dt of
  // 0.
  return m_dElapsed > m_dDuration;
}

void BehaviorPentagramPetersGate_c::SelectDefaultTarget(AIContext* context) { SelectTargetsByDefault(context); }

bool BehaviorPentagramDemonWebSelf_c::Start(AIContext*) {
  m_dElapsed = 0.0;
  m_bCast = false;
  return true;
}

bool BehaviorPentagramDemonWebSelf_c::Update(double dt, AIContext* context) {
  m_dElapsed += dt;
  NPC_c* owner = BehaviorOwner(context);
  // With delay 2 and duration 5 the cast is due from the first update past 2.0. If the spell is
  // refused until 7.0, it is cast then and the same update finishes the stance.
  if (owner && m_dDelay >= 0.0 && !m_bCast && m_dElapsed > m_dDelay) {
    // Returning here skips the duration test at the end, which is what holds the stance open for a
    // cast already due.
    if (!CanCastNow(TableSpell(kWebSelfPage, kWebSelfIndex), owner)) return false;
    const D3DXVECTOR4& at = *owner->GetPosition();
    D3DXVECTOR4 spot;
    // The spot is read only after a successful search. A failed search or selection leaves m_bCast
    // false but still reaches the duration test, so the run can end without a cast.
    if (FindCharacterRandomPos(owner, at.x, at.z, m_fSpread, 0.0f, kAnyHeight, &spot) &&
        SelectCharacterSpell(owner, kWebSelfPage, kWebSelfIndex)) {
      CastSelectedSpell(owner, D3DXVECTOR4(spot.x, spot.y, spot.z, 1.0f), nullptr);
      m_bCast = true;
    }
  }
  return m_dElapsed > m_dDuration;
}

BehaviorPentagramDemonWeb_c::BehaviorPentagramDemonWeb_c(double duration, const char* spell, double delay)
    : Behavior_c("PentagramDemonWeb"), m_dDelay(delay), m_dDuration(duration) {
  // With no name, or one that finds no spell, m_pSpell stays null and the stance merely waits out
  // its duration.
  if (spell) m_pSpell = SpellFindByName(spell);
}

bool BehaviorPentagramDemonWeb_c::Start(AIContext*) {
  m_dElapsed = 0.0;
  m_bCast = false;
  return true;
}

bool BehaviorPentagramDemonWeb_c::Update(double dt, AIContext* context) {
  m_dElapsed += dt;
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = SelectedOrNearestEnemy(context);
  // With no target the time runs on, and one that turns up before the duration is over is still
  // cast at.
  if (owner && target && m_pSpell && !m_bCast && m_dElapsed > m_dDelay) {
    if (!CanCastNow(m_pSpell, owner)) return false;
    const D3DXVECTOR4& there = *target->GetPosition();
    D3DXVECTOR4 spot = there;
    // The search is made for the target's character with a spread of 0. After a failure the spot
    // is set again, so nothing the search may have written is used.
    if (!FindCharacterRandomPos(target, there.x, there.z, 0.0f, 0.0f, kAnyHeight, &spot)) spot = there;
    if (SelectCharacterSpell(owner, m_pSpell)) CastSelectedSpell(owner, D3DXVECTOR4(spot.x, spot.y, spot.z, 1.0f), nullptr);
    m_bCast = true;
  }
  return m_dElapsed > m_dDuration;
}

void BehaviorPentagramDemonWeb_c::SelectDefaultTarget(AIContext* context) { SelectTargetsByDefault(context); }
}  // namespace ai

namespace {
using namespace ai::words;

// The argument as a number when it is a finite one, else the default.
double NumberOr(lua_State* state, int index, double otherwise) {
  // The count is tested first, so a missing argument is never read as a number.
  return Count(state) >= index && IsFinite(state, index) ? Number(state, index) : otherwise;
}

int PentagramProtection(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_PentagramProtection: error");
  Define(definition, new ai::BehaviorPentagramProtection_c(NumberOr(state, 1, -1.0), NumberOr(state, 2, 0.0)), -1);
  return Answer(state, true);
}

int PentagramDemonWeb(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_PentagramDemonWeb: error");
  // A second argument that is no string is not an error: the stance is made without a spell.
  const char* spell = Count(state) >= 2 && IsString(state, 2) ? lua_tostring(state, 2) : nullptr;
  // The delay is read only when there are exactly three arguments; with two or four it is 1.0.
  const double delay = Count(state) == 3 ? NumberOr(state, 3, 1.0) : 1.0;
  Define(definition, new ai::BehaviorPentagramDemonWeb_c(NumberOr(state, 1, -1.0), spell, delay), -1);
  return Answer(state, true);
}

int PentagramDemonWebSelf(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_PentagramDemonWebSelf: error");
  // PentagramDemonWebSelf(10, 2) gives duration 10, delay 2 and spread 8. With no arguments the
  // delay is -1, which Update never casts on.
  const double spread = Count(state) == 3 ? NumberOr(state, 3, 8.0) : 8.0;
  Define(definition,
         new ai::BehaviorPentagramDemonWebSelf_c(NumberOr(state, 1, -1.0), NumberOr(state, 2, -1.0),
                                                 static_cast<float>(spread)),
         -1);
  return Answer(state, true);
}

int PentagramPetersGate(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_PentagramPetersGate: error");
  // More than one argument counts as none, and the duration falls back to -1.
  const double duration = Count(state) == 1 ? NumberOr(state, 1, -1.0) : -1.0;
  Define(definition, new ai::BehaviorPentagramPetersGate_c(duration), -1);
  return Answer(state, true);
}
}  // namespace

// The names on the left are what scripts call; the null pair has to stay last.
const luaL_Reg g_BehaviorPentagramWords[] = {
    {"PentagramProtection", PentagramProtection},
    {"PentagramDemonWeb", PentagramDemonWeb},
    {"PentagramDemonWebSelf", PentagramDemonWebSelf},
    {"PentagramPetersGate", PentagramPetersGate},
    {nullptr, nullptr},
};
