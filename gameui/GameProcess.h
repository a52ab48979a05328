// GameProcess.h -- the automatic pauses of the party's events: the game pauses once for them and
// keeps the reason and the character it is about, which the resume key reads.
//
// Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class NPC_c;

// The text of an automatic pause's notice for its reason, as the game options word it (empty for
// an unknown reason); the game's start fills it.
extern String_T<1024> (*g_pfnAutoPauseText)(int32_t reason);

class GameProcess_c {
 public:
  // Pauses the game for the reason (1..8: hostile seen, target killed, low health, marked
  // damage, low mana, member died, member damaged, out of ammunition) unless an automatic pause
  // holds it already; the newest reason and character are kept either way. A reason outside 1..8
  // is ignored. The pause that holds the game shows the reason's text in the play screen's
  // notifier until the game runs again.
  static void GameAutoPause(int32_t reason, NPC_c* character);
  // Ends the automatic pause (nothing while none holds the game).
  static void GameAutoResume();
  // The kept reason (0 while no automatic pause holds) and the network id of its character (-1).
  static int32_t AutoPauseReason();
  static int32_t AutoPauseCharacter();
};
