// KeptCharacters.cpp -- the creation references of the client's characters.
#include "characters/KeptCharacters.h"

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "core/PointerArray.h"

namespace {
constinit GrowArray_T<NPC_c*, 64> g_Kept;
}  // namespace

void ClientCharactersKeep(NPC_c* character) { g_Kept.Push(character); }

void ClientCharactersDrop(NPC_c* character) {
  if (g_Kept.Remove(character)) character->Release();
}

namespace {
void ReleaseKept(NPC_c* character) {
  // The id table must not keep a character released here: a later message or replicate of its
  // id would reach freed memory.
  const uint32_t id = character->m_uNetworkId;
  if (ObjectIdFind(OBJECT_IDS_CHARACTERS, id) == character) ObjectIdUnregister(OBJECT_IDS_CHARACTERS, id);
  character->DropDugReference();
  character->Release();
}
}  // namespace

void ClientCharactersReleaseAll() {
  for (NPC_c* character : g_Kept) ReleaseKept(character);
  g_Kept.Free();
}

void ClientCharactersReleaseOthers() {
  // Collected first: a release may end a character whose going touches the list.
  GrowArray_T<NPC_c*, 64> others;
  for (int32_t i = g_Kept.Count() - 1; i >= 0; --i)
    if (PartyIndexOf(g_Kept[i]) < 0) {
      others.Push(g_Kept[i]);
      g_Kept.RemoveAt(i);
    }
  for (NPC_c* character : others) ReleaseKept(character);
}

int32_t ClientCharactersKept() { return g_Kept.Count(); }
