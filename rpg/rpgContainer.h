// rpgContainer.h -- a container of a map on the game server (the object class "server_container"):
// the box the generating client reported, the generation list of its loot and the script event of
// its break. It breaks once: the world's clients hear of it, the loot lies at the box's centre and
// the event fires; afterwards it stays in the game, broken, so that clients that come later hear
// of it silently.
//
// The game server's container table holds it under the id it gave it. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "objects/ServerMapObjects.h"

class GameServer_c;

class rpgContainer_c : public ServerObject_c {
 public:
  // The generation list keeps 63 characters, the event 255; the box is (minimum, 1) to
  // (maximum, 1).
  rpgContainer_c(uint32_t id, const float (&boxMin)[3], const float (&boxMax)[3], const char* generateList,
                 const char* eventName);

  // The character of the network id, among those of the client in the slot, breaks the container:
  // nothing when it is broken already; else NET_MSG_CONTAINER_DESTROYED to the playing clients of
  // its world, the loot at the box's centre at the world's level factor, and the event (cut to 31
  // characters, lower-cased) with the character (null when the slot owns none of that id) and the
  // centre as its arguments.
  using ServerObject_c::Destroy;
  void Destroy(GameServer_c* server, int32_t slot, int32_t character);
  // The box's centre (w 1).
  D3DXVECTOR4 GetCentre() const;
  void SetNetworkId(uint32_t id) override { m_uId = id; }
  // "rpgContainer_c": its id, whether it is whole, the generation list, the box, the event, the
  // box's address, then the base part. Texts without their end are the stream's error.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, rpgContainer_c*& container);

  uint32_t m_uId;
  String64_c m_GenerateList;
  String256_c m_EventName;
  uint8_t m_bAlive = 1;
};
