// Game.cpp -- the running game's map state.
#include "game/Game.h"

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
