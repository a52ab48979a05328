// ServerMapObjects.h -- the rule objects of a map on the game server: the server object base,
// and the trigger zones, trap zones, spawn places, containers, levers and movers made from the
// reports of the client that generates the map.
//
// A server object is a scene object of one of the server's own classes (objects/
// ServerObjectClasses.h) with the world it is in. It is reference counted: zones and spawn places
// are held by their world (GameServerWorld_c::AddObject, and a server world's class lists);
// containers, levers and movers by the game server's tables of their kind, under the network id
// the server gave them. Main thread only.
#pragma once
#include <cstdint>

#include "collision/BoundingVolumes.h"
#include "core/Memory.h"
#include "core/String.h"
#include "net/GameNetTypes.h"
#include "net/GameServerObjects.h"
#include "objects/hxMover.h"
#include "platform/d3dx/D3DXMath.h"
#include "scene/SceneObject.h"

class GameServer_c;
class Serializeable_c;
class Serializer_c;
class ServerTrigger_c;
class ServerWorld_c;
class ServerObject_c;

struct ServerTriggerLink_t;

// Degrees to the radians of a turn about the vertical axis.
constexpr float kServerDegreesToRadians = 0.01745329238474369f;

// What every rule object of a server world is: a scene object of a server class, with its world.
class ServerObject_c : public SceneObject_c, public GameServerWorldObject_i {
 public:
  int32_t GetWorld() override { return m_iWorld; }
  // A reference release: the object goes with its last reference.
  void Release() override { SceneObject_c::Release(); }
  // No factory unless the class saves itself (both bases ask for one).
  Serializer_c* GetSerializer() override { return nullptr; }

  // The base's placement update: nothing to do for most rule objects.
  void OnTransformChanged() override {}
  // Once a frame through its class's update, for the classes that tick their objects; what the
  // result means is the object's own (a character: it ran its owned update).
  virtual bool Tick(double timeStep) { return false; }
  // Told after the world pointer is set and before the object enters its world's class list,
  // and before it leaves it.
  virtual void OnAddedToWorld() {}
  virtual void OnRemovedFromWorld() {}
  // The class update of the items keeps one place for the object that waited longest since its
  // last check (a ground item's expiry): the time it waited, and its check with that time.
  virtual double GetQueueWait() const { return 0.0; }
  virtual void RunQueueCheck() {}

  // The world the object is in; null while it is in none.
  ServerWorld_c* m_pWorld = nullptr;
  // The index of that world in the game server's list; -1 none.
  int32_t m_iWorld = -1;
  BoundingBox_t m_Box;
  // The zones a character is inside (the head of its links); they go back as it leaves its world.
  ServerTriggerLink_t* m_pTriggerLinks = nullptr;

 protected:
  // One reference, the server class of the index (none before the classes are registered), the
  // box as the object's bounds.
  explicit ServerObject_c(int32_t classIndex);
  // A character that ends while set aside leaves the zones that still hold it.
  ~ServerObject_c() override;
};

// An object that a world runs from a queue, longest waiting first: a trigger zone, a zone's
// generator. It waits from one run to the next, and runs for the time it waited.
class ServerQueuedObject_c : public ServerObject_c {
 public:
  // The run from the trigger queue, and the one from the generator queue (the same run unless
  // the object is both a zone and a generator).
  virtual void RunQueued(double waited) {}
  virtual void RunGenerator(double waited) { RunQueued(waited); }
  // Its class's update of the frame: a zone waits in its world's trigger queue.
  virtual void QueueForUpdate(double timeStep);
  // A generator hears that a character it made leaves it (its link released after).
  virtual void CharacterLeaves(ServerObject_c* character) {}
  // A generator's characters are alerted (a script asks it for one it made): nothing in the base.
  virtual void Alert(ServerObject_c* character, ServerObject_c* target) {}

  double m_dWaited = 0.0;           // in the trigger queue
  double m_dGeneratorWaited = 0.0;  // in the generator queue

 protected:
  using ServerObject_c::ServerObject_c;
};

// The part every saved rule object ends with: the label "ServerObject_c", its world (one the stream
// carried; null when it is in none), its world's index and its transform. Reading refuses an index
// below -1, a world of another class and a transform that is no number, and gives the object the
// world and index. True when the stream has no error.
bool ServerObjectTransferPart(Serializeable_c& stream, ServerObject_c* object);
// A box in a saved game, both corners' x, y and z (w 1 when read); reading refuses a corner that is
// no number or a minimum above the maximum.
bool ServerBoxTransfer(Serializeable_c& stream, BoundingBox_t& box);

// The character of the network id among those the client in the slot owns (only slot 0 owns any),
// or null.
GameServerCharacter_i* ServerClientCharacter(GameServer_c* server, int32_t slot, int32_t id);
// The script's player for an event a character caused: its owning slot when it is a party
// character, else -1.
int32_t ServerEventPlayer(GameServerCharacter_i* character);

// The box of a report's corners.
BoundingBox_t ServerObjectBox(const float (&minimum)[3], const float (&maximum)[3]);
// The turn about the vertical axis by the angle in degrees, then the translation to the position.
D3DXMATRIX ServerObjectPlacement(float degrees, const float (&position)[3]);

// A spawn place (the object class "server_trigger", queued as the zones are).
class ServerSpawnplace_c : public ServerQueuedObject_c {
 public:
  ServerSpawnplace_c(int32_t number, const float (&boxMin)[3], const float (&boxMax)[3],
                     const float (&position)[3], float degrees, int32_t flags, const char* attached);
  // Filed at its number in its world's spawn places, and taken out again.
  void OnAddedToWorld() override;
  void OnRemovedFromWorld() override;
  // "ServerSpawnplace_c": its number, box, flags, transform and name, then the base part; reading
  // makes the place and refuses a number outside 0..kMaxSpawnplaces - 1.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, ServerSpawnplace_c*& place);

  int32_t m_iNumber;
  int32_t m_iFlags;
  String256_c m_szAttached;
};

class rpgLever_c : public ServerObject_c {
 public:
  rpgLever_c(uint32_t id, const float (&boxMin)[3], const float (&boxMax)[3], const GameNetEvent_t& event);

  // A character of the client in the slot clicks the lever: the clients of its world hear of the
  // click, and its event (when it has one) fires on its world in its namespace with the character
  // (null when the slot owns none of that id) as its argument.
  void Click(GameServer_c* server, int32_t slot, int32_t clicker);
  void SetNetworkId(uint32_t id) override { m_uId = id; }
  // "rpgLever_c": its id, box and event, the box's address, then the base part.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, rpgLever_c*& lever);

  uint32_t m_uId;
  GameNetEvent_t m_Event;
  int32_t m_iClicks = 0;
  int32_t m_iLastClicker = -1;
};

class rpgMover_c : public ServerObject_c {
 public:
  rpgMover_c(uint32_t id, const float (&boxMin)[3], const float (&boxMax)[3]);

  // False, the state kept, for one outside 0..kMoverMaxStates - 1.
  bool SetState(int32_t state);
  void SetNetworkId(uint32_t id) override { m_uId = id; }
  // "rpgMover_c": its id, state and box, the box's address, then the base part; reading refuses a
  // state outside 0..kMoverMaxStates - 1.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, rpgMover_c*& mover);

  uint32_t m_uId;
  int32_t m_iState = 0;
};
