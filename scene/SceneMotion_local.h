// SceneMotion_local.h -- what the rigid bodies' files share: the pools and the class masks of
// their queries.
#pragma once
#include <cstdint>

class StaticMemoryPool_c;

// The pools of box bodies and of their point arrays; null while the scene module is stopped.
StaticMemoryPool_c* SceneMotionBoxPool();
StaticMemoryPool_c* SceneMotionPointPool();

// The collision classes a box body's contacts test: "hx_dirsign", "hx_mover", "hx_lever",
// "hx_container", "building", "staticmesh", "mesh" and "landobject", looked up by name once per
// start of the pools (a class not registered adds nothing).
uint32_t SceneMotionBoxClassMask();
// Every class but "actor", for sphere bodies, looked up alike.
uint32_t SceneMotionSphereClassMask();

// Box bodies alive.
extern int32_t g_iSceneMotionBoxCount;
