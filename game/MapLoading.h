// MapLoading.h -- the client's loading of a map: the level script run, the level built and the map
// taken by the game; the user interface's side of the server's map message, what is dropped of a
// map that failed, and the request of a map change.
//
// A map is known by its marker file "<map>.bin" (present, not read); its level script "<map>.ls"
// runs through the console command "exec", as that command's one argument. Main thread only.
#pragma once

// The land reset, the script's name kept in the land description, then the script (its file
// name, without folders) run through "exec"; the console's result.
bool RunLevelScript(const char* script);
// Builds the level the level script described: without a world false; else the land
// description's client script (when it names one), the landscape generation and the placement
// pass, which runs whatever the generation gave; the generation's result. A world the game made
// without a level (the demo landscape) is built on as it stands.
bool BuildLevel();
// The two steps of a map's load as Game_c::LoadMap runs them: RunLevelScript and BuildLevel
// (tests without a world put their own in place).
struct MapLoadSteps_t {
  bool (*m_pfnRunLevelScript)(const char* script);
  bool (*m_pfnBuildLevel)();
};
extern MapLoadSteps_t g_MapLoadSteps;
// Loads the map of the pending game path ("<map>.ls"): the running game is left and the game loads
// the map of the path's base name. On failure the game is left again, the map abandoned, the user
// input block lowered twice (each time only while raised) and the main menu entered; false.
bool StartMapLoading();
// A map that failed: the brain sets, the client variables, the map (Game_c::UnloadMap), the party
// and the portals go.
void AbandonMap();
// The play screen while a map loads or the party travels: the head-up display hidden in the game
// state and, from any state that shows no panel (outside 1..12), the loading state with the panels
// anchored, the map change marked and the minimap and clock hidden. Nothing without a play screen.
void PlayScreenEnterLoading();
// The client scripts' request to change maps: with a game client and a game, the server is asked
// (message 89 with the map and portal names, 255 characters each); it answers with its own 89,
// which reaches Game_c::RequestMapChange.
void SendBeforeNavigate(const char* mapName, const char* portalName);
