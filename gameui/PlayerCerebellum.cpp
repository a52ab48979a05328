// PlayerCerebellum.cpp -- the party member's control state machine: decisions, states, the
// clean-up of leaving them, the hooks of the owner's attack and action animations.
#include "gameui/PlayerCerebellum.h"

#include <algorithm>
#include <cmath>

#include "characters/ApproachOrders.h"
#include "characters/CharacterLinks.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveController.h"
#include "characters/MoveTargets.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/PartyEffects.h"
#include "characters/Player.h"
#include "characters/SurroundRings.h"
#include "core/ModuleQrnConfig.h"
#include "core/Serializer.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "rpg/rpgVocabulary.h"
#include "scene/SceneObject.h"
#include "spells/hxSpell.h"

namespace {
using State_t = StateMachine_T<PlayerCerebellum_c>::State_t;

// The state operations by kind (idle first).
const State_t kStates[] = {
    &PlayerCerebellum_c::StateIdle,       &PlayerCerebellum_c::StateWalk,
    &PlayerCerebellum_c::StateBash,       &PlayerCerebellum_c::StateTalk,
    &PlayerCerebellum_c::StatePickItems,  &PlayerCerebellum_c::StateBreakContainers,
    &PlayerCerebellum_c::StateClickLever, &PlayerCerebellum_c::StateClickMover,
};
// A state's kind is its index in kStates: EnterState goes from kind to operation and GetStateKind
// goes back. The table must therefore keep the order of the PLAYER_STATE_ values, and kNames the
// order of the table. A name too few would leave a null entry at the end of kNames.
constexpr int32_t kKinds = static_cast<int32_t>(sizeof(kStates) / sizeof(kStates[0]));
const char* const kNames[kKinds] = {
    "idle", "walk", "bash", "talk", "pick_items", "break_containers", "click_lever", "click_mover"};

// Only the class label goes through the stream. The running state, the ring place and the recorded
// ids are not part of it.
void SerializeLabel(Serializeable_c& stream, PlayerCerebellum_c*&) {
  stream.TransferLabel("PlayerCerebellum_c");
}
SerializerInstance_c<PlayerCerebellum_c> g_PlayerCerebellumSerializer("PlayerCerebellum_c", SerializeLabel);

// Reads the character without a null check, so callers test the pointer first.
int32_t IdOf(NPC_c* character) { return static_cast<int32_t>(character->m_uNetworkId); }

bool IsRemoved(const SceneObject_c* object) { return (object->m_uFlags & SCENE_OBJECT_REMOVED) != 0; }

// The fourth row of the transform holds the translation.
D3DXVECTOR4 PositionOf(const SceneObject_c* object) {
  const D3DXMATRIX& m = object->GetTransform();
  return D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
}

// Height is left out: (0, 5, 0) and (3, 0, 4) are 5 apart, whatever their y values.
float FlatDistance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Without a game client the record is dropped silently, and the states carry on as if it had been
// sent.
void Send(const void* record) {
  if (g_pGameClient) g_pGameClient->SendMessage(record);
}

// A character without RPG data counts as unknown class, so the talk rules can compare classes
// without testing the pointer.
int32_t RpgClassOf(NPC_c* character) {
  return character->m_pRpgData ? character->m_pRpgData->GetRpgClass() : RPG_CLASS_UNKNOWN;
}

bool IsActiveMember(NPC_c* character) { return !character->m_bDugIn && (character->m_uPartyFlags & 4) != 0; }

// The party member "cl_character" names, the main hero; null when it is not in the party.
NPC_c* MainHero() { return PartyFindByName(g_EngineSettings.m_szClCharacter); }

// Stands within range of the character and faces it; stopAtFar takes the far distance as range.
// The offset is only the way there: within range the owner stops wherever it stands (the place
// it heads for may lie nearer than the range, and moves in as the owner closes in).
bool ApproachCharacterWithin(NPC_c* owner, NPC_c* target, float nearDistance, float farDistance,
                             bool stopAtFar, const D3DXVECTOR4& offset) {
  // The chosen range decides both where the owner stops and when the offset is dropped. StateTalk
  // passes true and so stops at kTalkFar already; StateBash passes whether the spell can be cast
  // now.
  const float range = stopAtFar ? farDistance : nearDistance;
  const bool within = target && FlatDistance(*owner->GetPosition(), *target->GetPosition()) <= range;
  return FollowCharacter(owner, target, range, farDistance, within ? D3DXVECTOR4(0, 0, 0, 0) : offset, true);
}

// The spell may be cast now: the owner may cast and the spell's delay has run out.
bool SpellUsable(Player_c* owner) {
  // The bounds are tested before the delay table is read, because a selection of -1 means no spell
  // and would index outside the array.
  const int32_t page = owner->m_aiSelectedSpell[0], index = owner->m_aiSelectedSpell[1];
  if (!owner->CanCast() || page < 0 || page >= kCharacterSpellPages || index < 0 ||
      index >= kCharacterSpellsPerPage)
    return false;
  return owner->m_aafSpellDelays[0][page][index] <= 0.0f;
}

// Asks the server for a cast of the owner's selected spell at the point, on the target (none when
// null); a network-managed owner asks nothing.
void CastSelectedSpell(Player_c* owner, NPC_c* target, const D3DXVECTOR4& at) {
  // Returns without telling the caller that nothing was sent. StateBash can call this on each run
  // within range, and the delay test in SpellUsable holds further requests back until the spell is
  // ready.
  if (owner->m_bNetworkManaged || !SpellUsable(owner)) return;
  const D3DXVECTOR4& from = *owner->GetPosition();
  const NetMsgRequestCast_t cast = {NET_MSG_REQUEST_CAST,
                                    IdOf(owner),
                                    {from.x, from.y, from.z},
                                    {at.x, at.y, at.z},
                                    target ? IdOf(target) : -1,
                                    owner->m_aiSelectedSpell[0],
                                    owner->m_aiSelectedSpell[1],
                                    0,
                                    0};
  Send(&cast);
}

// Null for a null member, for one that is not a Player_c and for a player driven by another kind
// of cerebellum, so one test of the result covers all three.
PlayerCerebellum_c* MachineOf(NPC_c* member) {
  Player_c* player = dynamic_cast<Player_c*>(member);
  return player ? dynamic_cast<PlayerCerebellum_c*>(player->m_pCerebellum) : nullptr;
}
}  // namespace

Serializer_c* PlayerCerebellum_c::GetSerializer() { return &g_PlayerCerebellumSerializer; }

const char* PlayerCerebellum_c::StateName(int32_t kind) {
  // A kind out of range gives an empty string rather than null, so GetStateName can build its
  // string from any result.
  return kind >= 0 && kind < kKinds ? kNames[kind] : "";
}

// The kind is not stored but found by comparing the current operation with the table. An operation
// that is not in the table reads as idle, and EnterState then does no clean-up for it.
int32_t PlayerCerebellum_c::GetStateKind() const {
  const State_t state = GetState();
  for (int32_t kind = 0; kind < kKinds; ++kind)
    if (state == kStates[kind]) return kind;
  return PLAYER_STATE_IDLE;
}

String_T<256> PlayerCerebellum_c::GetStateName() const { return String_T<256>(StateName(GetStateKind())); }

// The views of the current order.
NPC_c* PlayerCerebellum_c::TargetCharacter() const {
  // Null when the order has no character or the character is not an NPC_c. The object views below
  // share one pointer, m_pObject, and the cast tells Decide which kind of object was ordered.
  return dynamic_cast<NPC_c*>(m_pOwner->CurrentOrder().m_pCharacter);
}
hxContainer_c* PlayerCerebellum_c::TargetContainer() const {
  return dynamic_cast<hxContainer_c*>(m_pOwner->CurrentOrder().m_pObject);
}
hxLever_c* PlayerCerebellum_c::TargetLever() const {
  return dynamic_cast<hxLever_c*>(m_pOwner->CurrentOrder().m_pObject);
}
hxMover_c* PlayerCerebellum_c::TargetMover() const {
  return dynamic_cast<hxMover_c*>(m_pOwner->CurrentOrder().m_pObject);
}
hxItem_c* PlayerCerebellum_c::TargetItem() const {
  return dynamic_cast<hxItem_c*>(m_pOwner->CurrentOrder().m_pObject);
}
bool PlayerCerebellum_c::HasPosition() const { return m_pOwner->CurrentOrder().HasPosition(); }

// Without the spell table link no spell counts as selected, which makes both CanBash and CanBreak
// fail. The kind is written only on success and may be null when the caller needs just the answer.
bool PlayerCerebellum_c::HasSelectedSpell(int32_t* kind) const {
  const int32_t page = m_pOwner->m_aiSelectedSpell[0], index = m_pOwner->m_aiSelectedSpell[1];
  if (page == -1 || index == -1 || !g_CharacterLinks.m_pfnSpellTableGet) return false;
  int32_t spellKind = 0;
  uint32_t flags = 0;
  if (!g_CharacterLinks.m_pfnSpellTableGet(page, index, &spellKind, &flags)) return false;
  if (kind) *kind = spellKind;
  return true;
}

// Packs page and index into one number for comparison: page 2, index 5 gives 0x20005. No valid
// selection gives -1, the same value LeaveBash stores as "nothing recorded".
int32_t PlayerCerebellum_c::SelectedSpellKey() const {
  return HasSelectedSpell(nullptr) ? (m_pOwner->m_aiSelectedSpell[0] << 16 | m_pOwner->m_aiSelectedSpell[1])
                                   : -1;
}

// The target's health is not tested here; whether a target is valid for the spell is left to the
// RPG link, and without that link any present target passes. One cast block on the owner is enough
// to refuse.
bool PlayerCerebellum_c::CanBash() const {
  NPC_c* target = TargetCharacter();
  if (!target || IsRemoved(target) || !HasSelectedSpell(nullptr)) return false;
  const int32_t page = m_pOwner->m_aiSelectedSpell[0], index = m_pOwner->m_aiSelectedSpell[1];
  if (g_CharacterLinks.m_pfnRpgIsValidTarget &&
      !g_CharacterLinks.m_pfnRpgIsValidTarget(m_pOwner, page, index, target))
    return false;
  return m_pOwner->m_aBlockCounters[NPC_BLOCK_CAST] < 1;
}

// Compares the order with what StateBash recorded at its last attack, so that Decide does not
// enter bash again for the same target and spell, which would give up the ring place. An order
// without a character counts as changed, which lets a container order through in Decide.
bool PlayerCerebellum_c::BashOrderChanged() const {
  NPC_c* target = TargetCharacter();
  return !target || IdOf(target) != m_iBashTargetId || SelectedSpellKey() != m_iBashSpellKey;
}

// Needs a living target other than the owner itself. Without the enemy link the alignments are not
// compared.
bool PlayerCerebellum_c::CanTalk() const {
  NPC_c* target = TargetCharacter();
  if (!target || !(target->GetHealth() > 0.0f) || IsRemoved(target)) return false;
  if (g_CharacterLinks.m_pfnRpgIsEnemy &&
      g_CharacterLinks.m_pfnRpgIsEnemy(m_pOwner->m_iAlignment, target->m_iAlignment))
    return false;
  return IdOf(target) != IdOf(m_pOwner);
}

bool PlayerCerebellum_c::CanBreak() const {
  int32_t kind = -1;
  return TargetContainer() && HasSelectedSpell(&kind) && kind >= 0 && kind <= 3;
}

// Picks which member does the talking when several got the same order. For a good, neutral or
// chatter character who is no trader, the main hero alone may talk if he is available; otherwise
// an active member of the party does. Traders and other characters go to the active member
// directly.
bool PlayerCerebellum_c::TalkRuleAllows(NPC_c* target) const {
  const int32_t alignment = target->m_iAlignment, rpgClass = RpgClassOf(target);
  const bool friendly = (alignment == RPG_ALIGNMENT_GOOD || alignment == RPG_ALIGNMENT_NEUTRAL ||
                         alignment == RPG_ALIGNMENT_CHATTER) &&
                        rpgClass != RPG_CLASS_TRADER;
  const bool deadHero =
      (rpgClass == RPG_CLASS_STORYHERO || rpgClass == RPG_CLASS_HERO) && !(target->GetHealth() > 0.0f);
  const bool ownerActive = IsActiveMember(m_pOwner);
  if (!friendly && !deadHero) return ownerActive;
  NPC_c* hero = MainHero();
  if (hero && !hero->m_bDugIn && (hero->m_uPartyFlags & 2) != 0) return hero == m_pOwner;
  return ownerActive && PartyIndexOf(m_pOwner) >= 0;
}

bool PlayerCerebellum_c::Decide() {
  // The order of the tests is the priority: a position leads to walking only when nothing before
  // it applies, so an order with both a talkable character and a position leads to talk. Items,
  // containers, levers and movers are left to the party's active character, while any member may
  // bash, talk or walk.
  const bool active = PartyGetActiveCharacter() == m_pOwner;
  if (CanBash() && BashOrderChanged()) {
    EnterState(PLAYER_STATE_BASH);
  } else if (CanTalk()) {
    EnterState(PLAYER_STATE_TALK);
  } else if (active && TargetItem()) {
    EnterState(PLAYER_STATE_PICK_ITEMS);
  } else if (active && CanBreak() && BashOrderChanged()) {
    EnterState(PLAYER_STATE_BREAK_CONTAINERS);
  } else if (active && TargetLever()) {
    EnterState(PLAYER_STATE_CLICK_LEVER);
  } else if (active && TargetMover()) {
    EnterState(PLAYER_STATE_CLICK_MOVER);
  } else if (HasPosition()) {
    EnterState(PLAYER_STATE_WALK);
  } else {
    return false;
  }
  return true;
}

// With three orders, the step from index 2 reaches 3 and clears the list instead of pointing past
// its end.
void PlayerCerebellum_c::StepOrderList() {
  if (++m_pOwner->m_iOrderIndex >= m_pOwner->m_iOrderCount) m_pOwner->ClearOrderList();
}

// Tries the current order first, then skips the orders of a running list that lead to no state,
// such as one whose target is gone. The target effect is updated last, so it follows the order
// finally settled on.
void PlayerCerebellum_c::Run() {
  bool entered = Decide();
  while (!entered && m_pOwner->m_iOrderCount > 0 && m_pOwner->m_iOrderListMode == PLAYER_ORDERS_RUNNING) {
    StepOrderList();
    entered = Decide();
  }
  UpdateTargetFx(m_pOwner);
}

// Leaves the order itself alone, so EnterState can use this between two states. The input block
// call undoes the one at the end of EnterState.
void PlayerCerebellum_c::Reset() {
  MoveCtlStop(&m_pOwner->m_MoveCtl);
  ClearApproach(m_pOwner, true);
  SetState(&PlayerCerebellum_c::StateIdle);
  m_pOwner->OnInputBlock(false);
}

// Clears m_Order only. A running order list is moved on by StateIdle, which runs next because
// Reset leaves the machine idle.
void PlayerCerebellum_c::Finish(bool clearOrder) {
  if (clearOrder) m_pOwner->m_Order.Clear();
  RemoveTargetFx(m_pOwner);
  Reset();
}

// The place is given back before its ring, index and target id are wiped, since SurroundFreePlace
// needs them.
void PlayerCerebellum_c::LeaveBash(bool clearOrder) {
  if (m_iPlaceRing != -1) {
    // The target is looked up again by its id because it may have disappeared since the place was
    // taken. If it is gone or removed, the place is only forgotten.
    auto* target =
        static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(m_iPlaceTargetId)));
    if (target && !IsRemoved(target)) SurroundFreePlace(m_iPlaceRing, m_pOwner, m_iPlaceIndex, target);
    m_iPlaceRing = m_iPlaceIndex = -1;
    m_iPlaceTargetId = -1;
  }
  m_pBashSpell = nullptr;
  // With both records at -1, a later order against the same target counts as changed and can enter
  // bash again.
  m_iBashSpellKey = -1;
  m_iBashTargetId = -1;
  Finish(clearOrder);
}

// The old state is cleaned up first, even when the same kind is entered again. Both clean-ups set
// the machine to idle and lift the input block, so SetState and OnInputBlock(true) have to come
// after them.
void PlayerCerebellum_c::EnterState(int32_t kind) {
  switch (GetStateKind()) {
    case PLAYER_STATE_BASH:
      // The order is kept because it is already the new one that Decide has just chosen a state
      // for.
      LeaveBash(false);
      break;
    case PLAYER_STATE_BREAK_CONTAINERS:
      m_iContainerId = -1;
      Reset();
      break;
    case PLAYER_STATE_IDLE:
      break;
    default:
      Reset();
      break;
  }
  if (kind < 0 || kind >= kKinds) kind = PLAYER_STATE_IDLE;
  SetState(kStates[kind]);
  if (kind == PLAYER_STATE_BASH) {
    NPC_c* target = TargetCharacter();
    if (target && m_iPlaceRing == -1) {
      const float distance = FlatDistance(*target->GetPosition(), *m_pOwner->GetPosition());
      // The place is never sought farther out than the owner already stands: with a reach of 8 and
      // a distance of 3 it asks at 3.
      const float at = std::min(AttackReach(-1, -1, m_pOwner, target), distance);
      int32_t ring = -1, place = -1;
      // The fields are set only once the place is really taken, as LeaveBash frees whatever they
      // name. Without a place the bash still runs, heading straight for the target.
      if (SurroundFindPlace(target, m_pOwner, at, &ring, &place) &&
          SurroundTakePlace(ring, target, place, m_pOwner)) {
        m_iPlaceRing = ring;
        m_iPlaceIndex = place;
        m_iPlaceTargetId = IdOf(target);
      }
    }
  } else if (kind == PLAYER_STATE_BREAK_CONTAINERS) {
    // An id already held is not replaced, so each way out of the container state must set
    // m_iContainerId back to -1.
    if (hxContainer_c* container = TargetContainer(); container && m_iContainerId == -1)
      m_iContainerId = static_cast<int32_t>(ObjectIdOf(OBJECT_IDS_CONTAINERS, container));
  }
  m_pOwner->OnInputBlock(true);
}

// Reaching idle with a running list means the current order is done, so the list steps on before
// Run decides. Running first would take up the same order again.
void PlayerCerebellum_c::StateIdle(double) {
  if (m_pOwner->m_iOrderCount > 0 && m_pOwner->m_iOrderListMode == PLAYER_ORDERS_RUNNING) {
    StepOrderList();
    Run();
  }
}

void PlayerCerebellum_c::StateWalk(double) {
  if (!HasPosition()) {
    Finish(true);
    return;
  }
  // Done once: the flag is dropped as soon as the mark is back on the move controller.
  if (m_bRestorePartyMark) {
    MoveCtlSetPartyMember(&m_pOwner->m_MoveCtl, true);
    m_bRestorePartyMark = 0;
  }
  // GoToPosition stands first because it drives the walk and must be called on each run; behind
  // the idle test it would be skipped while the owner moves. The order ends only when both agree.
  if (GoToPosition(m_pOwner, m_pOwner->CurrentOrder().m_vPosition) && m_pOwner->m_MoveCtl.Has(MOVECTL_IDLE))
    Finish(true);
}

// Stays in this state after an attack and attacks again when the delay has run out. It ends when
// the target or spell no longer qualifies, ammunition runs out, another state is entered or a
// running order list steps on.
void PlayerCerebellum_c::StateBash(double) {
  if (!CanBash()) {
    LeaveBash(true);
    return;
  }
  int32_t kind = 0;
  if (!HasSelectedSpell(&kind)) return;
  NPC_c* target = TargetCharacter();
  // One shot of the spell: a ranged attack needs ammunition its weapon takes.
  if (m_pOwner->m_pRpgData && !m_pOwner->m_pRpgData->CheckAmmo(kind, 1.0f)) {
    m_pOwner->OnOutOfAmmo();
    LeaveBash(true);
    return;
  }
  MoveController_t* ctl = &m_pOwner->m_MoveCtl;
  const D3DXVECTOR4& from = *m_pOwner->GetPosition();
  const D3DXVECTOR4& at = *target->GetPosition();
  // In this case the owner at most turns towards the target; it neither approaches nor casts until
  // a later run.
  if (!m_pOwner->HasNoPush()) {
    if (!ctl->Has(MOVECTL_YIELDING) && !ctl->Has(MOVECTL_SIDE_STEP))
      TurnCharacterTowardsAtRate(m_pOwner, D3DXVECTOR4(at.x - from.x, 0.0f, at.z - from.z, 0.0f));
    return;
  }
  const float reach = AttackReach(-1, -1, m_pOwner, target);
  const bool usable = SpellUsable(m_pOwner);
  D3DXVECTOR4 offset(0.0f, 0.0f, 0.0f, 0.0f);
  float r = 0.0f;
  if (m_iPlaceRing != -1) {
    const float d = FlatDistance(at, from);
    // With reach 5, distance 8 and, say, an inset of 1, a usable spell gives 5 - 1 = 4. While the
    // spell is not usable, the inset caps the minimum, so r is at most 0 and the owner heads for
    // the target itself.
    r = usable ? std::min(reach, d) : std::min({reach, d, kBashPlaceInset});
    r -= kBashPlaceInset;
    // An owner nearer than the inset makes r negative; without the clamp the offset would point to
    // the far side of the target.
    offset = SurroundPlaceDirection(target, m_iPlaceRing, m_iPlaceIndex) * std::max(r, 0.0f);
    offset.w = 0.0f;
  }
  // A spell on the owner itself needs no approach and is cast on the spot.
  if (target != m_pOwner &&
      !ApproachCharacterWithin(m_pOwner, target, std::min(r, kBashPlaceInset), reach, usable, offset))
    return;
  CastSelectedSpell(m_pOwner, target, at);
  m_pBashSpell = SpellTableGet(m_pOwner->m_aiSelectedSpell[0], m_pOwner->m_aiSelectedSpell[1]);
  m_iBashSpellKey = SelectedSpellKey();
  m_iBashTargetId = IdOf(target);
}

// The talk order ends on arrival whether or not this member is the one to talk, so members who
// only came along do not stay in the state.
void PlayerCerebellum_c::StateTalk(double) {
  if (!CanTalk()) {
    Finish(true);
    return;
  }
  NPC_c* target = TargetCharacter();
  if (!ApproachCharacterWithin(m_pOwner, target, kTalkNear, kTalkFar, true, D3DXVECTOR4(0, 0, 0, 0))) return;
  if (TalkRuleAllows(target)) {
    RequestClick(target, m_pOwner);
    // A trade needs one member, so the others still on their way to a talk are stopped and their
    // orders cleared. The owner is skipped here because it finishes below.
    if (RpgClassOf(target) == RPG_CLASS_TRADER) {
      for (int32_t i = 0; i < PartyCount(); ++i) {
        NPC_c* member = PartyMember(i);
        PlayerCerebellum_c* machine = member == m_pOwner ? nullptr : MachineOf(member);
        if (machine && machine->GetStateKind() == PLAYER_STATE_TALK) machine->Finish(true);
      }
    }
  }
  Finish(true);
}

// The pick-up is only asked of the server, and the order ends at once without waiting for an
// answer.
void PlayerCerebellum_c::StatePickItems(double) {
  hxItem_c* item = TargetItem();
  if (!item) {
    Finish(true);
    return;
  }
  const float reach = ObjectReach(m_pOwner, item, false);
  // Whether the item lies where the owner can stand at arm's length of it: items lie on open
  // ground, so the far distance serves.
  const bool free = true;
  if (!ApproachObject(m_pOwner, item, reach, reach + kPickFarExtra, free)) return;
  const NetMsgPickDropItem_t pick = {NET_MSG_PICKDROP_ITEM, 1, 0,  IdOf(m_pOwner),
                                     item->m_iNetworkId,    0, -1, 0};
  Send(&pick);
  Finish(true);
}

void PlayerCerebellum_c::StateBreakContainers(double) {
  if (!CanBreak()) {
    m_iContainerId = -1;
    Finish(true);
    return;
  }
  if (!HasSelectedSpell(nullptr)) return;
  hxContainer_c* container = TargetContainer();
  const D3DXVECTOR4 at = PositionOf(container);
  if (!m_pOwner->HasNoPush()) {
    const MoveController_t* ctl = &m_pOwner->m_MoveCtl;
    const D3DXVECTOR4& from = *m_pOwner->GetPosition();
    if (!ctl->Has(MOVECTL_YIELDING) && !ctl->Has(MOVECTL_SIDE_STEP))
      TurnCharacterTowardsAtRate(m_pOwner, D3DXVECTOR4(at.x - from.x, 0.0f, at.z - from.z, 0.0f));
    return;
  }
  const float reach = ObjectReach(m_pOwner, container, true);
  const bool usable = SpellUsable(m_pOwner);
  // The cast carries no target character, only the container's position. The state goes on until
  // OnAttackHit or OnActionAnimationOver ends it, as the hit is reported from the animation.
  if (ApproachObject(m_pOwner, container, kBreakNear, reach, usable) && !m_pOwner->m_bNetworkManaged)
    CastSelectedSpell(m_pOwner, nullptr, at);
}

void PlayerCerebellum_c::StateClickLever(double) {
  hxLever_c* lever = TargetLever();
  if (!lever) {
    Finish(true);
    return;
  }
  if (!ApproachObject(m_pOwner, lever, kLeverNear, kLeverFar, true)) return;
  // The lever is reported to the server and also worked locally. Finish comes last because it
  // clears the order the lever was read from.
  const NetMsgLeverClick_t click = {
      NET_MSG_LEVER_CLICK, static_cast<int32_t>(ObjectIdOf(OBJECT_IDS_LEVERS, lever)), IdOf(m_pOwner)};
  Send(&click);
  lever->StartUse(IdOf(m_pOwner));
  lever->Pull(m_pOwner);
  Finish(true);
}

// Unlike the lever, no message is built here: the click goes to the mover itself.
void PlayerCerebellum_c::StateClickMover(double) {
  hxMover_c* mover = TargetMover();
  if (!mover) {
    Finish(true);
    return;
  }
  if (!ApproachObject(m_pOwner, mover, kMoverNear, ObjectReach(m_pOwner, mover, false), true)) return;
  mover->Click(m_pOwner);
  Finish(true);
}

// One hit completes a container order, even if the container has vanished by then; in that case no
// hit is reported.
void PlayerCerebellum_c::OnAttackHit() {
  if (GetStateKind() != PLAYER_STATE_BREAK_CONTAINERS) return;
  if (hxContainer_c* container = TargetContainer()) {
    const NetMsgContainerHit_t hit = {NET_MSG_CONTAINER_HIT,
                                      static_cast<int32_t>(ObjectIdOf(OBJECT_IDS_CONTAINERS, container)),
                                      IdOf(m_pOwner)};
    Send(&hit);
  }
  m_iContainerId = -1;
  Finish(true);
}

// In a running list a bash order lasts for one action, then the next order is taken up; outside a
// list the owner keeps attacking. A container order that OnAttackHit has not ended already ends
// here.
void PlayerCerebellum_c::OnActionAnimationOver() {
  if (GetStateKind() == PLAYER_STATE_BASH && m_pOwner->m_iOrderListMode == PLAYER_ORDERS_RUNNING) {
    StepOrderList();
    Run();
  }
  if (GetStateKind() == PLAYER_STATE_BREAK_CONTAINERS && TargetContainer()) {
    m_iContainerId = -1;
    Finish(true);
  }
}

// The new machine is not kept here, so its lifetime is up to whoever receives the pointer.
PlayerCerebellum_i* CreatePlayerCerebellum(Player_c* owner) { return new PlayerCerebellum_c(owner); }

void PlayerCerebellumInstall() { g_CharacterLinks.m_pfnCreatePlayerCerebellum = CreatePlayerCerebellum; }
