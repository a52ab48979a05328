// ServerTrigger.h -- the game server's trigger zones (the object class "server_trigger"): a box of
// a server world that notices the server characters that come into it and go out of it, and the
// event zone that fires the map scripts' events as they do.
//
// A zone keeps the characters inside as links of its world's pool (ServerWorld_c::NewTriggerLink);
// its world queues it every frame and runs it from the queue, longest waiting first, so a
// character is inside from the run that finds it overlapping until the run that finds it outside.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "net/GameNetTypes.h"
#include "objects/ServerMapObjects.h"

class ServerTrigger_c : public ServerQueuedObject_c {
 public:
  // The box in the zone's own frame; with a transform the world box is the box around the moved
  // local box and the tests are made in the zone's frame, without one the world box is the box.
  ServerTrigger_c(const BoundingBox_t& box, const D3DXMATRIX* transform);

  // One run: the characters inside that no longer overlap it leave (OnLeave after their link
  // went), then the characters filed in the tiles under it that overlap it and are not inside
  // enter (OnEnter before their link is made). Each character is looked at once per run.
  void RunQueued(double waited) override;
  // Its links go back to its world's pool as it leaves it (no OnLeave).
  void OnRemovedFromWorld() override;

  // What a joining client learns of the zone, and what the zone does with a character that came
  // in or went out: nothing here.
  virtual void SendState(int32_t slot) {}
  virtual void OnEnter(ServerObject_c* character) {}
  virtual void OnLeave(ServerObject_c* character) {}

  // Whether the character's world box overlaps the zone (touching counts).
  bool Overlaps(const ServerObject_c* character) const;
  bool IsInside(const ServerObject_c* character) const;
  int32_t CountInside() const;

  // The part a saved zone ends with: the label "ServerTrigger_c", the world box and its address,
  // then the base part (the characters inside go with the world's links). Reading refuses a box
  // that is no number. True when the stream has no error.
  bool TransferTriggerPart(Serializeable_c& stream);

  ServerTriggerLink_t* m_pLinks = nullptr;
  BoundingBox_t m_LocalBox;
  bool m_bOriented = false;
  D3DXMATRIX m_mInverse;

 private:
  bool m_bPoolFullReported = false;
};

// Fires its enter event as a character comes in and its leave event as it goes, to all clients
// of the world, once per character until it left; a group zone fires them only for the first
// character into an empty zone and for the last one out.
class ServerEventTrigger_c : public ServerTrigger_c {
 public:
  static constexpr int32_t kFiredSlots = 256;

  ServerEventTrigger_c(const BoundingBox_t& box, const D3DXMATRIX* transform, const GameNetEvent_t& enter,
                       const GameNetEvent_t& leave, bool group);

  void OnEnter(ServerObject_c* character) override;
  void OnLeave(ServerObject_c* character) override;
  // A group zone that holds characters fires its enter event again for the first of them, the
  // joining client's slot the script's player.
  void SendState(int32_t slot) override;
  // "ServerEventTrigger_c": the local box, both events, the group flag and the transform (reading
  // makes the zone from them), the ids whose enter event fired (at most kFiredSlots, each once),
  // then the trigger part. An event name without its end is the stream's error.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, ServerEventTrigger_c*& zone);

  GameNetEvent_t m_EnterEvent;
  GameNetEvent_t m_LeaveEvent;
  bool m_bGroup;
  // The network ids of the characters whose enter event fired and whose leave event did not.
  IdHash_T<kFiredSlots, uint8_t> m_Fired;

 private:
  void Fire(const GameNetEvent_t& event, ServerObject_c* character, int32_t player);
};

// The placement of a map creator's zone: a uniform scale (one of 0 or below, or no number, is 1,
// the zone would have no inside), a turn about the vertical axis by the angle in degrees, then the
// translation to the position.
D3DXMATRIX ServerTriggerPlacement(const float (&position)[3], float degrees, float scale);

// The area of the rectangle (x1, y1, x2, y2) inside the zone's rectangle (its corners in either
// order): each corner clamped into the zone's, then the product of the clamped extents, its sign
// dropped.
float ServerRectOverlapArea(const float (&rect)[4], const float (&zone)[4]);
