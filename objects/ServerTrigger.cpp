// ServerTrigger.cpp -- the game server's trigger zones and event zones.
#include "objects/ServerTrigger.h"

#include <cmath>

#include "core/PointerArray.h"
#include "core/Report.h"
#include "net/GameServer.h"
#include "net/GameServerWorld.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "scene/SceneFrame.h"
#include "scene/SceneTile.h"

namespace {

// Separated on any axis means apart; touching boxes overlap.
bool BoxesOverlap(const BoundingBox_t& a, const BoundingBox_t& b) {
  // The test looks for a gap on one axis. With a ending at x 2 and b starting at x 2, 2 < 2 is
  // false, so there is no gap and the boxes overlap.
  return !(a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y ||
           a.max.z < b.min.z || b.max.z < a.min.z);
}

// A reference keeps an object's memory alive but not its place in the world, so RunQueued asks
// this of the newcomers it holds, both before and after their enter event.
bool InWorld(const ServerObject_c* object) {
  return object->m_pWorld && !(object->m_uFlags & SCENE_OBJECT_REMOVED);
}

}  // namespace

// The matrix inverse is null when the transform cannot be inverted, for example with a scale of 0.
// The zone then ignores the transform: its world box is the given box and the tests are made in
// world space.
ServerTrigger_c::ServerTrigger_c(const BoundingBox_t& box, const D3DXMATRIX* transform)
    : ServerQueuedObject_c(SERVER_CLASS_TRIGGER), m_LocalBox(box) {
  D3DXMatrixIdentity(&m_mInverse);
  m_Box = box;
  if (transform && D3DXMatrixInverse(&m_mInverse, nullptr, transform)) {
    BoxTransform(&m_Box, &box, transform);
    SetTransform(*transform);
    m_bOriented = true;
  }
}

// For an oriented zone the character's world box is carried into the zone's frame and boxed again
// there, which can make it larger. With a zone turned by 45 degrees, a character box 2 by 2 on the
// ground becomes about 2.83 by 2.83, so a character near a corner can count as inside a little
// before its own box touches.
bool ServerTrigger_c::Overlaps(const ServerObject_c* character) const {
  if (!m_bOriented) return BoxesOverlap(character->m_Box, m_Box);
  BoundingBox_t local;
  BoxTransform(&local, &character->m_Box, &m_mInverse);
  return BoxesOverlap(local, m_LocalBox);
}

bool ServerTrigger_c::IsInside(const ServerObject_c* character) const {
  for (const ServerTriggerLink_t* link = m_pLinks; link; link = link->m_pNextOfZone)
    if (link->m_pCharacter == character) return true;
  return false;
}

int32_t ServerTrigger_c::CountInside() const {
  int32_t count = 0;
  for (const ServerTriggerLink_t* link = m_pLinks; link; link = link->m_pNextOfZone) ++count;
  return count;
}

// ReturnTriggerLink moves m_pLinks on to the next link, which is what ends the loop. The links
// belong to the world's pool, so this has to run while m_pWorld is still set; RemoveServerObject
// clears it only afterwards.
void ServerTrigger_c::OnRemovedFromWorld() {
  if (m_pWorld)
    while (m_pLinks) m_pWorld->ReturnTriggerLink(m_pLinks);
}

void ServerTrigger_c::RunQueued(double) {
  ServerWorld_c* world = m_pWorld;
  if (!world) return;
  // A new stamp makes the marks of earlier runs stale without clearing them. Both passes below
  // share it, so a character that has just left is not taken in again by the same run.
  const uint32_t stamp = SceneAdvanceUpdateStamp();
  // An event may take the zone out of its world and drop other references to it. This one keeps
  // the members readable until the end of the run.
  AddRef();
  // Leavers. A leave event may change the list (a script moves or removes characters): the walk
  // starts again after each, past the characters already looked at.
  for (ServerTriggerLink_t* link = m_pLinks; link;) {
    ServerObject_c* character = link->m_pCharacter;
    if (character->m_uVisitStamp == stamp) {
      link = link->m_pNextOfZone;
      continue;
    }
    // Marked before the test, so that a walk started again from the head passes over it. If A and
    // B stay and C leaves, the second walk skips A and B by their stamps and goes on behind them.
    character->m_uVisitStamp = stamp;
    // A character set aside (a party character while the game is written or until a loaded game
    // puts it back) stays inside until it is back.
    if (!character->m_pWorld || Overlaps(character)) {
      link = link->m_pNextOfZone;
      continue;
    }
    // Links hold no reference, so the character is held here over its leave event, which may
    // remove it.
    character->AddRef();
    // The link goes before OnLeave, so a zone that asks for m_pLinks there sees only those who
    // remain, and null when the last one went.
    world->ReturnTriggerLink(link);
    OnLeave(character);
    character->Release();
    link = m_pLinks;
  }
  // Newcomers: gathered first (held), so that what an enter event does to the tiles cannot pull
  // the walk's entries away.
  TileRange_t range;
  // The world box picks the tiles, also for an oriented zone. It encloses the turned box, so the
  // tiles may offer characters outside the zone, and Overlaps sorts those out.
  world->BoxToTileRange(&m_Box, &range);
  world->ClampToGrid(&range);
  const SceneTileIndex_t* index = world->GetTileIndex();
  GrowArray_T<ServerObject_c*, 16> entering;
  if (!range.m_bEmpty && index) {
    for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x)
      for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y)
        for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z) {
          SceneTile_c* tile = index->Get(x, y, z);
          if (!tile) continue;
          for (SceneTileEntry_t* entry = tile->FirstEntry(SERVER_CLASS_CHARACTER); entry;
               entry = SceneTile_c::NextEntry(entry)) {
            auto* character = static_cast<ServerObject_c*>(entry->m_pObject);
            // A character whose box spans several tiles is filed in more than one of them. The
            // stamp lets it through at the first tile and skips it at the others.
            if (character->m_uVisitStamp == stamp) continue;
            character->m_uVisitStamp = stamp;
            if (!Overlaps(character)) continue;
            character->AddRef();
            entering.Push(character);
          }
        }
  }
  for (ServerObject_c* character : entering) {
    // A character the world let go of meanwhile, or one an earlier event linked, stays out.
    if (InWorld(character) && m_pWorld == world && !IsInside(character)) {
      OnEnter(character);
      // Asked again because the enter event may have removed the character or the zone, and a link
      // must not be made for either then. The link comes after OnEnter, so that a group zone can
      // still see whether it was empty before. The warning is given once per zone.
      if (InWorld(character) && m_pWorld == world && !world->NewTriggerLink(this, character) &&
          !m_bPoolFullReported) {
        Warning("trigger zone: all %d links of the world are in use, a character inside is not kept",
                ServerWorld_c::kTriggerLinks);
        m_bPoolFullReported = true;
      }
    }
    character->Release();
  }
  entering.Free();
  // This may be the last reference, so nothing of the zone may be used after it.
  Release();
}

ServerEventTrigger_c::ServerEventTrigger_c(const BoundingBox_t& box, const D3DXMATRIX* transform,
                                           const GameNetEvent_t& enter, const GameNetEvent_t& leave,
                                           bool group)
    : ServerTrigger_c(box, transform), m_EnterEvent(enter), m_LeaveEvent(leave), m_bGroup(group) {
  // Fire hands the names on as C strings. Ending them here cuts a name that fills its whole array
  // by one character instead of letting a reader run past it.
  m_EnterEvent.m_szName[sizeof(m_EnterEvent.m_szName) - 1] = '\0';
  m_LeaveEvent.m_szName[sizeof(m_LeaveEvent.m_szName) - 1] = '\0';
}

// Without a world, a server or an event name nothing is fired. The event goes to the character's
// own world when that is set (0 or above), otherwise to the zone's.
void ServerEventTrigger_c::Fire(const GameNetEvent_t& event, ServerObject_c* character, int32_t player) {
  GameServer_c* server = m_pWorld ? m_pWorld->m_pServer : nullptr;
  if (!server || event.m_szName[0] == '\0') return;
  auto* rules = dynamic_cast<GameServerCharacter_i*>(character);
  const int32_t world = character && character->m_iWorld >= 0 ? character->m_iWorld : m_iWorld;
  server->FireWorldEvent(event.m_szName, static_cast<uint32_t>(event.m_iArgument), world, rules, player);
}

void ServerEventTrigger_c::OnEnter(ServerObject_c* character) {
  // The newcomer's link does not exist yet, so any link here belongs to a character that was
  // inside before it.
  if (m_bGroup && m_pLinks) return;
  auto* rules = dynamic_cast<GameServerCharacter_i*>(character);
  const uint32_t id = rules ? rules->GetNetworkId() : 0xFFFFFFFFu;
  if (m_Fired.Lookup(id)) return;
  Fire(m_EnterEvent, character, ServerEventPlayer(rules));
  m_Fired.Insert(id, 1);
}

void ServerEventTrigger_c::OnLeave(ServerObject_c* character) {
  // The leaver's link has already gone back to the pool, so a link still here means that somebody
  // remains.
  if (m_bGroup && m_pLinks) return;
  auto* rules = dynamic_cast<GameServerCharacter_i*>(character);
  Fire(m_LeaveEvent, character, ServerEventPlayer(rules));
  m_Fired.Remove(rules ? rules->GetNetworkId() : 0xFFFFFFFFu);
}

void ServerEventTrigger_c::SendState(int32_t slot) {
  if (!m_bGroup || !m_pLinks) return;
  // New links are put in front, so the head is the character linked last. The ids in m_Fired are
  // not asked, because this repeats an event for one joining client.
  Fire(m_EnterEvent, m_pLinks->m_pCharacter, slot);
}

D3DXMATRIX ServerTriggerPlacement(const float (&position)[3], float degrees, float scale) {
  const float taken = std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
  D3DXMATRIX scaling;
  D3DXMatrixScaling(&scaling, taken, taken, taken);
  const D3DXMATRIX placement = ServerObjectPlacement(degrees, position);
  D3DXMATRIX transform;
  // The scale has to come first. With scale 2, no turn and position x 10, a local x of 1 lands at
  // 12; in the other order the position would be scaled as well and it would land at 22.
  D3DXMatrixMultiply(&transform, &scaling, &placement);
  return transform;
}

// For the rectangle (1, 1, 5, 5) and the zone (4, 4, 0, 0) the bounds are 0 to 4 on both axes, the
// clamped extents are 3 and 3, and the area is 9. A rectangle wholly beside the zone has both its
// corners clamped to the same edge, so that extent and the area are 0.
float ServerRectOverlapArea(const float (&rect)[4], const float (&zone)[4]) {
  const float lowX = std::fmin(zone[0], zone[2]), highX = std::fmax(zone[0], zone[2]);
  const float lowY = std::fmin(zone[1], zone[3]), highY = std::fmax(zone[1], zone[3]);
  auto clamp = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
  const float area = (clamp(rect[2], lowX, highX) - clamp(rect[0], lowX, highX)) *
                     (clamp(rect[3], lowY, highY) - clamp(rect[1], lowY, highY));
  return area >= 0.0f ? area : -area;
}
