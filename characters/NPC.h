// NPC.h -- the client's character: the concrete base of every character the client shows, the
// animated actor with its role-playing and physical layers (NPC_Rpg_c, NPC_Physic_c) and the
// root-bone pusher; its network id and name, the owner test and exclusion flag of the replicate
// pass, its replicated own state, the opaque bytes of its brains, its animation requests, block
// counters and speeds, and what the server's messages set and ask of it (family, group,
// alignment, placement, life events, fades, animations, the brain stack, clicks, alerts and
// damage).
//
// A character is a reference-counted scene object, made by CreateCharacter with the body of its
// pers (a character made without one, as the message tests do, has no mesh and no collision
// spheres). Its own state has a field table built when the first character is made; each
// character keeps the copy of what it last sent. Main thread only.
#pragma once
#include <cstdint>

#include "characters/CharacterBrain.h"
#include "characters/CharacterEvents.h"
#include "characters/MoveController.h"
#include "characters/NPC_Physic.h"
#include "characters/SenseCache.h"
#include "characters/SurroundRings.h"
#include "core/BitArray.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "net/GameNetDataStateObject.h"
#include "net/ReplicateObjects.h"
#include "scene/RootBonePusher.h"

// Party flag bits.
enum NpcPartyFlag_t : uint8_t {
  NPC_PARTY_SELECTED = 2,
  NPC_PARTY_ACTIVE = 4,
  NPC_PARTY_FOCUS = 8,
};

// The animation states the handlers set.
enum NpcAnimationState_t : int32_t {
  NPC_ANIMATION_WALK = 1,
  NPC_ANIMATION_RUN = 2,
  NPC_ANIMATION_DEAD = 3,
  NPC_ANIMATION_TIMEOUT = 4,
};

// The mesh parts whose variant a character chooses.
constexpr int32_t kCharacterMeshParts = 8;
// The entries of a character's inventory.
constexpr int32_t kCharacterInventory = 200;
// The attach point of no worn weapon (as an animation that names none).
constexpr int32_t kNoWornWeaponPoint = 9;

struct CharacterInventoryEntry_t {
  int32_t m_iValue = -1;             // the equipment slot it is worn in, -1 none
  SceneObject_c* m_pItem = nullptr;  // a reference held
};

// The bits of m_AnimCaps: what the pers's animations let the character do.
enum NpcAnimCap_t : uint32_t {
  NPC_ANIM_CAN_WALK = 0x1,
  NPC_ANIM_CAN_RUN = 0x2,
  NPC_ANIM_CAN_MOVE = 0x4,
  NPC_ANIM_CAN_TALK = 0x8,
  NPC_ANIM_CAN_YES = 0x10,
  NPC_ANIM_CAN_NO = 0x20,
  NPC_ANIM_CAN_DUNNO = 0x40,
  NPC_ANIM_CAN_GESTURE = 0x80,
};
// The status block counters: a counter above 0 blocks the ability.
enum NpcBlock_t : int32_t {
  NPC_BLOCK_CAST = 0,
  NPC_BLOCK_INTERACT = 1,
  NPC_BLOCK_MOVE = 2,
  NPC_BLOCK_TURN = 3,
  NPC_BLOCKS = 4,
};
// The request word a new character starts with, and the one PlayAnimation stores before its two
// switches (bits 2 and 3) are added.
constexpr uint32_t kNpcAnimRequestInitial = 0xFFFFFFF3u;
constexpr uint32_t kNpcAnimRequestBase = 0xFFFFFFF1u;

// Character streams of this version on carry the events object.
constexpr uint32_t kNpcEventsStreamVersion = 0x00020007u;

class hxCast_c;
class Pers_c;
class SceneFx_c;

class NPC_c : public NPC_Physic_c, public RootBone_Pusher_c, public ReplicateCharacter_i {
 public:
  // A character of the body (taken over; null: a character without a mesh yet).
  NPC_c(uint32_t networkId, const char* name, MeshInstance_c* instance = nullptr);
  // Releases the items of its inventory and its pers.
  ~NPC_c() override;

  // Scene objects come from the engine's allocator, as the pusher does.
  using SceneAnimMesh_c::operator new;
  using SceneAnimMesh_c::operator delete;
  // The NPC_c serializer, for the actor and the pusher alike.
  Serializer_c* GetSerializer() override;
  // A character is placed by its actor position, so the next frame's transform keeps it.
  void PlaceAt(const D3DXVECTOR4& position) {
    SetPosition(D3DXVECTOR4(position.x, position.y, position.z, 1.0f));
  }
  const char* GetPersName() const override;
  // The stored form: the label "NPC_c", its registered id, its controller, the raw block of its
  // requests and counters, the label "NPC_Physic_c" with the saved flag, its events object (in
  // streams of kNpcEventsStreamVersion on), then the role-playing part.
  static void Serialize(Serializeable_c& stream, NPC_c*& object);

  // True for a character this client owns and replicates.
  virtual bool IsOwner() { return m_bOwnedHere != 0; }
  // Its own state or its role-playing data differs from what it sent last.
  virtual bool NeedsReplicate();

  uint32_t GetNetworkId() override { return m_uNetworkId; }
  const char* GetReplicateName() override { return m_szName.Get(); }
  SceneObject_c* GetReplicateObject() override { return this; }
  int32_t GetReplicatePriority() override;
  // Writing: the send cycle of its own state (the time since the last send restarts when
  // something was written); reading: its own state's delta, applied.
  bool ReplicateState(GameReplicate_c* replicate) override;
  // Its place and facing go with its role-playing data.
  bool ReplicateRpgInfo(GameReplicate_c* replicate) override;
  // The "clientcharacter" chunk: the brain list (WriteBrains, ReadBrains), then the brain stack
  // (TransferBrainStack).
  bool ReplicateBrains(GameReplicate_c* replicate) override;

  uint32_t m_uNetworkId;
  String_T<64> m_szName;
  uint8_t m_bOwnedHere = 1;
  uint8_t m_bExcluded = 0;  // left out of the replicate pass
  uint8_t m_bDugIn = 0;
  int32_t m_iDugId = -1;        // its network id, kept while it is dug in
  uint8_t m_bDugReference = 0;  // the reference it holds of itself while out of the world
  uint8_t m_uPartyFlags = 0;
  double m_dLastSendTime;  // engine seconds

  // The replicated own state.
  float m_afPosition[3] = {};
  float m_fDirection = 0.0f;
  int32_t m_iAnimationState = 0;
  uint8_t m_bRunning = 0;
  int32_t m_iTargetId = -1;
  int32_t m_aiWaypoints[10] = {};

  // Each frame: the animation rate and walk state from the speeds, the voice cooldown, the end of
  // a push, the published state, the controller, the AI queues, then the role-playing layer.
  void Update(double dt) override;
  // The spell delays the server announced run down while the character lives; a delay that runs
  // out takes its start value with it.
  void AdvanceSpellDelays(double dt) override;
  // The ground speed and the animation rate of it (1 when the pers has no speeds).
  float GroundSpeed() const;
  // Walks (true) or runs (false): the next frame's update swaps the movement animation.
  void SetWalk(bool walk) { m_bWalk = walk ? 1 : 0; }
  // The walk mode changed (the walking character's to show); the voice may be heard again.
  virtual void OnWalkModeChanged(bool walking) {}
  virtual void OnVoiceCooldownOver() {
    if (m_pRpgData) m_pRpgData->SetVoiceCooldown(0.0f);
  }
  // The hostile characters the sense cache counts among the actors in range.
  virtual int32_t CountSensedHostiles();
  // Publishes its position and direction: the smoothed motion restarts where it stands.
  void SyncNetState();
  // Marks another client's simulation of it; cleared, its top brain runs again and it publishes.
  virtual void SetNetworkManaged(bool managed);
  // Enters the AI queues with the frame's time: all four, or the sense and movement queues only.
  void EnterAIQueues(bool all, double dt);

  // The last step of CreateCharacter; after a character was made by a message or read from a
  // save; after Die.
  virtual void OnCreated() {
    if (m_pEvents) m_pEvents->OnCreated();
  }
  virtual void OnAfterLoad() {}
  virtual void OnDeath() {}

  // What the server tells of its life. Die: the summoner hears of it, the running brain hears of
  // the killer, the brain restarts, the death effects play (not for a character simulated here
  // whose scene object carries flag 0x10), the killer hears of it, the footprint leaves the grid.
  virtual void Die(NPC_c* killer);
  // The movement stops, the raised flag and the brain restart are set; a raiser becomes its
  // summoner and counts it.
  virtual void Resurrect(NPC_c* resurrector);
  // The level-up show: the effect "LEVEL_UP_1" on it.
  virtual void OnLevelUp() { ++m_iLevelUps, AttachEffect("LEVEL_UP_1"); }
  // The end of its time: without a "timeout" brain it leaves the world at once; with one its life
  // time ends, its role-playing data is reset and that brain is pushed, whose end removes it.
  virtual void OnTimeout();
  void Timeout() { OnTimeout(); }
  // A character it summoned died, or one it raised joined it.
  virtual void OnSummonDied(NPC_c* summoned);
  virtual void OnSummonAdded(NPC_c* summoned);
  using NPC_Rpg_c::OnSummonAdded;
  using NPC_Rpg_c::OnSummonDied;
  // A character near it was damaged by the attacker (or none): its running brain hears of it.
  virtual void OnNeighbourDamaged(NPC_c* victim, NPC_c* attacker);
  // It killed the victim.
  virtual void OnKilledCharacter(NPC_c* victim) { m_iLastKilled = victim ? IdOf(victim) : -1; }
  // Movement stopped, brain restarted, footprint off the grid, replicated position zeroed.
  virtual void ClearActivity();
  // Nothing while the voice cooldown runs. Speaking, the first of the pers's sounds whose chance
  // is at least a uniform draw in [0, 1) sounds from the character; the cooldown becomes 30 s
  // either way (also when it does not speak or its pers has no sounds).
  virtual void PlayVoice(bool speak);
  // Its footprint leaves the navigation grid (NavGridMarkCharacter).
  virtual void ClearFootprint();
  // A blast from the source along the direction: a living character that may be pushed and is
  // not pushed already is pushed 2.0 away (along the direction, else in a random direction of 9
  // tried that it can walk to); a corpse burns ("FIRE_BURNINGMAN_1") and one simulated here asks
  // the server to remove it. A source that asks for it also pushes the character at once.
  virtual void OnBlast(SceneObject_c* source, const D3DXVECTOR4& direction, bool pushNow);
  // The push the blast gives at once, along the unit direction (the walking character's to apply).
  virtual void PushBy(const D3DXVECTOR4& direction) {}
  // The debug lines over the character (CharacterDebugLines) while the debug view draws
  // characters: drawn below the anchor 2.0 over it, each line moving the offset down by 0.02;
  // nothing when the anchor is off the screen of the view.
  virtual void DrawDebugText(const D3DXMATRIX& viewProjection, float* lineOffset);
  // A character removed from the world while it may still be updating or held by the caller's
  // stack: the world lets go of it, and the last reference goes only after the scene's next two
  // frames (the deferred release).
  void RemoveFromWorldDeferred();
  // What a corpse may not do: every block counter is lowered to 0 and then raised by one, which
  // the raising lowers again.
  void HoldCorpseBlocks();
  void ReleaseCorpseBlocks();
  // The displays of the equipped items (held entries worn in a slot) taken off the model or put
  // back on: each such item is hidden or shown.
  virtual void SetEquipmentShown(bool shown);
  // Runs after a restored pers is set up (the player's own setup).
  virtual void OnPersRestored() {}

  // Turns the character into the pers of the name (nothing when it cannot be locked), keeping its
  // identity, data, brains, place, facing and playing animation state; unless keep, the items'
  // displays come off and its current pers is remembered. Exported from the executable.
  void TransformToPers(String_T<64> name, bool keep);
  // Back to the remembered pers (nothing when none is remembered or it cannot be locked).
  void RestoreTransform();
  // Wears the pers: a new body from its mesh (false, nothing changed, when that cannot be made),
  // the animations stopped, the effects on the old model's bones removed, then set up from it.
  bool WearPers(Pers_c* pers);
  int32_t m_iTransforms = 0;
  void HideCorpse() { m_bCorpseHidden = 1, FadeTo(0.0f, 1.0f); }
  void Dissolve() {
    m_bDissolved = 1, FadeTo(0.0f, 1.0f);
    TellRunningBehavior(BEHAVIOR_EVENT_DISSOLVE, {});
  }
  void Divide(bool elsewhere) { m_bOwnedHere = elsewhere ? 0 : 1, SetNetworkManaged(elsewhere); }
  // The steps of a map change around the party's move: before its placement (begin, then
  // prepare) and after it (end); the change is marked from its beginning to its end.
  void MapChangeBegin() { m_bMapChange = 1; }
  void MapChangePrepare() { ++m_iMapChangesPrepared; }
  void MapChangeEnd() { m_bMapChange = 0; }
  // Orders and targets dropped, moved there at once; the running brain hears of it (the
  // position is the notice's record). A walker fades out and in around the move instead.
  virtual void Teleport(const D3DXVECTOR4& position, bool force = false);
  // The target and the waypoints forgotten.
  void DropTargets();
  // The scene position (the transform's translation).
  D3DXVECTOR4 GetScenePosition() const;
  void ShowDeadAtOnce();
  // Opacity fades: from a value to another, or from the current one; at once for 0 seconds.
  void FadeBetween(float from, float to, float seconds);
  void FadeTo(float opacity, float seconds) { FadeBetween(m_fOpacity, opacity, seconds); }
  void PlayAnimation(uint32_t code, bool first, bool second, float time);
  // The pending animation request as it stands: the state's code, its speed and the request word.
  void RequestAnimation(uint32_t code, float speed, uint32_t flags) {
    m_iAnimRequest = code, m_fAnimParam = speed, m_AnimRequestFlags = flags;
  }
  // The animation state machine left the state it played for another (either may be 0, none):
  // the events object hears of the leave, then of the enter.
  void OnAnimStateChanged(uint32_t left, uint32_t entered);
  // The character takes the events object (null: none), deleting the one it held.
  void SetEvents(hxEventsCharacter_c* events);
  hxEventsCharacter_c* GetEvents() const { return m_pEvents; }
  // Damage from the attacker (or none): its parts go to the damage numbers (the health is the
  // message's to lower); damage it dealt to the victim.
  // The hit reaction by a draw against total x "cl_play_anim_damage_mult" / max health, the
  // neighbours, the party (with an attacker), the running brain and the voice cooldown hear of
  // it, then the role-playing part takes it.
  virtual void TakeDamage(const CharacterDamage_t& damage, NPC_c* attacker);
  void OnDamageDealt(NPC_c* victim) { ++m_iDamageDealt, m_iLastVictim = victim ? IdOf(victim) : -1; }

  // The brains (CharacterBrain.cpp): a list of up to 32 owned brains and a stack of their indices,
  // levels 0 (the normal brain) to 15; the top level's brain runs.
  //
  // Tells the running brain's behaviour of the push, then PushBrain.
  void PushBrainByName(const char* name);
  // Pops n levels for n > 0, else depth - n, but never more than depth + 1 (the last restarts
  // the base brain).
  void PopBrains(int32_t n);
  // Pops down to the first level holding a brain of the name, else pushes it.
  void SwitchToBrain(const char* name);
  // Clones of the prototypes: replace drops every brain first and, where the character is
  // simulated here, runs the new top brain; merge puts a clone in the place of the brain of its
  // name (stopped first when it runs). A 33rd brain is ignored with a warning.
  void SetBrains(CharacterBrain_i* const* prototypes, int32_t count, bool replace, bool merge);
  // The last brain of the name onto the stack; false for none, one already on it, or a full stack.
  bool PushBrain(const char* name);
  void PopBrainLevel();
  void ActivateTopBrain();
  void StopActiveBrain();
  void PassBrainLevelStates(int32_t value);
  void RestartBrain();
  // Deletes every brain (the running one stopped first) and empties the stack.
  void ClearBrains();
  // The first brain whose name equals the name exactly, or null.
  CharacterBrain_i* FindBrain(const char* name) const;
  bool HasActiveBrain() const { return m_pActiveBrain != nullptr; }
  // The stream forms of the brains: the stack (depth, then indices and state words by level), the
  // list (count, then id and state by brain) written and read back from prototypes by id.
  bool TransferBrainStack(Serializeable_c* stream);
  bool WriteBrains(Serializeable_c* stream);
  bool ReadBrains(Serializeable_c* stream);
  // The character's part of its release: brains deleted, stack cleared, sense cache reset (which
  // also lets go of the characters it cached).
  void ReleaseBrainsAndSenses();
  // Events for the running brain, or for every brain of the list.
  void NotifyRunningBrain(CharacterBrainEvent_t event, const CharacterBrainNotice_t& notice);
  void NotifyEveryBrain(CharacterBrainEvent_t event, const CharacterBrainNotice_t& notice);
  void TellRunningBehavior(CharacterBehaviorEvent_t hook, const CharacterBrainNotice_t& notice);
  // Another character leaves the world: every brain forgets it.
  virtual void OnCharacterRemoved(NPC_c* character);
  void OnInputBlock(bool blocked);
  void OnAnimationDone();
  virtual void OnMoveFinished() { TellRunningBehavior(BEHAVIOR_EVENT_MOVE_FINISHED, {}); }
  void OnDamageInterrupt(float damage, NPC_c* attacker);
  void OnCameraShake(float first, float second);
  // The speaker asks it to listen: every behaviour of its running brain may accept (nothing
  // without one); whether one did.
  bool RequestListen(NPC_c* speaker);
  // The talk with the other ended: its running behaviour hears of it (OnTalkEnded).
  void EndTalk(NPC_c* other);
  // The movement controller plans its route again (the AI's movement step).
  virtual void ReplanMovement(double) { MoveCtlReplan(&m_MoveCtl); }
  // A movement starts and ends: the moving flag, the render flags of moving and standing, and
  // the footprint taken off and marked again; only for a character simulated here that may move
  // on its legs.
  void BeginMoving();
  void EndMoving();
  // What reaches the active brain (nothing without one).
  void OnClicked(NPC_c* clicker);
  void AlertGenerator(NPC_c* initiator, NPC_c* third);
  // The character cries: it senses now, every actor it gathers hears the cry (OnAlertCryHeard)
  // and its own behaviour is told.
  void AlertCry(NPC_c* target);
  void OnAlertCryHeard(NPC_c* crier, NPC_c* target);
  // The character broke a container, or used a lever: it senses now and every actor it gathers
  // hears of it (OnObjectNoticeHeard), its running brain told of the character and the object.
  virtual void OnContainerBroken(SceneObject_c* container);
  virtual void OnLeverUsed(SceneObject_c* lever);
  void OnObjectNoticeHeard(CharacterBrainEvent_t event, NPC_c* user, SceneObject_c* object);

  // The family: a new child, and the state a transformed character hands its successor.
  // A new child answers its production request and counts among the summoner's creatures.
  void OnChildCreated(NPC_c* child) {
    ++m_iChildrenCreated, m_bProductionPending = 0;
    OnSummonAdded(child);
    if (m_pEvents) m_pEvents->OnNotify6(child);
  }
  void HandOverTo(NPC_c* successor) { successor->m_iChildCount = m_iChildCount; }
  // Whether a world lists it (and holds a reference): added and neither taken out nor deleted.
  bool IsInWorld() const { return QLink_T<0>::IsLinked() && !(m_uFlags & SCENE_OBJECT_REMOVED); }
  // Into the current world, which takes a reference of its own; nothing without a world or while
  // the world's classes (the class "actor") are not registered. Whether it is in now.
  bool EnterWorld();
  // Out of play: the dug-in id becomes its network id and the world's reference its own.
  void LeaveWorldDugIn();
  // Back in play: its own reference goes to the current world (given up without one).
  void ReturnToWorld();
  // Gives up the reference it holds while out of the world.
  void DropDugReference();
  // Its motion starts where it stands: the scene position becomes its own state's position.
  void ResetMotionState();
  // The name the world's quests know it by: its custom name, else its tech name.
  const char* MarksName() const { return m_szCustomName.Get()[0] ? m_szCustomName.Get() : m_szName.Get(); }
  // After creation: its brain starts.
  void OnCharacterCreated();
  // The server placed it: the point is kept and its footprint goes on the grid (MarkOnGrid).
  void CharacterAppear(const D3DXVECTOR4& point) { ++m_iAppearances, m_Appeared = point, MarkOnGrid(); }
  // Its footprint onto the navigation grid (the walking character first checks its appearance).
  virtual void MarkOnGrid();
  // A dialogue of the name begins or ends with it: its running brain hears of it.
  virtual void OnDialogBegin(const char* dialog);
  virtual void OnDialogEnd(const char* dialog);
  // The character speaks the filling dialogue to the listener (or to nobody); a simulated
  // character counts one of its own talk requests answered.
  void PlayFillingDialog(const char* dialog, NPC_c* listener);
  // The journal window hears of the character's changed journal.
  void OnJournalChanged() { ++m_iJournalChanges; }
  // A generator seeded with the network id picks, for every part with more than one variant, the
  // variant (x >> 8) modulo the count.
  void ChooseMeshVariations();

  // The inventory: each entry holds a reference on its item, which is out of the world while it
  // is held. Adding gives the entry's index; -1, nothing changed, for null, a held item or a full
  // inventory.
  virtual int32_t AddToInventory(SceneObject_c* item);
  // The item leaves the inventory for the current world at the character's feet, the world taking
  // the entry's reference (without a world it is released); with tell set the active brain hears
  // of it. False when it is not held.
  virtual bool DropFromInventory(SceneObject_c* item, bool tell);
  // The entry's item leaves the inventory, released, when the entry holds it.
  virtual void RemoveFromInventory(SceneObject_c* item, int32_t index);
  // The entry is worn in the equipment slot, or taken off; an index outside the inventory or of
  // an empty entry (-1 for an item it does not hold) changes nothing.
  virtual void Equip(int32_t index, int32_t slot);
  virtual void Unequip(int32_t index);
  // The worn weapon: the first entry worn in a weapon slot (an odd slot), or null.
  SceneObject_c* EquippedWeapon() const;
  // The attach point a weapon is held at unless its animation names another: 0 (the bow hand)
  // for a bow, else 1.
  static int32_t WeaponHomePoint(SceneObject_c* weapon);
  // The worn weapon rides the body at the attach point, drawn in the character's world while the
  // character is in one and its attachments show; true when it sits there. A body without that
  // point takes it off (false).
  bool AttachWornWeapon(SceneObject_c* weapon, int32_t point);
  // The worn weapon leaves its attach point, and the world with it.
  void DetachWornWeapon();
  // After the inventory changed: the equipped weapon, when it is not the one worn, takes its home
  // point; without one the worn weapon goes.
  void RefreshWornWeapon();
  SceneObject_c* GetWornWeapon() const { return m_pWornWeapon; }
  int32_t GetWornWeaponPoint() const { return m_iWornWeaponPoint; }
  // Slot 133: every object attached to the body leaves the world (hide) or comes back into it.
  // The attach slots keep their own references throughout.
  void HideAttachments(bool hide);
  bool AttachmentsHidden() const { return m_bAttachmentsHidden != 0; }
  // The index of the first entry that holds the item, or -1.
  int32_t InventoryIndexOf(const SceneObject_c* item) const;
  // The active brain hears of a pick or a drop (nothing without one).
  void OnItemPickDrop(SceneObject_c* item) {
    if (!HasActiveBrain()) return;
    ++m_iItemPickDrops;
    CharacterBrainNotice_t notice;
    notice.m_pFirst = item;
    NotifyRunningBrain(BRAIN_EVENT_ITEM, notice);
  }

  // Casting: the character casts the cast at the position (w = 1) on the victim (none when
  // null); what it is told of casts it receives and buffs laid on it. (The request for a cast of
  // its own is the role-playing layer's StartCast.)
  using NPC_Rpg_c::StartCast;
  virtual void StartCast(hxCast_c*, NPC_c* victim, const D3DXVECTOR4& position) {
    ++m_iCastsStarted, m_CastPosition = position, m_iCastVictim = victim ? IdOf(victim) : -1;
  }
  virtual void OnCastReceived(hxCast_c*) {}
  virtual void OnBuffReceived(hxCast_c*) {}
  // The spells of the attached effects it carries, by their keys ((page << 16) | index):
  // attaching one twice keeps one.
  virtual void AttachCast(int32_t cast);
  virtual void DetachCast(int32_t cast);
  bool CarriesCast(int32_t cast) const { return m_AttachedCasts.Find(cast) >= 0; }
  // It plays the effect on the target (the name cut to 255 characters).
  void PlayEffectOn(NPC_c* target, const char* name) {
    m_szPlayedEffect = name, m_iEffectTarget = target ? IdOf(target) : -1, ++m_iEffectsPlayed;
  }
  // The marks shown over it: its exclamation (-1: none) and its quest mark (0: none). An
  // exclamation of 0, 1 or 2 plays the effect "EXCLAMATION_0", "EXCLAMATION_1" or
  // "EXCLAMATION_2" over it, kept until the next one; any other value removes it.
  void SetExclamation(int32_t value);
  void SetQuestMark(int32_t value) { m_iShownQuestMark = value; }
  // The effect of the name rides on it, ending when it leaves the world (nothing without such an
  // effect); the name is kept as the last it was given.
  void AttachEffect(const char* name);
  // The camera shakes for it with the two values; its running brain hears of it.
  void ShakeCamera(float first, float second) {
    m_afCameraShake[0] = first, m_afCameraShake[1] = second, ++m_iShakes;
    OnCameraShake(first, second);
  }

  static int32_t IdOf(NPC_c* character) { return static_cast<int32_t>(character->m_uNetworkId); }

  // The abilities the block counters and the pers's animations leave it.
  bool CanMove(bool needLegs) const {
    if (m_aBlockCounters[NPC_BLOCK_MOVE] > 0 || m_bNoMove || m_iStops > 0) return false;
    return !needLegs || (m_AnimCaps & NPC_ANIM_CAN_MOVE) != 0;
  }
  bool CanTurn() const { return m_aBlockCounters[NPC_BLOCK_TURN] == 0; }
  bool CanAct() const { return m_aBlockCounters[NPC_BLOCK_INTERACT] == 0; }
  bool CanCast() const { return m_aBlockCounters[NPC_BLOCK_CAST] == 0; }
  bool CanBeKnockedBack() const { return m_bNoKnockback == 0; }
  bool HasNoPush() const { return m_vPush.x == 0.0f && m_vPush.y == 0.0f && m_vPush.z == 0.0f; }
  virtual void RequestHitReaction(bool knockDown) { m_bHitReaction = 1, m_bKnockDown = knockDown ? 1 : 0; }
  // The pers the character was set up from while it is loaded, or null. The character keeps its
  // name only: the pers stays loaded until the character definitions are unloaded, which may
  // come before the last character goes.
  Pers_c* GetPers() const;
  void SetPers(Pers_c* pers);

  // Set up from the pers.
  String_T<64> m_szPersName;
  uint8_t m_bPlayer = 0;  // made as a party member's class
  uint8_t m_bTurnRequested = 0;
  D3DXVECTOR4 m_vTurnDirection{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t m_aBlockCounters[NPC_BLOCKS] = {};
  uint8_t m_bGridMarked = 0;
  // The places around it that those approaching it hold.
  SurroundRings_c m_SurroundRings;
  // The behaviours' approach orders (ApproachOrders.h): the goal or the offset given last, and the
  // character approached (no reference: it is forgotten when that one leaves the world).
  D3DXVECTOR4 m_vApproachA{0.0f, 0.0f, 0.0f, 0.0f};
  NPC_c* m_pApproachTarget = nullptr;
  int32_t m_iTurnPriority = 0;
  uint8_t m_bWalk = 0;
  uint8_t m_bClickApproveByte = 0;
  uint8_t m_bHitReaction = 0;
  uint8_t m_bKnockDown = 0;
  uint8_t m_bNoKnockback = 0;
  uint32_t m_iAnimRequest = 0;
  uint32_t m_iAnimPlaying = 0;
  float m_fAnimParam = 0.0f;
  float m_fSpeedMultiplier = 1.0f;
  // The ground speed at the movement factor f over the normal one.
  float GetRelativeMoveSpeed(float f) const { return m_fSpeedMultiplier * f; }
  uint32_t m_AnimRequestFlags = kNpcAnimRequestInitial;
  uint32_t m_AnimCaps = 0;
  int32_t m_iPendingTalkRequests = 0;
  String_T<64> m_OwnPersName;
  D3DXVECTOR4 m_vPush{0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t m_bLastWalk = 0;
  // The movement controller's state flags: bit 2 a push is done, bits 3 and 4 its push states.
  uint32_t m_uMoveStateFlags = 0;
  // The movement controller, and the motion it sets (units per second) for the walking step.
  MoveController_t m_MoveCtl;
  D3DXVECTOR4 m_vMotion{0.0f, 0.0f, 0.0f, 0.0f};
  // What reached the AI queues: entries of all four, entries of the sense and movement queues.
  int32_t m_iAIQueueEntries = 0;
  int32_t m_iAISenseMoveEntries = 0;

  CharacterInventoryEntry_t m_aInventory[kCharacterInventory];
  int32_t m_iItemPickDrops = 0;
  int32_t m_iCastsStarted = 0;
  D3DXVECTOR4 m_CastPosition = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  int32_t m_iCastVictim = -1;
  GrowArray_T<int32_t, 4> m_AttachedCasts;
  String256_c m_szPlayedEffect;
  int32_t m_iEffectTarget = -1;
  int32_t m_iEffectsPlayed = 0;
  float m_afCameraShake[2] = {};
  int32_t m_iShakes = 0;
  int32_t m_iShownExclamation = -1;
  SceneFx_c* m_pExclamation = nullptr;  // one reference held
  int32_t m_iShownQuestMark = 0;

  // What attached effects do to it: the no-move flag, the flag that no toss moves it, the velocity
  // a toss gives it and the gravity that brings it down (the walker's toss flight reads both), the
  // effect that moves it now (not held: the effect clears it as it ends) and the stops laid on it.
  uint8_t m_bNoMove = 0;
  uint8_t m_bImmovable = 0;
  D3DXVECTOR4 m_vTossVelocity{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fTossGravity = 9.8f;
  SceneObject_c* m_pCurrentMover = nullptr;
  int32_t m_iStops = 0;

  GameNetDataStateObject_T<NPC_c> m_NetState;

  // Set by the server's messages.
  int32_t m_iRecord = -1;  // of the character table
  String_T<32> m_szCustomName;
  float m_fSetupValue = 0.0f;
  uint8_t m_bSetupFlag = 0;
  int32_t m_iParentId = -1;
  int32_t m_iChildCount = 0;
  uint8_t m_bProductionPending = 0;  // a request for a new character is on its way
  int32_t m_iGroup = -1;
  int32_t m_iAlignment = 0;
  uint8_t m_bOnMinimap = 0;
  uint8_t m_bPartyCharacter = 0;
  uint8_t m_bRemoved = 0;  // taken from the world; its id stays registered
  uint8_t m_bBrainControl = 0;
  String_T<32> m_szAttachedEffect;
  D3DXVECTOR4 m_Home = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  D3DXVECTOR4 m_Facing = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
  float m_fScaryPoints = 0.0f;
  int32_t m_iScore = 0;
  float m_aafSpellDelays[2][kCharacterSpellPages][kCharacterSpellsPerPage] = {};
  int32_t m_aiMeshVariantCounts[kCharacterMeshParts] = {};
  int32_t m_aiMeshVariants[kCharacterMeshParts] = {};

  // What it shows.
  uint8_t m_bDead = 0;
  int32_t m_iKillerId = -1;
  int32_t m_iResurrectorId = -1;
  int32_t m_iLastKilled = -1;
  int32_t m_iNeighbourDamages = 0;
  uint8_t m_bEquipmentShown = 1;
  SceneObject_c* m_pWornWeapon = nullptr;  // the object in its attach slot (the slot's reference)
  int32_t m_iWornWeaponPoint = kNoWornWeaponPoint;
  uint8_t m_bAttachmentsHidden = 0;
  uint8_t m_bCorpseBlocks = 0;  // HoldCorpseBlocks raised the counters
  uint8_t m_bLeftWorld = 0;     // RemoveFromWorldDeferred took it from the world
  int32_t m_iLevelUps = 0;
  uint8_t m_bTimedOut = 0;
  uint8_t m_bCorpseHidden = 0;
  uint8_t m_bDissolved = 0;
  uint8_t m_bMapChange = 0;
  int32_t m_iMapChangesPrepared = 0;
  // A party member out of the world for a map change: held by one reference more, its network id
  // kept here while it is out of the character table.
  uint8_t m_bDetachedForMapChange = 0;
  uint32_t m_uMapChangeId = 0xFFFFFFFFu;
  uint8_t m_bArrived = 0;  // a move within the map placed it
  float m_fOpacity = 1.0f;
  float m_fFadeFrom = 1.0f;
  float m_fFadeSeconds = 0.0f;
  int32_t m_iFades = 0;
  uint32_t m_uAnimation = 0;
  uint8_t m_abAnimationFlags[2] = {};
  float m_fAnimationTime = 0.0f;
  int32_t m_iAnimations = 0;
  int32_t m_iDamageTaken = 0;
  float m_fLastDamage = 0.0f;
  int32_t m_iLastAttacker = -1;
  int32_t m_iDamageDealt = 0;
  int32_t m_iLastVictim = -1;
  int32_t m_iChildrenCreated = 0;
  int32_t m_iAppearances = 0;
  D3DXVECTOR4 m_Appeared = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);

  // The brains (owned), the stack of their indices and the levels' state words (levels 0 to
  // m_iBrainDepth), the running brain, and what reached it.
  CharacterBrain_i* m_apBrains[kCharacterBrains] = {};
  int32_t m_iBrainCount = 0;
  int32_t m_aBrainStack[kCharacterBrainLevels] = {};
  uint32_t m_aBrainLevelState[kCharacterBrainLevels] = {};
  int32_t m_iBrainDepth = 0;
  CharacterBrain_i* m_pActiveBrain = nullptr;
  uint8_t m_bBrainRestart = 1;
  uint8_t m_bHasDyingBrain = 0;
  uint8_t m_bHasTimeoutBrain = 0;
  int32_t m_iBrainsStarted = 0;
  // Brain steps (sense, run, think) under way for it: while one is, nothing may delete its brains.
  int32_t m_iBrainSteps = 0;
  // Seconds waited since the last sense, movement re-plan, brain run and think step.
  double m_aAIWait[4] = {};
  // The context handed to the brains, with the sense cache.
  AIContext m_AIContext{this};
  // The facing as last published for replication.
  D3DXVECTOR4 m_vNetDirection{1.0f, 0.0f, 0.0f, 1.0f};
  int32_t m_iClicks = 0;
  int32_t m_iLastClicker = -1;
  int32_t m_iGeneratorAlerts = 0;
  int32_t m_iLastAlertInitiator = -1;
  int32_t m_iLastAlertThird = -1;
  int32_t m_iCries = 0;
  int32_t m_iLastCryTarget = -1;

  // The quests (its journal, portal states and marks are its role-playing data's): the journal
  // changes it heard of, the filling dialogues it spoke.
  int32_t m_iJournalChanges = 0;
  String64_c m_szFillingDialog;
  int32_t m_iFillingListener = -1;
  int32_t m_iFillingDialogs = 0;
  int32_t m_iContainersBroken = 0;

  // Its events object (owned), or null.
  hxEventsCharacter_c* m_pEvents = nullptr;

  // What it has seen: a bit per record of the character and item tables and per map of maps.csv,
  // each array empty until the first sight of its kind.
  BitArray_c m_SeenCharacters;
  BitArray_c m_SeenItems;
  BitArray_c m_SeenMaps;
};

struct PersSound_t;
// The voice of a draw in [0, 1): the first of the entries whose chance is at least the draw, or -1.
int32_t PickVoiceEntry(const PersSound_t* entries, int32_t count, float draw);

// The first component of every character's published facing joins the characters' replicated
// fields (once; the AI scheduler's registration asks for it).
void NpcRegisterNetDirectionField();
