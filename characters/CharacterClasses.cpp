// CharacterClasses.cpp -- the character factory, walking and the player's part variations.
#include "characters/CharacterClasses.h"

#include <cstdio>

#include "core/FileSystem.h"

namespace {
bool DefinitionFileExists(const char* techName) {
  char name[96];
  std::snprintf(name, sizeof(name), "%s.per", techName);
  return FileExists(name);
}

CharacterDefinitionTest_t g_pfnDefinitionExists = DefinitionFileExists;
}  // namespace

void SetCharacterDefinitionTest(CharacterDefinitionTest_t test) {
  g_pfnDefinitionExists = test ? test : DefinitionFileExists;
}

void NPC_Walker_c::SetRunning(bool running) {
  m_bRunning = running ? 1 : 0;
  m_iAnimationState = running ? NPC_ANIMATION_RUN : NPC_ANIMATION_WALK;
}

bool Player_c::SetPartVariation(int32_t slot, int32_t variant, int32_t extra) {
  if (slot < 0 || slot >= kCharacterParts) return false;
  if (variant >= 0 && variant < m_aiPartVariantCounts[slot]) m_aiPartVariants[slot] = variant;
  if (extra != -1) {
    m_aaiPendingVariations[slot][0] = slot;
    m_aaiPendingVariations[slot][1] = variant;
    m_aaiPendingVariations[slot][2] = extra;
  }
  return true;
}

void Player_c::SetCurrentSpellSlot(int32_t slot) {
  if (slot == m_iCurrentSpellSlot) return;
  m_iCurrentSpellSlot = slot;
  ++m_iSpellReapplies;
}

NPC_c* CreateCharacter(const char* techName, const char* customName, int32_t characterClass, float setupValue,
                       bool setupFlag) {
  if (!techName || !g_pfnDefinitionExists(techName)) return nullptr;
  NPC_c* character = characterClass == 8 || characterClass == 9 ? new Player_c(0xFFFFFFFFu, techName)
                                                                : new NPC_Walker_c(0xFFFFFFFFu, techName);
  character->m_szCustomName = customName ? customName : "";
  character->m_fSetupValue = setupValue;
  character->m_bSetupFlag = setupFlag ? 1 : 0;
  return character;
}
