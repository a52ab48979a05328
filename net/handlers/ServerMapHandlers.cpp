// ServerMapHandlers.cpp -- the game server's handlers of the map, travel, game flow and time
// messages: map properties, the generated map, travel, pause, activation, the clock, rest and the
// fog of war.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXWorld/TesselWorld.h"
#include "characters/PortalTable.h"
#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/NetPathNames.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "net/handlers/ServerSave.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"

// The map properties are refused above the client's own world limits, which it cannot build.
static_assert(kServerWorldMaxTiles == TesselWorld_c::kMaxTiles &&
                  kServerWorldMaxTilesPerAxis == TesselWorld_c::kMaxTilesPerAxis,
              "the server's world takes the maps its client's world can build, and no others");

namespace {
// Two kinds of sender pass the first check. The client that creates the world has the server build
// its own grid from the sizes it names and run the map script on it. Another generating client
// builds nothing: its sizes are compared with the grid that already stands, and the outcome is
// logged without changing the world.
class ServerMessage_NET_MSG_MAP_PROPERTIES_c : public ServerHandler_c<NetMsgMapProperties_t> {
 public:
  ServerMessage_NET_MSG_MAP_PROPERTIES_c() : ServerHandler_c(NET_MSG_MAP_PROPERTIES) {}
  void Run(NetMsgMapProperties_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_GENERATING)) {
      NetLogHandlerPrintf(this, "error! client isn't generating map!");
      return;
    }
    if (GameServerWorld_c* world = server->GetCreatorWorld(slot)) {
      // The grid must fit the world container before anything is built.
      const int32_t tilesX = r.m_iWidth / kServerWorldTileSize, tilesZ = r.m_iHeight / kServerWorldTileSize;
      // The sizes themselves are compared with one tile first, which turns away zero and negative
      // values as well as a map thinner than a tile. The limits per axis stand before the product,
      // so tilesX * tilesZ is worked out on factors that are already bounded.
      if (r.m_iWidth < kServerWorldTileSize || r.m_iHeight < kServerWorldTileSize ||
          tilesX > kServerWorldMaxTilesPerAxis || tilesZ > kServerWorldMaxTilesPerAxis ||
          tilesX * tilesZ > kServerWorldMaxTiles) {
        NetLogHandlerPrintf(this, "error! map size %ix%i is out of the world's limits", r.m_iWidth,
                            r.m_iHeight);
        return;
      }
      // A map without a script is accepted, so the path rule applies to a non-empty name alone. It
      // must hold before InitGrid, because a refusal here leaves the world as it was.
      if (r.m_szMapScript[0] && !NetIsRelativeScriptPath(r.m_szMapScript)) {
        NetLogHandlerPrintf(this, "error! map script '%s' is not a relative path", r.m_szMapScript);
        return;
      }
      NetLogHandlerPrintf(this, "Starting to create map %ix%i on server", r.m_iWidth, r.m_iHeight);
      // The tile limit goes in between the two counts, so the arguments are not in the order x, z,
      // limit. The grid comes before the script hook, so that the script finds a world of the
      // right size.
      world->InitGrid(tilesX, kServerWorldMaxTiles, tilesZ);
      NetLogHandlerPrintf(this, "Server runs map script");
      if (g_GameServerHooks.m_pfnRunMapScript) g_GameServerHooks.m_pfnRunMapScript(server, r.m_szMapScript);
      return;
    }
    GameServerWorld_c* world = server->GetClientWorld(slot);
    // The server's size is scaled back up from tiles before the comparison, so both sides are in
    // the units of the message.
    if (!world) {
      NetLogHandlerPrintf(this, "error! client's map doesn't started on server");
    } else if (world->m_iTilesX * kServerWorldTileSize == r.m_iWidth &&
               world->m_iTilesZ * kServerWorldTileSize == r.m_iHeight) {
      NetLogHandlerPrintf(this, "map properties are ok");
    } else {
      NetLogHandlerPrintf(this, "error! client's map doesn't match server's map size");
    }
  }
};

// The end of generation takes the world through a stop and a start. The other clients are stopped,
// the sender gets the world, the others are started again, and then the clients in the game are
// told. CheckWorldState acts on the state set just before it, so each assignment and the call
// after it belong together.
class ServerMessage_NET_MSG_MAP_GENERATED_c : public ServerHandler_c<NetMsgMapGenerated_t> {
 public:
  ServerMessage_NET_MSG_MAP_GENERATED_c() : ServerHandler_c(NET_MSG_MAP_GENERATED) {}
  void Run(NetMsgMapGenerated_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_GENERATING)) {
      NetLogHandlerPrintf(this, "error! client was not generating map!");
      return;
    }
    // A client's message never ends the server: these are logged as errors and change nothing.
    const int32_t index = server->GetGameClient().m_iWorld;
    GameServerWorld_c* world = server->GetWorld(index);
    // The world can be gone by the time its generator reports, so the index is looked up anew and
    // a null result ends the handler before any state is touched.
    if (!world) {
      NetLogPrintf(NET_LOG_SERVER, 0, "\tgenerating client was kicked out, world had been reset");
      return;
    }
    // While the world is still being generated, the report counts only from its creator. Another
    // client's report would otherwise start a world that its creator has not finished.
    if (world->m_iState == SERVER_WORLD_GENERATING && !server->GetCreatorWorld(slot)) {
      NetLogPrintf(NET_LOG_SERVER, 0, "\tthis client leaved behind generating client");
      return;
    }
    NetLogHandlerPrintf(this, "Sending PAUSE:STOP to clients that were not generating");
    world->StopOtherClients(server, slot);
    world->m_iState = SERVER_WORLD_STOPPING;
    server->CheckWorldState(index);  // hands the world to the sender and starts it (flags 4)
    world->StartOtherClients(server);
    // The second step is set after the first CheckWorldState has run. Setting STARTING straight
    // away would skip the STOPPING step, in which the sender receives the world.
    world->m_iState = SERVER_WORLD_STARTING;
    server->CheckWorldState(index);
    server->SendMessageToAll(&r, GAME_CLIENT_IN_GAME, index, -1);
  }
};

class ServerMessage_NET_MSG_BEFORE_NAVIGATE_c : public ServerHandler_c<NetMsgBeforeNavigate_t> {
 public:
  ServerMessage_NET_MSG_BEFORE_NAVIGATE_c() : ServerHandler_c(NET_MSG_BEFORE_NAVIGATE) {}
  void Run(NetMsgBeforeNavigate_t& r, int32_t slot, GameServer_c* server) override {
    // The traders of the world the party leaves renew their goods at their next trade.
    const int32_t world = server->GetGameClient().m_iWorld;
    // The condition covers the whole loop below. The message is sent back at the end in any case,
    // so a sender in another slot, or one without a world, gets its answer with no trader marked.
    if (slot == 0 && server->GetWorld(world))
      for (auto* entry = server->m_Characters.m_Table.First(); entry;
           entry = server->m_Characters.m_Table.Next()) {
        // The table's values are of a wider type than rpgCharacter_c, so the cast gives null for
        // other kinds and they are passed over. Traders of other worlds keep their marks.
        auto* character = dynamic_cast<rpgCharacter_c*>(entry->m_Value);
        if (character && character->m_iClass == RPG_CLASS_TRADER && character->GetWorld() == world)
          character->m_dRestockMark = -1.0;
      }
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &r, slot);
  }
};

// The portal decides the target map; the client sends no map name of its own. The order matters:
// the script values are put away while the old world is still the client's, StartMapGeneration
// changes the world, and the values, effects, visited portal and sight follow once that has
// succeeded.
class ServerMessage_NET_MSG_NAVIGATE_MAP_REQUEST_c : public ServerHandler_c<NetMsgNavigateMapRequest_t> {
 public:
  ServerMessage_NET_MSG_NAVIGATE_MAP_REQUEST_c() : ServerHandler_c(NET_MSG_NAVIGATE_MAP_REQUEST) {}
  void Run(NetMsgNavigateMapRequest_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_IN_GAME)) {
      NetLogHandlerPrintf(this, "Error: Client was not in game!");
      return;
    }
    String256_c target;
    // The conditions run from left to right: the hook fills in the target, and only then is its
    // name checked. Without a hook every portal is refused, with the same log line as an unknown
    // index.
    if (r.m_iPortal == -1 || !g_GameServerHooks.m_pfnFindPortal ||
        !g_GameServerHooks.m_pfnFindPortal(r.m_iPortal, &target) || !NetIsPlainName(target.Get())) {
      NetLogHandlerPrintf(this, "Bad portal index: %i", r.m_iPortal);
      return;
    }
    GameServerWorld_c* current = server->GetClientWorld(slot);
    // This is decided before StartMapGeneration, while the old world is still the client's.
    // Without a current world it is false, so the travel counts as leaving.
    const bool sameWorld = current && std::strcmp(current->GetMapName(), target.Get()) == 0;
    // The scripts' map values stay with the world the party leaves; the next world's come back.
    if (current) {
      // Storing comes before removing, since the values are read from the script system that the
      // next call clears of them.
      current->StoreMapValues(server->m_pScripts);
      current->RemoveMapValues(server->m_pScripts);
    }
    // Within the world the party only moves: the client keeps playing and generates nothing.
    if (!server->StartMapGeneration(slot, target.Get(), r.m_iPortal)) {
      // The values were already taken out of the scripts above, so a refused travel has to put
      // them back, or the party would play on in its old world without them.
      if (current) current->RestoreMapValues(server->m_pScripts);
      NetLogHandlerPrintf(this, "Error: Client was not in game!");
      return;
    }
    // The client's world is asked for again, as it may now be another one. For a move within one
    // world it can be the same object, and the values stored above return from it.
    GameServerWorld_c* next = server->GetClientWorld(slot);
    if (next) next->RestoreMapValues(server->m_pScripts);
    // The party's own effects go along into the next world's pool; the others end here.
    if (!sameWorld && current && next && current != next) {
      auto* from = dynamic_cast<ServerWorld_c*>(current);
      auto* to = dynamic_cast<ServerWorld_c*>(next);
      if (from && to) from->m_CastIntersects.CarryToWorld(&to->m_CastIntersects, to);
    }
    if (const PortalRecord_t* portal = PortalInfoFindById(r.m_iPortal))
      server->MarkPortalVisited(slot, portal->m_szName);
    // A move within the same map keeps the client's sight, because the party has not left the
    // world it sees.
    if (!sameWorld) server->DetachClientSight(slot);
  }
};

class ServerMessage_NET_MSG_GAME_PAUSE_c : public ServerHandler_c<NetMsgFlag_t> {
 public:
  ServerMessage_NET_MSG_GAME_PAUSE_c() : ServerHandler_c(NET_MSG_GAME_PAUSE) {}
  void Run(NetMsgFlag_t& r, int32_t slot, GameServer_c* server) override {
    const String256_c name = server->GetClientName(slot);
    if (r.m_bFlag) {
      // Each direction asks for the opposite state: a pause needs a client that is playing, an
      // unpause one that is paused. A message that does not fit the state is logged and leaves the
      // flags alone.
      if (!SenderHas(server, slot, GAME_CLIENT_PLAYING)) {
        NetLogHandlerPrintf(this, "error! client is not in game!");
        return;
      }
      NetLogHandlerPrintf(this, "Client %s paused", name.Get());
      server->SetClientFlags(slot, GAME_CLIENT_PAUSED);
    } else {
      if (!SenderHas(server, slot, GAME_CLIENT_PAUSED)) {
        NetLogHandlerPrintf(this, "error! client is not in pause!");
        return;
      }
      NetLogHandlerPrintf(this, "Client %s unpaused", name.Get());
      server->SetClientFlags(slot, GAME_CLIENT_PLAYING);
    }
  }
};

class ServerMessage_NET_MSG_PAUSE_SERVER_c : public ServerHandler_c<NetMsgFlag_t> {
 public:
  ServerMessage_NET_MSG_PAUSE_SERVER_c() : ServerHandler_c(NET_MSG_PAUSE_SERVER) {}
  void Run(NetMsgFlag_t& r, int32_t slot, GameServer_c* server) override {
    GameServerWorld_c* world = server->GetClientWorld(slot);
    // Only a client with owned characters in a world can hold up or release the others. The log
    // line below is written either way, so it records the request and not its effect.
    if (world && server->GetGameClient().m_iOwnedCount > 0) {
      if (r.m_bFlag)
        world->StopOtherClients(server, slot);
      else
        world->StartOtherClients(server);
    }
    NetLogHandlerPrintf(this, r.m_bFlag ? "Client %s pause server" : "Client %s unpaused server",
                        server->GetClientName(slot).Get());
  }
};

class ServerMessage_NET_MSG_GAME_ACTIVATE_c : public ServerHandler_c<NetMsgFlag_t> {
 public:
  ServerMessage_NET_MSG_GAME_ACTIVATE_c() : ServerHandler_c(NET_MSG_GAME_ACTIVATE) {}
  void Run(NetMsgFlag_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, -1)) {
      NetLogHandlerPrintf(this, "error! client is not in game!");
      return;
    }
    GameClient_t& client = server->GetGameClient();
    // Any non-zero flag becomes 1, so that the comparison below works on 0 and 1: a flag of 5 on
    // an active client is no change.
    const uint8_t active = r.m_bFlag ? 1 : 0;
    if (client.m_bActive == active) return;
    // The new value is in place before ReassignOwners runs for the client's world. A repeated
    // message has returned above, so the owners are not dealt out again without a change.
    client.m_bActive = active;
    if (server->GetWorld(client.m_iWorld)) server->ReassignOwners(client.m_iWorld);
    if (active) {
      // A client that becomes active again is given the server's present time; one that goes
      // inactive is sent nothing.
      NetMsgGameTimeOfDay_t time = {NET_MSG_GAME_TIME_OF_DAY, server->m_Clock.m_dTime};
      server->SendMessageToClient(GAME_CLIENT_IN_GAME, &time, slot);
    }
  }
};

class ServerMessage_NET_MSG_TURN_CLOCK_c : public ServerHandler_c<NetMsgFlag_t> {
 public:
  ServerMessage_NET_MSG_TURN_CLOCK_c() : ServerHandler_c(NET_MSG_TURN_CLOCK) {}
  void Run(NetMsgFlag_t& r, int32_t, GameServer_c* server) override {
    // One switch serves the whole server, so the sender's slot is not used.
    server->m_bClockTurnedOn = r.m_bFlag ? 1 : 0;
  }
};

class ServerMessage_NET_MSG_TIMESHIFT_c : public ServerHandler_c<NetMsgTimeShift_t> {
 public:
  ServerMessage_NET_MSG_TIMESHIFT_c() : ServerHandler_c(NET_MSG_TIMESHIFT) {}
  void Run(NetMsgTimeShift_t& r, int32_t, GameServer_c* server) override {
    // The clock refuses a shift while one runs, and a duration that would give no rate.
    if (!server->m_Clock.StartShift(r.m_dDuration, r.m_dHours))
      NetLogHandlerPrintf(this, "time shift of %g hours over %g seconds refused", r.m_dHours, r.m_dDuration);
  }
};

class ServerMessage_NET_MSG_REST_c : public ServerHandler_c<NetMsgRest_t> {
 public:
  ServerMessage_NET_MSG_REST_c() : ServerHandler_c(NET_MSG_REST) {}
  void Run(NetMsgRest_t& r, int32_t slot, GameServer_c* server) override {
    // The clock is the whole game's: only the logged-in client turns it.
    if (slot != 0 || !server->IsClientLoggedIn(slot)) {
      NetLogHandlerPrintf(this, "client %i isn't logged in, rest refused", slot);
      return;
    }
    // Zero or negative hours stop here, so a rest cannot turn the clock back or give the
    // characters a negative amount.
    if (r.m_iHours <= 0) {
      NetLogHandlerPrintf(this, "rest of %i hours refused", r.m_iHours);
      return;
    }
    // The amount is hours / 24 * 3600, not the seconds that pass on the clock: 8 hours give 1200,
    // while the clock below moves on by 28800.
    const float amount = static_cast<float>(r.m_iHours) / 24.0f * 60.0f * 60.0f;
    GrowArray_T<GameServerCharacter_i*, 8> characters;
    server->CopyClientCharacters(slot, &characters);
    for (GameServerCharacter_i* character : characters) {
      if (!character || character->IsDugIn()) continue;
      // A dead character is brought back before it rests, with a tenth of its maximum health: 20
      // of 200. Dug-in characters were passed over above and neither revive nor rest.
      if (character->GetHealth() <= 0.0f) character->Resurrect(0.1f * character->GetMaximumHealth());
      character->Rest(amount);
    }
    // The clock counts in seconds, and the product is a double, so a large number of hours does
    // not overflow an integer. The message below carries the time after this step.
    server->m_Clock.m_dTime += r.m_iHours * 3600.0;
    NetMsgGameTimeOfDay_t time = {NET_MSG_GAME_TIME_OF_DAY, server->m_Clock.m_dTime};
    server->SendMessageToClient(GAME_CLIENT_IN_GAME, &time, slot);
    if (r.m_bSpawnMonsters && g_GameServerHooks.m_pfnSpawnAfterRest)
      g_GameServerHooks.m_pfnSpawnAfterRest(server, server->GetGameClient().m_iWorld);
  }
};

class ServerMessage_NET_MSG_WAR_FOG_REQUEST_c : public ServerHandler_c<NetMsgFlag_t> {
 public:
  ServerMessage_NET_MSG_WAR_FOG_REQUEST_c() : ServerHandler_c(NET_MSG_WAR_FOG_REQUEST) {}
  void Run(NetMsgFlag_t&, int32_t slot, GameServer_c* server) override {
    // A client that is not logged in gets a null world here, so one test below covers both
    // refusals. The flag in the message is not read.
    GameServerWorld_c* world = server->IsClientLoggedIn(slot) ? server->GetClientWorld(slot) : nullptr;
    if (world && world->HasFogOfWar()) world->SendFogOfWar(server, slot);
  }
};
}  // namespace

void ServerRegisterMessageHandlers() {
  // The handler classes live in this file's unnamed namespace, so a new one answers its message
  // only once it is listed here. The array is local, but the objects are made with new and pass to
  // the message module's table, so they must not be deleted here.
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_BEFORE_NAVIGATE_c, new ServerMessage_NET_MSG_NAVIGATE_MAP_REQUEST_c,
      new ServerMessage_NET_MSG_MAP_PROPERTIES_c,  new ServerMessage_NET_MSG_MAP_GENERATED_c,
      new ServerMessage_NET_MSG_GAME_PAUSE_c,      new ServerMessage_NET_MSG_PAUSE_SERVER_c,
      new ServerMessage_NET_MSG_GAME_ACTIVATE_c,   new ServerMessage_NET_MSG_TURN_CLOCK_c,
      new ServerMessage_NET_MSG_TIMESHIFT_c,       new ServerMessage_NET_MSG_REST_c,
      new ServerMessage_NET_MSG_WAR_FOG_REQUEST_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
  ServerRegisterWorldObjectHandlers();
  ServerRegisterCharacterHandlers();
  ServerRegisterOrderHandlers();
  ServerRegisterItemHandlers();
  ServerRegisterTradeHandlers();
  ServerRegisterSpellHandlers();
  ServerRegisterScriptHandlers();
  ServerRegisterClientStateHandlers();
  ServerRegisterSaveHandlers();
  ServerRegisterChatHandlers();
}
