// MeshInstance_local.h -- the mesh instance pools as the instances use them.
#pragma once
#include <cstddef>

// An item of the instance pool (or of the general allocator without pools).
void* MeshInstanceAlloc();
void MeshInstanceFree(void* instance);
// An array of the "meshinstdata" pool (or of the general allocator); a request past the largest
// group is the pool's fatal error.
void* MeshInstanceArrayAlloc(size_t size);
void MeshInstanceArrayFree(void* array);
// Counts instances made (+1) and destroyed (-1).
void MeshInstanceCountLive(int change);
