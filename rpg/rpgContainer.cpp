// rpgContainer.cpp -- the game server's containers.
#include "rpg/rpgContainer.h"

#include <cctype>
#include <cstring>

#include "core/EventHandler.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgGroundItems.h"

namespace {
// Loot of a container lies where it is put.
constexpr int32_t kContainerLootKind = 2;
// The longest event name a script event takes.
constexpr int kEventNameLength = 31;

// Corners for a container made by a read. They only satisfy the constructor, as the box is
// overwritten right after.
const float kNoCorner[3] = {0.0f, 0.0f, 0.0f};
}  // namespace

namespace {
SerializerInstance_c<rpgContainer_c> g_ContainerSerializer("rpgContainer_c", rpgContainer_c::Serialize);
}  // namespace

Serializer_c* rpgContainer_c::GetSerializer() { return &g_ContainerSerializer; }

// Reading and writing share one sequence of transfers through local copies. On a read the locals
// reach the container only after the checks pass, so rejected values leave an existing container
// as it was and create no new one. The order of the transfers is the stored format.
void rpgContainer_c::Serialize(Serializeable_c& stream, rpgContainer_c*& container) {
  if (!stream.TransferLabel("rpgContainer_c")) return;
  const bool reading = stream.IsReading();
  uint32_t id = container ? container->m_uId : kGameServerNoId;
  uint8_t alive = container ? container->m_bAlive : 1;
  char list[64] = {}, event[256] = {};
  BoundingBox_t box = container ? container->m_Box : BoundingBox_t();
  if (container) {
    // The texts as far as they fit before the terminator; the rest of each field stays zero.
    const auto copyText = [](char* to, size_t size, const char* from) {
      std::memcpy(to, from, strnlen(from, size - 1));
    };
    copyText(list, sizeof(list), container->m_GenerateList.Get());
    copyText(event, sizeof(event), container->m_EventName.Get());
  }
  stream.TransferValue(id);
  stream.TransferValue(alive);
  stream.Transfer(list, sizeof(list));
  ServerBoxTransfer(stream, box);
  stream.Transfer(event, sizeof(event));
  if (reading) {
    // The flag may only be 0 or 1, and the last byte of each text must be zero, because both
    // buffers are used as C strings just below.
    if (stream.HasError() || alive > 1 || list[sizeof(list) - 1] != '\0' || event[sizeof(event) - 1] != '\0') {
      stream.SetError();
      return;
    }
    if (!container) container = new rpgContainer_c(id, kNoCorner, kNoCorner, list, event);
    container->m_uId = id;
    container->m_bAlive = alive;
    container->m_GenerateList = list;
    container->m_EventName = event;
    container->m_Box = box;
  }
  // This needs the container to exist, since it is the address of the member box that is
  // transferred, not that of the local copy.
  SerializerTransferRegistered(stream, &container->m_Box);
  ServerObjectTransferPart(stream, container);
}

rpgContainer_c::rpgContainer_c(uint32_t id, const float (&boxMin)[3], const float (&boxMax)[3],
                               const char* generateList, const char* eventName)
    : ServerObject_c(SERVER_CLASS_CONTAINER),
      m_uId(id),
      m_GenerateList(generateList),
      m_EventName(eventName) {
  m_Box = ServerObjectBox(boxMin, boxMax);
}

D3DXVECTOR4 rpgContainer_c::GetCentre() const {
  // Each axis is the mean of its two bounds: x from 10 to 30 gives 20.
  return D3DXVECTOR4((m_Box.min.x + m_Box.max.x) * 0.5f, (m_Box.min.y + m_Box.max.y) * 0.5f,
                     (m_Box.min.z + m_Box.max.z) * 0.5f, 1.0f);
}

void rpgContainer_c::Destroy(GameServer_c* server, int32_t slot, int32_t character) {
  if (!m_bAlive) return;
  // The flag falls before the message, the loot and the event, so a further call made while these
  // run returns at once. Without a server the container still breaks, but silently and without
  // loot.
  m_bAlive = 0;
  if (!server) return;
  const NetMsgContainerDestroyed_t destroyed = {NET_MSG_CONTAINER_DESTROYED, static_cast<int32_t>(m_uId),
                                                character};
  server->SendMessageToAll(&destroyed, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  const D3DXVECTOR4 centre = GetCentre();
  if (m_GenerateList.Get()[0]) {
    // Loot needs a ServerWorld_c. If the world is missing or of another type, only the loot is
    // skipped and the event below still fires.
    if (auto* world = dynamic_cast<ServerWorld_c*>(server->GetWorld(m_iWorld)))
      GenerateItemsFromList(m_GenerateList.Get(), world, world->m_fLevelFactor, centre, kContainerLootKind,
                            nullptr);
  }
  if (!m_EventName.Get()[0]) return;
  char name[kEventNameLength + 1] = {};
  // Copying stops at 31 characters, so the last byte of the zeroed buffer remains the terminator.
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (int i = 0; i < kEventNameLength && m_EventName.Get()[i]; ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_EventName.Get()[i])));
  GameServerCharacter_i* breaker = ServerClientCharacter(server, slot, character);
  server->FireWorldEvent(name, kScriptEventKind, m_iWorld, breaker, ServerEventPlayer(breaker), &centre);
}
