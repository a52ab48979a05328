// ClientCharacters.cpp -- the client's characters by id, the kept creations and the groups.
#include "net/handlers/ClientCharacters.h"

#include <cstdio>

#include "characters/CharacterClasses.h"
#include "core/PointerArray.h"
#include "characters/ObjectIdTables.h"
#include "gameui/FloatingText.h"
#include "net/GameClient.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"
#include "scripting/ClientScriptSystem.h"
#include "spells/hxCast.h"

namespace {
// The running client's team slots; none without a client.
TeamSlotPool* ClientTeamPool() { return g_pGameClient ? &g_pGameClient->m_TeamPool : nullptr; }

// The group index in use from now on; its record zeroed when it was free.
void TakeGroup(TeamSlotPool& pool, int32_t index) {
  // A null result means the index was already in use, so a group that has members or a score keeps
  // them.
  if (TeamSlot_t* slot = pool.IndexPoolTake(index)) *slot = TeamSlot_t{0, 0};
}
}  // namespace

NPC_c* ClientFindCharacter(int32_t id) {
  // Tested before the lookup because the cast would turn -1 into the id 0xFFFFFFFF.
  if (id == -1) return nullptr;
  NPC_c* character = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
  return character && !character->m_bRemoved ? character : nullptr;
}

Player_c* ClientFindPlayer(int32_t id) { return dynamic_cast<Player_c*>(ClientFindCharacter(id)); }

rpgCharacterInfo_c* ClientCharacterRpg(NPC_c* character) {
  // The cast also gives null when the character has no data or data of another class, so callers
  // need only one test.
  return character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
}

void ClientShowLifeBox(int32_t id, const char* text, uint32_t colour, float second, float fourth,
                       const char* style) {
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  request.m_iKind = 6;
  request.m_iOwnerId = id;
  request.m_uColour = colour;
  request.m_fFadeIn = 0.0f;
  request.m_fFadeOut = second;
  request.m_fDisplayTime = 3.0f;
  request.m_fSpeed = fourth;
  request.m_fSwayAmplitude = request.m_fSwayWavelength = 0.0f;
  CopyFloatingTextFont(style && style[0] ? style : "lifebox_text", &request);
  // The text goes in as an argument, so percent signs in it print as they are; a longer text is
  // cut to the array. It must not be null.
  std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", text);
  ShowFloatingText(&request);
}

void ClientRaiseEvent(const char* name, const LuaFuncArgs_c* arguments) {
  // The cast of a null script system is null too, so an event raised before the scripts exist is
  // dropped silently.
  if (auto* scripts =
          g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr)
    scripts->RaiseEvent(name, arguments);
}

void ClientReapplyCurrentSpell(Player_c* player) {
  rpgCharacterInfo_c* rpg = ClientCharacterRpg(player);
  // A null player gives null data and slot -1, and the check below returns before the player is
  // used.
  const int32_t slot = player ? player->m_iCurrentSpellSlot : -1;
  if (!rpg || slot < 0 || slot >= kSpellBeltSlots) return;
  SelectSpell(player, rpg->m_aaiSpellBelt[slot][0], rpg->m_aaiSpellBelt[slot][1]);
}

ClientGroup_t* ClientGroup(int32_t index) {
  TeamSlotPool* pool = ClientTeamPool();
  return pool ? pool->Get(index) : nullptr;
}

bool ClientSetCharacterGroup(NPC_c* character, int32_t group) {
  TeamSlotPool* pool = ClientTeamPool();
  if (group < -1 || group >= kClientGroups || !pool) return false;
  // The index has to be in use before the member count is raised below, since Get returns null for
  // a free one.
  if (group != -1) TakeGroup(*pool, group);
  // Without this return, the only member of a group set to that same group would take its count
  // from 1 to 0 and release it, score included.
  if (character->m_iGroup == group) return true;
  const int32_t previous = character->m_iGroup;
  if (ClientGroup_t* old = pool->Get(previous)) {
    character->m_iGroup = -1;
    // A group can be in use with 0 members when ClientAddTeamScore took it, so the count is never
    // lowered below zero.
    if (old->m_iMembers > 0 && --old->m_iMembers == 0) pool->IndexPoolRelease(previous);
  }
  if (group != -1) {
    character->m_iGroup = group;
    ++pool->Get(group)->m_iMembers;
  }
  return true;
}

bool ClientAddTeamScore(int32_t team, int32_t group, uint32_t score) {
  TeamSlotPool* pool = ClientTeamPool();
  if (team < 0 || team > 1 || group < 0 || group >= kClientGroups || !pool) return false;
  int32_t& bound = g_pGameClient->m_aiTeamGroups[team];
  // Only the first score binds the team. With team 0 bound to group 5, a later call naming group 9
  // still adds to group 5.
  if (bound == -1) {
    TakeGroup(*pool, group);
    bound = group;
  }
  ClientGroup_t* record = pool->Get(bound);
  if (!record) return false;
  // The unsigned sum wraps instead of overflowing, so a score of 0xFFFFFFFF takes one away: 10
  // becomes 9.
  record->m_iValue = static_cast<int32_t>(static_cast<uint32_t>(record->m_iValue) + score);
  return true;
}

int32_t ClientTeamGroup(int32_t team) {
  return team >= 0 && team <= 1 && g_pGameClient ? g_pGameClient->m_aiTeamGroups[team] : -1;
}

void ClientGroupsReset() {
  if (!g_pGameClient) return;
  // The pool and the bindings are reset together, as a binding left behind would name a freed
  // index.
  g_pGameClient->m_TeamPool.IndexPoolInit();
  g_pGameClient->m_aiTeamGroups[0] = g_pGameClient->m_aiTeamGroups[1] = -1;
}

void ShowMarksOf(NPC_c* member, NPC_c* character) {
  const rpgCharacterInfo_c* rpg = ClientCharacterRpg(member);
  // The marks belong to the member and are looked up by the other character's name.
  if (const CharacterMark_t* mark =
          rpg && character ? CharacterMarksFind(rpg->m_pMarks.get(), character->MarksName()) : nullptr) {
    character->SetExclamation(mark->m_iExclamation);
    character->SetQuestMark(static_cast<int32_t>(mark->m_uColour));
  }
}

void ApplyCharacterMarks(NPC_c* member) {
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  if (!member || !g_pSceneWorld || !actors) return;
  // An object in the list that is no NPC_c casts to null, which ShowMarksOf skips.
  for (QLink_T<0>* link = g_pSceneWorld->m_apClassLists[actors->m_iIndex]; link; link = link->m_pNext)
    ShowMarksOf(member, dynamic_cast<NPC_c*>(SceneObjectFromClassLink(link)));
}
