// ServerCharacterFiles.cpp -- a server character's saved form written and read for the fuzz target
// and its seeds.
#include "tools/ServerCharacterFiles.h"

#include "core/Serialize.h"
#include "rpg/rpgCharacter.h"
#include "tools/CharacterInfoFiles.h"

// Fills a character with demo state and moves characters between memory and files. Writing and
// reading both go through the character's own TransferCharacter, with the stream's direction
// deciding which happens, so the two forms cannot drift apart. The seed writer makes a plain wolf
// and the filled demo hero, saves each and drops its references.
void ServerCharacterDemo(rpgCharacter_c* character) {
  CharacterInfoDemo(character);
  character->m_bPartyCharacter = 1;
  const float added[kRpgStats] = {1.0f, 4.0f, 0.0f, 2.0f, 8.0f, 0.5f};
  std::copy(std::begin(added), std::end(added), character->m_afAddedStats);
  character->m_fSurvivalTimer = 3.5f;
  character->m_dRestockMark = -1.0;
  character->m_bOwnerFixed = 1;
  const uint8_t brains[] = {3, 0, 0, 0, 'w', 'o', 'l', 'f', 0, 7};
  for (const uint8_t byte : brains) character->m_BehaviorStore.Push(byte);
}

bool ServerCharacterWrite(const std::string& path, rpgCharacter_c* character) {
  Writeable_c stream(path.c_str(), kServerCharacterVersion);
  const bool written = stream.Open() && character->TransferCharacter(stream);
  // Close comes first in the expression so that it runs even when opening or the transfer failed.
  return stream.Close() && written;
}

bool ServerCharacterRead(File_c* file, rpgCharacter_c* character) {
  Readable_c stream(file, kServerCharacterVersion);
  // Set before Open, so it is in force from the first byte read.
  stream.SetRefusesDamage();
  const bool read = stream.Open() && character->TransferCharacter(stream) && !stream.HasError();
  stream.Close();
  return read;
}

bool WriteServerCharacterSeeds(const std::string& folder) {
  auto* wolf = new rpgCharacter_c(0xFFFFFFFFu, "wolf");
  wolf->SetupInfo("wolf", "", 0.0f, 3.4028235e38f, true, 0.0f);
  auto* demo = new rpgCharacter_c(0xFFFFFFFFu, "hero");
  ServerCharacterDemo(demo);
  // A failed wolf skips the demo file, but both characters are released either way.
  const bool written =
      ServerCharacterWrite(folder + "/wolf.bin", wolf) && ServerCharacterWrite(folder + "/demo.bin", demo);
  wolf->Release();
  demo->Release();
  return written;
}
