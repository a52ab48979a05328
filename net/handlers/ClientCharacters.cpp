// ClientCharacters.cpp -- the client's characters by id, the kept creations and the groups.
#include "net/handlers/ClientCharacters.h"

#include <cstdio>

#include "characters/CharacterClasses.h"
#include "core/PointerArray.h"
#include "characters/ObjectIdTables.h"
#include "gameui/FloatingText.h"
#include "net/GameClient.h"
#include "rpg/rpgCharacterInfo.h"
#include "scripting/ClientScriptSystem.h"
#include "spells/hxCast.h"

namespace {

struct ClientGroups_t {
  ClientGroup_t m_aRecords[kClientGroups];
  bool m_abUsed[kClientGroups];
  int32_t m_aiTeams[2] = {-1, -1};
};
ClientGroups_t g_Groups = {};

// The group index in use from now on; its record zeroed when it was free.
void TakeGroup(int32_t index) {
  if (g_Groups.m_abUsed[index]) return;
  g_Groups.m_abUsed[index] = true;
  g_Groups.m_aRecords[index] = ClientGroup_t{};
}
}  // namespace

NPC_c* ClientFindCharacter(int32_t id) {
  if (id == -1) return nullptr;
  NPC_c* character = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
  return character && !character->m_bRemoved ? character : nullptr;
}

Player_c* ClientFindPlayer(int32_t id) { return dynamic_cast<Player_c*>(ClientFindCharacter(id)); }

rpgCharacterInfo_c* ClientCharacterRpg(NPC_c* character) {
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}

void ClientShowLifeBox(int32_t id, const char* text, uint32_t colour, float second, float fourth,
                       const char* style) {
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  request.m_iKind = 6;
  request.m_iAnchorId = id;
  request.m_uColour = colour;
  request.m_fValue1 = 0.0f;
  request.m_fValue2 = second;
  request.m_fValue3 = 3.0f;
  request.m_fValue4 = fourth;
  request.m_fValue5 = request.m_fValue6 = 0.0f;
  CopyFloatingTextColour(style && style[0] ? style : "lifebox_text", &request);
  std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", text);
  ShowFloatingText(&request);
}

void ClientRaiseEvent(const char* name, const LuaFuncArgs_c* arguments) {
  if (auto* scripts =
          g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr)
    scripts->RaiseEvent(name, arguments);
}

void ClientReapplyCurrentSpell(Player_c* player) {
  rpgCharacterInfo_c* rpg = ClientCharacterRpg(player);
  const int32_t slot = player ? player->m_iCurrentSpellSlot : -1;
  if (!rpg || slot < 0 || slot >= kSpellBeltSlots) return;
  SelectSpell(player, rpg->m_aaiSpellBelt[slot][0], rpg->m_aaiSpellBelt[slot][1]);
}

ClientGroup_t* ClientGroup(int32_t index) {
  return index >= 0 && index < kClientGroups && g_Groups.m_abUsed[index] ? &g_Groups.m_aRecords[index]
                                                                         : nullptr;
}

bool ClientSetCharacterGroup(NPC_c* character, int32_t group) {
  if (group < -1 || group >= kClientGroups) return false;
  if (group != -1) TakeGroup(group);
  if (character->m_iGroup == group) return true;
  if (ClientGroup_t* old = ClientGroup(character->m_iGroup)) {
    character->m_iGroup = -1;
    if (old->m_iMembers > 0 && --old->m_iMembers == 0) g_Groups.m_abUsed[old - g_Groups.m_aRecords] = false;
  }
  if (group != -1) {
    character->m_iGroup = group;
    ++g_Groups.m_aRecords[group].m_iMembers;
  }
  return true;
}

bool ClientAddTeamScore(int32_t team, int32_t group, uint32_t score) {
  if (team < 0 || team > 1 || group < 0 || group >= kClientGroups) return false;
  if (g_Groups.m_aiTeams[team] == -1) {
    TakeGroup(group);
    g_Groups.m_aiTeams[team] = group;
  }
  ClientGroup_t& record = g_Groups.m_aRecords[g_Groups.m_aiTeams[team]];
  record.m_iScore = static_cast<int32_t>(static_cast<uint32_t>(record.m_iScore) + score);
  return true;
}

int32_t ClientTeamGroup(int32_t team) { return team >= 0 && team <= 1 ? g_Groups.m_aiTeams[team] : -1; }

void ClientGroupsReset() { g_Groups = ClientGroups_t{}; }
