// NPCWalker.h -- the walking character: every non-player character and the base of the player's,
// with its animation state machine (one main and one secondary state, each a member run once a
// frame), its motion step, knock-back flight and fall, holds, stuns, attacks, talk gestures and the
// weapon trail it queues for the world frame to draw.
//
// The states are numbered: the stored form keeps a state as its number, never its address. The
// walker is also the owner of its trail's point list while the world frame holds it queued (it
// keeps one reference of itself for the queue, and nodes cleared while queued wait for the draw).
// Main thread only.
#pragma once
#include <cstdint>

#include "HXWorld/Trails.h"
#include "characters/NPC.h"
#include "scene/TesselAnimStorage.h"

// The states of a walker, by their stored numbers; 0 is none. 1-16 are main states, 17-19
// secondary ones.
enum WalkerState_t : int32_t {
  WALKER_STATE_NONE = 0,
  WALKER_STATE_IDLE = 1,
  WALKER_STATE_WALK = 2,
  WALKER_STATE_TURN_LEFT = 3,
  WALKER_STATE_TURN_RIGHT = 4,
  WALKER_STATE_HIT_REACTION = 5,
  WALKER_STATE_KNOCKED_BACK = 6,
  WALKER_STATE_HELD_BY_EFFECT = 7,
  WALKER_STATE_TIMEOUT = 8,
  WALKER_STATE_CORPSE = 9,
  WALKER_STATE_DYING = 10,
  WALKER_STATE_CUSTOM_ANIM = 11,
  WALKER_STATE_CUSTOM_ANIM_DONE = 12,
  WALKER_STATE_HOLD_STILL = 13,
  WALKER_STATE_HOLD = 14,
  WALKER_STATE_TELEPORT_OUT = 15,
  WALKER_STATE_TELEPORT_IN = 16,
  WALKER_SUBSTATE_ATTACK = 17,
  WALKER_SUBSTATE_TALK = 18,
  WALKER_SUBSTATE_EMPTY = 19,
  WALKER_STATE_LAST = 19,
};
inline bool WalkerStateIsMain(int32_t state) {
  return state >= WALKER_STATE_IDLE && state <= WALKER_STATE_TELEPORT_IN;
}
inline bool WalkerStateIsSub(int32_t state) {
  return state >= WALKER_SUBSTATE_ATTACK && state <= WALKER_SUBSTATE_EMPTY;
}
// What SetAnimState takes to leave the secondary state as it is.
constexpr int32_t kWalkerKeepSubState = -1;

// The idle kinds.
enum WalkerIdleKind_t : int32_t {
  WALKER_IDLE_BATTLE = 0,
  WALKER_IDLE_RELAXED = 1,
  WALKER_IDLE_NORMAL = 2,
};

// A node of the weapon trail, from the pool "trailpool": the pair the world frame draws (its next
// is the older neighbour) and the newer neighbour.
struct WalkerTrailNode_t {
  TrailPoint_t m_Point;
  WalkerTrailNode_t* m_pNewer;
};
static_assert(sizeof(WalkerTrailNode_t) <= 64, "a trail node is one pool item");

class NPC_Walker_c : public NPC_c, public TrailOwner_c {
 public:
  // Idle, normal idle kind, the reset-pose flag, and a first idle delay in [0, 12) s from the
  // shared generator.
  NPC_Walker_c(uint32_t networkId, const char* name, MeshInstance_c* instance = nullptr);
  // Clears the trail.
  ~NPC_Walker_c() override;
  // One reference less: the same count every scene object keeps. The world frame's queue of
  // trails drops the reference the walker took for it through here.
  void Release() override;

  Serializer_c* GetSerializer() override;
  // The stored form: the label "NPC_Walker_c", the mesh name (256 bytes; a missing walker is made
  // over that mesh), the walker's raw fields, the state machine (each state its number and 12 zero
  // bytes), then the NPC_c part. A state number above 19, a secondary state in a main slot (or a
  // main one in a secondary slot), a name of 256 bytes or more or a mesh that cannot be had sets
  // the stream's error and makes no walker.
  static void Serialize(Serializeable_c& stream, NPC_Walker_c*& object);

  // "walk" instead of "run " when running stops.
  void SetRunning(bool running);
  // The summoner hears of it. With a "timeout" brain its life freezes and that brain runs;
  // without one it fades out over 0.5 s. A character in view (flag 0x10) enters the timeout state
  // (StateTimeout), any other leaves the world at once.
  void OnTimeout() override;

  // The frame: the character's update, then, for one simulated here that had no animated update
  // this frame or the last, the motion step.
  void Update(double dt) override;
  // The update of an animated actor in view: the motion step (dt > 0), the mark colour and the
  // weapon trail.
  void AnimatedUpdate(double dt) override;
  // Slot 22, a state began to play: the worn weapon moves to the attach point the state's current
  // animation names, else to its home point (0 for a bow, else 1); a body without the point
  // takes it off.
  void OnStatePlayed(uint32_t state, uint32_t tag, uint8_t half) override;
  void SetPosition(const D3DXVECTOR4& position) override;

  // Slot 42: a living walker that may move (or any living one, forced) fades out where it stands
  // (its target dropped, its trail cleared, its push and lower channel stopped) and moves, within the world,
  // once faded (StateTeleportOut); it fades in over 0.5 s there and idles (StateTeleportIn). The running
  // brain hears of it.
  void Teleport(const D3DXVECTOR4& position, bool force = false) override;

  // The state machine.
  void SetAnimState(int32_t main, int32_t sub = kWalkerKeepSubState);
  void SetIdle(int32_t kind, bool resetSub);
  bool IsIdle(bool requireNoSub) const;
  // Runs one state by its number (none and unknown numbers do nothing).
  void RunState(int32_t state, double dt);

  // The motion step: root-bone push, the states, the position applied, the one-frame requests
  // consumed, the knock-back flight, the toss flight and the fall.
  void MotionStep(double dt);
  // The flight of a toss (an attached effect's toss velocity, NPC_c::m_vTossVelocity): the body
  // flies by the velocity with collision while the toss's gravity pulls it down, and lands where
  // its lower sphere meets the land or something under it stops the fall; the velocity is then 0,
  // the character stands on the ground and marks its footprint again. Whether a toss flies on.
  bool TossStep(double dt);
  // Falling under gravity; the walker's always answers false (no snap to the land).
  virtual bool FallStep(double dt);
  // The walk state's move from the position towards the walk position, with collision; whether
  // it moved.
  bool CharacterMoveStep(const D3DXVECTOR4& displacement);

  // A push of the vector: the walk position moves with it this frame.
  void PushBy(const D3DXVECTOR4& vector) override;
  // Knock-back by the velocity: false for a player-class character, one dying or dead, or one
  // teleporting (which is shown at once and told its move finished).
  virtual bool KnockBack(const D3DXVECTOR4& velocity);
  // Holds the character (on) or lets go; false, the count cleared, in the states that cannot be
  // held.
  virtual bool Hold(bool on, bool withHit);
  bool IsHeld() const { return m_iHoldCount > 0; }
  // A stun or knock-down effect comes on (true) or goes off; the first on holds, the last off
  // releases.
  void StunEffect(bool on);
  void KnockdownEffect(bool on);

  // The attack: the animations of code 1, else code 2, else 'atck' on the upper layer, at a rate
  // that fits the spell's cast time into the animation; the attack secondary state follows.
  virtual void PlayAttack(uint32_t code1, uint32_t code2, int32_t page, int32_t index);
  // Ready for a new attack (the attack animation past its end marker).
  bool ReadyForAttack();
  // An attack asked for: when ready for it, the running attack ends and this one plays. Whether
  // it did.
  bool RequestAttack(uint32_t code1, uint32_t code2, int32_t page, int32_t index);
  // The speed-up that fits the attack animation into the delay: its frames / 30 / delay, at least
  // 1; 1 without the animation or without a delay.
  float AttackAnimBoost(float delay);
  // Ends the attack secondary state, back to the battle idle.
  void EndAttack();
  // A cast's animation: the code of the spell's kind, else "cast"; asked for (when ready for a
  // new attack) or, for a forced cast, played at once.
  bool StartCastAnimation(int32_t page, int32_t index, int32_t kind) override;
  void PlayCastAnimation(int32_t page, int32_t index, int32_t kind) override;
  // The cast of (page, index) starts: the trail runs for a melee swing.
  void StartCastEffects(int32_t page, int32_t index) override;
  // A visible character's cast of the spell whose information allows a trail, of a melee kind and
  // without projectiles.
  bool IsMeleeSwing(int32_t page, int32_t index) const;
  // The attack reached its hit frame, or its end marker.
  virtual void OnAttackHit() {}
  virtual void OnCastAnimationOver() {}
  // The attack animation is over: the trail stops, the running brain's behaviour hears of it.
  virtual void OnActionAnimationOver();
  // The attachments shown faded (relaxed) or not.
  virtual void SetAttachmentsFaded(bool faded) { m_bAttachmentsFaded = faded ? 1 : 0; }
  // The highlight mark colour the hover highlighting reads: by the character's side (enemy of the
  // active member, party member, player class, other), filtered by the "cl_zhighlight" option.
  void UpdateMarkColour();
  // A living enemy of the active party member takes the controls' current hover colour.
  void UpdateHoverColour();
  // The effects in its "EXCLAMATION" and "RPG_MARKS" slots show while it is fully opaque and hide
  // otherwise (changed only when they differ).
  void UpdateMarkEffects();
  // The talk gesture after the current one.
  uint32_t PickTalkGesture();
  // The equipped weapon's animation tag; 'htoh' unarmed.
  uint32_t WeaponAnimTag() const;
  void OnWalkModeChanged(bool walking) override;
  // A weapon put on or taken off restarts the idle or gait animation with its tag; an idle walker
  // idles normally.
  void Equip(int32_t index, int32_t slot) override;
  void Unequip(int32_t index) override;
  // Stops the movement and clears the trail, then the character's own.
  void ClearActivity() override;
  // An effect's stop begins (its movement ends and it stays until every stop has ended; with
  // stopAnimation its animation goes back to idle too) or ends. Whether the walker was moving when
  // the stop began; 0 for an end.
  uint8_t SetStopped(bool begin, bool stopAnimation);

  // The weapon trail: the nodes fade, a new pair is emitted while it is on, the gaps are
  // smoothed, and three or more nodes are queued for drawing. Without a weapon it is cleared.
  void UpdateTrail(double dt);
  // Emits a pair: the blade's base and tip (the weapon's world position and its tip).
  void EmitTrailPair(const D3DXVECTOR4& base, const D3DXVECTOR4& tip);
  void ClearTrail();
  int32_t TrailNodeCount() const;
  // The weapon's base and tip for the trail; false without a weapon (tests set the hook).
  using TrailBladeSource_t = bool (*)(NPC_Walker_c* walker, D3DXVECTOR4* base, D3DXVECTOR4* tip);
  static void SetTrailBladeSource(TrailBladeSource_t source);

  // The states (the stored form keeps them by their numbers).
  void StateIdle(double dt);
  void StateWalk(double dt);
  void StateTurn(double dt, uint32_t code);
  void StateHitReaction(double dt);
  void StateKnockedBack(double dt);
  void StateHeldByEffect(double dt);
  void StateCustomAnim(double dt);
  void StateCustomAnimDone(double dt);
  void StateHold(double dt, bool animate);
  void StateTeleportOut(double dt);
  void StateTeleportIn(double dt);
  void SubStateAttack(double dt);
  void SubStateTalk(double dt);

  // The shared guards and their steps.
  void Stand();
  void KeepPosition() { m_vWalkPos = *GetPosition(); }
  void ApplyPush();
  void FadeStep(double dt);
  bool IsFrozen() const;
  bool CheckDeath();
  void StartCustomAnim();
  void StartHitReaction();
  void StartDying();
  bool TryStartTurn();
  // What ends a teleport's frame before its fade: freezing stands; death, a custom animation or a
  // hit shows the character again at once and takes over. True when one of them took the frame.
  bool TeleportInterrupted();
  // What ends an idle or walk frame before its own work: a fade step, then freezing, death, a
  // custom animation or a turn; true when one of them took the frame (the position kept).
  bool TakeInterrupts(double dt);
  void CharacterResetAction();
  void RaiseThreeBlocks();
  void LowerThreeBlocks();
  // The rate of turning in radians a second: the pers's rotation game speed times the animation
  // speed factor.
  float TurnRate() const;

  // The state machine.
  int32_t m_MainState = WALKER_STATE_NONE;
  int32_t m_SubState = WALKER_STATE_NONE;
  int32_t m_PrevMainState = WALKER_STATE_NONE;
  int32_t m_PrevSubState = WALKER_STATE_NONE;
  uint8_t m_bStateChanged = 0;

  double m_dAlertTimer = 0.0;
  double m_dIdleAnimDelay = 0.0;
  uint8_t m_bResetPose = 1;
  uint8_t m_bRelaxPlayed = 0;
  int32_t m_iIdleKind = WALKER_IDLE_NORMAL;
  double m_dSettleTimer = 0.0;
  uint8_t m_bAnimRestart = 0;
  D3DXVECTOR4 m_vTeleportTarget{0.0f, 0.0f, 0.0f, 0.0f};
  int32_t m_iHoldCount = 0;
  uint8_t m_bHoldWithHit = 0;
  int32_t m_iStunCount = 0;
  int32_t m_iKnockdownCount = 0;
  uint32_t m_iAttackAnim = AnimCode("atck");
  uint32_t m_iTalkAnim = AnimCode("talk");
  uint32_t m_iPendingCustomAnim = 0;
  uint32_t m_iHeldAnimTag = 0;
  D3DXVECTOR4 m_vWalkPos{0.0f, 0.0f, 0.0f, 0.0f};
  uint8_t m_bDrivePose = 1;
  uint8_t m_bPushPending = 0;
  WalkerTrailNode_t* m_pTrail = nullptr;  // the newest node
  // Nodes cleared while the world frame held the trail queued: given back once it let go.
  WalkerTrailNode_t* m_pRetiredTrail = nullptr;
  double m_dTrailLastEmit = 0.0;
  double m_dTrailTime = 0.0;
  uint8_t m_bTrailOn = 0;

  // What the states show and tell.
  uint8_t m_bAttachmentsFaded = 0;
  uint8_t m_bCastPending = 0;     // the attack's cast waits for the hit marker
  uint8_t m_bEndMarkPending = 0;  // the attack waits for its end marker
  int32_t m_iAttackHits = 0;
  int32_t m_iActionOvers = 0;
  int32_t m_iCustomStarted = 0;
  int32_t m_iCustomFinished = 0;
  uint32_t m_uLastCustomFinished = 0;
  uint32_t m_uLastAnimatedFrame = 0xFFFFFFFEu;  // the frame of the last animated update
  uint32_t m_uMarkColour = 0;
  uint32_t m_uHoverColour = 0;  // the controls' hover colour, as last copied onto an enemy

  // Life events (NPCWalkerLife.cpp).
  //
  // A dialogue: the brain hears of it and the talk secondary state runs; a dialogue whose ".dmb"
  // file is at least 320 bytes long (or missing) moves the view to the "dialogcamera" looking at
  // this character over 1.0 s, and the game pauses with the input blocked; its end goes back to
  // the "playercamera" and resumes.
  void OnDialogBegin(const char* dialog) override;
  void OnDialogEnd(const char* dialog) override;
  // A character the server placed: out of view of the camera in use its "<name>_appear" script
  // runs and its default brain starts; its footprint goes on the grid either way.
  void MarkOnGrid() override;
  // The largest of the seven amounts (the first on a tie) becomes the last damage type.
  void TakeDamage(const CharacterDamage_t& damage, NPC_c* attacker) override;
  // The death effects of the last damage type, then the character's death; its "COMMON" effect
  // goes and it leaves the minimap.
  void Die(NPC_c* killer) override;
  void OnDeath() override {
    StartDying();
    BecomeCorpse();
  }
  void OnAfterLoad() override { BecomeCorpse(); }
  // It stops where it lies: no motion, off the minimap, each block counter at one, the movement's
  // path released, the corpse state.
  void BecomeCorpse();
  // Every counter the corpse raised falls, the movement stops, the minimap shows it again and
  // the raiser becomes its summoner.
  void Resurrect(NPC_c* resurrector) override;
  // The scene effects of a death by the damage type (physical, fire and poison have some).
  void SpawnDeathEffects();
  // The dying state: once 'die ' reaches its last frame the character becomes a corpse. The
  // corpse fades only; the timeout state fades and, without a "timeout" brain, leaves the world
  // below an opacity of 0.01.
  void StateDying(double dt);
  void StateCorpse(double dt) { FadeStep(dt); }
  void StateTimeout(double dt);

  // The damage type of the largest amount of the last damage above 0; -1 before any.
  int32_t m_iLastDamageType = -1;

 private:
  // Releases the retired nodes once no queued trail holds them.
  void FreeRetiredTrail();
};
