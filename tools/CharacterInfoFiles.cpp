// CharacterInfoFiles.cpp -- the character info fuzz target's table, demo character and seeds.
#include "tools/CharacterInfoFiles.h"

#include <cstring>

#include "core/Serialize.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"

// Fills a character's role-playing data, writes and reads it behind a version word, and works out
// where some of its fields stand in the written bytes. The characters are set up under the keys
// "hero" and "wolf", rows of the table here; WriteCharacterInfoSeeds leaves loading that table to
// its caller. CharacterInfoLayoutOf depends on what CharacterInfoDemo puts in, so the two have to
// change together.
const char kCharacterInfoTable[] =
    "@head;Class;Level;StatPoints1;StatPoints99;Alignment\n"
    "hero;HERO;1;4;40;GOOD\n"
    "wolf;ANIMAL;3;0;0;EVIL\n"
    "default;CIVIL;1;0;0;NEUTRAL\n";
const unsigned kCharacterInfoTableSize = sizeof(kCharacterInfoTable) - 1;

bool CharacterInfoTableLoad() {
  return RpgCharacterTableLoadMemory(kCharacterInfoTable, kCharacterInfoTableSize);
}

void CharacterInfoDemo(rpgCharacterInfo_c* info) {
  info->SetupInfo("hero", "", 0.0f, 300.0f, true, 6.0f);
  info->m_uNetworkId = 17;
  // The book is created before its spells and points are changed.
  info->CreateSpellBook();
  info->m_SpellBook.Change(1, 4, 3.0f);
  info->m_SpellBook.m_aiPoints[1] = 5;
  info->m_aaiSpellBelt[2][3] = 7;
  info->OpenHiddenSpell("crow_second_sight");
  // Level, money, health and the rest are set after SetupInfo, which could otherwise replace them.
  info->m_fLevel = 37.25f;
  info->m_iExperience = 1234;
  info->m_iMoney = 560;
  info->m_fHealth = 81.5f;
  info->m_fMana = 40.0f;
  // Each stat gets a number of its own, 8, 12, 16 and so on, so a shifted or swapped entry can be
  // told apart.
  for (int32_t i = 0; i < kRpgInfoStats; ++i) info->m_aiStats[i] = 8 + 4 * i;
  for (int32_t i = 0; i < kRpgInfoCharacteristics; ++i)
    info->m_afCharacteristics[i] = 2.0f + static_cast<float>(i);
  info->m_iStatPoints = 3;
  info->m_iStatStrategy = 2;
  info->m_iTeamEntry = 1;
  info->m_Position = D3DXVECTOR4(10.0f, 2.0f, -6.0f, 1.0f);
  info->m_vAuxiliary2 = D3DXVECTOR4(0.5f, 0.25f, 0.125f, 1.0f);
  info->m_iCurrentSpellSlot = 2;
  info->SetSpellDelay(23, 11, 1.5f, 3.0f);
  info->SetSpellDelay(2, 1, 0.75f, 0.0f);
  info->m_aiAuxiliary[12] = 44;
  // Bits 3, 6 and 5 all lie in the first byte of their arrays. CharacterInfoLayoutOf counts on one
  // byte for each, so an index of 8 or more would upset its offsets.
  info->m_SeenCharacters.Set(3, true);
  info->m_SeenItems.Set(6, true);
  info->m_VisitedMaps.Set(5, true);
  info->AllocLookupTables();
  // A block that is already there is kept; replacing the pointer would lose it.
  if (!info->m_pStatistics) info->m_pStatistics = new rpgCharacterStatsInfo_c;
  info->m_pStatistics->SetSingle(2, 9.0f);
}

CharacterInfoLayout_t CharacterInfoLayoutOf(const std::string& bytes) {
  CharacterInfoLayout_t layout = {};
  // The explicit length keeps the four zeros in the search string, so "hero" matches only with
  // zeros after it. The form has to contain this key, because the next two offsets are built on
  // its position.
  layout.m_uKey = bytes.find(std::string("hero\0\0\0\0", 8));
  // With the key at 20, the level is at 84 and the hidden-spell count at 96.
  layout.m_uLevel = layout.m_uKey + 64;
  layout.m_uOpenSpells = layout.m_uLevel + 12;
  // From the end: the second vector, ten quick slots, the count, the flag, the index and three
  // bit arrays of one byte each.
  layout.m_uQuickSlots = bytes.size() - 16 - 10 * 16 - 4;
  // In a form of 1000 bytes the quick-slot count is at 1000 - 16 - 160 - 4 = 820 and the first bit
  // array at 820 - 1 - 4 - 15 = 800.
  layout.m_uBitArrays = layout.m_uQuickSlots - 1 - 4 - 3 * 5;
  return layout;
}

bool CharacterInfoWrite(const std::string& path, rpgCharacterInfo_c* info) {
  Writeable_c stream(path.c_str(), kCharacterInfoVersion);
  const bool written = stream.Open() && info->Transfer(stream);
  // Close stands first so that it runs even when opening or the transfer failed.
  return stream.Close() && written;
}

bool CharacterInfoRead(File_c* file, rpgCharacterInfo_c* info) {
  Readable_c stream(file, kCharacterInfoVersion);
  // Set before opening, so it already holds for the version word.
  stream.SetRefusesDamage();
  const bool read = stream.Open() && info->Transfer(stream) && !stream.HasError();
  stream.Close();
  return read;
}

bool WriteCharacterInfoSeeds(const std::string& folder) {
  rpgCharacterInfo_c wolf;
  wolf.SetupInfo("wolf", "", 0.0f, 3.4028235e38f, true, 0.0f);
  rpgCharacterInfo_c demo;
  CharacterInfoDemo(&demo);
  rpgCharacterInfo_c bookless;
  CharacterInfoDemo(&bookless);
  // The demo's book and belt values stay in the object; the cleared flags are what leaves them out
  // of the form.
  bookless.m_bHasSpellBook = 0;
  bookless.m_bHasQuickSlots = 0;
  return CharacterInfoWrite(folder + "/wolf.bin", &wolf) && CharacterInfoWrite(folder + "/demo.bin", &demo) &&
         CharacterInfoWrite(folder + "/bookless.bin", &bookless);
}
