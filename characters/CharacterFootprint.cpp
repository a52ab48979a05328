// CharacterFootprint.cpp -- the footprint mark of a character.
#include "characters/CharacterFootprint.h"

#include "characters/NPC.h"

namespace {
CharacterFootprintRecord_t g_FootprintRecord;
}

void NavGridMarkCharacter(NPC_c* character, int32_t mark) {
  if (!character) return;
  character->m_bGridMarked = mark ? 1 : 0;
  ++(mark ? g_FootprintRecord.m_iMarks : g_FootprintRecord.m_iClears);
}

CharacterFootprintRecord_t& GetCharacterFootprintRecord() { return g_FootprintRecord; }
