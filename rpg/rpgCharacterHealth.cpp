// rpgCharacterHealth.cpp -- a server character's cures: healing, mana restored, resurrection.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameServer.h"
#include "net/ServerReplicate.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"

namespace {
constexpr int32_t kHealColour = 0x00FF00;
constexpr int32_t kManaColour = 0x0000FF;

// "+<shown>" over the character for the clients of its world.
void ShowGain(rpgCharacter_c* character, float shown, int32_t colour) {
  // The negated comparison turns away NaN as well as zero and less, so a cure at full health shows
  // nothing.
  if (!(shown > 0.0f) || !character->m_pServer) return;
  NetMsgShowTextbox_t text{};
  text.m_uId = NET_MSG_SHOW_TEXTBOX;
  text.m_iCharacter = static_cast<int32_t>(character->GetNetworkId());
  // The cast drops the fraction: a gain of 7.9 reads "+7".
  std::snprintf(text.m_szText, sizeof(text.m_szText), "+%d", static_cast<int32_t>(shown));
  text.m_iColour = colour;
  character->m_pServer->SendMessageToAll(&text, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
}
}  // namespace

void rpgCharacter_c::Heal(float amount) {
  if (!IsAlive() || !(amount == amount)) return;
  // The gain is measured before m_fHealth changes, because it is capped by the room left: 25
  // points at 90 of 100 show "+10".
  const float shown = std::min(amount, GetMaxHealth() - m_fHealth);
  m_fHealth = std::min(GetMaxHealth(), m_fHealth + amount);
  ShowGain(this, shown, kHealColour);
}

void rpgCharacter_c::RestoreMana(float amount) {
  if (!(amount == amount)) return;
  const float shown = std::min(amount, GetMaxMana() - m_fMana);
  m_fMana = std::min(GetMaxMana(), m_fMana + amount);
  ShowGain(this, shown, kManaColour);
}

bool rpgCharacter_c::Resurrect(float health) {
  if (IsAlive()) return false;
  // m_bRaised is set further down and blocks a second rise, except for the two hero classes.
  if (m_bRaised && m_iClass != RPG_CLASS_HERO && m_iClass != RPG_CLASS_STORYHERO) return false;
  if (m_pQuestRecord && m_pQuestRecord->m_bNonResurrectable) return false;
  // The corpse list's reference goes: the character holds one of its own until it is done.
  AddRef();
  if (m_pWorld) m_pWorld->RemoveCorpse(this);
  m_bRaised = 1;
  m_fHealth = health;
  // A hit of zero takes nothing away but runs the limits in ReduceHealth, so health above the
  // maximum is cut to it.
  ReduceHealth(0.0f);
  if (m_pServer) {
    // The character's state goes out before the event; the event also reaches clients still
    // generating, which get no replicate here.
    ServerReplicateChar_c replicate(true);
    replicate.AppendEntry(this, 0);
    replicate.Build();
    m_pServer->SendReplicateToAll(&replicate, GAME_CLIENT_IN_GAME, m_iWorld, -1);
    const NetMsgCharacterValue_t risen = {NET_MSG_CHARACTER_RESURRECT, static_cast<int32_t>(m_uNetworkId),
                                          -1};
    m_pServer->SendMessageToAll(&risen, GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME, m_iWorld, -1);
  }
  m_fDeathTimer = 0.0f;
  // This may drop the last reference, so no member is touched after it.
  Release();
  return true;
}
