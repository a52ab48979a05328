// MapLoading.h -- the client's loading of a map: the level script run, the level built and the map
// taken by the game; the user interface's side of the server's map message, and what is dropped of
// a map that failed.
//
// A map is known by its marker file "<map>.bin" (present, not read); its level script "<map>.ls"
// runs through the console command "exec", as that command's one argument. Main thread only.
#pragma once

// The level script, when a file has its name; false otherwise or when the script fails.
bool RunLevelScript(const char* script);
// Builds the level the level script described. Level building is still to come: the landscape the
// game made at start (the demo world) is the map's world, so there is nothing more to build.
bool BuildLevel();
// Loads the map of the pending game path ("<map>.ls"): the running game is left and the game loads
// the map of the path's base name. On failure the game is left again, the map abandoned, the user
// input block lowered twice (each time only while raised) and the main menu entered; false.
bool StartMapLoading();
// A map that failed: the brain sets, the client variables, the party and the portals go.
void AbandonMap();
