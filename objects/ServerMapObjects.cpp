// ServerMapObjects.cpp -- the game server's zones, spawn places, levers and movers.
#include "objects/ServerMapObjects.h"

#include <cmath>

#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "net/GameServerWorld.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"

// Builds the server's map objects and runs their simple actions: spawn places enter and leave
// their world's list, levers report clicks and fire events, movers keep a checked state. The base
// constructor looks up the class by index and points m_pBox at the object's own m_Box, so derived
// constructors need only fill that box. Its address must stay fixed for the object's life. A click
// passes from the lever through the character lookup to the server's world event.
ServerObject_c::ServerObject_c(int32_t classIndex) : SceneObject_c(ServerObjectClassAt(classIndex)) {
  m_pBox = &m_Box;
}

// The loop ends only because ReturnTriggerLink takes the head link off this object's list.
ServerObject_c::~ServerObject_c() {
  // A zone in a world returns its links as it leaves it, so each link here has a world.
  while (m_pTriggerLinks) m_pTriggerLinks->m_pZone->m_pWorld->ReturnTriggerLink(m_pTriggerLinks);
}

void ServerQueuedObject_c::QueueForUpdate(double timeStep) {
  if (m_pWorld) m_pWorld->QueueTrigger(this, timeStep);
}

GameServerCharacter_i* ServerClientCharacter(GameServer_c* server, int32_t slot, int32_t id) {
  if (!server || slot != 0) return nullptr;
  GrowArray_T<GameServerCharacter_i*, 8> owned;
  server->CopyClientCharacters(slot, &owned);
  // The signed id is compared as unsigned, so -1 would match only the id 0xFFFFFFFF.
  for (int32_t i = 0; i < owned.Count(); ++i)
    if (owned[i] && owned[i]->GetNetworkId() == static_cast<uint32_t>(id)) return owned[i];
  return nullptr;
}

int32_t ServerEventPlayer(GameServerCharacter_i* character) {
  return character && character->IsPartyCharacter() ? character->GetOwner() : -1;
}

BoundingBox_t ServerObjectBox(const float (&minimum)[3], const float (&maximum)[3]) {
  return BoundingBox_t(D3DXVECTOR4(minimum[0], minimum[1], minimum[2], 1.0f),
                       D3DXVECTOR4(maximum[0], maximum[1], maximum[2], 1.0f));
}

D3DXMATRIX ServerObjectPlacement(float degrees, const float (&position)[3]) {
  D3DXMATRIX rotation;
  D3DXMATRIX translation;
  D3DXMATRIX placement;
  D3DXMatrixRotationY(&rotation, degrees * kServerDegreesToRadians);
  D3DXMatrixTranslation(&translation, position[0], position[1], position[2]);
  // The turn comes first, about the object's own origin. At 90 degrees and position (5, 0, 0) the
  // origin lands on (5, 0, 0); the opposite order would swing it to (0, 0, -5).
  D3DXMatrixMultiply(&placement, &rotation, &translation);
  return placement;
}

ServerSpawnplace_c::ServerSpawnplace_c(int32_t number, const float (&boxMin)[3], const float (&boxMax)[3],
                                       const float (&position)[3], float degrees, int32_t flags,
                                       const char* attached)
    : ServerQueuedObject_c(SERVER_CLASS_TRIGGER), m_iNumber(number), m_iFlags(flags), m_szAttached(attached) {
  // The box keeps the reported corners; the angle turns only the transform.
  m_Box = ServerObjectBox(boxMin, boxMax);
  SetTransform(ServerObjectPlacement(degrees, position));
}

void ServerSpawnplace_c::OnAddedToWorld() {
  if (m_pWorld) m_pWorld->AddSpawnplace(this);
}

void ServerSpawnplace_c::OnRemovedFromWorld() {
  if (m_pWorld) m_pWorld->RemoveSpawnplace(this);
}

rpgLever_c::rpgLever_c(uint32_t id, const float (&boxMin)[3], const float (&boxMax)[3],
                       const GameNetEvent_t& event)
    : ServerObject_c(SERVER_CLASS_LEVER), m_uId(id), m_Event(event) {
  m_Box = ServerObjectBox(boxMin, boxMax);
}

void rpgLever_c::Click(GameServer_c* server, int32_t slot, int32_t clicker) {
  // Clicks are counted even without a server.
  ++m_iClicks;
  m_iLastClicker = clicker;
  if (!server) return;
  const NetMsgLeverClick_t click = {NET_MSG_LEVER_CLICK, static_cast<int32_t>(m_uId), clicker};
  server->SendMessageToAll(&click, GAME_CLIENT_IN_GAME, m_iWorld, -1);
  // The click message has already gone out here, so a lever without an event is still heard by the
  // clients.
  if (m_Event.m_szName[0] == '\0') return;
  GameServerCharacter_i* character = ServerClientCharacter(server, slot, clicker);
  // A null character gives player -1, and the event still fires. That is the case for every slot
  // other than 0.
  const int32_t player = ServerEventPlayer(character);
  const String_T<32> name(m_Event.m_szName);
  server->FireWorldEvent(name.Get(), static_cast<uint32_t>(m_Event.m_iArgument), m_iWorld, character, player);
}

rpgMover_c::rpgMover_c(uint32_t id, const float (&boxMin)[3], const float (&boxMax)[3])
    : ServerObject_c(SERVER_CLASS_MOVER), m_uId(id) {
  m_Box = ServerObjectBox(boxMin, boxMax);
}

bool rpgMover_c::SetState(int32_t state) {
  // A refused state leaves the old one in place, and the caller learns of it only through the
  // result.
  if (state < 0 || state >= kMoverMaxStates) return false;
  m_iState = state;
  return true;
}
