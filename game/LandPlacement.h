// LandPlacement.h -- the land of a map emptied before its level script runs, and the placement pass
// that settles everything on the land once the level is generated: buried objects go, the walkable
// heights and the buildings' waypoints are marked in the navigation grid, the land is finished and
// the characters stand on it.
//
// A world the game made by other means than a level (the demo landscape) keeps its land and
// objects through LandReset: only the level builder's state is emptied then. Main thread only.
#pragma once
#include <cstdint>

struct BoundingBox_t;
class SceneObject_c;
class SceneTile_c;

// Empties the map content of the land: the navigation grid, the place tags, what the level builder
// queued and its sound emitters; for the level's own world also its objects, landscape textures and
// (while it is generated) its land cells. Nothing without a world.
void LandReset();
// The placement pass once the level is generated (also after a failed generation).
void PlaceLandObjects();
// Deletes from the world the objects filed in the tile under a class of the mask that have a box,
// are no character ("actor") or mover ("hx_mover"), no container or lever filed under an id (the
// game server holds its twin), are not the main building of their building, and lie buried; the
// count deleted.
int32_t DeleteBuriedObjects(SceneTile_c* tile, uint32_t classMask);
// A box that touches no land object and whose top lies below the land at its upper corner.
bool ObjectIsBuried(const BoundingBox_t& box);
// Calls the function on every object of the class in the current world, each held by one more
// reference during the call (and destroyed when the call's release drops the last).
void ForEachClassObject(const char* className, void (*function)(SceneObject_c* object));
