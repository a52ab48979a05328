// Game.h -- the running game's map state: the current map, the change to another map, the game's
// pause counter and the game-over countdown, and the game's record in a stream.
//
// One game exists while the game module runs (ModuleGame_c; GameCreate and GameDestroy for a
// game without the module); GetGame is null otherwise. Loading a map runs its level script
// (MapLoading.h); a map change detaches the party, unloads the map, loads the next one and places
// the party at its portal. The portals the level placed on the current map are kept as entries,
// each with the object that shows its lock (a reference held). Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/String.h"
#include "gameui/GamePause.h"
#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class Serializeable_c;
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
  // The map-change countdown goes down by dt; when it drops below 0 the change starts
  // (StartMapChange) and the result is true.
  bool TravelStep(double dt);
  // The map of the name (no extension) when its marker file "<name>.bin" is known: the map's name
  // taken (31 characters), the play screen in its loading state, the level script "<name>.ls" run
  // and the level built, then the minimap made and the party tracked whatever the build gave;
  // false when the marker is missing or the script or the build fails.
  bool LoadMap(const char* name);
  // Everything the map put in the client goes: the timed screen effects, the play screen's
  // floating texts, the camera tracks, every pause, the objects of the game's classes (a party
  // member survives only when detached), the land's content, the load progress, the client
  // scripts' handlers, triggers and timed scripts, the minimap and the map's characters'
  // setups. The map name and the portals stay.
  void UnloadMap();
  // The party moves to the map at the portal: each member detached, the map unloaded and its
  // portals cleared, the map loaded (its name taken whatever the result) and each member placed at
  // the portal. A failed load leaves the game, drops the party, lowers the input block twice and
  // enters the main menu; false.
  bool MoveToMap(const char* mapName, const char* portalName);
  // A party member taken out of the world for a map change: the casts, effects, stunt men and
  // projectiles deleted, its links dropped, hidden and held by one more reference, out of the world
  // and out of the id table (its id kept for its return). False for null.
  bool DetachForMapChange(NPC_c* character);
  // The server's answer to a map-change request: the play screen in its loading state, the next
  // map (31 characters) and portal (63) kept, the change starting in 0.5 s; the loading music
  // starts, the mouse cursor hides and the client changes maps (game state 32).
  void RequestMapChange(const char* mapName, const char* portalName);
  // The countdown ended: the play screen's notices and floating texts go and it hides, the next
  // map's level script becomes the pending game path, the loading phase fades in over 0.4 s and
  // the party heads for the next map's portal (NavigateToPortal).
  void StartMapChange();
  // Places a party member that came with the map change: back in the id table under its own id,
  // at the portal's gate centre on this map (without a portal at the position given, else the
  // world's centre 2 units above the ground), settled, and its portals' locks shown. False for null.
  bool AddPlayerToTheMapPortal(const char* mapName, const char* portalName, const D3DXVECTOR4& position,
                               NPC_c* character);
  // The party's way to the portal: the actors' brains go to the server; on this map the members
  // move to the portal's gate (or the world's centre, 3 above the ground, without a portal); then,
  // unless the portal is not in the portal table, the input block goes up and the server is asked
  // for the move (message 90 with the portal's index, or -1). Nothing with an empty party.
  void NavigateToPortal(const char* mapName, const char* portalName);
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
  void UnlockPortalAnimated(const PortalRecord_t* portal) { LockPortalAnimated(portal, false); }

  String_T<32> m_szMapName;            // the current map
  String_T<32> m_szTargetMap;          // the next map of a requested change
  String_T<64> m_szTargetPortal;       // and its portal (may be empty)
  double m_dTravelCountdown = 0.0;     // seconds to the change's start; 0 when none
  int32_t m_iSavePauses = 0;           // the part of the pause counter raised by saves still unanswered
  double m_dGameOverCountdown = -1.0;  // seconds; below 0 while none runs
  int32_t m_iMapMoves = 0;             // the moves to another map so far
  GrowArray_T<GamePortalEntry_t, 32> m_Portals;
};

Game_c* GetGame();
// A new game with every field cleared (the one before goes), and its end.
Game_c* GameCreate();
void GameDestroy();

// The game's record: the label "Game_c", the map name (32 bytes), the number of portal entries
// (u32), then per entry its portal's row in the portal table (u32, -1 for none) and its box (two
// corners of four floats). Reading with a null game makes one; read entries are appended, without
// a land object, and an entry whose row is no portal's gives no entry. More entries than the
// bytes left is the stream's error.
void SerializeGame(Serializeable_c& stream, Game_c** game);

// (a + b) / 2, component by component.
D3DXVECTOR4 Vec4Midpoint(const D3DXVECTOR4& a, const D3DXVECTOR4& b);
