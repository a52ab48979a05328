// MakeWorldObjectSeeds.cpp -- writes the packet seeds of the world object and sight messages into a
// folder, one subfolder per fuzz target (tests/corpus holds them): GameServerPackets, streams of
// 2-byte little-endian lengths and message packets sent by the client of the fuzz target's game
// (its hero has the network id 0; portal 1 leads to a new map, which the client then generates);
// ClientPacket, a logged-in client's stream of every message of the family the client takes.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "net/GameNetMapMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/ModuleGameNet.h"
#include "tools/ClientFuzzInputs.h"
#include "tools/MessageSeeds.h"

namespace {
using Bytes = std::vector<uint8_t>;

constexpr int32_t kHero = 0;



std::vector<NetSeed_t> MakeSeeds() {
  NetMsgNavigateMapRequest_t travel = {NET_MSG_NAVIGATE_MAP_REQUEST, 1};
  NetMsgTriggerZoneCreate_t zone = {};
  zone.m_uId = NET_MSG_TRIGGER_ZONE_CREATE;
  std::strcpy(zone.m_EnterEvent.m_szName, "bridge_enter");
  zone.m_EnterEvent.m_iArgument = 2;
  std::strcpy(zone.m_LeaveEvent.m_szName, "bridge_leave");
  zone.m_LeaveEvent.m_iArgument = -1;
  zone.m_afBoxMax[0] = zone.m_afBoxMax[1] = zone.m_afBoxMax[2] = 2.0f;
  zone.m_afPosition[0] = 40.0f;
  zone.m_fAngle = 45.0f;
  zone.m_fScale = 1.5f;
  zone.m_bFlag = 1;
  NetMsgTrapZoneCreate_t trap = {
      NET_MSG_TRAP_ZONE_CREATE, {1, 0, 1}, {2, 0, 2}, {0, 1, 0}, "trap_spikes", 5.0f};
  NetMsgSpawnPlaceCreate_t spawn = {NET_MSG_SPAWNPLACE_CREATE,
                                    0,
                                    {-1, 0, -1},
                                    {1, 2, 1},
                                    {30, 0, 30},
                                    90.0f,
                                    kSpawnPlaceFlagPlaced | kSpawnPlaceFlagAttached,
                                    "campfire"};
  NetMsgPlaceTagCreate_t tag = {NET_MSG_PLACE_TAG_CREATE, {12, 0, 14}, "well"};
  NetMsgContainerCreate_t container = {NET_MSG_CONTAINER_CREATE, {0, 0, 0}, {1, 1, 1}, 0, "barrel",
                                       "potion_life:2,sword"};
  NetMsgLeverCreate_t lever = {NET_MSG_LEVER_CREATE, {0, 0, 0}, {0.5f, 1, 0.5f}, 0, {"gate_open", 2}};
  NetMsgMoverCreate_t mover = {NET_MSG_MOVER_CREATE, {-3, 0, -3}, {3, 6, 3}, 0};
  NetMsgMapProperties_t properties = {};
  properties.m_uId = NET_MSG_MAP_PROPERTIES;
  properties.m_iWidth = properties.m_iHeight = 512;
  NetMsgMapGenerated_t generated = {};
  generated.m_uId = NET_MSG_MAP_GENERATED;
  NetMsgContainerHit_t hit = {NET_MSG_CONTAINER_HIT, 0, kHero};
  NetMsgLeverClick_t click = {NET_MSG_LEVER_CLICK, 0, kHero};
  NetMsgMoverState_t state = {NET_MSG_MOVER_STATE, 0, 1};
  NetMsgMoverState_t noState = {NET_MSG_MOVER_STATE, 0, 99};
  // To the client: each message of the family it takes.
  NetMsgSpawnPlaceCheckpoint_t checkpoint = {NET_MSG_SPAWNPLACE_CHECKPOINT, kHero, {1, 2, 3}};
  NetMsgContainerDestroyed_t destroyed = {NET_MSG_CONTAINER_DESTROYED, 0, kHero};
  NetMsgContainerDestroySilent_t silent = {NET_MSG_CONTAINER_DESTROY_SILENT, 0};
  NetMsgSee_t seeCharacter = {NET_MSG_SEE_CHARACTER, kHero, 1};
  NetMsgSee_t seeItem = {NET_MSG_SEE_ITEM, kHero, 2};
  NetMsgSee_t seeMap = {NET_MSG_SEE_MAP, kHero, 0};
  Bytes client = {1};  // logged in
  for (const void* record : std::initializer_list<const void*>{&checkpoint, &destroyed, &destroyed, &silent,
                                                               &state, &seeCharacter, &seeItem, &seeMap})
    ClientFuzzAppendPacket(&client, SeedMessage(record));
  return {
      {"ClientPacket", "world_object_messages.bin", client},
      {"GameServerPackets", "world_objects.bin",
       SeedStream({&travel, &zone, &trap, &spawn, &tag, &container, &lever, &mover, &properties, &generated, &hit,
               &click, &state, &noState})},
      {"GameServerPackets", "world_objects_refused.bin", SeedStream({&zone, &container, &tag, &hit, &state})},
  };
}
}  // namespace

int main(int argc, char** argv) { return MessageSeedMain(argc, argv, MakeSeeds); }
