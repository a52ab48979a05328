// rpgCharacter.cpp -- the server character's operations of the client's requests.
#include "rpg/rpgCharacter.h"

#include <cmath>
#include <cstdio>

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"

namespace {
// The character's own event: its name, an underscore and the event.
void FireOwnEvent(GameServer_c* server, rpgCharacter_c* character, const char* event,
                  GameServerCharacter_i* argument, int32_t slot) {
  char name[96];
  std::snprintf(name, sizeof(name), "%s_%s", character->m_szName.Get(), event);
  server->FireEvent(name, argument, -1, slot);
}
}  // namespace

int32_t rpgCharacter_c::AddExperience(GameServer_c* server, int32_t experience) {
  const double gain = std::round(static_cast<double>(experience) * (100.0 + m_iExperienceBonus) / 100.0);
  const double total = std::clamp(static_cast<double>(m_iExperience) + gain, 0.0, 2147483647.0);
  const int32_t added = static_cast<int32_t>(total) - m_iExperience;
  m_iExperience = static_cast<int32_t>(total);
  if (added > 0 && server) {
    NetMsgShowTextbox_t text = {};
    text.m_uId = NET_MSG_SHOW_TEXTBOX;
    text.m_iCharacter = static_cast<int32_t>(m_uNetworkId);
    std::snprintf(text.m_szText, sizeof(text.m_szText), "%d", added);
    std::snprintf(text.m_szFormatKey, sizeof(text.m_szFormatKey), "experience_text");
    text.m_iColour = 0xFFCD28;
    server->SendMessageToAll(&text, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  }
  return added;
}

bool rpgCharacter_c::VisitPortal(int32_t portal, bool locked) {
  for (PortalState_t& state : m_PortalStates)
    if (state.m_iPortal == portal) {
      if (state.m_bVisited) return false;
      state.m_bVisited = 1;
      return true;
    }
  m_PortalStates.Push(PortalState_t{portal, 1, static_cast<uint8_t>(locked ? 1 : 0)});
  return true;
}

bool rpgCharacter_c::IncreaseStat(uint32_t stat, float amount) {
  if (stat >= static_cast<uint32_t>(kRpgStats)) return false;
  m_afStats[stat] += amount;
  return true;
}

void rpgCharacter_c::AddStatPoints(int32_t points) {
  m_iStatPoints += points;
  SpendStatPointsByStrategy();
}

void rpgCharacter_c::SpendStatPointsByStrategy() {
  if (m_iStatStrategy < 1 || m_iStatStrategy > kRpgStatStrategies) return;
  while (m_iStatPoints >= 4) {
    m_afStats[m_iStatStrategy - 1] += 4.0f;
    m_iStatPoints -= 4;
  }
}

void rpgCharacter_c::Delete(GameServer_c* server) {
  if (m_bDeleted) return;
  m_bDeleted = 1;
  server->RemoveCharacter(this);
  const NetMsgCharacter_t remove = {NET_MSG_CHARACTER_REMOVE, static_cast<int32_t>(m_uNetworkId)};
  server->SendMessageToAll(&remove, GAME_CLIENT_IN_GAME, m_iWorld, -1);
}

void rpgCharacter_c::TimeOut(GameServer_c* server) {
  if (m_bDeleted) return;
  FireOwnEvent(server, this, "del", this, -1);
  if (auto* summoner = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(m_uSummoner)))
    if (summoner->m_iSummoned > 0) --summoner->m_iSummoned;
  server->RemoveCharacter(this);
  const NetMsgCharacter_t timeout = {NET_MSG_CHARACTER_TIMEOUT, static_cast<int32_t>(m_uNetworkId)};
  server->SendMessageToAll(&timeout, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  m_bDeleted = 1;
}

void rpgCharacter_c::Click(GameServer_c* server, rpgCharacter_c* clicker) {
  if (clicker->m_bPartyCharacter && m_iClass >= 0 && m_iClass < 32 &&
      !(clicker->m_uSeenKinds & (1u << m_iClass))) {
    clicker->m_uSeenKinds |= 1u << m_iClass;
    const NetMsgSee_t seen = {NET_MSG_SEE_CHARACTER, static_cast<int32_t>(clicker->m_uNetworkId), m_iClass};
    server->SendMessageToAll(&seen, GAME_CLIENT_IN_GAME, clicker->m_iWorld, -1);
  }
  FireOwnEvent(server, this, "click", clicker, clicker->m_iOwner);
}

void rpgCharacter_c::AlertCry(GameServer_c* server, rpgCharacter_c* target) {
  const NetMsgObjectPair_t cry = {NET_MSG_ALERT_CRY, static_cast<int32_t>(m_uNetworkId),
                                  target ? static_cast<int32_t>(target->m_uNetworkId) : -1};
  server->SendMessageToAll(&cry, GAME_CLIENT_IN_GAME, m_iWorld, -1);
}

int32_t rpgCharacter_c::AddItem(GameServer_c*, int32_t, const char* text, bool, bool) {
  m_szLastItemText = text ? text : "";
  return 0;
}
