// Party.cpp -- the party list, its members' party bits and the member the player controls.
#include "characters/Party.h"

#include <cstring>

#include "characters/NPC.h"
#include "core/LinkList.h"
#include "core/PointerArray.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"

namespace {
constinit GrowArray_T<NPC_c*, 8> g_Party;

// A member in play, and one that is also alive.
bool Usable(const NPC_c* member) {
  return member && !member->m_bDugIn && g_Party.Find(const_cast<NPC_c*>(member)) >= 0;
}
bool Living(const NPC_c* member) { return Usable(member) && !member->m_bDead; }

bool AnyHas(uint8_t flag) {
  for (NPC_c* member : g_Party)
    if (Usable(member) && (member->m_uPartyFlags & flag)) return true;
  return false;
}

int32_t CountSelected() {
  int32_t count = 0;
  for (NPC_c* member : g_Party)
    if (Usable(member) && (member->m_uPartyFlags & NPC_PARTY_SELECTED)) ++count;
  return count;
}

// The server hears of the member's flag word.
void TellFlags(NPC_c* member) {
  if (!g_pGameClient) return;
  const NetMsgCharacterSelection_t selection = {NET_MSG_CHARACTER_SELECTION, NPC_c::IdOf(member),
                                                member->m_uPartyFlags};
  g_pGameClient->SendMessage(&selection);
}
}  // namespace

PartyPortraitHooks_t g_PartyPortraitHooks = {};

// What the party tells the interface, in the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY_LEFT_EMPTY(
        g_PartyPortraitHooks.m_pfnAdd,
        "the play screen fills it while it shows a game, and empties it again when it goes"),
    LINK_ENTRY_LEFT_EMPTY(
        g_PartyPortraitHooks.m_pfnRemove,
        "the play screen fills it while it shows a game, and empties it again when it goes"),
};
}  // namespace

void PartySetFlags(NPC_c* character, uint8_t flags) {
  const uint8_t before = character->m_uPartyFlags;
  character->m_uPartyFlags |= flags;
  if (character->m_uPartyFlags != before) TellFlags(character);
}

void PartyClearFlags(NPC_c* character, uint8_t flags) {
  const uint8_t before = character->m_uPartyFlags;
  character->m_uPartyFlags &= static_cast<uint8_t>(~flags);
  if (character->m_uPartyFlags != before) TellFlags(character);
}

void PartyAdd(NPC_c* character) {
  if (!character || g_Party.Find(character) >= 0) return;
  character->AddRef();
  g_Party.Push(character);
  if (!character->m_bDugIn) PartyShowMember(character);
}

void PartyRemove(NPC_c* character) {
  if (!character || g_Party.Find(character) < 0) return;
  if (!character->m_bDugIn) PartyHideMember(character);
  g_Party.Remove(character);
  character->m_uPartyFlags = 0;
  character->Release();
}

void PartyRemoveAll() {
  while (PartyCount() > 0) {
    const int32_t before = PartyCount();
    PartyRemove(PartyMember(0));
    if (PartyCount() >= before) break;
  }
}

void PartySetActive(NPC_c* character) {
  if (!Living(character) || (character->m_uPartyFlags & NPC_PARTY_ACTIVE)) return;
  for (NPC_c* member : g_Party)
    if (member != character) PartyClearFlags(member, NPC_PARTY_ACTIVE);
  PartySetFlags(character, NPC_PARTY_ACTIVE);
}

void PartySetFocus(NPC_c* character) {
  if (!Usable(character)) return;
  for (NPC_c* member : g_Party) PartyClearFlags(member, NPC_PARTY_FOCUS);
  character->m_uPartyFlags |= NPC_PARTY_FOCUS;
  TellFlags(character);
}

void PartySelect(NPC_c* character, bool exclusive) {
  if (!Living(character)) return;
  if (exclusive)
    for (NPC_c* member : g_Party) PartyDeselect(member, false);
  PartySetFlags(character, NPC_PARTY_SELECTED);
}

void PartyDeselect(NPC_c* character, bool keepLast) {
  if (!Usable(character) || (keepLast && CountSelected() <= 1)) return;
  PartyClearFlags(character, NPC_PARTY_SELECTED);
  if (!(character->m_uPartyFlags & NPC_PARTY_ACTIVE)) return;
  for (NPC_c* member : g_Party)
    if (member != character && Usable(member) && (member->m_uPartyFlags & NPC_PARTY_SELECTED))
      PartySetActive(member);
}

NPC_c* PartyGetActiveCharacter() {
  for (NPC_c* member : g_Party)
    if (Usable(member) && (member->m_uPartyFlags & NPC_PARTY_ACTIVE)) return member;
  return nullptr;
}

bool g_bPartyFollow = false;

int32_t PartyIndexOf(NPC_c* character) { return g_Party.Find(character); }

int32_t PartyCount() { return g_Party.Count(); }

NPC_c* PartyMember(int32_t index) { return index >= 0 && index < g_Party.Count() ? g_Party[index] : nullptr; }

NPC_c* PartyFindByName(const char* name) {
  if (!name) return nullptr;
  for (NPC_c* member : g_Party) {
    const char* own = member->m_szCustomName.Get()[0] ? member->m_szCustomName.Get() : member->m_szName.Get();
    if (std::strcmp(own, name) == 0) return member;
  }
  return nullptr;
}

bool PartyAnySelected() {
  for (NPC_c* member : g_Party)
    if (Living(member) && (member->m_uPartyFlags & NPC_PARTY_SELECTED)) return true;
  return false;
}

void PartyHideMember(NPC_c* character) {
  NPC_c* heir = nullptr;
  for (NPC_c* member : g_Party)
    if (member != character && Living(member)) {
      heir = member;
      break;
    }
  if (heir) {
    const uint8_t flags = character->m_uPartyFlags;
    if (Usable(character) && (flags & NPC_PARTY_FOCUS)) PartySetFocus(heir);
    if (flags & NPC_PARTY_ACTIVE) PartySetActive(heir);
    if ((flags & NPC_PARTY_SELECTED) && CountSelected() == 1) PartySetFlags(heir, NPC_PARTY_SELECTED);
  }
  if (Usable(character) && CountSelected() > 1) PartyDeselect(character, false);
  if (g_PartyPortraitHooks.m_pfnRemove) g_PartyPortraitHooks.m_pfnRemove(character);
}

void PartyShowMember(NPC_c* character) {
  if (!Usable(character)) return;
  if (g_PartyPortraitHooks.m_pfnAdd) g_PartyPortraitHooks.m_pfnAdd(character);
  if (Living(character)) PartySetFlags(character, NPC_PARTY_SELECTED);
  if (!AnyHas(NPC_PARTY_FOCUS)) PartySetFocus(character);
  if (!AnyHas(NPC_PARTY_ACTIVE)) PartySetActive(character);
}
