// rmeshdraw.h -- mesh drawing: the three shared materials of its shadow, depth and solid passes.
#pragma once

class RenderObject_c;

// Creates the three materials (a repeated call releases the previous ones first).
void MeshDrawInit();
// Releases them; RenderShutdown calls it before the final release of all render objects.
void MeshDrawShutdown();
// The shadow (0), depth (1) and solid (2) material, or null.
RenderObject_c* MeshDrawGetMaterial(int pass);
