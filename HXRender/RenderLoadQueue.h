// RenderLoadQueue.h -- the render module's background load queue, as the device layer calls it.
//
// The queue belongs to the render module of the world layer, which defines these; the device
// layer only stops it before device resources go and destroys it at shutdown.
// Entry points: RenderLoadQueueStop, RenderLoadQueueDestroy.
#pragma once

// Suspends the loader thread and empties the request and result arrays.
void RenderLoadQueueStop();
// Releases the textures the queue still holds, its lock and its arrays.
void RenderLoadQueueDestroy();
