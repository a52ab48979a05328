// BehaviorHomepoint.cpp -- the item, homepoint and turning behaviours, and their words.
#include "ai/BehaviorHomepoint.h"

#include <cmath>
#include <cstring>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "characters/ApproachOrders.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "characters/TurnRequests.h"
#include "core/FloatToInt.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "HXWorld/LandGrid.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
// Added to the reach of an item to get the outer limit of the approach: a reach of 2 gives a band
// from 2 to 3.5.
constexpr float kItemFarExtra = 1.5f;
// Closer than this to the homepoint, the owner has no usable direction away from it, and dividing
// by the length would not be sound.
constexpr float kOnHomepoint = 0.0001f;
// How far the owner may be off the radius, inwards or outwards, and still count as standing on the
// circle.
constexpr float kOnCircle = 0.5f;
constexpr float kDefendReach = 10.0f;
// Radians in one degree; the script gives the step angle in degrees, TurnAboutY takes radians.
constexpr float kDegrees = 0.017453292f;
// The one place name that RotateToPlace does not look up by itself.
constexpr char kHomeTag[] = "home_tag";

D3DXVECTOR4 Flat(const D3DXVECTOR4& v) { return D3DXVECTOR4(v.x, 0.0f, v.z, 0.0f); }
float FlatLength(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The horizontal way from the owner to the point, as a turn asks for it.
void TurnToward(NPC_c* owner, const D3DXVECTOR4& point) {
  const D3DXVECTOR4& at = *owner->GetPosition();
  RequestTurnTo(owner, D3DXVECTOR4(point.x - at.x, 0.0f, point.z - at.z, 1.0f));
}
}  // namespace

// A turn counts from its request, not just from when the character begins to move; otherwise the
// Update after Start could take a waiting turn for a finished one. A null character is not
// turning, so the rotations finish without an owner.
bool CharacterTurning(NPC_c* character) { return character && (character->m_bTurnRequested || character->IsTurning()); }

// The search happens when targets are chosen; Start and Update then work with the context's
// nearest item.
void BehaviorGoForItem_c::SelectDefaultTarget(AIContext* context) {
  if (context) context->SenseFindItemInRange(m_fRange);
}

bool BehaviorGoForItem_c::Start(AIContext* context) { return context && context->m_pNearestItem; }

// Walks to the item and finishes once there. It also finishes if the owner or the item is gone,
// since the item is read afresh each time.
bool BehaviorGoForItem_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  SceneObject_c* item = context ? context->m_pNearestItem : nullptr;
  if (!owner || !item) return true;
  const float nearDistance = ObjectReach(owner, item, false);
  if (!ApproachObject(owner, item, nearDistance, nearDistance + kItemFarExtra, true)) return false;
  // An object that is not an hxItem_c, or a missing client, ends the behaviour without a message.
  // As the answer after it is true, the pick-up is requested once per arrival.
  auto* thing = dynamic_cast<hxItem_c*>(item);
  if (g_pGameClient && thing) {
    const NetMsgPickDropItem_t pick = {NET_MSG_PICKDROP_ITEM, 1, 0, NPC_c::IdOf(owner), thing->m_iNetworkId, 0, -1, 1};
    g_pGameClient->SendMessage(&pick);
  }
  return true;
}

// Problems are only warned about. An unknown spell leaves m_pSpell null, which makes Start fail; a
// spell of another kind is kept and can still be cast.
BehaviorDefendHomepointHorizontal_c::BehaviorDefendHomepointHorizontal_c(const char* spell, int32_t count)
    : Behavior_c("DefendHomepointHorizontal"), m_iCastCount(count) {
  m_pSpell = SpellFindByName(spell);
  if (!m_pSpell) {
    Warning("BehaviorDefendHomePointHorizontal_c: No such spell '%s'", spell ? spell : "");
  } else if (m_pSpell->m_pInfo->m_iKind != SPELL_TYPE_HORIZONTAL_ATTACK) {
    Warning("BehaviorDefendHomepointHorizontal_c: Spell '%s' isn't SPELL_TYPE_HORIZONTAL_ATTACK", spell);
  }
}

// Resets the count for each run, and refuses to start unless the spell exists and is in the
// owner's book.
bool BehaviorDefendHomepointHorizontal_c::Start(AIContext* context) {
  m_iCastsDone = 0;
  NPC_c* owner = BehaviorOwner(context);
  return m_pSpell && owner && SpellInBook(owner, m_pSpell);
}

bool BehaviorDefendHomepointHorizontal_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner || !m_pSpell) return true;
  const D3DXVECTOR4& at = *owner->GetPosition();
  const D3DXVECTOR4 v = Flat(at - owner->m_Home);
  const float length = FlatLength(v);
  // On the homepoint there is no outward direction to cast in, so the casts are marked as done and
  // the behaviour ends.
  if (length < kOnHomepoint) {
    m_iCastsDone = m_iCastCount;
    return true;
  }
  // Waits, without counting, until the spell can be cast again.
  if (!CanCastNow(m_pSpell, owner)) return false;
  // Ten units further out from the homepoint, through the owner, a unit over the land.
  D3DXVECTOR4 aim(at.x + kDefendReach * v.x / length, 0.0f, at.z + kDefendReach * v.z / length, 1.0f);
  // The height depends on the finished x and z, so it is filled in last. With the homepoint at (0,
  // 0) and the owner at (3, 4), the length is 5 and the aim lies at (9, 12).
  aim.y = LandGetHeight(aim.x, aim.z) + 1.0f;
  const int32_t page = m_pSpell->m_pInfo->m_iPage, index = m_pSpell->m_pInfo->m_iIndex;
  SelectCharacterSpell(owner, page, index);
  owner->StartCast(page, index, nullptr, true, false, false, false, D3DXVECTOR4(at.x, at.y + 1.0f, at.z, 1.0f),
                   aim);
  ++m_iCastsDone;
  // Tested after the cast, so a count of 0 still gives one cast.
  return m_iCastsDone >= m_iCastCount;
}

// Stretches the offset to the radius, then turns it by the step angle, so a start slightly off the
// circle lands on it: radius 10 and an offset 9.7 long are scaled by 10 / 9.7. The length must not
// be 0; both callers rule that out. The goal keeps the homepoint's height.
D3DXVECTOR4 BehaviorRunAroundHomepoint_c::StepFrom(const D3DXVECTOR4& home, const D3DXVECTOR4& offset,
                                                   float length) const {
  const float scale = m_fRadius / length;
  const float angle = (m_bTurnPositive ? m_fStepAngle : -m_fStepAngle) * kDegrees;
  const D3DXVECTOR4 turned = TurnAboutY(D3DXVECTOR4(offset.x * scale, 0.0f, offset.z * scale, 0.0f), angle);
  return D3DXVECTOR4(home.x + turned.x, home.y, home.z + turned.z, 1.0f);
}

// Chooses the first leg. Already on the circle, the owner takes its one step along it; elsewhere
// it first walks straight out or in to the circle, and m_bOnCircle tells Update that the step is
// still to come.
bool BehaviorRunAroundHomepoint_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return false;
  const D3DXVECTOR4& home = owner->m_Home;
  const D3DXVECTOR4 v = Flat(*owner->GetPosition() - home);
  const float d = FlatLength(v);
  if (d == 0.0f) {
    // On the homepoint: out along its facing first.
    m_bOnCircle = false;
    D3DXVECTOR4 facing;
    owner->GetDirection(&facing);
    const D3DXVECTOR4 way = HorizontalUnit(facing);
    m_vGoal = D3DXVECTOR4(home.x + m_fRadius * way.x, home.y, home.z + m_fRadius * way.z, 1.0f);
  } else if (std::fabs(d - m_fRadius) < kOnCircle) {
    m_bOnCircle = true;
    m_vGoal = StepFrom(home, v, d);
  } else {
    m_bOnCircle = false;
    // Keeps the direction from the homepoint and changes only the distance: at 4 units out along x
    // with radius 10, the goal is 10 units out along x.
    m_vGoal = D3DXVECTOR4(home.x + v.x * m_fRadius / d, home.y, home.z + v.z * m_fRadius / d, 1.0f);
  }
  return MoveCtlGoTo(&owner->m_MoveCtl, m_vGoal);
}

bool BehaviorRunAroundHomepoint_c::Stop(AIContext* context) {
  if (NPC_c* owner = BehaviorOwner(context)) MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

bool BehaviorRunAroundHomepoint_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  if (!MoveIdle(owner)) return false;
  // The walk that just ended was the step along the circle, so the run is complete.
  if (m_bOnCircle) return true;
  // The leg to the circle is over. The flag is set before the step is ordered, so the next idle
  // controller ends the run.
  m_bOnCircle = true;
  const D3DXVECTOR4& home = owner->m_Home;
  const D3DXVECTOR4 v = Flat(*owner->GetPosition() - home);
  const float d = FlatLength(v);
  if (d == 0.0f) return true;
  m_vGoal = StepFrom(home, v, d);
  // Goes on while the step is being walked; if the controller refuses the order, the behaviour
  // finishes now.
  return !MoveCtlGoTo(&owner->m_MoveCtl, m_vGoal);
}

bool BehaviorRotateToPlace_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // The home tag's place comes only with a record.
  if (!m_Place.IsKnown() && std::strcmp(m_szPlaceName.Get(), kHomeTag) != 0) PickPlace();
  // Fails when the place is still unknown, as for the home tag without a record.
  if (!m_Place.IsKnown() || !owner) return false;
  // The walk is stopped before the turn is asked for.
  MoveCtlStop(&owner->m_MoveCtl);
  TurnToward(owner, m_Place.m_Position);
  return true;
}

bool BehaviorRotateToPlace_c::Update(double, AIContext* context) { return !CharacterTurning(BehaviorOwner(context)); }

// Starts even without an owner or target; no turn is requested then, so Update finishes unless one
// is already under way. The target's position is read once, and the turn does not track it
// afterwards.
bool BehaviorRotateToCharacter_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  MoveCtlStop(&owner->m_MoveCtl);
  if (NPC_c* target = SelectedCharacter(context)) TurnToward(owner, *target->GetPosition());
  return true;
}

bool BehaviorRotateToCharacter_c::Update(double, AIContext* context) {
  return !CharacterTurning(BehaviorOwner(context));
}
}  // namespace ai

namespace {
using namespace ai::words;

// Any arguments; a first one that is a number is the range.
int BehaviorGoForItem(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_GoForItem: error");
  const float range = Count(state) >= 1 && IsFinite(state, 1) ? Number(state, 1)
                                                              : g_EngineSettings.m_fClNpcItemSearchRange;
  // None of the words here takes a walk argument, so they all pass -1 where the following words
  // pass 0 or 1.
  Define(definition, new ai::BehaviorGoForItem_c(range), -1);
  return Answer(state, true);
}

// (spell) | (spell, count); count 1
int BehaviorDefendHomepointHorizontal(lua_State* state) {
  const int n = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || (n != 1 && n != 2) || !IsString(state, 1) || (n == 2 && !IsFinite(state, 2)))
    return Fail(state, "Behavior_DefendHomepointHorizontal: error");
  const int32_t count = n == 2 ? FloatToInt(Number(state, 2)) : 1;
  Define(definition, new ai::BehaviorDefendHomepointHorizontal_c(lua_tostring(state, 1), count), -1);
  return Answer(state, true);
}

// (radius, angle) | (radius, angle, positive)
int BehaviorRunAroundHomepoint(lua_State* state) {
  const int n = Count(state);
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || (n != 2 && n != 3) || !IsFinite(state, 1) || !IsFinite(state, 2) ||
      (n == 3 && !IsBoolean(state, 3)))
    return Fail(state, "Behavior_RunAroundHomepoint: error");
  // Without the third argument the step is turned by the negative angle.
  Define(definition,
         new ai::BehaviorRunAroundHomepoint_c(Number(state, 1), Number(state, 2), n == 3 && Flag(state, 3)), -1);
  return Answer(state, true);
}

int BehaviorRotateToPlace(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) != 1 || !IsString(state, 1)) return Fail(state, "Behavior_RotateToPlace: error");
  Define(definition, new ai::BehaviorRotateToPlace_c(lua_tostring(state, 1)), -1);
  return Answer(state, true);
}

// Looks at no arguments; the target comes from the behaviour's own selection.
int BehaviorRotateToCharacter(lua_State* state) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_RotateToCharacter: error");
  Define(definition, new ai::BehaviorRotateToCharacter_c(), -1);
  return Answer(state, true);
}
}  // namespace

// Must end with the null entry; a word missing here cannot be found through this table.
const luaL_Reg g_BehaviorHomepointWords[] = {
    {"GoForItem", BehaviorGoForItem},
    {"DefendHomepointHorizontal", BehaviorDefendHomepointHorizontal},
    {"RunAroundHomepoint", BehaviorRunAroundHomepoint},
    {"RotateToPlace", BehaviorRotateToPlace},
    {"RotateToCharacter", BehaviorRotateToCharacter},
    {nullptr, nullptr},
};
