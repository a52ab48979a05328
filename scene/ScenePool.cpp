// ScenePool.cpp -- pooled objects' memory back to their pool.
#include "scene/ScenePool.h"

#include "core/MemoryPool.h"
#include "core/Report.h"

void ScenePoolFree(StaticMemoryPool_c* pool, void* object) {
  if (!pool->Free(object)) FatalError("Not a StaticMemoryPool_T pointer");
}
