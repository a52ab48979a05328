// KeptCharacters.h -- the creation references of the characters the client's messages made,
// kept until the character is replaced or the game ends.
//
// The references go before the render layer stops, so no character outlives the mesh instance of
// its body. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;

// Keeps the creation's reference of a new character.
void ClientCharactersKeep(NPC_c* character);
// Gives up the kept reference (the character may go).
void ClientCharactersDrop(NPC_c* character);
// Every kept reference given up.
void ClientCharactersReleaseAll();
// The kept references of every character but the party's members given up (a game left: the
// party goes with its dismissal), their ids taken out of the id table.
void ClientCharactersReleaseOthers();
int32_t ClientCharactersKept();
