// WeaponTrailPool.h -- the pool "trailpool" of the weapon trails' nodes: one group of 64-byte
// items, 65,536 to a page.
//
// The game's misc module makes it at its start and frees it at its stop; null in between.
// Main thread only.
#pragma once

class StaticMemoryPool_c;

constexpr int kWeaponTrailNodeSize = 64;
constexpr int kWeaponTrailNodesPerPage = 65536;

void WeaponTrailPoolCreate();
void WeaponTrailPoolFree();
StaticMemoryPool_c* WeaponTrailPool();
