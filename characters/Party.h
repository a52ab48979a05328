// Party.h -- the client's party: its characters in join order and the one the player controls.
//
// The party holds a reference on each member. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;

// Appends the character (a reference taken) unless it is already a member, and shows its portrait
// unless it is dug in.
void PartyAdd(NPC_c* character);
// Removes the character's portrait unless it is dug in, then takes it out (its reference
// released) with its party flags cleared.
void PartyRemove(NPC_c* character);
// Gives the character the active flag and takes it from the other members.
void PartySetActive(NPC_c* character);
// The members in join order; PartyMember is null outside 0..count - 1.
int32_t PartyCount();
NPC_c* PartyMember(int32_t index);
// The member's place in join order, or -1.
int32_t PartyIndexOf(NPC_c* character);
// The member whose custom name, else record name, is the name; null for none.
NPC_c* PartyFindByName(const char* name);
// Whether a living member that is not dug in is selected.
bool PartyAnySelected();
// Before the member goes out of play: another living member not dug in takes its focus,
// its active flag and, when it was the only one selected, the selection; its own flags are
// cleared and its portrait removed.
void PartyHideMember(NPC_c* character);
// A member back in play: its portrait added, selected when alive, focused when no member is,
// active when no member is.
void PartyShowMember(NPC_c* character);
// Where the party shows and hides its members' portraits; null while no portrait row exists.
struct PartyPortraitHooks_t {
  void (*m_pfnAdd)(NPC_c* character);
  void (*m_pfnRemove)(NPC_c* character);
};
extern PartyPortraitHooks_t g_PartyPortraitHooks;
// The party follows its leader (the interface's follow switch).
extern bool g_bPartyFollow;
// The first member that is not dug in and has the active flag, or null; the scene's PartyGetActive.
NPC_c* PartyGetActiveCharacter();
