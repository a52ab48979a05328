// ClientMapHandlers.cpp -- the client's handlers of the map road: the map and travel messages
// that build a level and answer that it is generated, the server's echo of that answer, the
// start of play, the loading screen before travel, pause, the game over, the game clock with its shifts, the
// party's portal states and teleports.
#include <cmath>
#include <cstring>

#include "HXWorld/LandGrid.h"
#include "characters/CharacterClasses.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "core/LinkList.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "core/Report.h"
#include "game/Application.h"
#include "game/Game.h"
#include "game/MapLoading.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "characters/PortalTable.h"
#include "game/ModuleGameTimeTrackers.h"
#include "gameui/GameWindows.h"
#include "gameui/InputBlock.h"
#include "level/LevelBuild.h"
#include "objects/PlaceTags.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacterHandlers.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMapHandlers.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/rpgCharacterInfo.h"

namespace {
// The level script becomes the pending game path, which the game's map loading loads.
bool StartLoadingScript(const char* script) {
  AppPendingGamePath() = script;
  return StartMapLoading();
}
}  // namespace

ClientMapHooks_t g_ClientMapHooks = {StartLoadingScript, RunLevelScript, BuildLevel};

// What the map handlers ask of the game, in the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_ClientMapHooks.m_pfnStartMapLoading),
    LINK_ENTRY(g_ClientMapHooks.m_pfnRunLevelScript),
    LINK_ENTRY(g_ClientMapHooks.m_pfnBuildLevel),
};
}  // namespace

String256_c ClientLevelScriptName(const char* mapName) {
  String256_c name;
  name.Format("%s.ls", mapName);
  return name;
}

namespace {
void SendMapGenerated(bool travelled, const float* position) {
  if (!g_pGameClient) return;
  NetMsgMapGenerated_t message = {};
  message.m_uId = NET_MSG_MAP_GENERATED;
  if (position) std::memcpy(message.m_afPosition, position, sizeof(message.m_afPosition));
  message.m_bTravelled = travelled ? 1 : 0;
  g_pGameClient->SendMessage(&message);
}

// The map's seed, the static-only flag, the event namespace and the id seeds, as both map
// messages carry them.
void TakeMapStart(const ClientMessage_c* handler, uint32_t seed, uint8_t staticOnly, int32_t eventNamespace,
                  const NetMsgIdSeeds_t& seeds) {
  g_LandRandom.SetSeed(seed);
  g_LevelBuild.m_bStaticOnly = staticOnly ? 1 : 0;
  NetLogHandlerPrintf(handler, "static only - %s", staticOnly ? "true" : "false");
  g_LevelBuild.m_iEventNamespace = eventNamespace;
  const int32_t ids[LEVEL_ID_KINDS] = {seeds.m_iCharacter,    seeds.m_iItem,      seeds.m_iProjectile,
                                       seeds.m_iAttachedCast, seeds.m_iContainer, seeds.m_iLever,
                                       seeds.m_iGameEffect,   seeds.m_iMover};
  std::memcpy(g_LevelBuild.m_aiNextIds, ids, sizeof(ids));
  // The client's projectiles and attached effects are made in the server's order, so their ids
  // are counted from the server's next ones.
  ObjectIdSetNext(OBJECT_IDS_PROJECTILES, static_cast<uint32_t>(seeds.m_iProjectile));
  ObjectIdSetNext(OBJECT_IDS_ATTACHED_CASTS, static_cast<uint32_t>(seeds.m_iAttachedCast));
  // The map's containers, levers and movers take their ids as the server's twins take theirs.
  ObjectIdSetNext(OBJECT_IDS_CONTAINERS, static_cast<uint32_t>(seeds.m_iContainer));
  ObjectIdSetNext(OBJECT_IDS_LEVERS, static_cast<uint32_t>(seeds.m_iLever));
  ObjectIdSetNext(OBJECT_IDS_MOVERS, static_cast<uint32_t>(seeds.m_iMover));
  NetLogHandlerPrintf(
      handler,
      "ID seeds:\n\tcharacter=%i\n\titem=%i\n\tprojectile=%i\n\tattachedcast=%i\n\tcontainer=%i\n\t"
      "lever=%i\n\tmover=%i",
      seeds.m_iCharacter, seeds.m_iItem, seeds.m_iProjectile, seeds.m_iAttachedCast, seeds.m_iContainer,
      seeds.m_iLever, seeds.m_iMover);
}

class ClientMessage_NET_MSG_MAP_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_MAP_c() : ClientMessage_c(NET_MSG_MAP) {}
  void Execute(void* record) override {
    const NetMsgMap_t& r = *static_cast<const NetMsgMap_t*>(record);
    NetLogHandlerPrintf(this, "starting map %s with seed %u", r.m_szMapName, r.m_uSeed);
    SetInputBlock(true);
    SetClientGameState(GAME_STATE_LOADING);
    TakeMapStart(this, r.m_uSeed, r.m_bStaticOnly, r.m_iEventNamespace, r.m_Seeds);
    bool built;
    if (GetMenuFrameSet())
      built = g_ClientMapHooks.m_pfnStartMapLoading(ClientLevelScriptName(r.m_szMapName).Get());
    else
      built = g_ClientMapHooks.m_pfnRunLevelScript(kFirstMapScript) && g_ClientMapHooks.m_pfnBuildLevel();
    if (built) SendMapGenerated(false, nullptr);
    SetInputBlock(false);
  }
};

// The centre of a portal's gate box: the mean of its two corners.
D3DXVECTOR4 GateCentre(const GamePortalEntry_t& entry) {
  return D3DXVECTOR4((entry.m_Minimum.x + entry.m_Maximum.x) * 0.5f,
                     (entry.m_Minimum.y + entry.m_Maximum.y) * 0.5f,
                     (entry.m_Minimum.z + entry.m_Maximum.z) * 0.5f, 1.0f);
}

// Settled by its body; a character without collision spheres is dropped onto the ground under it.
void SettleOnGround(NPC_c* character) {
  if (character->SettleOnGround()) return;
  const D3DXVECTOR4 at = character->GetScenePosition();
  character->PlaceAt(D3DXVECTOR4(at.x, WorldGetGroundHeight(at.x, at.z), at.z, 1.0f));
}

// A member the portal could not place stands on a free place within 5 units of where it is (the
// land's height there when none is found), settled on the ground, its own state and the world
// following.
void PlaceNearWhereItStands(NPC_c* member) {
  const ClientCreationHooks_t& hooks = g_ClientCreationHooks;
  const D3DXVECTOR4 at = member->GetScenePosition();
  D3DXVECTOR4 place = at;
  if (!hooks.m_pfnFindRandomPosition ||
      !hooks.m_pfnFindRandomPosition(member, at.x, at.z, 5.0f, -kClientPlacementHeightBand,
                                     kClientPlacementHeightBand, &place))
    if (hooks.m_pfnLandHeight) place.y = hooks.m_pfnLandHeight(place.x, place.z);
  member->PlaceAt(D3DXVECTOR4(place.x, place.y, place.z, 1.0f));
  SettleOnGround(member);
  const D3DXVECTOR4 settled = member->GetScenePosition();
  member->m_afPosition[0] = settled.x;
  member->m_afPosition[1] = settled.y;
  member->m_afPosition[2] = settled.z;
  if (member->IsInWorld()) WorldUpdateObject(member);
}

class ClientMessage_NET_MSG_NAVIGATE_MAP_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_NAVIGATE_MAP_c() : ClientMessage_c(NET_MSG_NAVIGATE_MAP) {}
  void Execute(void* record) override {
    const NetMsgNavigateMap_t& r = *static_cast<const NetMsgNavigateMap_t*>(record);
    const PortalRecord_t* portal = nullptr;
    if (r.m_iPortal != -1 && !(portal = PortalInfoFindById(r.m_iPortal))) {
      NetLogHandlerPrintf(this, "Bad portal index: %i", r.m_iPortal);
      return;
    }
    Game_c* game = GetGame();
    if (game && std::strcmp(game->m_szMapName.Get(), r.m_szMapName) == 0) {
      MoveWithinTheMap(game, portal);
      return;
    }
    NetLogHandlerPrintf(this, "navigating to map %s with seed %u", r.m_szMapName, r.m_uSeed);
    SetClientGameState(GAME_STATE_LOADING);
    TakeMapStart(this, r.m_uSeed, r.m_bStaticOnly, r.m_iEventNamespace, r.m_Seeds);
    if (!GetMenuFrameSet() || !game) return;
    AppPendingGamePath() = ClientLevelScriptName(r.m_szMapName);
    if (!game->MoveToMap(r.m_szMapName, portal ? portal->m_szName : "")) return;
    // The party arrives at the centre of the portal's box on the new map; the origin without one.
    D3DXVECTOR4 arrival(0.0f, 0.0f, 0.0f, 1.0f);
    if (portal)
      if (const GamePortalEntry_t* entry = game->GetPortalBox(portal->m_szName)) arrival = GateCentre(*entry);
    const float position[3] = {arrival.x, arrival.y, arrival.z};
    SendMapGenerated(true, position);
  }

 private:
  // Each member goes through its map change; with a portal it stands at the portal's gate, or
  // near where it stood when the map has no gate for it. Nothing is sent.
  static void MoveWithinTheMap(Game_c* game, const PortalRecord_t* portal) {
    for (int32_t i = 0; i < PartyCount(); ++i) {
      NPC_c* member = PartyMember(i);
      member->MapChangeBegin();
      member->MapChangePrepare();
      if (portal) {
        if (const GamePortalEntry_t* entry = game->GetPortalBox(portal->m_szName)) {
          member->PlaceAt(GateCentre(*entry));
        } else {
          Warning("NET_MSG_NAVIGATE_MAP: no info for portal '%s' (no portal on map '%s'?)", portal->m_szName,
                  portal->m_szMapName);
          PlaceNearWhereItStands(member);
        }
      }
      member->MapChangeEnd();
      member->m_bArrived = 1;
    }
  }
};

class ClientMessage_NET_MSG_MAP_GENERATED_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_MAP_GENERATED_c() : ClientMessage_c(NET_MSG_MAP_GENERATED) {}
  void Execute(void* record) override {
    if (!g_pGameClient) return;
    g_pGameClient->m_Autosave.m_dTimer = 0.0;
    if (!static_cast<const NetMsgMapGenerated_t*>(record)->m_bTravelled) return;
    // After travel the brains go back to the server and the next update saves on the new map.
    SendActorBrains();
    if (g_EngineSettings.m_bClAutoSave)
      g_pGameClient->m_Autosave.m_dTimer += g_EngineSettings.m_fClAutoSaveTime;
  }
};

class ClientMessage_NET_MSG_START_GAME_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_START_GAME_c() : ClientMessage_c(NET_MSG_START_GAME) {}
  void Execute(void*) override {
    if (VantorApplication_c* application = GetApplication()) application->OnGameStarted();
    NetLogHandlerPrintf(this, "Applying characters dig state...");
    for (int32_t i = 0; i < PartyCount(); ++i) {
      NPC_c* member = PartyMember(i);
      if (member->m_bDugIn) PartyMemberDigIn(member);
    }
    // The map is entered: its characters show the active member's marks, and the members in play
    // face its centre with the camera aimed there.
    ApplyCharacterMarks(PartyGetActiveCharacter());
    for (int32_t i = 0; i < PartyCount(); ++i)
      if (auto* member = dynamic_cast<Player_c*>(PartyMember(i)); member && !member->m_bDugIn)
        member->FaceWorldCentre();
    NetLogHandlerPrintf(this, "Starting game...");
    SetInputBlock(false);
    SetClientGameState(GAME_STATE_STARTED);
  }
};

class ClientMessage_NET_MSG_BEFORE_NAVIGATE_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_BEFORE_NAVIGATE_c() : ClientMessage_c(NET_MSG_BEFORE_NAVIGATE) {}
  void Execute(void* record) override {
    const NetMsgBeforeNavigate_t& r = *static_cast<const NetMsgBeforeNavigate_t*>(record);
    // A client without a game (no user interface) still follows the map road.
    if (Game_c* game = GetGame())
      game->RequestMapChange(r.m_szMapName, r.m_szTargetName);
    else
      SetClientGameState(GAME_STATE_TRAVEL);
  }
};

class ClientMessage_NET_MSG_NAVIGATE_MAP_FORCED_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_NAVIGATE_MAP_FORCED_c() : ClientMessage_c(NET_MSG_NAVIGATE_MAP_FORCED) {}
  void Execute(void*) override { SetInputBlock(true); }
};

class ClientMessage_NET_MSG_GAME_PAUSE_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_GAME_PAUSE_c() : ClientMessage_c(NET_MSG_GAME_PAUSE) {}
  void Execute(void* record) override {
    const bool paused = static_cast<const NetMsgFlag_t*>(record)->m_bFlag != 0;
    SetInputBlock(paused);
    if (!g_pGameClient) return;
    NetMsgFlag_t answer = {NET_MSG_GAME_PAUSE, static_cast<uint8_t>(InputBlockCount() != 0 ? 1 : 0)};
    g_pGameClient->SendMessage(&answer);
    g_pGameClient->m_iPauseCount += paused ? 1 : -1;
  }
};

class ClientMessage_NET_MSG_GAME_TIME_OF_DAY_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_GAME_TIME_OF_DAY_c() : ClientMessage_c(NET_MSG_GAME_TIME_OF_DAY) {}
  void Execute(void* record) override {
    const double time = static_cast<const NetMsgGameTimeOfDay_t*>(record)->m_dTime;
    // A time that is not finite would stop the clock's hour and every day part for good.
    if (!std::isfinite(time)) {
      NetLogHandlerPrintf(this, "time of day %g refused", time);
      return;
    }
    if (g_pGameClient) g_pGameClient->m_Clock.m_dTime = time;
  }
};

class ClientMessage_NET_MSG_TIMESHIFT_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_TIMESHIFT_c() : ClientMessage_c(NET_MSG_TIMESHIFT) {}
  void Execute(void* record) override {
    const NetMsgTimeShift_t& r = *static_cast<const NetMsgTimeShift_t*>(record);
    // A duration that gives no rate is refused whole: no fades, no shift.
    if (!(r.m_dDuration > 0.0) || !std::isfinite(r.m_dDuration) || !std::isfinite(r.m_dHours)) {
      NetLogHandlerPrintf(this, "time shift of %g hours over %g seconds refused", r.m_dHours, r.m_dDuration);
      return;
    }
    if (r.m_bFade) {
      const double half = r.m_dDuration * 0.5;
      const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      AddViewFade(black, 0.1f, half, 0.0);
      AddViewFade(black, 0.0f, half, half);
    }
    if (g_pGameClient) g_pGameClient->m_Clock.StartShift(r.m_dDuration, r.m_dHours);
  }
};
// A game over already running is not started again.
class ClientMessage_NET_MSG_GAME_OVER_START_c : public ClientHandler_c<NetMsgFlag_t> {
 public:
  ClientMessage_NET_MSG_GAME_OVER_START_c() : ClientHandler_c(NET_MSG_GAME_OVER_START) {}
  void Run(NetMsgFlag_t& r) override {
    VantorApplication_c* application = GetApplication();
    if (!application || application->IsGameOver()) return;
    application->m_bGameWon = r.m_bFlag != 0;
    application->GameOverStart();
  }
};

class ClientMessage_NET_MSG_GAME_OVER_END_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_GAME_OVER_END_c() : ClientMessage_c(NET_MSG_GAME_OVER_END) {}
  void Execute(void*) override {
    if (VantorApplication_c* application = GetApplication()) application->GameOverEnd();
  }
};

class ClientMessage_NET_MSG_GAMEPLAY_PAUSE_c : public ClientHandler_c<NetMsgFlag_t> {
 public:
  ClientMessage_NET_MSG_GAMEPLAY_PAUSE_c() : ClientHandler_c(NET_MSG_GAMEPLAY_PAUSE) {}
  void Run(NetMsgFlag_t& r) override { GamePause(r.m_bFlag != 0, "NET_MSG_GAMEPLAY_PAUSE"); }
};

class ClientMessage_NET_MSG_PORTAL_VISIT_c : public ClientHandler_c<NetMsgPortalVisit_t> {
 public:
  ClientMessage_NET_MSG_PORTAL_VISIT_c() : ClientHandler_c(NET_MSG_PORTAL_VISIT) {}
  void Run(NetMsgPortalVisit_t& r) override {
    NPC_c* member = nullptr;
    for (int32_t i = 0; i < PartyCount() && !member; ++i)
      if (NPC_c::IdOf(PartyMember(i)) == r.m_iCharacter) member = PartyMember(i);
    if (!member) {
      Warning("CLIENT_MESSAGE_EXECUTE::NET_MSG_PORTAL_VISIT: no needed player at the moment");
      return;
    }
    const PortalRecord_t* portal = PortalInfoFindById(r.m_iPortal);
    if (!portal) {
      Warning("CLIENT_MESSAGE_EXECUTE::NET_MSG_PORTAL_VISIT: can't restore portal by id %i", r.m_iPortal);
      return;
    }
    if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(member))
      PortalStateGet(&rpg->m_PortalStates, portal)->m_bVisited = 1;
  }
};

class ClientMessage_NET_MSG_PORTAL_SET_LOCK_c : public ClientHandler_c<NetMsgPortalSetLock_t> {
 public:
  ClientMessage_NET_MSG_PORTAL_SET_LOCK_c() : ClientHandler_c(NET_MSG_PORTAL_SET_LOCK) {}
  void Run(NetMsgPortalSetLock_t& r) override {
    // Only a player of the party keeps portal states.
    NPC_c* active = PartyGetActiveCharacter();
    if (!dynamic_cast<Player_c*>(active)) {
      Warning("NET_MSG_PORTAL_SET_LOCK: no player @ the moment, portal won't be locked");
      return;
    }
    const PortalRecord_t* portal = PortalInfoFindById(r.m_iPortal);
    if (!portal) {
      Warning("CLIENT_MESSAGE_EXECUTE::NET_MSG_PORTAL_SET_LOCK: can't restore portal by id %i", r.m_iPortal);
      return;
    }
    if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(active))
      PortalStateGet(&rpg->m_PortalStates, portal)->m_bLocked = r.m_bLocked ? 1 : 0;
    Game_c* game = GetGame();
    if (!game) return;
    if (r.m_bAnnounce)
      game->LockPortalAnimated(portal, r.m_bLocked != 0);
    else
      game->SetPortalLockVisual(portal, r.m_bLocked != 0);
  }
};

// The party's selected players go to a place tag or to a character.
class ClientMessage_NET_MSG_TELEPORT_REQUEST_c : public ClientHandler_c<NetMsgTeleportRequest_t> {
 public:
  ClientMessage_NET_MSG_TELEPORT_REQUEST_c() : ClientHandler_c(NET_MSG_TELEPORT_REQUEST) {}
  void Run(NetMsgTeleportRequest_t& r) override {
    D3DXVECTOR4 target(0.0f, 0.0f, 0.0f, 1.0f);
    if (r.m_szTargetName[0]) {
      PlaceTagGetRandom(r.m_szTargetName, &target);
    } else if (r.m_iTargetId != -1) {
      if (NPC_c* object = ClientFindCharacter(r.m_iTargetId)) target = object->GetScenePosition();
    }
    if (target.x == 0.0f && target.y == 0.0f && target.z == 0.0f) return;
    for (int32_t i = 0; i < PartyCount(); ++i) {
      NPC_c* member = PartyMember(i);
      if (member->m_bDugIn || !dynamic_cast<Player_c*>(member) ||
          !(member->m_uPartyFlags & NPC_PARTY_SELECTED))
        continue;
      member->Teleport(target);
      SettleOnGround(member);
    }
  }
};

// The explored-area bits the server shared are in: the map window's fog follows them.
class ClientMessage_NET_MSG_WAR_FOG_RESPONSE_c : public ClientMessage_c {
 public:
  ClientMessage_NET_MSG_WAR_FOG_RESPONSE_c() : ClientMessage_c(NET_MSG_WAR_FOG_RESPONSE) {}
  void Execute(void*) override { MapWindowRebuildFog(); }
};
}  // namespace

void ClientRegisterMapHandlers() {
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_MAP_c,
      new ClientMessage_NET_MSG_NAVIGATE_MAP_c,
      new ClientMessage_NET_MSG_MAP_GENERATED_c,
      new ClientMessage_NET_MSG_START_GAME_c,
      new ClientMessage_NET_MSG_BEFORE_NAVIGATE_c,
      new ClientMessage_NET_MSG_NAVIGATE_MAP_FORCED_c,
      new ClientMessage_NET_MSG_GAME_PAUSE_c,
      new ClientMessage_NET_MSG_GAME_TIME_OF_DAY_c,
      new ClientMessage_NET_MSG_TIMESHIFT_c,
      new ClientMessage_NET_MSG_WAR_FOG_RESPONSE_c,
      new ClientMessage_NET_MSG_GAMEPLAY_PAUSE_c,
      new ClientMessage_NET_MSG_GAME_OVER_START_c,
      new ClientMessage_NET_MSG_GAME_OVER_END_c,
      new ClientMessage_NET_MSG_PORTAL_VISIT_c,
      new ClientMessage_NET_MSG_PORTAL_SET_LOCK_c,
      new ClientMessage_NET_MSG_TELEPORT_REQUEST_c,
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
