// PlayerCerebellum.h -- what a party member asks of the state machine that carries out its orders.
//
// The machine itself lives above the characters (it reads world objects and the rules); a party
// member reaches it only through this interface, made by g_CharacterLinks' entry
// m_pfnCreatePlayerCerebellum. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class Player_c;

// The states the machine reports; any other state reads as idle.
enum PlayerStateKind_t : int32_t {
  PLAYER_STATE_IDLE = 0,
  PLAYER_STATE_WALK = 1,
  PLAYER_STATE_BASH = 2,
  PLAYER_STATE_TALK = 3,
  PLAYER_STATE_PICK_ITEMS = 4,
  PLAYER_STATE_BREAK_CONTAINERS = 5,
  PLAYER_STATE_CLICK_LEVER = 6,
  PLAYER_STATE_CLICK_MOVER = 7,
};

class PlayerCerebellum_i {
 public:
  virtual ~PlayerCerebellum_i() = default;
  // Decides anew from the owner's current order (and moves on in its order list), then renews
  // the owner's target effect.
  virtual void Run() = 0;
  // The current state's update for the frame.
  virtual void Update(double dt) = 0;
  // 0..7 (PlayerStateKind_t); idle when no state runs.
  virtual int32_t GetStateKind() const = 0;
  // "idle", "walk", ... as the debug line shows it.
  virtual String_T<256> GetStateName() const = 0;
  // The owner's attack struck its target.
  virtual void OnAttackHit() = 0;
  // The owner's action animation ended.
  virtual void OnActionAnimationOver() = 0;
  // At the walk state's next update the owner is marked again as a party member in its
  // movement controller.
  virtual void RestorePartyMark() = 0;
};
