// CharacterInfoFuzz.cpp -- fuzz target: a character's role-playing data read in its saved form
// with damage refused.
//
// A read that succeeds leaves a character with a record (its key's or "default"), a level that is
// a number, hidden-spell names that end within their buffers and delays that answer for every
// place; whatever is read, a failed read too, the character frees all it holds.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rpg/rpgCharacterInfo.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/CharacterInfoFiles.h"

namespace {
void Walk(rpgCharacterInfo_c* info) {
  if (!info->m_pCharacterRecord || !std::isfinite(info->m_fLevel)) std::abort();
  for (int32_t i = 0; i < info->m_OpenSpells.Count(); ++i)
    if (!std::memchr(info->m_OpenSpells[i].Get(), 0, 256)) std::abort();
  for (int32_t page = -1; page <= kSpellPageCount; ++page)
    for (int32_t index = -1; index <= 80; ++index) (void)info->GetSpellDelay(page, index);
  (void)info->GetHealthPercent();
  (void)info->m_VisitedMaps.Get(info->m_VisitedMaps.GetSize() - 1);
  info->Update(0.25f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = false;
  if (!installed) {
    FuzzStreamReadInstall();
    if (!CharacterInfoTableLoad()) std::abort();
    installed = true;
  }
  auto* file = new FuzzInputFile_c("fuzz.info", data, size);
  auto* info = new rpgCharacterInfo_c;
  bool read = false;
  if (!FuzzStreamReadCaught([&] { read = CharacterInfoRead(file, info); })) info = nullptr;
  delete file;
  if (!info) return 0;
  if (read) Walk(info);
  delete info;
  return 0;
}
