// SpellBookFuzz.cpp -- fuzz target: a spell book read in its saved form with damage refused.
//
// Whatever is read, every level of the book is a number, every mark and offer byte is 0 or 1, and
// every place a client may name, inside the pages or not, reads and changes without leaving the
// book.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "rpg/rpgCharacterSpells.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/SpellBookFiles.h"

namespace {
void Walk(rpgSpellBook_c* book) {
  for (const float level : book->m_afLevels)
    if (!std::isfinite(level)) std::abort();
  for (int32_t i = 0; i < kSpellCountAll; ++i)
    if (book->m_abMemorized[i] > 1) std::abort();
  for (const uint8_t offered : book->m_abPerkOffer)
    if (offered > 1) std::abort();
  for (int32_t page = -1; page <= kSpellPageCount; ++page)
    for (int32_t index = -1; index <= 80; ++index) {
      (void)book->Level(page, index);
      (void)book->IsMemorized(page, index);
      if (book->ChangeLevel(page, index, true) != SpellPlaceValid(page, index)) std::abort();
    }
  book->UpdateLearnable(nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = false;
  if (!installed) {
    FuzzStreamReadInstall();
    installed = true;
  }
  auto* file = new FuzzInputFile_c("fuzz.book", data, size);
  auto* book = new rpgSpellBook_c;
  bool read = false;
  if (!FuzzStreamReadCaught([&] { read = SpellBookRead(file, book); })) book = nullptr;
  delete file;
  if (!book) return 0;
  if (read) Walk(book);
  delete book;
  return 0;
}
