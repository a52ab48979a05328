// Party.cpp -- the party list and its controlled member.
#include "characters/Party.h"

#include <cstring>

#include "characters/NPC.h"
#include "core/PointerArray.h"

namespace {
constinit GrowArray_T<NPC_c*, 8> g_Party;

bool InPlay(const NPC_c* member) { return !member->m_bDugIn && !member->m_bDead; }

bool AnyHas(uint8_t flag) {
  for (NPC_c* member : g_Party)
    if (!member->m_bDugIn && (member->m_uPartyFlags & flag)) return true;
  return false;
}
}  // namespace

PartyPortraitHooks_t g_PartyPortraitHooks = {};

void PartyAdd(NPC_c* character) {
  if (!character || g_Party.Find(character) >= 0) return;
  character->AddRef();
  g_Party.Push(character);
  if (!character->m_bDugIn && g_PartyPortraitHooks.m_pfnAdd) g_PartyPortraitHooks.m_pfnAdd(character);
}

void PartyRemove(NPC_c* character) {
  if (!character || g_Party.Find(character) < 0) return;
  if (!character->m_bDugIn && g_PartyPortraitHooks.m_pfnRemove) g_PartyPortraitHooks.m_pfnRemove(character);
  g_Party.Remove(character);
  character->m_uPartyFlags = 0;
  character->Release();
}

void PartySetActive(NPC_c* character) {
  for (NPC_c* member : g_Party)
    if (member == character)
      member->m_uPartyFlags |= NPC_PARTY_ACTIVE;
    else
      member->m_uPartyFlags &= static_cast<uint8_t>(~NPC_PARTY_ACTIVE);
}

NPC_c* PartyGetActiveCharacter() {
  for (NPC_c* member : g_Party)
    if (!member->m_bDugIn && (member->m_uPartyFlags & NPC_PARTY_ACTIVE)) return member;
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
    if (InPlay(member) && (member->m_uPartyFlags & NPC_PARTY_SELECTED)) return true;
  return false;
}

void PartyHideMember(NPC_c* character) {
  NPC_c* heir = nullptr;
  int32_t selected = 0;
  for (NPC_c* member : g_Party) {
    if (member != character && !heir && InPlay(member)) heir = member;
    if (!member->m_bDugIn && (member->m_uPartyFlags & NPC_PARTY_SELECTED)) ++selected;
  }
  const uint8_t flags = character->m_uPartyFlags;
  character->m_uPartyFlags = 0;
  if (heir) {
    if (flags & NPC_PARTY_FOCUS) heir->m_uPartyFlags |= NPC_PARTY_FOCUS;
    if (flags & NPC_PARTY_ACTIVE) PartySetActive(heir);
    if ((flags & NPC_PARTY_SELECTED) && selected == 1) heir->m_uPartyFlags |= NPC_PARTY_SELECTED;
  }
  if (g_PartyPortraitHooks.m_pfnRemove) g_PartyPortraitHooks.m_pfnRemove(character);
}

void PartyShowMember(NPC_c* character) {
  if (g_Party.Find(character) < 0 || character->m_bDugIn) return;
  if (g_PartyPortraitHooks.m_pfnAdd) g_PartyPortraitHooks.m_pfnAdd(character);
  if (!character->m_bDead) character->m_uPartyFlags |= NPC_PARTY_SELECTED;
  if (!AnyHas(NPC_PARTY_FOCUS)) character->m_uPartyFlags |= NPC_PARTY_FOCUS;
  if (!AnyHas(NPC_PARTY_ACTIVE)) PartySetActive(character);
}
