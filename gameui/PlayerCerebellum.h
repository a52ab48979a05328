// PlayerCerebellum.h -- the party member's control state machine: it turns the member's current
// order (a clicked character, world object or ground point) into one of eight states and runs
// that state every frame until the order is done: walk to a point, attack a character with the
// selected spell, talk to a character, pick an item up, break a container, pull a lever, use a
// mover.
//
// Every entered state blocks the owner's own input handling (OnInputBlock(true)) and every way
// out of it gives that back (OnInputBlock(false)), so the two always pair. The owner's order is
// consumed by finishing a state (the single order is cleared) or by the idle state stepping on in
// a running order list. The stored form of a machine is its label only: a loaded member starts
// idle. Main thread only.
#pragma once
#include <cstdint>

#include "characters/PlayerCerebellum.h"
#include "core/StateMachineTemplate.h"

class NPC_c;
class Player_c;
class SceneObject_c;
class Serializer_c;
class hxContainer_c;
class hxItem_c;
class hxLever_c;
class hxMover_c;
class hxSpell_c;

// The approach distances of the states.
constexpr float kTalkNear = 1.5f;
constexpr float kTalkFar = 6.0f;
constexpr float kPickFarExtra = 1.5f;
constexpr float kBreakNear = 0.5f;
constexpr float kLeverNear = 1.0f;
constexpr float kLeverFar = 3.0f;
constexpr float kMoverNear = 0.5f;
// What a bash place lies short of the attack reach: a place ring's half width.
constexpr float kBashPlaceInset = 0.7f;

class PlayerCerebellum_c : public StateMachine_T<PlayerCerebellum_c>, public PlayerCerebellum_i {
 public:
  explicit PlayerCerebellum_c(Player_c* owner) : m_pOwner(owner) {}
  ~PlayerCerebellum_c() override = default;

  void Run() override;
  void Update(double dt) override { RunState(this, dt); }
  int32_t GetStateKind() const override;
  String_T<256> GetStateName() const override;
  void OnAttackHit() override;
  void OnActionAnimationOver() override;
  void RestorePartyMark() override { m_bRestorePartyMark = 1; }

  // The factory of the stored form ("PlayerCerebellum_c", nothing else).
  virtual Serializer_c* GetSerializer();

  // The name of a kind; empty outside 0..7.
  static const char* StateName(int32_t kind);

  // Decides from the current order; true when a state was entered.
  bool Decide();
  // Leaves the current state through its clean-up and enters the state of the kind (idle for a
  // kind outside 0..7).
  void EnterState(int32_t kind);
  // Back to idle (movement stopped, approach cleared, OnInputBlock(false)); with clearOrder the
  // single order is cleared first.
  void Finish(bool clearOrder);

  // The typed views of the current order.
  NPC_c* TargetCharacter() const;
  hxContainer_c* TargetContainer() const;
  hxLever_c* TargetLever() const;
  hxMover_c* TargetMover() const;
  hxItem_c* TargetItem() const;
  bool HasPosition() const;

  // The predicates of the decision.
  bool CanBash() const;
  bool BashOrderChanged() const;
  bool CanTalk() const;
  bool CanBreak() const;
  // Whether the owner may talk to the target now: the main hero alone, while it is in the party,
  // in play and selected, may talk to the friendly; the active member to everyone else.
  bool TalkRuleAllows(NPC_c* target) const;

  // The state updates.
  void StateIdle(double dt);
  void StateWalk(double dt);
  void StateBash(double dt);
  void StateTalk(double dt);
  void StatePickItems(double dt);
  void StateBreakContainers(double dt);
  void StateClickLever(double dt);
  void StateClickMover(double dt);

  Player_c* m_pOwner;  // not reference counted: the owner deletes its machine
  uint8_t m_bRestorePartyMark = 0;
  const hxSpell_c* m_pBashSpell = nullptr;  // the spell table's, when it has one there
  int32_t m_iBashSpellKey = -1;             // page << 16 | index of that spell
  int32_t m_iBashTargetId = -1;
  int32_t m_iPlaceRing = -1;
  int32_t m_iPlaceIndex = -1;
  int32_t m_iPlaceTargetId = -1;
  int32_t m_iContainerId = -1;

 private:
  // The state-less reset of leaving a state.
  void Reset();
  // The place around the bash target given back, then the bash fields cleared and Finish.
  void LeaveBash(bool clearOrder);
  // The running list moves on by one (cleared at its end).
  void StepOrderList();
  // Whether the owner's selected spell is one the spell table holds, with the kind of its
  // information; and its page << 16 | index, or -1 for none.
  bool HasSelectedSpell(int32_t* kind) const;
  int32_t SelectedSpellKey() const;
};

// The maker of every party member's machine (g_CharacterLinks' entry).
PlayerCerebellum_i* CreatePlayerCerebellum(Player_c* owner);
// Installs the maker into g_CharacterLinks (the game's start).
void PlayerCerebellumInstall();
