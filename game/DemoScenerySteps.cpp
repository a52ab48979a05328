// DemoScenerySteps.cpp -- the demo's play steps of the hen's clucking and of the barrels broken (one
// the map dropped, the house's own), and the look at the map's random containers.
#include "game/DemoScenerySteps.h"

#include <cstring>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "core/Path.h"
#include "game/LandPlacement.h"
#include "level/ScatterSounds.h"
#include "net/GameClient.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "rpg/rpgContainer.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "scene/MeshInstance.h"
#include "scene/SceneScatters.h"
#include "scene/SceneSound.h"
#include "sound/SoundTables.h"

namespace {

// The first scatter with a sound of the scatter sounds, and that sound's record.
SceneScatters_c* g_pFoundScatter = nullptr;
const ScatterSoundRecord_t* g_pFoundRecord = nullptr;
// The sound object of that record.
SceneSound_c* g_pFoundSound = nullptr;

void FindScatter(SceneObject_c* object) {
  auto* scatter = dynamic_cast<SceneScatters_c*>(object);
  if (g_pFoundScatter || !scatter || !scatter->GetInstance()) return;
  String256_c base;
  PathGetBaseName(scatter->GetInstance()->GetMeshName(), base);
  const ScatterSoundRecord_t* record = ScatterSoundFind(base.Get());
  if (!record || !record->m_pSound) return;
  g_pFoundScatter = scatter;
  g_pFoundRecord = record;
}

void FindSound(SceneObject_c* object) {
  auto* sound = dynamic_cast<SceneSound_c*>(object);
  if (!g_pFoundSound && sound && sound->GetDescription() == g_pFoundRecord->m_pSound) g_pFoundSound = sound;
}

// The random containers the client holds and those of them the server filed under their ids.
int32_t g_iRandomContainers = 0;
int32_t g_iRandomContainersFiled = 0;
GameServer_c* g_pContainerServer = nullptr;

// A container whose server twin has no break event was dropped at random: the map's building
// containers all name one.
void CountRandomContainer(SceneObject_c* object) {
  auto* container = dynamic_cast<hxContainer_c*>(object);
  if (!container || container->m_iId < 0) return;
  auto* twin = dynamic_cast<rpgContainer_c*>(
      FindById(g_pContainerServer->m_Containers, static_cast<uint32_t>(container->m_iId)));
  if (twin && twin->m_EventName.Get()[0]) return;
  ++g_iRandomContainers;
  if (twin) ++g_iRandomContainersFiled;
}

constexpr double kBarrelSeconds = 5.0;  // a break that shows nothing by then is given up

// Where one barrel's step stands.
enum BarrelStage_t : int32_t {
  BARREL_NONE,     // no such barrel stands
  BARREL_HIT,      // the leader's blow went out
  BARREL_WAITING,  // the break shows nothing yet
  BARREL_STAYS,    // nor did it in time
  BARREL_BROKEN,   // both sides show it broken
};

struct Barrel_t {
  const char* m_pszEvent = nullptr;    // the break event its twin names; null: none (dropped at random)
  hxContainer_c* m_pShown = nullptr;   // the client's barrel
  rpgContainer_c* m_pTwin = nullptr;   // and its twin on the game server
  GameServer_c* m_pServer = nullptr;
  uint32_t m_uFirstItem = 0;           // the first item id the loot may take
};
Barrel_t g_Barrel;

void FindBarrel(SceneObject_c* object) {
  auto* container = dynamic_cast<hxContainer_c*>(object);
  if (g_Barrel.m_pShown || !container || container->m_iId < 0) return;
  auto* twin = dynamic_cast<rpgContainer_c*>(
      FindById(g_Barrel.m_pServer->m_Containers, static_cast<uint32_t>(container->m_iId)));
  if (!twin || !twin->m_bAlive || container->m_iState != CONTAINER_INTACT) return;
  const char* event = twin->m_EventName.Get();
  if (g_Barrel.m_pszEvent ? std::strcmp(event, g_Barrel.m_pszEvent) != 0 : event[0] != 0) return;
  g_Barrel.m_pShown = container;
  g_Barrel.m_pTwin = twin;
}

// The loot the game server laid since the break began, named; with `onClient`, only once the
// client holds every piece on its ground, out of the container (false until then).
bool BarrelLoot(char (&loot)[128], bool onClient) {
  loot[0] = 0;
  size_t used = 0;
  GameServer_c* server = g_Barrel.m_pServer;
  for (uint32_t id = g_Barrel.m_uFirstItem; id < server->m_Items.m_uNextId; ++id) {
    auto* item = static_cast<rpgServerItem_c*>(FindById(server->m_Items, id));
    if (!item || !item->m_pClass || used >= sizeof(loot)) continue;
    if (onClient) {
      auto* shown = static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, id));
      if (!shown || shown->IsHiddenInContainer() || shown->m_pClass != item->m_pClass) return false;
    }
    const int written = std::snprintf(loot + used, sizeof(loot) - used, "%s%s", used ? ", " : "",
                                      item->m_pClass->m_szName.Get());
    used += written > 0 ? static_cast<size_t>(written) : 0;
  }
  return !onClient || used > 0;
}

// One barrel's step: the leader's blow (`leader` takes its name) as a hit message, then the wait
// for both sides (and, for `onClient`, the client's ground) to show the break, naming its loot.
BarrelStage_t BarrelBreakStep(DemoStep_t& step, const char* event, bool onClient, const char** leaderName,
                              char (&loot)[128]) {
  loot[0] = 0;
  if (step.m_iFrame == 0) {
    g_Barrel = Barrel_t();
    g_Barrel.m_pszEvent = event;
    g_Barrel.m_pServer = GetGameServerCount() > 0 ? static_cast<GameServer_c*>(GetGameServer(0)) : nullptr;
    NPC_c* leader = PartyGetActiveCharacter() ? PartyGetActiveCharacter() : PartyMember(0);
    if (g_Barrel.m_pServer) ForEachClassObject("hx_container", FindBarrel);
    if (!g_Barrel.m_pShown || !leader || !g_pGameClient) return BARREL_NONE;
    g_Barrel.m_uFirstItem = g_Barrel.m_pServer->m_Items.m_uNextId;
    const NetMsgContainerHit_t hit = {NET_MSG_CONTAINER_HIT, g_Barrel.m_pShown->m_iId,
                                      static_cast<int32_t>(leader->m_uNetworkId)};
    g_pGameClient->SendMessage(&hit);
    *leaderName = leader->m_szName.Get();
    return BARREL_HIT;
  }
  const bool broken = !g_Barrel.m_pTwin->m_bAlive && g_Barrel.m_pShown->m_iState != CONTAINER_INTACT;
  if (broken && BarrelLoot(loot, onClient)) return BARREL_BROKEN;
  return step.m_dStepTime < kBarrelSeconds ? BARREL_WAITING : BARREL_STAYS;
}

}  // namespace

bool DemoHouseBarrelBreaks(DemoStep_t& step) {
  const char* leader = "";
  char loot[128];
  switch (BarrelBreakStep(step, nullptr, false, &leader, loot)) {
    case BARREL_NONE:
      DemoGameLog("the map has no barrel dropped at random");
      return true;
    case BARREL_HIT:
      DemoGameLog("%s breaks a barrel the map dropped", leader);
      return false;
    case BARREL_WAITING:
      return false;
    case BARREL_STAYS:
      DemoGameLog("the barrel does not break");
      return true;
    case BARREL_BROKEN:
      break;
  }
  DemoGameLog("the barrel breaks on both sides and spills %s at its centre", loot[0] ? loot : "nothing");
  return true;
}

bool DemoHousesOwnBarrelBreaks(DemoStep_t& step) {
  const char* leader = "";
  char loot[128];
  switch (BarrelBreakStep(step, "house_barrel_broken", true, &leader, loot)) {
    case BARREL_NONE:
      DemoGameLog("the house has no barrel standing");
      return true;
    case BARREL_HIT:
      DemoGameLog("%s breaks the house's barrel", leader);
      return false;
    case BARREL_WAITING:
      return false;
    case BARREL_STAYS:
      DemoGameLog("the house's barrel does not break or its loot does not show on the client");
      return true;
    case BARREL_BROKEN:
      break;
  }
  DemoGameLog("the house's barrel breaks on both sides and the client shows %s on the ground", loot);
  return true;
}

bool DemoScatterSoundPlays(DemoStep_t& step) {
  if (step.m_iFrame == 0) {
    g_pFoundScatter = nullptr;
    g_pFoundRecord = nullptr;
    g_pFoundSound = nullptr;
    ForEachClassObject("scatter", FindScatter);
    if (g_pFoundScatter) ForEachClassObject("sound", FindSound);
    if (!g_pFoundSound) {
      DemoGameLog("the map has no scatter with its sound");
      return true;
    }
    String256_c base;
    PathGetBaseName(g_pFoundScatter->GetInstance()->GetMeshName(), base);
    DemoGameLog("the %s scatter wanders with its sound %s", base.Get(), g_pFoundRecord->m_pSound->GetName());
  }
  // Looked up again each frame: the sound is the world's to keep or let go.
  g_pFoundSound = nullptr;
  ForEachClassObject("sound", FindSound);
  if (g_pFoundSound && g_pFoundSound->IsPlaying()) {
    DemoGameLog("the scatter's sound %s plays", g_pFoundRecord->m_pSound->GetName());
    return true;
  }
  if (step.m_dStepTime < 3.0) return false;
  DemoGameLog("the scatter's sound %s does not play", g_pFoundRecord->m_pSound->GetName());
  return true;
}

namespace {
// How many objects of one kind the game server holds and how many of them the client holds under
// the same id.
template <int N, typename T>
void CountTwins(GameServerIdTable_T<N, T>& twins, ObjectIdTableKind_t table, int32_t* held, int32_t* shown) {
  *held = *shown = 0;
  for (uint32_t id = 0; id < twins.m_uNextId; ++id) {
    if (!FindById(twins, id)) continue;
    ++*held;
    if (ObjectIdFind(table, id)) ++*shown;
  }
}
}  // namespace

void DemoLogMapObjectTwins(GameServer_c* server) {
  if (!server) return;
  int32_t containers = 0, levers = 0, movers = 0, shownContainers = 0, shownLevers = 0, shownMovers = 0;
  CountTwins(server->m_Containers, OBJECT_IDS_CONTAINERS, &containers, &shownContainers);
  CountTwins(server->m_Levers, OBJECT_IDS_LEVERS, &levers, &shownLevers);
  CountTwins(server->m_Movers, OBJECT_IDS_MOVERS, &movers, &shownMovers);
  const bool whole = shownContainers == containers && shownLevers == levers && shownMovers == movers &&
                     ObjectIdCount(OBJECT_IDS_CONTAINERS) == containers &&
                     ObjectIdCount(OBJECT_IDS_LEVERS) == levers && ObjectIdCount(OBJECT_IDS_MOVERS) == movers;
  DemoGameLog(
      "the game server's %d containers, %d levers and %d movers each have their client object, and "
      "the client no other: %s",
      containers, levers, movers, whole ? "yes" : "no");
  if (!whole)
    DemoGameLog("the client holds %d of the containers, %d of the levers and %d of the movers (%d, %d, %d in all)",
                shownContainers, shownLevers, shownMovers, ObjectIdCount(OBJECT_IDS_CONTAINERS),
                ObjectIdCount(OBJECT_IDS_LEVERS), ObjectIdCount(OBJECT_IDS_MOVERS));
}

void DemoLogRandomContainers(GameServer_c* server) {
  if (!server) return;
  g_iRandomContainers = g_iRandomContainersFiled = 0;
  g_pContainerServer = server;
  ForEachClassObject("hx_container", CountRandomContainer);
  g_pContainerServer = nullptr;
  if (g_iRandomContainers == 0) {
    DemoGameLog("the map has no random container");
    return;
  }
  DemoGameLog("the map holds %d random containers, %d of them filed at the game server", g_iRandomContainers,
              g_iRandomContainersFiled);
}
