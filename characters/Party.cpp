// Party.cpp -- the party list and its controlled member.
#include "characters/Party.h"

#include "characters/NPC.h"
#include "core/PointerArray.h"

namespace {
constinit GrowArray_T<NPC_c*, 8> g_Party;
}  // namespace

void PartyAdd(NPC_c* character) {
  if (!character || g_Party.Find(character) >= 0) return;
  character->AddRef();
  g_Party.Push(character);
}

void PartyRemove(NPC_c* character) {
  if (!g_Party.Remove(character)) return;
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
