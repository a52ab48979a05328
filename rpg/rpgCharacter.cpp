// rpgCharacter.cpp -- the server character's operations of the client's requests.
#include "rpg/rpgCharacter.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/MathUtil.h"

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "rpg/rpgCharacterTable.h"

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

void rpgCharacter_c::FillCreateRecord(int32_t slot, NetMsgCharacterCreate_t* record) {
  *record = {};
  record->m_uId = NET_MSG_CHARACTER_CREATE;
  record->m_iCharacter = static_cast<int32_t>(m_uNetworkId);
  record->m_iParent = static_cast<int32_t>(m_uSummoner);
  record->m_iGroup = m_iTeamEntry;
  record->m_iAlignment = m_iAlignment;
  record->m_iRecord = m_iRecord;
  record->m_iUniqueName = -1;  // no character of the table has a quest row
  const float position[3] = {m_Position.x, m_Position.y, m_Position.z};
  std::copy(std::begin(position), std::end(position), record->m_afSpawnPoint);
  std::copy(std::begin(position), std::end(position), record->m_afPosition);
  record->m_afFacing[0] = m_Direction.x;
  record->m_afFacing[1] = m_Direction.y;
  record->m_afFacing[2] = m_Direction.z;
  record->m_iChildCount = m_iSummoned;
  record->m_bPartyMember = m_bPartyCharacter && m_iOwner == slot ? 1 : 0;
  record->m_bDugIn = m_bDugIn;
  record->m_bOwnedElsewhere = m_iOwner != slot ? 1 : 0;
  record->m_fSetupValue = m_fLifetime;
  record->m_bSetupFlag = m_bSetupFlag;
  record->m_bDead = m_fHealth > 0.0f ? 0 : 1;
  record->m_iSpellSlot = m_iCurrentSpellSlot;
  record->m_bOnMinimap = m_bOnMinimap;
}

bool rpgCharacter_c::SetUpFromRecord(int32_t index) {
  const RpgCharacterRecord_t* record = RpgCharacterRecordAt(index);
  if (!record) return false;
  m_iRecord = index;
  m_iClass = record->m_iClass;
  // The role-playing set-up of its key: the record, its quest and level tables, level and alignment.
  SetupInfo(record->m_szTechName.Get(), "", 0.0f, m_fLifetime, m_bSetupFlag != 0, 0.0f);
  if (m_iClass == RPG_CLASS_STORYHERO || m_iClass == RPG_CLASS_HERO)
    AddStatPoints(RoundToInt(RpgLevelPairAt(record->m_afStatPoints, m_fLevel)));
  return true;
}

void rpgCharacter_c::FireEnterEvent(GameServer_c* server, int32_t world) {
  const GameServerWorld_c* entered = server->GetWorld(world);
  if (!m_bPartyCharacter || !entered) return;
  char name[32];
  std::snprintf(name, sizeof(name), "%s_enter", entered->GetMapName());
  for (char* c = name; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  server->FireEvent(name, this, -1, m_iOwner);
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
  if (stat >= static_cast<uint32_t>(kRpgStats) || !std::isfinite(amount)) return false;
  // Only the points taken are added, so no fraction of a point is ever gained for nothing.
  const double points = std::round(static_cast<double>(amount));
  if (points < 1.0 || static_cast<double>(amount) > static_cast<double>(m_iStatPoints)) return false;
  m_iStatPoints -= static_cast<int32_t>(points);
  m_aiStats[stat] = RpgSaturatingAdd(m_aiStats[stat], static_cast<int32_t>(points));
  return true;
}

int32_t rpgCharacter_c::AddStatPoints(int32_t points) {
  m_iStatPoints = RpgSaturatingAdd(m_iStatPoints, points);
  SpendStatPointsByStrategy();
  return points;
}

void rpgCharacter_c::SpendStatPointsByStrategy() {
  if (m_iStatStrategy < 1 || m_iStatStrategy > kRpgStatStrategies) return;
  // Four points at a time, all at once: a gift of two billion points takes no longer than four.
  const int32_t fours = m_iStatPoints / 4;
  if (fours <= 0) return;
  m_aiStats[m_iStatStrategy - 1] = RpgSaturatingAdd(m_aiStats[m_iStatStrategy - 1], 4 * fours);
  m_iStatPoints -= 4 * fours;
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
