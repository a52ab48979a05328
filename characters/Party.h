// Party.h -- the client's party: its characters in join order, their party bits (selected, active,
// camera focus) and the one the player controls.
//
// The party holds a reference on each member. A member in play is one that is not dug in; at most
// one of them is active and at most one has the focus. Every change of a member's bits is told to
// the server (NET_MSG_CHARACTER_SELECTION with its flag word) and renews its selection effect
// (PartyEffects.h). Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;

// Appends the character (a reference taken) unless it is already a member, marks it as a party
// member in its movement controller and, unless it is dug in, adds it to the tracked objects and
// shows it (PartyShowMember): a living member joins selected, focused when no member is and
// active when no member is.
void PartyAdd(NPC_c* character);
// Drops its orders (its state machine decides anew), makes every other member forget it as an
// order's target, takes it off the tracked objects and out of the movement controller's party
// mark, hides it unless it is dug in (PartyHideMember), then takes it out (its reference
// released last) with its party flags cleared.
void PartyRemove(NPC_c* character);
// PartyRemove of the first member until the party is empty; a pass that leaves as many members as
// before (a hook that puts one back) ends it, so the caller never hangs.
void PartyRemoveAll();
// Sets or clears party bits of the character; the server hears of its flag word when it changed.
void PartySetFlags(NPC_c* character, uint8_t flags);
void PartyClearFlags(NPC_c* character, uint8_t flags);
// A living member in play that is not active yet becomes the active one, the others losing it.
void PartySetActive(NPC_c* character);
// A member in play takes the focus from every member, the server hearing of its flag word, and
// the player camera (made when there is none) is aimed at it.
void PartySetFocus(NPC_c* character);
// A living member in play is selected; exclusive deselects every member first.
void PartySelect(NPC_c* character, bool exclusive);
// A member in play is deselected, unless keepLast keeps the only selected one; an active member
// deselected makes every other selected member in play active in turn (the last in party order
// stays active).
void PartyDeselect(NPC_c* character, bool keepLast);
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
// its active flag and, when it was the only one selected, the selection; it is deselected while
// another is selected, its marks go and its portrait is removed.
void PartyHideMember(NPC_c* character);
// A member back in play: its portrait added, selected when alive, focused when no member is,
// active when no member is.
void PartyShowMember(NPC_c* character);
// Where the party shows and hides its members' portraits; null while no portrait row exists.
struct PartyPortraitHooks_t {
  void (*m_pfnAdd)(NPC_c* character);
  void (*m_pfnRemove)(NPC_c* character);
  // The member's portrait shows the state (0 unselected, 1 selected, 2 raised, 3 dead); nothing
  // while the row shows no portrait of it.
  void (*m_pfnSetState)(NPC_c* character, int32_t state);
};
// The portrait states a member's events set.
constexpr int32_t kPortraitStateRaised = 2;
constexpr int32_t kPortraitStateDead = 3;
// The member's portrait shows the state (nothing while the hook is not installed).
void PartyPortraitState(NPC_c* character, int32_t state);
extern PartyPortraitHooks_t g_PartyPortraitHooks;
// The party follows its leader (the interface's follow switch).
extern bool g_bPartyFollow;
// The first member that is not dug in and has the active flag, or null; the scene's PartyGetActive.
NPC_c* PartyGetActiveCharacter();
// The first member in play with the camera focus, or null.
NPC_c* PartyGetFocus();
// The member of the network id, or null.
NPC_c* PartyFindById(uint32_t networkId);
// A member in play carrying the bit.
bool PartyIsActive(NPC_c* character);
bool PartyIsSelected(NPC_c* character);
// The members in play that are selected.
int32_t PartyCountSelected();
// The next-character key: after the active member's portrait (from the first without one), the
// next portrait, wrapping after the last, whose character is a living selected member in play
// becomes active.
void PartyNextActive();
// Where the member of the index stands in the walk formation around the point: its offset (the
// point itself past the table of six) turned by the yaw of the direction's horizontal part (0 for
// none: acos(z), 2 pi - that when -x > 0), at the standing height there.
D3DXVECTOR4 FormationPosition(int32_t index, const D3DXVECTOR4& direction, const D3DXVECTOR4& point);
// The main hero's ("cl_character") money, which two windows show; 0 while it is not a member.
int32_t PartyMainHeroCall();
// How long the party rests to heal: over the members not dug in, the largest of missing health
// and missing mana (0.9 x the maximum for a value at or below 0) over its regeneration rate (a
// rate at or below 0 counts nothing, as does a maximum mana at or below 0), in seconds, given as
// seconds / 60 / 60 x 24.
float PartyRestTime();

// What the party asks of the play screen beyond its portraits; null while no play screen exists
// (no portrait order, no trading).
struct PartyScreenHooks_t {
  // The character of the portrait at the place (from 0), or null; the count of places.
  NPC_c* (*m_pfnPortraitAt)(int32_t place);
  int32_t (*m_pfnPortraitCount)();
  // True while the play screen trades and the character is not near the trading partner: it
  // cannot become active then.
  bool (*m_pfnTradeRefuses)(NPC_c* character);
};
extern PartyScreenHooks_t g_PartyScreenHooks;
