// ServerWorldObjectHandlers.cpp -- the game server's handlers of a map's interactive objects: the
// zones, spawn places, containers, place tags, levers and movers that the map creator's client
// reports while it generates the map, and hits, lever clicks and mover states during play.
//
// A report builds its object only for the creator of the world it generates, while the world is
// being generated; a container, lever or mover takes the next id of its kind and is filed in the
// game server's table only where its slot is free, so a full table builds nothing. Creation
// reports answer nothing: the world tells its clients about its objects when it is handed over.
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ServerHandler.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "objects/PlaceTags.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerTrigger.h"
#include "spells/ServerTrap.h"
#include "rpg/rpgContainer.h"
#include "objects/ServerWorld.h"

namespace {
constexpr const char* kNoCreator = "error! client isn't map creator!";
constexpr const char* kNotGenerating = "server isn't generating map";
constexpr const char* kWorldNotGenerating = "server world isn't generating";
constexpr const char* kNotPlaying = "error! client was not playing game!";

// A creation report's handler: the three checks in order, then Build with the creator's world.
template <typename Record_t>
class CreationHandler_c : public ServerHandler_c<Record_t> {
 public:
  CreationHandler_c(int32_t id, const char* noCreator, const char* notGenerating)
      : ServerHandler_c<Record_t>(id), m_pNoCreator(noCreator), m_pNotGenerating(notGenerating) {}

 protected:
  void Run(Record_t& r, int32_t slot, GameServer_c* server) override {
    if (!ServerHandler_c<Record_t>::SenderHas(server, slot, GAME_CLIENT_GENERATING)) {
      NetLogHandlerPrintf(this, "error! client was not generating map!");
      return;
    }
    GameServerWorld_c* world = server->GetCreatorWorld(slot);
    if (!world) {
      NetLogHandlerPrintf(this, "%s", m_pNoCreator);
      return;
    }
    // The creator's world may also be stopped, which is no state to build in.
    if (world->m_iState != SERVER_WORLD_GENERATING) {
      NetLogHandlerPrintf(this, "%s", m_pNotGenerating);
      return;
    }
    Build(r, server, world, server->GetGameClient().m_iWorld);
  }
  virtual void Build(Record_t& r, GameServer_c* server, GameServerWorld_c* world, int32_t worldIndex) = 0;

  // Files the object under the next id of the kind (AssignNetId), which is counted whether or not
  // it is filed (the client counted it too). The world keeps its first ids: a map built again (a
  // revisit, a loaded game) numbers its objects from them, as they were numbered the first time.
  // The table owns what it files: an object it cannot file (its slot taken or the table full) is
  // released, with a log line, and false returned.
  template <int N>
  bool FileObject(GameServerIdTable_T<N, GameServerWorldObject_i>& table, const char* kind,
                  GameServerWorldObject_i* object) const {
    bool filed = false;
    const uint32_t id = AssignNetId(table, object, &filed);
    if (filed) return true;
    NetLogHandlerPrintf(this, "%s table is full, %s id=%u refused", kind, kind, id);
    object->Release();
    return false;
  }

 private:
  const char* m_pNoCreator;
  const char* m_pNotGenerating;
};

class ServerMessage_NET_MSG_TRIGGER_ZONE_CREATE_c : public CreationHandler_c<NetMsgTriggerZoneCreate_t> {
 public:
  ServerMessage_NET_MSG_TRIGGER_ZONE_CREATE_c()
      : CreationHandler_c(NET_MSG_TRIGGER_ZONE_CREATE, kNoCreator, kNotGenerating) {}
  void Build(NetMsgTriggerZoneCreate_t& r, GameServer_c*, GameServerWorld_c* world, int32_t index) override {
    const D3DXMATRIX placement = ServerTriggerPlacement(r.m_afPosition, r.m_fAngle, r.m_fScale);
    auto* zone = new ServerEventTrigger_c(ServerObjectBox(r.m_afBoxMin, r.m_afBoxMax), &placement,
                                          r.m_EnterEvent, r.m_LeaveEvent, r.m_bFlag != 0);
    zone->m_iWorld = index;
    world->AddObject(zone);
  }
};

class ServerMessage_NET_MSG_TRAP_ZONE_CREATE_c : public CreationHandler_c<NetMsgTrapZoneCreate_t> {
 public:
  ServerMessage_NET_MSG_TRAP_ZONE_CREATE_c()
      : CreationHandler_c(NET_MSG_TRAP_ZONE_CREATE, kNoCreator, kNotGenerating) {}
  void Build(NetMsgTrapZoneCreate_t& r, GameServer_c*, GameServerWorld_c* world, int32_t index) override {
    auto* trap = new ServerTrap_c(ServerObjectBox(r.m_afFirst, r.m_afSecond),
                                  D3DXVECTOR4(r.m_afThird[0], r.m_afThird[1], r.m_afThird[2], 1.0f));
    r.m_szName[sizeof(r.m_szName) - 1] = '\0';
    trap->SetSpell(r.m_szName, r.m_fValue);
    trap->m_iWorld = index;
    world->AddObject(trap);
  }
};

class ServerMessage_NET_MSG_SPAWNPLACE_CREATE_c : public CreationHandler_c<NetMsgSpawnPlaceCreate_t> {
 public:
  ServerMessage_NET_MSG_SPAWNPLACE_CREATE_c()
      : CreationHandler_c(NET_MSG_SPAWNPLACE_CREATE, kNoCreator, kNotGenerating) {}
  void Build(NetMsgSpawnPlaceCreate_t& r, GameServer_c*, GameServerWorld_c* world, int32_t index) override {
    auto* place = new ServerSpawnplace_c(r.m_iNumber, r.m_afBoxMin, r.m_afBoxMax, r.m_afPosition, r.m_fAngle,
                                         r.m_iFlags, r.m_szAttached);
    place->m_iWorld = index;
    world->AddObject(place);
  }
};

class ServerMessage_NET_MSG_PLACE_TAG_CREATE_c : public CreationHandler_c<NetMsgPlaceTagCreate_t> {
 public:
  ServerMessage_NET_MSG_PLACE_TAG_CREATE_c()
      : CreationHandler_c(NET_MSG_PLACE_TAG_CREATE, "error! client isn't assigned a world!", kNotGenerating) {
  }
  void Build(NetMsgPlaceTagCreate_t& r, GameServer_c*, GameServerWorld_c* world, int32_t) override {
    auto* server = dynamic_cast<ServerWorld_c*>(world);
    if (!server) return;
    // The name comes from the wire: it ends within its field whatever the packet held.
    r.m_szName[sizeof(r.m_szName) - 1] = '\0';
    PlaceTagAdd(r.m_szName, &server->m_PlaceTags,
                D3DXVECTOR4(r.m_afPosition[0], r.m_afPosition[1], r.m_afPosition[2], 1.0f));
  }
};

class ServerMessage_NET_MSG_CONTAINER_CREATE_c : public CreationHandler_c<NetMsgContainerCreate_t> {
 public:
  ServerMessage_NET_MSG_CONTAINER_CREATE_c()
      : CreationHandler_c(NET_MSG_CONTAINER_CREATE, kNoCreator, kWorldNotGenerating) {}
  void Build(NetMsgContainerCreate_t& r, GameServer_c* server, GameServerWorld_c*, int32_t index) override {
    auto* container = new rpgContainer_c(server->m_Containers.m_uNextId, r.m_afBoxMin, r.m_afBoxMax,
                                         r.m_szName, r.m_szContents);
    container->m_iWorld = index;
    FileObject(server->m_Containers, "container", container);
  }
};

class ServerMessage_NET_MSG_LEVER_CREATE_c : public CreationHandler_c<NetMsgLeverCreate_t> {
 public:
  ServerMessage_NET_MSG_LEVER_CREATE_c()
      : CreationHandler_c(NET_MSG_LEVER_CREATE, kNoCreator, kWorldNotGenerating) {}
  void Build(NetMsgLeverCreate_t& r, GameServer_c* server, GameServerWorld_c*, int32_t index) override {
    auto* lever = new rpgLever_c(server->m_Levers.m_uNextId, r.m_afBoxMin, r.m_afBoxMax, r.m_Event);
    lever->m_iWorld = index;
    FileObject(server->m_Levers, "lever", lever);
  }
};

class ServerMessage_NET_MSG_MOVER_CREATE_c : public CreationHandler_c<NetMsgMoverCreate_t> {
 public:
  ServerMessage_NET_MSG_MOVER_CREATE_c()
      : CreationHandler_c(NET_MSG_MOVER_CREATE, kNoCreator, kWorldNotGenerating) {}
  void Build(NetMsgMoverCreate_t& r, GameServer_c* server, GameServerWorld_c*, int32_t index) override {
    auto* mover = new rpgMover_c(server->m_Movers.m_uNextId, r.m_afBoxMin, r.m_afBoxMax);
    mover->m_iWorld = index;
    FileObject(server->m_Movers, "mover", mover);
  }
};

// The object of the id in a table that holds objects of the one kind, or null.
template <typename Object_t, int N>
Object_t* FindObject(GameServerIdTable_T<N, GameServerWorldObject_i>& table, int32_t id) {
  return static_cast<Object_t*>(FindById(table, static_cast<uint32_t>(id)));
}

class ServerMessage_NET_MSG_CONTAINER_HIT_c : public ServerHandler_c<NetMsgContainerHit_t> {
 public:
  ServerMessage_NET_MSG_CONTAINER_HIT_c() : ServerHandler_c(NET_MSG_CONTAINER_HIT) {}
  void Run(NetMsgContainerHit_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_PLAYING)) {
      NetLogHandlerPrintf(this, "%s", kNotPlaying);
      return;
    }
    auto* container = FindObject<rpgContainer_c>(server->m_Containers, r.m_iContainer);
    if (!container) {
      NetLogHandlerPrintf(this, "unknown container id=%i", r.m_iContainer);
      return;
    }
    container->Destroy(server, slot, r.m_iHitter);
  }
};

class ServerMessage_NET_MSG_LEVER_CLICK_c : public ServerHandler_c<NetMsgLeverClick_t> {
 public:
  ServerMessage_NET_MSG_LEVER_CLICK_c() : ServerHandler_c(NET_MSG_LEVER_CLICK) {}
  void Run(NetMsgLeverClick_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_PLAYING)) {
      NetLogHandlerPrintf(this, "%s", kNotPlaying);
      return;
    }
    auto* lever = FindObject<rpgLever_c>(server->m_Levers, r.m_iLever);
    if (!lever) {
      NetLogHandlerPrintf(this, "unknown lever id=%i", r.m_iLever);
      return;
    }
    lever->Click(server, slot, r.m_iCharacter);
  }
};

class ServerMessage_NET_MSG_MOVER_STATE_c : public ServerHandler_c<NetMsgMoverState_t> {
 public:
  ServerMessage_NET_MSG_MOVER_STATE_c() : ServerHandler_c(NET_MSG_MOVER_STATE) {}
  void Run(NetMsgMoverState_t& r, int32_t slot, GameServer_c* server) override {
    if (!SenderHas(server, slot, GAME_CLIENT_IN_GAME)) {
      NetLogHandlerPrintf(this, "%s", kNotPlaying);
      return;
    }
    auto* mover = FindObject<rpgMover_c>(server->m_Movers, r.m_iMover);
    if (mover && !mover->SetState(r.m_iState))
      NetLogHandlerPrintf(this, "mover id=%i has no state %i", r.m_iMover, r.m_iState);
  }
};
}  // namespace

void ServerRegisterWorldObjectHandlers() {
  ServerMessage_c* const handlers[] = {
      new ServerMessage_NET_MSG_TRIGGER_ZONE_CREATE_c, new ServerMessage_NET_MSG_SPAWNPLACE_CREATE_c,
      new ServerMessage_NET_MSG_TRAP_ZONE_CREATE_c,    new ServerMessage_NET_MSG_PLACE_TAG_CREATE_c,
      new ServerMessage_NET_MSG_CONTAINER_CREATE_c,    new ServerMessage_NET_MSG_CONTAINER_HIT_c,
      new ServerMessage_NET_MSG_LEVER_CREATE_c,        new ServerMessage_NET_MSG_LEVER_CLICK_c,
      new ServerMessage_NET_MSG_MOVER_CREATE_c,        new ServerMessage_NET_MSG_MOVER_STATE_c,
  };
  for (ServerMessage_c* handler : handlers) GameNetRegisterServerMessage(handler);
}
