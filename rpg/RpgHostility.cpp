// RpgHostility.cpp -- hostility by alignment.
#include "rpg/RpgHostility.h"

#include "rpg/rpgCharacterTable.h"

// Decides hostility from a to b, so the argument order matters: chatter against evil is true, evil
// against chatter false.
bool RpgIsEnemy(int32_t a, int32_t b) {
  if (a == b) return false;
  if ((a == RPG_ALIGNMENT_GOOD && b == RPG_ALIGNMENT_EVIL) ||
      (a == RPG_ALIGNMENT_EVIL && b == RPG_ALIGNMENT_GOOD))
    return true;
  return a == RPG_ALIGNMENT_CHATTER && b == RPG_ALIGNMENT_EVIL;
}
