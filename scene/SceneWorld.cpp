// SceneWorld.cpp -- the current scene world.
#include "scene/SceneWorld.h"

SceneWorld_c* g_pSceneWorld = nullptr;
