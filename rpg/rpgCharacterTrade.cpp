// rpgCharacterTrade.cpp -- a server character's side of a trade: leaving it, its bill and the
// check that its partner still trades.
#include "net/GameNetItemMessages.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgTrade.h"

namespace {
rpgCharacter_c* FindRules(GameServer_c* server, uint32_t id) {
  return server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(id)) : nullptr;
}
}  // namespace

// Clearing the partner is what marks this side as out of the trade. A summoned trader goes
// further: if its summoner is no longer found as an rpgCharacter_c, or has no health left, its
// timer is zeroed and expired here at once.
void rpgCharacter_c::TradeAnswer() {
  m_iTradePartner = -1;
  if (m_iClass == RPG_CLASS_TRADER && m_uSummoner != 0xFFFFFFFFu) {
    rpgCharacter_c* summoner = FindRules(m_pServer, m_uSummoner);
    if (!summoner || summoner->GetHealth() <= 0.0f) {
      SetTimer(0.0f);
      TimerExpired();
    }
  }
  m_abChangeFlags[1] = 1;
}

void rpgCharacter_c::TradeBill() {
  // The check comes first, so a trade whose partner is gone ends before the prices are worked out.
  // The prices are updated either way.
  CheckTradePartner();
  for (rpgServerItem_c* item : m_apInventory)
    if (item) item->UpdateItemPrice();
}

void rpgCharacter_c::CheckTradePartner() {
  if (!m_pServer || m_iWorld < 0 || m_iTradePartner == -1) return;
  rpgCharacter_c* partner = FindRules(m_pServer, static_cast<uint32_t>(m_iTradePartner));
  if (partner && partner->m_iTradePartner != -1 && partner->GetHealth() > 0.0f) return;
  // The server, the world and both ids are taken before EndTrade, so the broadcast does not depend
  // on what that call changes. A partner that was not found is sent as -1.
  GameServer_c* server = m_pServer;
  const int32_t world = m_iWorld;
  const NetMsgTradePair_t ended = {NET_MSG_TRADING_END, partner ? static_cast<int32_t>(partner->GetNetworkId()) : -1,
                                   static_cast<int32_t>(m_uNetworkId)};
  EndTrade(this, partner, server);
  server->SendMessageToAll(&ended, GAME_CLIENT_IN_GAME, world, -1);
}
