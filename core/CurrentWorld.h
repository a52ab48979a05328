// CurrentWorld.h -- forward an operation on a world object to the current level world, if there
// is one. The world module keeps the current world; the core only declares these entry points so
// that lower layers can reach it without including the world's headers.
// Entry points: WorldAddObject, WorldRemoveObject, WorldUpdateObject, WorldDeleteObject,
//   WorldGetLandObjectAt, WorldReleaseLandObject.
#pragma once
#include <cstdint>

class SceneObject_c;

// Adds the object (the world keeps the caller's reference), takes it out again (dropping that
// reference), refiles it after a move, or deletes it for good (null is ignored).
void WorldAddObject(SceneObject_c* object);
void WorldRemoveObject(SceneObject_c* object);
void WorldUpdateObject(SceneObject_c* object);
void WorldDeleteObject(SceneObject_c* object);

// The land patch of tile (x, z) of the current world, holding one use of its tile until
// WorldReleaseLandObject; null without a world, outside its grid or where the tile has none.
SceneObject_c* WorldGetLandObjectAt(int32_t x, int32_t z);
// Gives a patch's tile use back; changed: its cells were written.
void WorldReleaseLandObject(SceneObject_c* patch, bool changed);
