// CharacterRpgSupport.h -- the role-playing data of a client character that a test made itself,
// as the character creation message gives it, and the story records kept there.
#pragma once
#include "characters/NPC.h"
#include "rpg/rpgCharacterInfo.h"

namespace test {
// The character's role-playing data, made when it has none.
inline rpgCharacterInfo_c* RpgDataOf(NPC_c* character) {
  if (!character->m_pRpgData) character->m_pRpgData = new rpgCharacterInfo_c;
  return dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData);
}
// A party character's marks, made when it has none.
inline CharacterMarks_c* GiveMarks(NPC_c* character) {
  RpgDataOf(character)->AllocLookupTables();
  return RpgDataOf(character)->m_pMarks.get();
}
inline CharacterMarks_c* MarksOf(NPC_c* character) { return RpgDataOf(character)->m_pMarks.get(); }
inline QuestJournal_c* JournalOf(NPC_c* character) { return RpgDataOf(character)->m_pJournal.get(); }
inline PortalStates_t* PortalStatesOf(NPC_c* character) { return &RpgDataOf(character)->m_PortalStates; }
}  // namespace test
