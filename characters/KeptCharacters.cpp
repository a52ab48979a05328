// KeptCharacters.cpp -- the creation references of the client's characters.
#include "characters/KeptCharacters.h"

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/PointerArray.h"

namespace {
constinit GrowArray_T<NPC_c*, 64> g_Kept;
}  // namespace

void ClientCharactersKeep(NPC_c* character) { g_Kept.Push(character); }

void ClientCharactersDrop(NPC_c* character) {
  if (g_Kept.Remove(character)) character->Release();
}

void ClientCharactersReleaseAll() {
  for (NPC_c* character : g_Kept) {
    // The id table must not keep a character released here: a later message or replicate of its
    // id would reach freed memory.
    const uint32_t id = character->m_uNetworkId;
    if (ObjectIdFind(OBJECT_IDS_CHARACTERS, id) == character) ObjectIdUnregister(OBJECT_IDS_CHARACTERS, id);
    character->DropDugReference();
    character->Release();
  }
  g_Kept.Free();
}

int32_t ClientCharactersKept() { return g_Kept.Count(); }
