// ScenePool.h -- giving a pooled scene object's memory back to its pool.
//
// Pooled classes (sound emitters, particle objects) override Destroy: they run their destructor,
// then return the memory to whichever group of their pool holds it. Main thread only.
#pragma once

class StaticMemoryPool_c;

// Returns the memory to the pool group that holds it; memory none of the pool's groups holds is
// fatal: "Not a StaticMemoryPool_T pointer".
void ScenePoolFree(StaticMemoryPool_c* pool, void* object);
