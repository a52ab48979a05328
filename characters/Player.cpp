// Player.cpp -- the party member's orders, part variations, spell slot and leaving play and coming back.
#include "characters/Player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "HXWorld/LandGrid.h"
#include "characters/CharacterLinks.h"
#include "characters/KeptEffect.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/PartyEffects.h"
#include "characters/PlayerCamera.h"
#include "characters/PlayerCerebellum.h"
#include "characters/PlayerSeenEnemies.h"
#include "core/LuaFuncArgs.h"
#include "core/ModuleQrnConfig.h"
#include "net/GameClient.h"
#include "net/GameNetOrderMessages.h"
#include "net/ProfileLinks.h"
#include "scene/ColWorld.h"
#include "scene/CollideAndSlide.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
// The behaviour under which a brain still lets the party's orders drive the member.
constexpr char kUserCommandBehavior[] = "UserCommand";
// The fall test: the sinking speed from which it runs, the sweep's length and the drop that
// still counts as falling.
constexpr float kFallSpeed = -1.0f;
// A little longer than kFallDrop because the comparison in FallStep is strict: an unhindered sweep
// of 1.01 passes the limit of 1.0, while one of exactly 1.0 would not.
constexpr float kFallSweep = 1.01f;
constexpr float kFallDrop = 1.0f;
const char* const kFallClasses[] = {"hx_lever",   "hx_mover", "hx_container",
                                    "staticmesh", "mesh",     "landobject"};

// The equipment slot bit of ammunition.
constexpr uint32_t kAmmoSlotBit = 0x400;

bool IsPartyMember(NPC_c* character) { return character && PartyIndexOf(character) >= 0; }

// Without the item link nothing counts as ammunition.
bool IsAmmunition(SceneObject_c* item) {
  return item && g_CharacterLinks.m_pfnItemEquipSlots && (g_CharacterLinks.m_pfnItemEquipSlots(item) & kAmmoSlotBit);
}

void RaiseEvent(const char* name, NPC_c* character, bool value) {
  if (!g_CharacterLinks.m_pfnClientRaiseEvent) return;
  LuaFuncArgs_c arguments;
  arguments.AddNPC(character);
  arguments.AddBool(value);
  g_CharacterLinks.m_pfnClientRaiseEvent(name, &arguments);
}

// The percentage of the character's health of its maximum; 100 without a maximum.
float HealthPercent(const NPC_c* character) {
  const CharacterRpgData_i* data = character->m_pRpgData;
  const float maximum = data ? data->GetMaxHealth() : 0.0f;
  // Written as a negation so that a maximum that is no number also ends here and never becomes a
  // divisor.
  if (!(maximum > 0.0f)) return 100.0f;
  const float percent = 100.0f * character->GetHealth() / maximum;
  // Only a value that is no number differs from itself; it reads as 0 %.
  return percent != percent ? 0.0f : percent;
}

// The mesh part of the equipment part offset, or -1 without the part table's "lhand".
int32_t EquipMeshPart(int32_t part) {
  // Equipment parts are offsets counted from "lhand" in the mesh part table: if "lhand" were at
  // index 5, offset 2 would be mesh part 7. EquipPartOffset goes the other way.
  const int32_t first = MeshPartFindIndex("lhand");
  return first < 0 ? -1 : first + part;
}

// The equipment part offset of the named part, or -1.
int32_t EquipPartOffset(const char* name) {
  const int32_t first = MeshPartFindIndex("lhand");
  const int32_t part = MeshPartFindIndex(name);
  // A named part that lies before "lhand", or too far behind it for the per-part arrays, is no
  // equipment part.
  return first < 0 || part < first || part - first >= kCharacterParts ? -1 : part - first;
}
}  // namespace

void PlayerAutoPause(int32_t reason, NPC_c* character) {
  if (g_CharacterLinks.m_pfnGameAutoPause) g_CharacterLinks.m_pfnGameAutoPause(reason, character);
}

void ForgetTargetCharacter(NPC_c* character) {
  for (int32_t i = 0; i < PartyCount(); ++i) {
    auto* member = dynamic_cast<Player_c*>(PartyMember(i));
    // Clearing with true runs the state machine at once, so the member decides anew without the
    // target. PartyCount is read on each pass and PartyMember gives null out of range, so a party
    // that shrinks meanwhile does no harm to the loop.
    if (member && member != character && member->m_Order.m_pCharacter == character)
      member->ClearSingleOrder(true);
  }
}

void PickItemsEvent(Player_c* character) {
  // The order is cleared before the event is raised, so a script that gives a new order in answer
  // does not have it wiped.
  if (character) character->ClearSingleOrder(true);
  if (!g_CharacterLinks.m_pfnClientRaiseEvent) return;
  LuaFuncArgs_c arguments;
  // The event carries the active member, which need not be the character whose order ended.
  arguments.AddNPC(PartyGetActiveCharacter());
  g_CharacterLinks.m_pfnClientRaiseEvent("pick_items", &arguments);
}

void RaiseBrainControlEvent(NPC_c* character) {
  if (character) RaiseEvent("brain_control", character, character->m_bBrainControl != 0);
}

// The order owns one reference on its character and one on its object. The pointers are set to
// null after the release, so clearing twice releases once.
void PlayerOrder_t::Clear() {
  if (m_pCharacter) m_pCharacter->Release();
  if (m_pObject) m_pObject->Release();
  m_pCharacter = nullptr;
  m_pObject = nullptr;
  m_vPosition = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

Player_c::Player_c(uint32_t networkId, const char* name, MeshInstance_c* instance)
    : NPC_Walker_c(networkId, name, instance) {
  // Three times -1 marks an empty entry, the form Update looks for.
  for (auto& pending : m_aaiPendingVariations) pending[0] = pending[1] = pending[2] = -1;
  // The state machine comes through a link and may be null, so its users test the pointer. It is
  // handed this object while the constructor is still running.
  if (g_CharacterLinks.m_pfnCreatePlayerCerebellum)
    m_pCerebellum = g_CharacterLinks.m_pfnCreatePlayerCerebellum(this);
}

Player_c::~Player_c() {
  delete m_pCerebellum;
  m_pCerebellum = nullptr;
  // ClearOrders does not run the state machine, which is already deleted here; it only gives back
  // the references the orders hold.
  ClearOrders();
  // ReleaseFx uses dynamic_cast, which still finds a Player_c while this body runs. From a base
  // class destructor the cast would fail and the effects would stay held.
  ReleaseFx(this);
}

// Gives a reference to live storage, either the running list entry or m_Order. Clearing the orders
// empties what the caller holds, and an index outside the list falls back to the single order.
PlayerOrder_t& Player_c::CurrentOrder() {
  if (m_iOrderListMode == PLAYER_ORDERS_RUNNING && m_iOrderCount > 0 && m_iOrderIndex >= 0 &&
      m_iOrderIndex < m_iOrderCount)
    return m_aOrderList[m_iOrderIndex];
  return m_Order;
}

void Player_c::ClearOrderList() {
  // Every slot is cleared, not just the first m_iOrderCount, so no reference stays behind in an
  // unused one.
  for (PlayerOrder_t& order : m_aOrderList) order.Clear();
  m_iOrderIndex = 0;
  m_iOrderCount = 0;
  m_iOrderListMode = PLAYER_ORDERS_NONE;
}

void Player_c::ClearSingleOrder(bool run) {
  m_Order.Clear();
  if (run) RunCerebellum();
}

// The state machine is not run here. Callers that want a new decision call RunCerebellum
// afterwards, once any new order is in place, as OrderObject does.
void Player_c::ClearOrders() {
  ClearOrderList();
  m_Order.Clear();
}

void Player_c::RunCerebellum() {
  if (m_pCerebellum) m_pCerebellum->Run();
}

bool Player_c::SetCurrentSpellSlot(int32_t slot) {
  if (slot == m_iCurrentSpellSlot) return false;
  m_iCurrentSpellSlot = slot;
  return true;
}

void PartyMemberDigIn(NPC_c* character) {
  // Runs while m_bDugIn is still 0, since handing on the focus and deselecting both need a member
  // in play.
  PartyHideMember(character);
  character->LeaveWorldDugIn();
  if (g_pGameClient) {
    NetMsgObject_t dig = {NET_MSG_CHARACTER_DIG, NPC_c::IdOf(character)};
    g_pGameClient->SendMessage(&dig);
  }
}

void Player_c::Dig() {
  // The second test asks about the whole party: digging in is refused while no living member in
  // play is selected.
  if (m_bDugIn || !PartyAnySelected()) return;
  ClearOrders();
  RunCerebellum();
  PartyMemberDigIn(this);
  // Set last, because PartyHideMember would treat the member as already out of play if the flag
  // were up before it.
  m_bDugIn = 1;
}

void Player_c::DigOut(const D3DXVECTOR4& position) {
  if (!m_bDugIn) return;
  D3DXVECTOR4 place(position.x, position.y, position.z, 1.0f);
  // A position of exactly (0, 0, 0) means that no place was given; the member then appears 2.0
  // above the land's centre.
  if (place.x == 0.0f && place.y == 0.0f && place.z == 0.0f) {
    place = LandGetCentreHeight();
    place.y += 2.0f;
    place.w = 1.0f;
  }
  ReturnToWorld();
  PlaceAt(place);
  // Must be cleared before PartyShowMember, which does nothing for a member that is dug in.
  m_bDugIn = 0;
  PartyShowMember(this);
  if (g_pGameClient) {
    NetMsgObject_t digUp = {NET_MSG_CHARACTER_DIGUP, IdOf(this)};
    g_pGameClient->SendMessage(&digUp);
  }
}

void Player_c::Update(double dt) {
  NPC_Walker_c::Update(dt);
  // Orders and senses run only for a living party member that this client simulates. The pending
  // meshes and the countdown further down run for every player.
  if (!m_bNetworkManaged && GetHealth() > 0.0f && IsPartyMember(this)) {
    // A brain that runs a behaviour of its own drives the member; "UserCommand" hands it back to
    // the orders.
    const char* behavior = m_pActiveBrain ? m_pActiveBrain->GetCurrentBehaviorName() : nullptr;
    if (m_pCerebellum && (!behavior || std::strcmp(behavior, kUserCommandBehavior) == 0))
      m_pCerebellum->Update(dt);
    m_AIContext.SenseGatherActors();
    if (g_EngineSettings.m_bClPauseSeetarget && g_CharacterLinks.m_pfnRpgIsEnemy) {
      for (int32_t i = 0; i < m_AIContext.m_iActorCount; ++i) {
        NPC_c* other = m_AIContext.m_apActors[i];
        // The character itself, empty entries and the dead cannot be a newly seen enemy.
        if (!other || other == this || other->GetHealth() <= 0.0f) continue;
        if (!g_CharacterLinks.m_pfnRpgIsEnemy(m_iAlignment, other->m_iAlignment)) continue;
        // A full set takes no more ids, and so pauses for no new enemy.
        if (PlayerSeenEnemyAdd(static_cast<uint32_t>(IdOf(other))))
          PlayerAutoPause(PLAYER_PAUSE_HOSTILE_SEEN, other);
      }
    }
  }
  for (auto& pending : m_aaiPendingVariations) {
    // An entry is tried again on each update until AttachItemMesh succeeds, which covers an item
    // that becomes known only after it was asked for.
    if (pending[0] == -1 && pending[1] == -1 && pending[2] == -1) continue;
    if (AttachItemMesh(pending[0], pending[1], pending[2])) pending[0] = pending[1] = pending[2] = -1;
  }
  m_fDeathCountdown -= static_cast<float>(dt);
  // The negated test stops the countdown at 0 and also resets a value that is no number.
  if (!(m_fDeathCountdown > 0.0f)) m_fDeathCountdown = 0.0f;
  if (ProfileScriptEvents()) {
    const int32_t inView = (m_uFlags & SCENE_OBJECT_NOTIFY_NOW) ? 1 : 0;
    // The event is raised only on a change. The remembered value stands still while script events
    // are off, so a change made meanwhile is reported once when they are on again.
    if (inView != m_iLastFrustum) {
      m_iLastFrustum = inView;
      RaiseEvent("player_frustum", this, inView != 0);
    }
    const int32_t selected = !m_bDugIn && GetHealth() > 0.0f && (m_uPartyFlags & NPC_PARTY_SELECTED) ? 1 : 0;
    if (selected != m_iLastSelected) {
      m_iLastSelected = selected;
      RaiseEvent("player_select", this, selected != 0);
    }
  }
}

bool Player_c::FallStep(double dt) {
  // The base's result is dropped: this step always returns false and reports through m_bFalling.
  NPC_Walker_c::FallStep(dt);
  m_bFalling = 0;
  int count = 0;
  const BoundingSphere_t* spheres = GetCollisionSpheres(&count);
  // Most updates end here, before the costly sweep. A member that is held, sinks no faster than
  // 1.0 or has no collision sphere is not falling.
  if (IsHeld() || !(m_vKnockback.y < kFallSpeed) || !spheres || count <= 0) return false;
  ColFilter_t filter;
  QueryFilterInit(&filter);
  // The mask starts empty and gains only the classes listed above, so characters and items do not
  // hold a member up. A class that is not registered adds nothing.
  filter.classMask = 0;
  for (const char* name : kFallClasses)
    if (const SceneObjectClass_c* objectClass = g_SceneObjectClasses.FindClass(name))
      filter.classMask |= objectClass->m_uMask;
  // The sweep's velocity and offset are given: the slide reads both.
  const D3DXVECTOR4 sweep(0.0f, -kFallSweep, 0.0f, 0.0f), zero(0.0f, 0.0f, 0.0f, 0.0f);
  D3DXVECTOR4 drop = zero;
  // The member's own collision is off during the sweep so that it does not meet itself. The
  // earlier state is put back rather than a fixed value, since it may have been off already.
  const uint8_t was = SetCollisionDisabled(this, 1);
  CollideAndSlideSphere(&drop, &spheres[0], 1.0f, &filter, 0, 1.0f, nullptr, 3, 4, &zero, &sweep);
  SetCollisionDisabled(this, was);
  // Free space gives a drop of -1.01 and counts as falling; ground met after about 0.3 gives about
  // -0.3 and does not.
  if (drop.y < -kFallDrop) m_bFalling = 1;
  return false;
}

void Player_c::TakeDamage(const CharacterDamage_t& damage, NPC_c* attacker) {
  // The base applies the damage first, so the percentage below is the health that is left.
  NPC_Walker_c::TakeDamage(damage, attacker);
  if (!IsPartyMember(this)) return;
  const float threshold = g_EngineSettings.m_fClPauseHelphpThreshold * 100.0f;
  const float percent = HealthPercent(this);
  // Arms the low-health pause again. With a setting of 0.25 the threshold is 25: hits that leave
  // 40, 20 and 10 % pause for low health once, at 20.
  if (percent > threshold) m_bPauseLowHealthDone = 0;
  for (const CharacterDamagePart_t& part : damage.m_aParts)
    if (part.m_uFlags & 2u) {
      PlayerAutoPause(PLAYER_PAUSE_MARKED_DAMAGE, this);
      // One pause for the hit, however many of its parts carry the flag.
      break;
    }
  const bool living = GetHealth() > 0.0f;
  // Once the low-health pause is spent, further hits reach the branch below and can pause as
  // ordinary damage. A killing hit does neither, because Die has its own pause.
  if (!m_bPauseLowHealthDone && g_EngineSettings.m_bClPauseNeedhelphp && living && percent <= threshold) {
    PlayerAutoPause(PLAYER_PAUSE_LOW_HEALTH, this);
    m_bPauseLowHealthDone = 1;
  } else if (g_EngineSettings.m_bClPausePersdamaged && living) {
    PlayerAutoPause(PLAYER_PAUSE_MEMBER_DAMAGED, this);
  }
}

void Player_c::Die(NPC_c* killer) {
  ReleaseCastFx();
  const bool member = IsPartyMember(this);
  if (member) m_fDeathCountdown = kPlayerDeathCountdown;
  NPC_Walker_c::Die(killer);
  if (!member) return;
  // Read before PartyDeselect, which may already move the active flag to another member.
  const bool wasActive = !m_bDugIn && (m_uPartyFlags & NPC_PARTY_ACTIVE);
  PartyDeselect(this, false);
  PartyPortraitState(this, kPortraitStateDead);
  // With A, B and C selected and A active, PartyDeselect makes B and then C active as it walks the
  // list; this loop then settles on B, the first living member in join order. If nobody is left
  // selected, that member is selected as well.
  if (wasActive || !PartyAnySelected()) {
    for (int32_t i = 0; i < PartyCount(); ++i) {
      NPC_c* other = PartyMember(i);
      if (!other || other == this || other->m_bDugIn || other->GetHealth() <= 0.0f) continue;
      if (!PartyAnySelected()) PartySelect(other, false);
      if (wasActive) PartySetActive(other);
      break;
    }
  }
  ClearOrders();
  RunCerebellum();
  // The other members drop single orders aimed at the dead one and decide anew.
  ForgetTargetCharacter(this);
  if (g_EngineSettings.m_bClPausePersdie) PlayerAutoPause(PLAYER_PAUSE_MEMBER_DIED, this);
}

void Player_c::Resurrect(NPC_c* resurrector) {
  PartyPortraitState(this, kPortraitStateRaised);
  // PartyIsActive does not ask whether the member lives, so it can be true for one that is still
  // dead here.
  if (PartyIsActive(this)) m_bResetPose = 1;
  NPC_Walker_c::Resurrect(resurrector);
}

void Player_c::OnAfterLoad() {
  NPC_Walker_c::OnAfterLoad();
  if (!IsPartyMember(this)) return;
  PartyPortraitState(this, kPortraitStateDead);
  PartyDeselect(this, false);
}

void Player_c::OnMoveFinished() {
  if (PartyIsActive(this) && PartyGetFocus()) {
    PlayerCameraFocus(nullptr);
    PlayerCameraAlign();
  }
  NPC_Walker_c::OnMoveFinished();
}

void Player_c::OnCharacterRemoved(NPC_c* character) {
  // Only the character is let go: the order's object and position stay, and the state machine is
  // not run.
  if (character && m_Order.m_pCharacter == character) {
    m_Order.m_pCharacter->Release();
    m_Order.m_pCharacter = nullptr;
  }
  NPC_Walker_c::OnCharacterRemoved(character);
}

void Player_c::OrderObject(SceneObject_c* object) {
  ClearOrders();
  if (object) object->AddRef();
  // The order keeps the reference taken above until Clear gives it back. A null object leaves an
  // empty order, and the state machine still runs.
  m_Order.m_pObject = object;
  RunCerebellum();
}

void Player_c::FaceWorldCentre() {
  const D3DXVECTOR4 centre = LandGetCentreHeight();
  const D3DXVECTOR4 at = GetScenePosition();
  D3DXVECTOR4 direction(centre.x - at.x, 0.0f, centre.z - at.z, 0.0f);
  const float length = direction.x * direction.x + direction.z * direction.z;
  // The length is still squared here, so 0.0001 stands for a distance of 0.01. Closer to the
  // centre than that there is no usable direction, and the member keeps its own.
  if (length > 0.0001f) {
    const float scale = 1.0f / std::sqrt(length);
    direction.x *= scale, direction.z *= scale;
    SetDirection(direction);
  }
  PlayerCameraFocus(nullptr);
  PlayerCameraAlign();
  UpdateSelectionFx(this);
}

void Player_c::OnKilledCharacter(NPC_c* victim) {
  NPC_Walker_c::OnKilledCharacter(victim);
  if (IsPartyMember(this) && g_EngineSettings.m_bClPauseTargetdone)
    PlayerAutoPause(PLAYER_PAUSE_TARGET_KILLED, victim);
}

void Player_c::ClearActivity() {
  // Every character of the world is forgotten, as if it had left.
  if (g_pSceneWorld)
    if (const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor"))
      for (QLink_T<0>* link = g_pSceneWorld->m_apClassLists[actors->m_iIndex]; link; link = link->m_pNext)
        if (auto* character = dynamic_cast<NPC_c*>(SceneObjectFromClassLink(link))) OnCharacterRemoved(character);
  ClearOrders();
  RunCerebellum();
  ForgetTargetCharacter(this);
  NPC_Walker_c::ClearActivity();
  // The set of seen enemies is shared by the party; once it is empty, enemies met before can pause
  // the game again.
  PlayerSeenEnemiesClear();
}

void Player_c::NoteSpellBookPoints(int32_t kind, int32_t value, int32_t held, bool bookOpen) {
  constexpr int32_t kSkillPoints = 0, kPerkPoints = 12;
  // Only a rise is news: spending points, or an unchanged value, sets no mark.
  if (value <= held || kind == kSkillPoints) return;
  // Perk points rising from 1 to 2 mark items and perks even with the book open; another kind
  // rising from 4 to 5 marks spells only while it is closed.
  if (kind == kPerkPoints) {
    m_bNewItems = 1;
    m_bNewPerks = 1;
  } else if (!bookOpen) {
    m_bNewSpells = 1;
  }
}

void Player_c::OnLevelUp() {
  m_bNewItems = 1;
  m_bLevelUpNotice = 1;
  // Set while no perk point waits, as the play screen has always read it.
  m_bNewStatPoints = (m_pRpgData ? m_pRpgData->GetPerkPoints() : 0) == 0 ? 1 : 0;
  NPC_Walker_c::OnLevelUp();
}

void Player_c::OnAttackHit() {
  NPC_Walker_c::OnAttackHit();
  if (m_pCerebellum) m_pCerebellum->OnAttackHit();
}

void Player_c::OnActionAnimationOver() {
  NPC_Walker_c::OnActionAnimationOver();
  ReleaseCastFx();
  if (m_pCerebellum) m_pCerebellum->OnActionAnimationOver();
}

void Player_c::OnCastAnimationOver() {
  NPC_Walker_c::OnCastAnimationOver();
  ReleaseCastFx();
}

void Player_c::ReleaseCastFx() {
  // The effects are taken by reference so that KeptEffectDrop works on the slots themselves.
  for (auto& list : m_aapCastFx)
    for (SceneFx_c*& effect : list) KeptEffectDrop(effect);
}

void Player_c::StartCastEffects(int32_t page, int32_t index) {
  // The old effects go first because the new ones are stored in the same slots.
  ReleaseCastFx();
  NPC_Walker_c::StartCastEffects(page, index);
  CharacterCastEffects_t effects;
  if (g_CharacterLinks.m_pfnSpellCastEffects && g_CharacterLinks.m_pfnSpellCastEffects(page, index, &effects)) {
    const D3DXVECTOR4 at = GetScenePosition();
    for (int32_t list = 0; list < kCastEffectLists; ++list) {
      // A list longer than five shows its first five.
      const int32_t count = std::clamp(effects.m_aiCounts[list], 0, kCastEffectsPerList);
      for (int32_t i = 0; i < count; ++i) {
        const char* name = effects.m_aapNames[list][i];
        if (!name || !*name) continue;
        // List 0 is placed where the caster stands at the start and is not tied to it; the other
        // lists are attached to the member.
        SceneFx_c* effect = list == 0 ? SceneFxNew(name, at, 0.0, nullptr, 0) : SceneFxNewAttached(name, this, 0.0, nullptr, 0);
        KeptEffectKeep(m_aapCastFx[list][i], effect);
      }
    }
    if (effects.m_bFadeAttachments) SetAttachmentsFaded(true);
  }
  PlayVoice(false);
}

void Player_c::OnOutOfAmmo() {
  // One pause per shortage. Equip and Unequip arm it again once the selected spell has its
  // ammunition.
  if (!g_EngineSettings.m_bClPauseOutofammo || m_bPauseNoAmmoDone) return;
  PlayerAutoPause(PLAYER_PAUSE_OUT_OF_AMMO, this);
  m_bPauseNoAmmoDone = 1;
}

bool Player_c::SelectedSpellLacksAmmo() const {
  int32_t kind = 0;
  uint32_t flags = 0;
  // No selected spell, no data or a spell the table does not know all count as not lacking
  // ammunition.
  if (!HasSelectedSpell() || !m_pRpgData || !g_CharacterLinks.m_pfnSpellTableGet ||
      !g_CharacterLinks.m_pfnSpellTableGet(m_aiSelectedSpell[0], m_aiSelectedSpell[1], &kind, &flags))
    return false;
  return !m_pRpgData->CheckAmmo(kind, 1.0f);
}

bool Player_c::DropFromInventory(SceneObject_c* item, bool tell) {
  // The quick slots are told before the base drops the item, while it can still be found in the
  // inventory.
  if (item && InventoryIndexOf(item) >= 0 && g_CharacterLinks.m_pfnQuickSlotsForgetItem)
    g_CharacterLinks.m_pfnQuickSlotsForgetItem(this, item);
  return NPC_Walker_c::DropFromInventory(item, tell);
}

void Player_c::RemoveFromInventory(SceneObject_c* item, int32_t index) {
  // The index must really hold this item; with a stale index the quick slots are left alone.
  if (item && index >= 0 && index < kCharacterInventory && m_aInventory[index].m_pItem == item &&
      g_CharacterLinks.m_pfnQuickSlotsForgetItem)
    g_CharacterLinks.m_pfnQuickSlotsForgetItem(this, item);
  NPC_Walker_c::RemoveFromInventory(item, index);
}

void Player_c::Equip(int32_t index, int32_t slot) {
  NPC_Walker_c::Equip(index, slot);
  // The entry is read after the base has equipped it, by the same inventory index.
  if (index < 0 || index >= kCharacterInventory || !IsAmmunition(m_aInventory[index].m_pItem)) return;
  m_iPreferredAmmoId = static_cast<int32_t>(ObjectIdOf(OBJECT_IDS_ITEMS, m_aInventory[index].m_pItem));
  // The mark is cleared only when the ammunition now worn serves the selected spell; the wrong
  // kind keeps it set, and so does not cause a second pause.
  if (m_bPauseNoAmmoDone) m_bPauseNoAmmoDone = SelectedSpellLacksAmmo() ? 1 : 0;
}

void Player_c::Unequip(int32_t index) {
  NPC_Walker_c::Unequip(index);
  if (index < 0 || index >= kCharacterInventory || !IsAmmunition(m_aInventory[index].m_pItem)) return;
  if (m_bPauseNoAmmoDone) m_bPauseNoAmmoDone = SelectedSpellLacksAmmo() ? 1 : 0;
}

void Player_c::StartCast(hxCast_c* cast, NPC_c* victim, const D3DXVECTOR4& position) {
  NPC_Walker_c::StartCast(cast, victim, position);
  if (cast && g_CharacterLinks.m_pfnCastReceived) g_CharacterLinks.m_pfnCastReceived(this, cast);
}

void Player_c::OnManaSpent(float cost) {
  const float maximum = m_pRpgData ? m_pRpgData->GetMaxMana() : 0.0f;
  // Without mana there is no share of it to fall low.
  if (!(maximum > 0.0f)) return;
  const float share = m_pRpgData->GetMana() / maximum;
  const float threshold = g_EngineSettings.m_fClPauseHelpmpThreshold;
  // The share runs from 0 to 1 and is compared with the setting directly, unlike health. With 0.2
  // and a maximum of 50, 12 mana (0.24) arms the pause and 10 mana (0.2) triggers it.
  if (share > threshold) m_bPauseLowManaDone = 0;
  if (g_EngineSettings.m_bClPauseNeedhelpmp && cost > 0.0f && share <= threshold && !m_bPauseLowManaDone) {
    PlayerAutoPause(PLAYER_PAUSE_LOW_MANA, this);
    m_bPauseLowManaDone = 1;
  }
}

bool Player_c::SetEquipPartVariant(int32_t part, int32_t variant, int32_t item) {
  if (part < 0 || part >= kCharacterParts) return false;
  // The wish is stored before the helmet rule changes it, so RefreshEquipmentParts can bring the
  // real variant back when the setting is turned off.
  m_aiPartVariantsAsked[part] = variant;
  if (g_EngineSettings.m_bClHideHelmet && part == EquipPartOffset("head")) variant = 0;
  MeshInstance_c* mesh = GetBody();
  const int32_t meshPart = EquipMeshPart(part);
  const int32_t count =
      mesh && meshPart >= 0 ? mesh->GetPartVariantCount(meshPart) : m_aiPartVariantCounts[part];
  // A negative variant is as unknown as one past the count.
  if (variant >= 0 && variant < count) {
    m_aiPartVariants[part] = variant;
    if (mesh && meshPart >= 0) mesh->SetPartVariant(meshPart, variant);
  }
  // An item of -1 means none. Each part has one pending entry, so a newer item that has to wait
  // replaces the older one.
  if (item != -1 && !AttachItemMesh(part, variant, item)) {
    m_aaiPendingVariations[part][0] = part;
    m_aaiPendingVariations[part][1] = variant;
    m_aaiPendingVariations[part][2] = item;
  }
  return true;
}

void Player_c::RefreshEquipmentParts() {
  // The worn item each of four parts wears: the gloves the left hand, the armour the body, the
  // boots the feet, the helm the head; the first worn entry of the bits.
  static constexpr struct {
    const char* m_pPart;
    uint32_t m_uBits;
  } kWornParts[] = {{"lhand", 0x40}, {"body", 0x8}, {"foot", 0x10}, {"head", 0x4}};
  int32_t items[kCharacterParts];
  // Parts outside the table above, and those without a worn item, keep -1 and so ask for no item
  // mesh.
  std::fill(std::begin(items), std::end(items), -1);
  for (const auto& worn : kWornParts) {
    const int32_t part = EquipPartOffset(worn.m_pPart);
    if (part < 0 || !g_CharacterLinks.m_pfnItemEquipSlots) continue;
    for (const CharacterInventoryEntry_t& entry : m_aInventory) {
      // An inventory value of -1 marks an entry that is carried but not worn.
      if (!entry.m_pItem || entry.m_iValue == -1 || !(g_CharacterLinks.m_pfnItemEquipSlots(entry.m_pItem) & worn.m_uBits))
        continue;
      items[part] = static_cast<int32_t>(ObjectIdOf(OBJECT_IDS_ITEMS, entry.m_pItem));
      break;
    }
  }
  for (int32_t part = 0; part < kCharacterParts; ++part) {
    // A part nothing asked of keeps what it shows, unless the helmet rule gives it its first.
    const int32_t asked = m_aiPartVariantsAsked[part];
    SetEquipPartVariant(part, asked, items[part]);
  }
}

bool Player_c::AttachItemMesh(int32_t part, int32_t variant, int32_t item) {
  if (part < 0 || part >= kCharacterParts || item == -1) return false;
  // The item table forgets an item as it leaves the client, so a filed item is one still there;
  // one its world is deleting is not worn. The body meshes bind no attachment to a part's
  // variant, so nothing is cloned onto the body: the worn weapon alone rides it.
  const auto* object = static_cast<const SceneObject_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(item)));
  // False leaves the request pending, so SetEquipPartVariant files it and Update asks again later.
  return object && !(object->m_uFlags & SCENE_OBJECT_REMOVED);
}
