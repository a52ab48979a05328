// Party.h -- the client's party: its characters in join order and the one the player controls.
//
// The party holds a reference on each member. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;

// Appends the character (a reference taken) unless it is already a member.
void PartyAdd(NPC_c* character);
// Takes the character out (its reference released) and clears its party flags.
void PartyRemove(NPC_c* character);
// Gives the character the active flag and takes it from the other members.
void PartySetActive(NPC_c* character);
// The members in join order; PartyMember is null outside 0..count - 1.
int32_t PartyCount();
NPC_c* PartyMember(int32_t index);
// The member's place in join order, or -1.
int32_t PartyIndexOf(NPC_c* character);
// The party follows its leader (the interface's follow switch).
extern bool g_bPartyFollow;
// The first member that is not dug in and has the active flag, or null; the scene's PartyGetActive.
NPC_c* PartyGetActiveCharacter();
