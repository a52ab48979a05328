// SpellBookFiles.cpp -- a spell book's saved form written and read for the fuzz target and its seeds.
#include "tools/SpellBookFiles.h"

#include "core/Serialize.h"
#include "rpg/rpgCharacterSpells.h"

// Saves and loads a spell book through the book's own Transfer, with seeds made from an untouched
// book and from one that SpellBookDemo fills.
void SpellBookDemo(rpgSpellBook_c* book) {
  book->Change(0, 0, 1.0f);
  book->Change(1, 18, 4.0f);
  book->Change(SPELL_PAGE_PERK, 78, 1.0f);
  book->Change(15, 8, 20.0f);
  book->Memorize(3, 2, true);
  book->Memorize(SPELL_PAGE_PERK, 40, true);
  book->m_aiPoints[0] = 2;
  book->m_aiPoints[1] = 7;
  book->m_aiPoints[2] = 1;
  book->m_abPerkOffer[5] = 1;
  book->m_abPerkOffer[77] = 1;
}

bool SpellBookWrite(const std::string& path, rpgSpellBook_c* book) {
  Writeable_c stream(path.c_str(), kSpellBookVersion);
  const bool written = stream.Open() && book->Transfer(stream);
  // Close stands first so that it runs even after a failed open or transfer; its own result counts
  // too.
  return stream.Close() && written;
}

bool SpellBookRead(File_c* file, rpgSpellBook_c* book) {
  Readable_c stream(file, kSpellBookVersion);
  // Set before Open, so it is in force for the whole read.
  stream.SetRefusesDamage();
  const bool read = stream.Open() && book->Transfer(stream) && !stream.HasError();
  stream.Close();
  return read;
}

bool WriteSpellBookSeeds(const std::string& folder) {
  rpgSpellBook_c empty;
  rpgSpellBook_c demo;
  SpellBookDemo(&demo);
  return SpellBookWrite(folder + "/empty.bin", &empty) && SpellBookWrite(folder + "/demo.bin", &demo);
}
