// GameProcess.h -- the automatic pauses of the party's events: the game pauses for them (not over
// another pause, nor while a window blocks the input), keeps the reason and the object it is
// about, shows the reason's text until the game runs again and holds the pause for
// "cl_autopause_cooldown" seconds (gameui/GamePause.h).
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
  // damage, low mana, member died, member damaged, out of ammunition); nothing when the game is
  // over, the input is blocked, the game is paused already or the pause is refused. A reason
  // outside 1..8 is ignored.
  static void GameAutoPause(int32_t reason, NPC_c* character);
  // Releases the automatic pause (nothing while none holds the game, or during its hold).
  static void GameAutoResume();
  // The kept reason (0 while no automatic pause holds) and the network id of its character (-1).
  static int32_t AutoPauseReason();
  static int32_t AutoPauseCharacter();
};
