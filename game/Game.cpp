// Game.cpp -- the running game's map state.
#include "game/Game.h"

#include "gameui/PlayScreen.h"
#include "net/GameClient.h"
#include "net/GameNetMapMessages.h"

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
  if (!g_pGame->Pause(!pause)) return false;
  const int32_t count = g_pGame->m_iPauseCount;
  if ((pause && count == 1) || (!pause && count == 0)) {
    if (screen) screen->m_bPauseTextShown = pause;
    NetMsgFlag_t clock = {NET_MSG_TURN_CLOCK, static_cast<uint8_t>(pause ? 0 : 1)};
    if (g_pGameClient) g_pGameClient->SendMessage(&clock);
  }
  return true;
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
