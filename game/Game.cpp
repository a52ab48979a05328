// Game.cpp -- the running game's map state, its pause and the portals of its map.
#include "game/Game.h"

#include <cstring>

#include "core/Report.h"
#include "characters/PortalTable.h"
#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"
#include "scene/SceneCamera.h"
#include "scene/SceneMeshObject.h"

namespace {
Game_c* g_pGame = nullptr;
}  // namespace

bool Game_c::Pause(bool resume) {
  if (!resume) {
    ++m_iPauseCount;
    return true;
  }
  if (m_iPauseCount <= 0) return false;
  --m_iPauseCount;
  return true;
}

bool Game_c::TravelStep(double dt) {
  m_dTravelCountdown -= dt;
  if (m_dTravelCountdown >= 0.0) return false;
  MoveToMap(m_szTargetMap.Get(), m_szTargetPortal.Get());
  return true;
}

bool Game_c::MoveToMap(const char* mapName, const char* portalName) {
  if (!mapName || !mapName[0]) return false;
  m_szMapName = mapName;
  ++m_iMapMoves;
  return true;
}

bool GamePause(bool pause, const char* reason) {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!g_pGame || (screen && screen->m_bMapChange)) return false;
  // Nor does the game pause while the client loads a map or travels.
  if (pause && g_pGameClient && (g_pGameClient->m_iGameState & (GAME_STATE_LOADING | GAME_STATE_TRAVEL)))
    return false;
  if (!g_pGame->Pause(!pause)) return false;
  const int32_t count = g_pGame->m_iPauseCount;
  if ((pause && count == 1) || (!pause && count == 0)) {
    if (screen) screen->m_bPauseTextShown = pause;
    if (g_pGameClient) g_pGameClient->m_Clock.m_bRunning = !pause;
    NetMsgFlag_t clock = {NET_MSG_TURN_CLOCK, static_cast<uint8_t>(pause ? 0 : 1)};
    if (g_pGameClient) g_pGameClient->SendMessage(&clock);
  }
  return true;
}

namespace {
constexpr double kPortalLockFadeSeconds = 2.0;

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
  if (entry && entry->m_pObject) entry->m_pObject->FadeTo(locked ? 1.0f : 0.0f, 0.0);
}

void Game_c::LockPortalAnimated(const PortalRecord_t* portal, bool locked) {
  const GamePortalEntry_t* entry = FindPortalEntry(portal);
  if (!entry) return;
  if (entry->m_pObject) entry->m_pObject->FadeTo(locked ? 1.0f : 0.0f, kPortalLockFadeSeconds);
  SceneCamera_c* camera = SceneCameraFind(portal->m_szName);
  if (camera && camera->GetState() == SCENE_CAMERA_IDLE) camera->Activate();
}

Game_c* GetGame() { return g_pGame; }

Game_c* GameCreate() {
  GameDestroy();
  g_pGame = new Game_c;
  return g_pGame;
}

void GameDestroy() {
  delete g_pGame;
  g_pGame = nullptr;
}
