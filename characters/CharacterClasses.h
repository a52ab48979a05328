// CharacterClasses.h -- the character factory: the client's walking characters and the party's
// characters (characters/Player.h), made from their pers and given their role-playing data.
//
// What the characters show (poses, fades, effects) is kept in their members until the scene side
// of the characters exists. Main thread only.
#pragma once
#include <cstdint>

#include "characters/NPC.h"
#include "characters/NPCWalker.h"
#include "characters/Player.h"

// Builds a Player_c (character classes 8 and 9, animation setting 14) or an NPC_Walker_c (setting 2)
// of the tech name (cut to 63 characters), with its custom name, set up from its pers (the body
// mesh, animations, speeds, size and collision radius) and given its role-playing data, filled
// from the character table with the setup value and flag. Null when the pers cannot be locked or
// its body mesh cannot be had.
NPC_c* CreateCharacter(const char* techName, const char* customName, int32_t characterClass, float setupValue,
                       bool setupFlag);
// The pers of a character's name: the name itself, but "tel" is "tel2" once the main hero is in
// the party and the current map is "loc04heightmap.ls" or the hero has visited that map.
String_T<64> CharacterPersName(const char* name);
// Applies the pers to the character: its animations with the walk, run and turn factors, its size
// (non-players spread by up to 5 %), its animation capabilities and the pers's collision radius
// (the largest attack sphere of the body, else the body width).
void CharacterSetupFromPers(Pers_c* pers, NPC_c* character);
// Tests stand characters in for pers files: a name the test accepts whose pers cannot be loaded
// makes a character without a body. Null restores the default (the file system's
// "<tech name>.per", with no stand-ins).
using CharacterDefinitionTest_t = bool (*)(const char* techName);
void SetCharacterDefinitionTest(CharacterDefinitionTest_t test);
