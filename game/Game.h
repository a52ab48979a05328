// Game.h -- the running game's map state: the current map, the travel to another map, the game's
// pause counter and the game-over countdown.
//
// One game exists from GameCreate (a game starts) to GameDestroy; GetGame is null otherwise. The
// map loading itself is still to come: moving to a map records the move and takes the map's name.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class Game_c {
 public:
  // Pausing raises the pause counter; resuming lowers it while above 0. True when it changed.
  bool Pause(bool resume);
  // The travel countdown goes down by dt; when it drops below 0 the party moves to the target map
  // and portal (MoveToMap) and the result is true.
  bool TravelStep(double dt);
  // Moves the party to the map at the portal; false for an empty map name.
  bool MoveToMap(const char* mapName, const char* portalName);
  bool IsGameOverCountdownRunning() const { return m_dGameOverCountdown >= 0.0; }

  String_T<32> m_szMapName;  // the current map
  String_T<32> m_szTargetMap;
  String_T<64> m_szTargetPortal;
  double m_dTravelCountdown = 0.0;  // seconds
  int32_t m_iPauseCount = 0;
  int32_t m_iSavePauses = 0;           // the part of the pause counter raised by saves still unanswered
  double m_dGameOverCountdown = -1.0;  // seconds; below 0 while none runs
  int32_t m_iMapMoves = 0;
};

// The game's pause: pausing raises the game's pause counter, releasing lowers it while above 0.
// The first pause stops the server's clock and shows "pause_text", the last release starts the
// clock again and clears it. Refused (false, nothing changes) without a game or during a map
// change; true when the counter changed. The reason names the caller.
bool GamePause(bool pause, const char* reason);

Game_c* GetGame();
Game_c* GameCreate();
void GameDestroy();
