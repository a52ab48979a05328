// Game.h -- the running game's map state: the current map, the travel to another map, the game's
// pause counter and the game-over countdown.
//
// One game exists from GameCreate (the application's start) to GameDestroy; GetGame is null
// otherwise. Loading a map runs its level script (MapLoading.h); moving to another map still only
// records the move and takes the map's name.
// The portals the level placed on the current map are kept as entries, each with the object that
// shows its lock (a reference held). Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "platform/d3dx/D3DXMath.h"

struct PortalRecord_t;
class SceneStaticMesh_c;

// A portal of the current map: its record, its gate box and the object showing its lock.
struct GamePortalEntry_t {
  const PortalRecord_t* m_pPortal;
  D3DXVECTOR4 m_Minimum;
  D3DXVECTOR4 m_Maximum;
  SceneStaticMesh_c* m_pObject;  // one reference held, or null
};

class Game_c {
 public:
  Game_c() = default;
  Game_c(const Game_c&) = delete;
  Game_c& operator=(const Game_c&) = delete;
  ~Game_c() { ClearPortals(); }

  // Pausing raises the pause counter; resuming lowers it while above 0. True when it changed.
  bool Pause(bool resume);
  // The travel countdown goes down by dt; when it drops below 0 the party moves to the target map
  // and portal (MoveToMap) and the result is true.
  bool TravelStep(double dt);
  // The map of the name (no extension) when its marker file "<name>.bin" is known: the map's name
  // taken (31 characters), the play screen in its loading state, the level script "<name>.ls" run
  // and the level built; false when the marker is missing or the script or the build fails.
  bool LoadMap(const char* name);
  // Moves the party to the map at the portal; false for an empty map name.
  bool MoveToMap(const char* mapName, const char* portalName);
  bool IsGameOverCountdownRunning() const { return m_dGameOverCountdown >= 0.0; }

  // A portal the level placed: refused with a warning for a name the portal table lacks or a
  // portal entered twice. An open portal's object turns invisible at once.
  void SetPortalInfo(const char* name, const D3DXVECTOR4& minimum, const D3DXVECTOR4& maximum,
                     SceneStaticMesh_c* object);
  // The entry of the named portal (a warning for a name the table lacks), or null.
  const GamePortalEntry_t* GetPortalBox(const char* name);
  const GamePortalEntry_t* FindPortalEntry(const PortalRecord_t* portal) const;
  // The map name and every entry go (their objects released).
  void ClearPortals();
  // The portal's object shows the lock at once (visible locked, invisible open).
  void SetPortalLockVisual(const PortalRecord_t* portal, bool locked);
  // The object fades in (lock) or out (unlock) over 2 seconds, and the portal's camera shot,
  // named as the portal, starts when it is idle.
  void LockPortalAnimated(const PortalRecord_t* portal, bool locked);

  String_T<32> m_szMapName;  // the current map
  String_T<32> m_szTargetMap;
  String_T<64> m_szTargetPortal;
  double m_dTravelCountdown = 0.0;  // seconds
  int32_t m_iPauseCount = 0;
  int32_t m_iSavePauses = 0;           // the part of the pause counter raised by saves still unanswered
  double m_dGameOverCountdown = -1.0;  // seconds; below 0 while none runs
  int32_t m_iMapMoves = 0;
  GrowArray_T<GamePortalEntry_t, 32> m_Portals;
};

// The game's pause: pausing raises the game's pause counter, releasing lowers it while above 0.
// The first pause stops the server's clock and shows "pause_text", the last release starts the
// clock again and clears it; the client's clock stops and runs with it. Refused (false, nothing
// changes) without a game or during a map change, and a pause while the client loads or travels;
// true when the counter changed. The reason names the caller.
bool GamePause(bool pause, const char* reason);

Game_c* GetGame();
Game_c* GameCreate();
void GameDestroy();
