// CharacterClasses.cpp -- the character factory, walking and the player's part variations.
#include "characters/CharacterClasses.h"

#include <cstdio>

#include "HXWorld/LandGrid.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "net/GameClient.h"
#include "net/GameNetOrderMessages.h"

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

bool Player_c::SetCurrentSpellSlot(int32_t slot) {
  if (slot == m_iCurrentSpellSlot) return false;
  m_iCurrentSpellSlot = slot;
  return true;
}

void PartyMemberDigIn(NPC_c* character) {
  PartyHideMember(character);
  character->LeaveWorldDugIn();
  if (g_pGameClient) {
    NetMsgObject_t dig = {NET_MSG_CHARACTER_DIG, NPC_c::IdOf(character)};
    g_pGameClient->SendMessage(&dig);
  }
}

void Player_c::Dig() {
  if (m_bDugIn || !PartyAnySelected()) return;
  PartyMemberDigIn(this);
  m_bDugIn = 1;
}

void Player_c::DigOut(const D3DXVECTOR4& position) {
  if (!m_bDugIn) return;
  D3DXVECTOR4 place(position.x, position.y, position.z, 1.0f);
  if (place.x == 0.0f && place.y == 0.0f && place.z == 0.0f) {
    place = LandGetCentreHeight();
    place.y += 2.0f;
    place.w = 1.0f;
  }
  ReturnToWorld();
  PlaceAt(place);
  m_bDugIn = 0;
  PartyShowMember(this);
  if (g_pGameClient) {
    NetMsgObject_t digUp = {NET_MSG_CHARACTER_DIGUP, IdOf(this)};
    g_pGameClient->SendMessage(&digUp);
  }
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
