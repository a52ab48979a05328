// MapLoading.h -- the client's loading of a map: the level script run, the level built and the map
// taken by the game; the user interface's side of the server's map message, and what is dropped of
// a map that failed.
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
// Loads the map of the pending game path ("<map>.ls"): the running game is left and the game loads
// the map of the path's base name. On failure the game is left again, the map abandoned, the user
// input block lowered twice (each time only while raised) and the main menu entered; false.
bool StartMapLoading();
// A map that failed: the brain sets, the client variables, the party and the portals go.
void AbandonMap();
// The play screen while a map loads or the party travels: the head-up display hidden in the game
// state and, from any state that shows no panel (outside 1..12), the loading state with the panels
// anchored, the map change marked and the minimap and clock hidden. Nothing without a play screen.
void PlayScreenEnterLoading();
// The server's word that the party travels to the map and portal: the play screen enters its
// loading state, the game keeps the target map (31 characters) and portal (63) and the travel
// starts in 0.5 s, the loading music starts, the mouse cursor is hidden and the client travels
// (game state 32).
void BeginNavigation(const char* mapName, const char* portalName);
