// GameServerSight.cpp -- once a second: what the client sees (spheres around the characters it
// simulates and its camera's volume) and which client simulates each character.
#include <cfloat>

#include "core/Profiler.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameServer.h"
#include "net/ModuleGameNet.h"
#include "scene/SceneWorld.h"
#include "net/NetLog.h"

namespace {
// Refreshes what the one client sees and then decides who simulates each character. UpdateSight
// drops ids from m_Sight that touch neither a sphere nor the camera volume, adds newly found ones,
// and has ReassignOwners run DetermineCharacterOwner over every existing world. That decision
// reads m_Sight, so the sight pass has to come first. A change of owner goes through
// TakeCharacterOffClient and GiveCharacterToClient, which keep m_iOwnedCount and can tell the
// client. Slot 0 is the only client slot handled here.
float DistanceSquared(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}
}  // namespace

void GameServer_c::UpdateSight() {
  ProfileBegin(PROFILER_CURRENT_SECTION, 1);
  GameClient_t& client = m_GameClient;
  GameServerWorld_c* world = GetWorld(client.m_iWorld);
  if (ClientHasFlags(0, GAME_CLIENT_IN_GAME) && world) {
    GrowArray_T<BoundingSphere_t, 8> spheres;
    for (uint32_t id : client.m_OwnedIds) {
      GameServerCharacter_i* character = FindCharacter(id);
      // An owned character without a scene object gives no sphere, so nothing is kept in sight on
      // its account.
      if (character && character->HasSceneObject()) {
        D3DXVECTOR4 centre = character->GetPosition();
        centre.w = 1.0f;
        spheres.Push(BoundingSphere_t(centre, kGameServerSightRadius));
      }
    }
    // No volume until the client has reported its camera.
    ViewFrustum_t volume;
    volume.Reset();
    const bool hasVolume = client.m_fFarDistance > 0.0f;
    if (hasVolume)
      volume.BuildToDistance(*reinterpret_cast<const D3DXMATRIX*>(client.m_afCamera), client.m_fFarDistance);

    // Who stays in sight.
    for (int32_t i = client.m_Sight.Count() - 1; i >= 0; --i) {
      GameServerCharacter_i* character = FindCharacter(client.m_Sight[i]);
      bool stays = false;
      // A character that no longer exists or has changed worlds fails here and loses its place in
      // the list.
      if (character && character->GetWorld() == client.m_iWorld) {
        BoundingBox_t box = character->GetBox();
        for (const BoundingSphere_t& sphere : spheres) {
          GeomContact_t contact;
          if (SphereIntersectsBox(&contact, &sphere, &box)) {
            stays = true;
            break;
          }
        }
        // The camera volume is tried only when no sphere touched the box; either one is enough to
        // stay.
        stays = stays || (hasVolume && !BoxOutsideFrustum(volume, box));
      }
      if (stays) continue;
      // A dead character that drops out of sight gets a lifetime of 60; coming back into sight
      // raises it to FLT_MAX again in the link step below.
      if (character && character->GetHealth() <= 0.0f) character->SetLifetime(60.0f);
      // The walk runs from the end, so a removal shifts only entries already checked: taking out
      // index 3 of 5 moves index 4 down, and the next step looks at 2.
      client.m_Sight.RemoveAt(i);
    }

    // Who comes into sight.
    GameServerCharacter_i* found[kGameServerSightQuery];
    // Reads the shared found array, which the query in the call's argument fills before the body
    // runs. Each query overwrites the result of the one before, so it must be linked at once.
    auto link = [&](int32_t count) {
      for (int32_t i = 0; i < count; ++i) {
        GameServerCharacter_i* character = found[i];
        // Spheres can overlap each other and the camera volume, so a character may be found
        // several times; this check lists its id once.
        if (!character || client.m_Sight.Find(character->GetNetworkId()) >= 0) continue;
        if (character->GetHealth() <= 0.0f) character->SetLifetime(FLT_MAX);
        client.m_Sight.Push(character->GetNetworkId());
      }
    };
    for (const BoundingSphere_t& sphere : spheres)
      link(world->FindCharactersInSphere(sphere, found, kGameServerSightQuery));
    if (hasVolume) link(world->FindCharactersInVolume(volume, found, kGameServerSightQuery));
  }
  // Runs even when the client is not in a game or has no world; ownership is then decided from the
  // sight list as it stands.
  for (int32_t i = 0; i < m_Worlds.Count(); ++i)
    if (m_Worlds[i]) ReassignOwners(i);
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

void GameServer_c::DetachClientSight(int32_t slot) {
  if (slot != 0) return;
  // The list is built anew, not trimmed: UpdateSight refills it if the client is in a game with a
  // world, else it stays empty and the owners are decided with nothing listed.
  m_GameClient.m_Sight.Empty();
  UpdateSight();
}

void GameServer_c::ReassignOwners(int32_t world) {
  // Ownership changes do not touch the table, so the walk's cursor stays valid.
  for (auto* entry = m_Characters.m_Table.First(); entry; entry = m_Characters.m_Table.Next())
    if (entry->m_Value->GetWorld() == world) DetermineCharacterOwner(entry->m_Value, world, true);
}

// Tries the choices in order: the present owner while it is active and sees the character, the
// client whose m_OwnedIds lists it, the owner of the nearest owned character, then the least
// loaded client. A result of -1 leaves the character with no client.
void GameServer_c::DetermineCharacterOwner(GameServerCharacter_i* character, int32_t world, bool tell) {
  const int32_t owner = character->GetOwner();
  const uint32_t id = character->GetNetworkId();
  const bool seen = character->IsAlwaysActive() || m_GameClient.m_Sight.Find(id) >= 0;
  int32_t result = -1;
  if (owner == 0 && seen && m_GameClient.m_bActive) {
    result = owner;
  } else if (IsClientLoggedIn(0) && m_GameClient.m_OwnedIds.Find(id) >= 0) {
    result = 0;
  } else {
    // The owner of the nearest owned character among the clients that see it; one client here.
    bool candidate = seen && ClientHasFlags(0, GAME_CLIENT_IN_GAME) && m_GameClient.m_bActive &&
                     m_GameClient.m_OwnedIds.Count() > 0;
    if (candidate) {
      // Only the first owned id is looked up to tell whether the client is in this world; if it is
      // missing or elsewhere, the nearest search is skipped.
      GameServerCharacter_i* first = FindCharacter(m_GameClient.m_OwnedIds[0]);
      candidate = first && first->GetWorld() == world;
    }
    if (candidate) {
      float nearest = FLT_MAX;
      const D3DXVECTOR4 at = character->GetPosition();
      for (uint32_t ownedId : m_GameClient.m_OwnedIds) {
        GameServerCharacter_i* owned = FindCharacter(ownedId);
        if (!owned || owned->GetOwner() < 0 || owned->IsFlaggedDead()) continue;
        const float distance = DistanceSquared(owned->GetPosition(), at);
        // Squared distances order the same as real ones: offsets (3, 0, 4) give 25 and beat (6, 0,
        // 0) with 36. On a tie the earlier id wins.
        if (distance < nearest) {
          nearest = distance;
          result = owned->GetOwner();
        }
      }
    }
    if (result < 0 && character->MayBeOwnedByAnyClient()) result = FindLeastLoadedClient(world);
  }
  // No change means no message and no change of the count, so running this every second costs the
  // client nothing.
  if (result == owner) return;
  // Taking off comes before giving, as it resets the owner to -1 and would otherwise undo the new
  // one.
  if (owner >= 0) TakeCharacterOffClient(character, tell);
  if (result >= 0) GiveCharacterToClient(character, result, tell);
  // Sets the owner also for a slot other than 0, where both calls above return without doing
  // anything.
  character->SetOwner(result);
}

namespace {
// NET_MSG_CHARACTER_DIVIDE: who simulates a character.
void TellDivide(GameServer_c* server, int32_t slot, GameServerCharacter_i* character, bool elsewhere) {
  // The last field is 1 when the character is taken from the client and 0 when it is given to it.
  NetMsgCharacterDivide_t message = {NET_MSG_CHARACTER_DIVIDE,
                                     static_cast<int32_t>(character->GetNetworkId()),
                                     static_cast<uint8_t>(elsewhere ? 1 : 0)};
  server->SendMessageToClient(GAME_CLIENT_IN_GAME, &message, slot);
}
}  // namespace

void GameServer_c::TakeCharacterOffClient(GameServerCharacter_i* character, bool tell) {
  const int32_t owner = character->GetOwner();
  if (owner != 0) return;
  if (tell) TellDivide(this, owner, character, true);
  if (m_GameClient.m_iOwnedCount > 0) --m_GameClient.m_iOwnedCount;
  NetLogPrintf(NET_LOG_SERVER, 3,
               "%s: DetermineCharacterOwner: Character %i taken off from client %i, that has %i objects now",
               GetName(), static_cast<int32_t>(character->GetNetworkId()), owner, m_GameClient.m_iOwnedCount);
  character->SetOwner(-1);
}

// Does not look at the present owner: a second call for the same character would count it twice,
// so the caller takes it off first.
void GameServer_c::GiveCharacterToClient(GameServerCharacter_i* character, int32_t slot, bool tell) {
  if (slot != 0) return;
  if (tell) TellDivide(this, slot, character, false);
  ++m_GameClient.m_iOwnedCount;
  character->SetOwner(slot);
}
