// CurrentWorld.h -- forward an operation on a world object to the current world, if there is one.
//
// The world module keeps the current world; the core only declares these four entry points so
// that lower layers can reach it without including the world's headers.
#pragma once

class SceneObject_c;

void WorldAddObject(SceneObject_c* object);
void WorldRemoveObject(SceneObject_c* object);
void WorldUpdateObject(SceneObject_c* object);
void WorldDeleteObject(SceneObject_c* object);
