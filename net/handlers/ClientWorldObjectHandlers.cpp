// ClientWorldObjectHandlers.cpp -- the client's handlers of the map's interactive objects and of
// sight: containers that break or vanish, movers put in a state, spawn-place checkpoints, and the
// characters, items and maps a character has seen.
//
// Objects that are not found make these handlers do nothing; only a checkpoint for a character
// that is not the active party member is logged. Indexes from the server are used only inside
// the tables and states they index.
#include <cstdio>
#include <cstring>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/CurrentWorld.h"
#include "objects/ContainerEffects.h"
#include "net/MapInfoTable.h"
#include "characters/ObjectIdTables.h"
#include "gameui/FloatingText.h"
#include "gameui/Localize.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "objects/hxMover.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneSound.h"
#include "scene/SceneWorld.h"

namespace {
hxContainer_c* FindContainer(int32_t id) {
  if (id == -1) return nullptr;
  return static_cast<hxContainer_c*>(ObjectIdFind(OBJECT_IDS_CONTAINERS, static_cast<uint32_t>(id)));
}

class ClientMessage_NET_MSG_CONTAINER_DESTROYED_c : public ClientHandler_c<NetMsgContainerDestroyed_t> {
 public:
  ClientMessage_NET_MSG_CONTAINER_DESTROYED_c() : ClientHandler_c(NET_MSG_CONTAINER_DESTROYED) {}
  void Run(NetMsgContainerDestroyed_t& r) override {
    hxContainer_c* container = FindContainer(r.m_iContainer);
    if (!container) return;
    container->Break(ClientFindCharacter(r.m_iCharacter));
  }
};

class ClientMessage_NET_MSG_CONTAINER_DESTROY_SILENT_c
    : public ClientHandler_c<NetMsgContainerDestroySilent_t> {
 public:
  ClientMessage_NET_MSG_CONTAINER_DESTROY_SILENT_c() : ClientHandler_c(NET_MSG_CONTAINER_DESTROY_SILENT) {}
  void Run(NetMsgContainerDestroySilent_t& r) override {
    hxContainer_c* container = FindContainer(r.m_iContainer);
    if (!container) return;
    container->UpdateNavFootprint(true);
    // Its id and its sounds let go of it before it goes, so no later message or sound meets it.
    ObjectIdUnregister(OBJECT_IDS_CONTAINERS, static_cast<uint32_t>(r.m_iContainer));
    container->DetachSounds();
    WorldDeleteObject(container);
  }
};

class ClientMessage_NET_MSG_MOVER_STATE_c : public ClientHandler_c<NetMsgMoverState_t> {
 public:
  ClientMessage_NET_MSG_MOVER_STATE_c() : ClientHandler_c(NET_MSG_MOVER_STATE) {}
  void Run(NetMsgMoverState_t& r) override {
    if (r.m_iMover == -1) return;
    auto* mover = static_cast<hxMover_c*>(ObjectIdFind(OBJECT_IDS_MOVERS, static_cast<uint32_t>(r.m_iMover)));
    // A state outside the eight is ignored (with a warning).
    if (mover) mover->SetStateImmediate(r.m_iState);
  }
};

class ClientMessage_NET_MSG_SPAWNPLACE_CHECKPOINT_c : public ClientHandler_c<NetMsgSpawnPlaceCheckpoint_t> {
 public:
  ClientMessage_NET_MSG_SPAWNPLACE_CHECKPOINT_c() : ClientHandler_c(NET_MSG_SPAWNPLACE_CHECKPOINT) {}
  void Run(NetMsgSpawnPlaceCheckpoint_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character || character != PartyGetActiveCharacter()) {
      NetLogHandlerPrintf(this, "player id=%i error", r.m_iCharacter);
      return;
    }
    FloatingTextRequest_t request;
    FloatingTextInit(&request);
    request.m_iKind = 2;
    request.m_uColour = 0xFF00FFFFu;
    request.m_iOwnerId = r.m_iCharacter;
    request.m_fFadeIn = 0.0f;
    request.m_fFadeOut = 0.5f;
    request.m_fDisplayTime = 1.7f;
    request.m_fSpeed = -0.07f;
    std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", LocalizeUIText("checkpoint_ok").Get());
    ShowFloatingText(&request);
  }
};

// Sets the bit of the record in the character's array, made at the table's size when missing;
// a record outside the table is ignored.
void See(BitArray_c* seen, int32_t record, int32_t tableSize) {
  if (record < 0 || record >= tableSize) return;
  if (seen->GetSize() == 0) seen->Resize(tableSize);
  if (!seen->Get(record)) seen->Set(record, true);
}

class ClientMessage_NET_MSG_SEE_c : public ClientHandler_c<NetMsgSee_t> {
 public:
  using ClientHandler_c::ClientHandler_c;
  void Run(NetMsgSee_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) return;
    switch (m_iId) {
      case NET_MSG_SEE_CHARACTER:
        See(&character->m_SeenCharacters, r.m_iRecord, RpgCharacterRecordCount());
        return;
      case NET_MSG_SEE_ITEM:
        See(&character->m_SeenItems, r.m_iRecord, rpgItemClassCount());
        return;
      default: {
        if (character->m_SeenMaps.GetSize() == 0) character->m_SeenMaps.Resize(MapInfoCount());
        const MapInfo_t* numbered = MapInfoByNumber(r.m_iRecord);
        const MapInfo_t* map = numbered ? FindMapInfo(numbered->m_szName.Get()) : nullptr;
        if (map) See(&character->m_SeenMaps, map->m_iIndex, MapInfoCount());
      }
    }
  }
};
}  // namespace

void ClientRegisterWorldObjectHandlers() {
  g_iContainerBreakCounter = 0;
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_SPAWNPLACE_CHECKPOINT_c,
      new ClientMessage_NET_MSG_CONTAINER_DESTROYED_c,
      new ClientMessage_NET_MSG_CONTAINER_DESTROY_SILENT_c,
      new ClientMessage_NET_MSG_MOVER_STATE_c,
      new ClientMessage_NET_MSG_SEE_c(NET_MSG_SEE_CHARACTER),
      new ClientMessage_NET_MSG_SEE_c(NET_MSG_SEE_ITEM),
      new ClientMessage_NET_MSG_SEE_c(NET_MSG_SEE_MAP),
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
