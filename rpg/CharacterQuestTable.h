// CharacterQuestTable.h -- the story's individual characters ("character_quest.csv", then
// "character_quest_test.csv"): each row a key, a literary name and two flags, numbered from 0 over
// both files.
//
// CharacterQuestTableLoad reads both files and registers the table's reload once; a reload reads
// the three columns of the records already there again (records never move: talk schemes and
// characters keep pointers to them). The first row of a key wins, in either file, and a dropped
// row still takes its number. Main thread only.
#pragma once
#include <cstdint>

struct CharacterQuestRecord_t {
  int32_t m_iRow;             // over both files, from 0
  char m_szKey[32];           // cut to 31 characters, lower case
  char m_szLiteraryName[64];  // "CharacterLiteraryName", localised
  bool m_bNonResurrectable;   // "NonResurrectable"
  bool m_bVup;                // "VUP"
};

void CharacterQuestTableLoad();
void CharacterQuestTableFree();
// The record of the name (cut to 31 characters, lower-cased), or null.
const CharacterQuestRecord_t* CharacterQuestFind(const char* name);
// The same lookup: the record stored for the name, or null (0) when it is not in the table.
inline const CharacterQuestRecord_t* CharacterQuestIdByName(const char* name) {
  return CharacterQuestFind(name);
}
// The record of the row number, by walking the table; null for -1 or no match.
const CharacterQuestRecord_t* CharacterQuestFindById(int32_t row);
