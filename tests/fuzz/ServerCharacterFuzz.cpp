// ServerCharacterFuzz.cpp -- fuzz target: a server character read in its saved form with damage
// refused.
//
// A read that succeeds leaves a character with a record, a box standing on its position, added
// stats and timers that are numbers, no owner, no last attacker and its next enter event skipped;
// it then runs a frame. Whatever is read, a failed read too, the character frees all it holds.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "rpg/rpgCharacter.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/CharacterInfoFiles.h"
#include "tools/ServerCharacterFiles.h"

namespace {
void Walk(rpgCharacter_c* character) {
  if (!character->m_pCharacterRecord || character->m_iOwner != -1 || character->m_iLastAttacker != -1 ||
      !character->m_bSkipEnterEvent || character->m_bPartyCharacter > 1 || character->m_bDeleted > 1)
    std::abort();
  for (const float added : character->m_afAddedStats)
    if (!std::isfinite(added)) std::abort();
  if (!std::isfinite(character->m_fSurvivalTimer) || !std::isfinite(character->m_dRestockMark)) std::abort();
  for (int32_t slot = 0; slot < kInventorySlots; ++slot)
    if (character->m_apInventory[slot]) std::abort();  // no game server: no item is made
  (void)character->GetBox();
  (void)character->GetReplicationAge();
  character->m_iOwner = 0;
  (void)character->Tick(0.25);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = false;
  if (!installed) {
    FuzzStreamReadInstall();
    if (!CharacterInfoTableLoad()) std::abort();
    installed = true;
  }
  auto* file = new FuzzInputFile_c("fuzz.character", data, size);
  auto* character = new rpgCharacter_c(0xFFFFFFFFu, "");
  bool read = false;
  if (!FuzzStreamReadCaught([&] { read = ServerCharacterRead(file, character); })) character = nullptr;
  delete file;
  if (!character) return 0;
  if (read) Walk(character);
  character->Release();
  return 0;
}
