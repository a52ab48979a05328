// DemoSummonerSteps.cpp -- the summoner's play step (DemoSummonerSteps.h).
#include "game/DemoSummonerSteps.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ai/BehaviorSummoning.h"
#include "ai/Brain.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "scene/SceneObject.h"
#include "spells/hxSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
constexpr const char* kSummonerName = "summoner";
constexpr const char* kSummonerSpell = "earth_summon_granite_golem";
constexpr const char* kCreatureName = "granite_golem";
constexpr const char* kSummonerCall = "call golems";  // the brain's summoning behaviour
constexpr float kSummonerDistance = 10.0f;             // from the hero, within its sight
constexpr double kSummonerStageSeconds = 15.0;         // a stage that shows nothing by then is given up
constexpr double kSummonerStandSeconds = 1.0;          // it calls no more while its creatures stand
// Step time at which the current stage began. It is set when the summoner is brought in and at
// each stage change, while the step's own clock runs on, so stage limits are measured as a
// difference from it.
double g_dSummonerStageStart = 0.0;

GameServer_c* DemoServer() {
  return GetGameServerCount() > 0 ? static_cast<GameServer_c*>(GetGameServer(0)) : nullptr;
}

// Falls back to the party's first member when no character is active; the result can still be
// null, which the step checks.
NPC_c* Hero() {
  NPC_c* active = PartyGetActiveCharacter();
  return active ? active : PartyMember(0);
}

// The server's characters of the summoner's world that the summoner raised, each held.
std::vector<rpgCharacter_c*> HeldSummons(GameServer_c* server, rpgCharacter_c* summoner) {
  // The matches are gathered into a list first, so the caller can delete them without changing the
  // class list during this walk. Each entry carries a reference the caller must release. An
  // unknown world gives an empty list.
  std::vector<rpgCharacter_c*> summons;
  auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(summoner->GetWorld()));
  if (!world) return summons;
  for (QLink_T<0>* link = world->m_apClassLists[SERVER_CLASS_CHARACTER]; link; link = link->m_pNext) {
    auto* character = dynamic_cast<rpgCharacter_c*>(static_cast<ServerObject_c*>(SceneObjectFromClassLink(link)));
    // Creatures are tied to their summoner by network id, not by pointer; those already marked
    // deleted are left out.
    if (!character || character == summoner || character->m_bDeleted ||
        character->m_uSummoner != summoner->GetNetworkId())
      continue;
    character->AddRef();
    summons.push_back(character);
  }
  return summons;
}
}  // namespace

bool DemoSummonerCalls(DemoStep_t& step) {
  GameServer_c* server = DemoServer();
  NPC_c* hero = Hero();
  const hxSpell_c* spell = SpellFindByName(kSummonerSpell);
  // Without a server, a hero or the spell, the step ends at once and logs nothing.
  if (!server || !hero || !spell) return true;
  // Null until the first call has spawned the summoner; later calls find it here.
  auto* summoner = static_cast<rpgCharacter_c*>(step.m_pObject);
  if (!summoner) {
    // The summoner stands off along x only: with the hero at x = 50 it appears at x = 40, with the
    // same y and z.
    const D3DXVECTOR4 there = *hero->GetPosition();
    summoner = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kSummonerName,
                                    D3DXVECTOR4(there.x - kSummonerDistance, there.y, there.z, 1.0f), nullptr,
                                    false, 0.0f, 3.4028235e38f);
    if (!summoner) {
      DemoGameLog("the character table has no %s", kSummonerName);
      return true;
    }
    // It learns its spell as the pack wolf learns its fire.
    summoner->CreateSpellBook();
    // The server's book is changed directly, then the message tells the in-game clients of that
    // world, since the brain examined below belongs to the client's character.
    summoner->m_SpellBook.Change(spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex, 1.0f);
    const NetMsgSpellbookChange_t learnt = {NET_MSG_SPELLBOOK_CHANGE, static_cast<int32_t>(summoner->GetNetworkId()),
                                            spell->m_pInfo->m_iPage, spell->m_pInfo->m_iIndex, 1};
    server->SendMessageToAll(&learnt, GAME_CLIENT_IN_GAME, server->GetGameClient().m_iWorld, -1);
    DemoGameLog("the game server brings in the %s, id=%u", kSummonerName, summoner->GetNetworkId());
    step.m_pObject = summoner;
    g_dSummonerStageStart = step.m_dStepTime;
    return false;
  }
  // The client's character with the same network id. It may be null, so each later use checks for
  // it.
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, summoner->GetNetworkId()));
  // The shared ending for success and failure. The line must take a string, a number and a string,
  // in that order. The creatures go before the summoner because finding them reads its world and
  // id.
  const auto leave = [&](const char* line, int32_t count) {
    DemoGameLog(line, kSummonerName, count, kCreatureName);
    for (rpgCharacter_c* summon : HeldSummons(server, summoner)) {
      summon->Delete(server);
      summon->Release();
    }
    summoner->Delete(server);
    return true;
  };
  // A stage begun at 2.5 s of step time is given up at 17.5 s.
  const bool timeUp = step.m_dStepTime - g_dSummonerStageStart >= kSummonerStageSeconds;
  // Asked for at level 1, the same level the summoner was taught.
  const int32_t keeps = spell->m_pInfo->GetSummonCount(1.0f);
  if (step.m_iValue == 0) {
    // The cast at the ground reached the server, which raised the creatures there.
    if (summoner->m_iSummoned > 0) {
      DemoGameLog("the %s summons %d %s between itself and %s", kSummonerName, summoner->m_iSummoned, kCreatureName,
                  hero->m_szName.Get());
      ++step.m_iValue;
      g_dSummonerStageStart = step.m_dStepTime;
      return false;
    }
    return timeUp ? leave("the %s does not summon (%d %s)", 0) : false;
  }
  if (step.m_iValue == 1) {
    // This stage reads the client's count, where the one before read the server's.
    if (shown && shown->m_iSummonCount >= keeps) {
      DemoGameLog("%d %s arrive for the %s, as many as its spell keeps", shown->m_iSummonCount, kCreatureName,
                  kSummonerName);
      ++step.m_iValue;
      g_dSummonerStageStart = step.m_dStepTime;
      return false;
    }
    return timeUp ? leave("the %s's creatures do not arrive (%d %s)", shown ? shown->m_iSummonCount : 0) : false;
  }
  // While its creatures stand the summoner's call weighs nothing and it raises no more.
  if (step.m_dStepTime - g_dSummonerStageStart < kSummonerStandSeconds) return false;
  auto* brain = shown ? dynamic_cast<ai::Brain_c*>(shown->m_pActiveBrain) : nullptr;
  const auto* call = brain ? dynamic_cast<const ai::BehaviorSummon_c*>(BrainFindBehavior(brain, kSummonerCall)) : nullptr;
  // With no client character, brain or behaviour the value is -1, which cannot pass for the zero
  // that means every slot is taken.
  const int64_t free = call ? call->FreeSummonSlots(shown) : -1;
  // Both sides must agree: no free slot on the client and exactly the kept number on the server.
  // If the spell keeps 2, a third creature raised fails the test.
  if (free == 0 && summoner->m_iSummoned == keeps)
    return leave("the %s calls no more while its %d %s stand", keeps);
  return leave("the %s goes on calling past %d %s", summoner->m_iSummoned);
}
