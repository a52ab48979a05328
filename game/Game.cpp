// Game.cpp -- the running game's map state, its pause, the portals of its map, the party's
// arrival through them and the game's record.
#include "game/Game.h"

#include <cstring>

#include "HXWorld/LandGrid.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/PortalStates.h"
#include "characters/PortalTable.h"
#include "core/CurrentWorld.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "core/String.h"
#include "game/ModuleGameTimeTrackers.h"
#include "gameui/InputBlock.h"
#include "rpg/rpgCharacterInfo.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "scene/SceneCamera.h"
#include "scene/SceneCameraState.h"
#include "scene/SceneMeshObject.h"

namespace {
Game_c* g_pGame = nullptr;
}  // namespace

bool Game_c::Pause(bool resume) { return GamePauseAdjust(!resume); }

namespace {
constexpr double kPortalLockFadeSeconds = 2.0;
// A portal state's lock shows on arrival in a hundredth of a second.
constexpr double kArrivalLockFadeSeconds = 0.01;
// The heights above the world's centre where a member stands without a portal: on arrival from
// another map, and moved within the map.
constexpr float kArrivalHeight = 2.0f;
constexpr float kWithinMapHeight = 3.0f;
// Without a portal, a member arriving at a given point is dropped from this far above its height.
constexpr float kGivenPointDrop = 32.0f;

// A portal's bars fade to the opacity, marked fading so that the scene's update moves them.
void FadePortalBars(SceneStaticMesh_c* bars, float opacity, double seconds) {
  if (!bars) return;
  bars->FadeTo(opacity, seconds);
  bars->m_uFlags |= SCENE_OBJECT_FADING;
}

D3DXVECTOR4 WorldCentreAbove(float height) {
  const D3DXVECTOR4 centre = LandGetCentreHeight();
  return D3DXVECTOR4(centre.x, centre.y + height, centre.z, 1.0f);
}

rpgCharacterInfo_c* RpgOf(NPC_c* character) {
  return dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData);
}

const PortalRecord_t* FindPortalWarning(const char* name) {
  const PortalRecord_t* portal = PortalInfoFind(name);
  if (!portal) Warning("Game_c::GetPortalBox: portal '%s' not found in xls", name);
  return portal;
}
}  // namespace

void Game_c::SetPortalInfo(const char* name, const D3DXVECTOR4& minimum, const D3DXVECTOR4& maximum,
                           SceneStaticMesh_c* object) {
  const PortalRecord_t* portal = FindPortalWarning(name);
  if (!portal) return;
  if (FindPortalEntry(portal)) {
    Warning("Game_c::SetPortalInfo(): adding portal '%s' for second time - not added (bad map?)", name);
    return;
  }
  if (object) object->AddRef();
  m_Portals.Push(GamePortalEntry_t{portal, minimum, maximum, object});
  if (!portal->m_bLocked && object) object->FadeTo(0.0f, 0.0);
}

const GamePortalEntry_t* Game_c::GetPortalBox(const char* name) {
  const PortalRecord_t* portal = FindPortalWarning(name);
  return portal ? FindPortalEntry(portal) : nullptr;
}

// An entry keeps the record it was made with: a reload of the portal table keeps that record
// alive but files a new one under the name, so the name matches an entry too.
const GamePortalEntry_t* Game_c::FindPortalEntry(const PortalRecord_t* portal) const {
  if (!portal) return nullptr;
  for (const GamePortalEntry_t& entry : m_Portals)
    if (entry.m_pPortal == portal || std::strcmp(entry.m_pPortal->m_szName, portal->m_szName) == 0)
      return &entry;
  return nullptr;
}

void Game_c::ClearPortals() {
  m_szMapName = "";
  for (GamePortalEntry_t& entry : m_Portals)
    if (entry.m_pObject) entry.m_pObject->Release();
  m_Portals.Free();
}

void Game_c::SetPortalLockVisual(const PortalRecord_t* portal, bool locked) {
  const GamePortalEntry_t* entry = FindPortalEntry(portal);
  if (entry) FadePortalBars(entry->m_pObject, locked ? 1.0f : 0.0f, 0.0);
}

void Game_c::LockPortalAnimated(const PortalRecord_t* portal, bool locked) {
  const GamePortalEntry_t* entry = FindPortalEntry(portal);
  if (!entry) return;
  FadePortalBars(entry->m_pObject, locked ? 1.0f : 0.0f, kPortalLockFadeSeconds);
  SceneCamera_c* camera = SceneCameraFind(portal->m_szName);
  if (camera && camera->GetState() == SCENE_CAMERA_IDLE) camera->Activate();
}

D3DXVECTOR4 Vec4Midpoint(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  return D3DXVECTOR4((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, (a.w + b.w) * 0.5f);
}

bool Game_c::AddPlayerToTheMapPortal(const char* mapName, const char* portalName, const D3DXVECTOR4& position,
                                     NPC_c* character) {
  if (!character) return false;
  character->MapChangePrepare();
  if (character->m_uMapChangeId != 0xFFFFFFFFu) {
    IdTableAddCharacter(character, character->m_uMapChangeId);
    character->m_uMapChangeId = 0xFFFFFFFFu;
  }
  D3DXVECTOR4 target;
  if (!portalName || !portalName[0]) {
    if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f)
      target = D3DXVECTOR4(position.x, character->GetScenePosition().y + kGivenPointDrop, position.z, 1.0f);
    else
      target = WorldCentreAbove(kArrivalHeight);
  } else {
    const PortalRecord_t* portal = FindPortalWarning(portalName);
    const GamePortalEntry_t* entry = FindPortalEntry(portal);
    if (entry) {
      target = Vec4Midpoint(entry->m_Minimum, entry->m_Maximum);
      target.w = 1.0f;
    } else {
      Warning("Game_c::AddPlayerToTheMapPortal(): no info (bbox) for portal '%s' (no portal on map '%s'?)",
              portalName, mapName);
      target = WorldCentreAbove(kArrivalHeight);
    }
  }
  character->m_uFlags &= ~SCENE_OBJECT_HIDDEN;
  if (character->m_bDetachedForMapChange) {
    // The reference its detachment took becomes the world's again.
    character->m_bDetachedForMapChange = 0;
    WorldAddObject(character);
  } else {
    character->EnterWorld();
  }
  character->PlaceAt(target);
  character->SettleOnGround();
  character->MapChangeEnd();
  character->m_bArrived = 1;
  // The locks this character knows of that differ from the table's show at once.
  if (rpgCharacterInfo_c* rpg = RpgOf(character))
    for (const PortalState_t& state : rpg->m_PortalStates) {
      const PortalRecord_t* portal = PortalInfoFindById(state.m_iPortal);
      if (!portal || (state.m_bLocked != 0) == (portal->m_bLocked != 0)) continue;
      if (std::strcmp(portal->m_szMapName, mapName ? mapName : "") != 0) continue;
      const GamePortalEntry_t* entry = FindPortalEntry(portal);
      if (entry) FadePortalBars(entry->m_pObject, state.m_bLocked ? 1.0f : 0.0f, kArrivalLockFadeSeconds);
    }
  return true;
}

void Game_c::NavigateToPortal(const char* mapName, const char* portalName) {
  if (PartyCount() == 0) return;
  SendActorBrains();
  const bool portalGiven = portalName && portalName[0];
  const PortalRecord_t* portal = portalGiven ? FindPortalWarning(portalName) : nullptr;
  // A portal the table lacks: no move and no request.
  if (portalGiven && !portal) return;
  if (mapName && std::strcmp(mapName, m_szMapName.Get()) == 0) {
    const GamePortalEntry_t* entry = FindPortalEntry(portal);
    // A portal of the table that this map did not place moves no one; the request still goes, so
    // the server's answer ends the change (and places the party near where it stands).
    if (!portalGiven || entry)
      for (int32_t i = 0; i < PartyCount(); ++i) {
        NPC_c* member = PartyMember(i);
        if (entry) {
          if (rpgCharacterInfo_c* rpg = RpgOf(member))
            if (PortalState_t* state = PortalStateGet(&rpg->m_PortalStates, portal)) state->m_bVisited = 1;
          D3DXVECTOR4 centre = Vec4Midpoint(entry->m_Minimum, entry->m_Maximum);
          centre.w = 1.0f;
          member->PlaceAt(centre);
        } else {
          member->PlaceAt(WorldCentreAbove(kWithinMapHeight));
        }
        member->SettleOnGround();
        member->m_bArrived = 1;
        if (member->IsInWorld()) WorldUpdateObject(member);
        member->MapChangeBegin();
        member->MapChangePrepare();
        member->MapChangeEnd();
      }
  }
  SetInputBlock(true);
  if (!g_pGameClient) return;
  NetMsgNavigateMapRequest_t request = {NET_MSG_NAVIGATE_MAP_REQUEST, portal ? portal->m_iIndex : -1};
  g_pGameClient->SendMessage(&request);
}

namespace {
// A box in a stream: the minimum corner, then the maximum, four floats each.
constexpr uint32_t kPortalEntryBytes = 4 + 2 * sizeof(D3DXVECTOR4);

void GameBody(Serializeable_c& stream, Game_c*& game) { SerializeGame(stream, &game); }
SerializerInstance_c<Game_c> g_GameSerializer("Game_c", GameBody);
}  // namespace

void SerializeGame(Serializeable_c& stream, Game_c** game) {
  if (!game) {
    stream.SetError();
    return;
  }
  if (stream.IsReading() && !*game) *game = new Game_c;
  Game_c* g = *game;
  stream.TransferLabel("Game_c");
  // The name's 32 bytes, zeroed past its end.
  char name[32] = {};
  StringCopyCut(name, g->m_szMapName.Get());
  stream.Transfer(name, sizeof(name));
  name[sizeof(name) - 1] = '\0';
  if (stream.IsReading()) g->m_szMapName = name;
  if (!stream.IsReading()) {
    uint32_t count = static_cast<uint32_t>(g->m_Portals.Count());
    stream.TransferValue(count);
    for (GamePortalEntry_t& entry : g->m_Portals) {
      int32_t index = entry.m_pPortal ? entry.m_pPortal->m_iIndex : -1;
      stream.TransferValue(index);
      stream.TransferValue(entry.m_Minimum);
      stream.TransferValue(entry.m_Maximum);
    }
    return;
  }
  const uint32_t count = stream.ReadU32();
  if (stream.HasError() || !stream.CheckCount(count, kPortalEntryBytes)) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    int32_t index = -1;
    D3DXVECTOR4 minimum, maximum;
    stream.TransferValue(index);
    stream.TransferValue(minimum);
    stream.TransferValue(maximum);
    if (stream.HasError()) return;
    // No record for -1 or a row the table lacks, and one entry per portal.
    const PortalRecord_t* portal = index == -1 ? nullptr : PortalInfoFindById(index);
    if (!portal || g->FindPortalEntry(portal)) continue;
    g->m_Portals.Push(GamePortalEntry_t{portal, minimum, maximum, nullptr});
  }
}

Game_c* GetGame() { return g_pGame; }

Game_c* GameCreate() {
  GameDestroy();
  g_pGame = new Game_c;
  // A new game starts running.
  GamePauseReset();
  return g_pGame;
}

void GameDestroy() {
  if (g_pGame) {
    GamePauseReset();
    if (UIPlayScreen_c* screen = GetPlayScreen()) screen->DropMenuPause();
  }
  delete g_pGame;
  g_pGame = nullptr;
}
