// MeshModule.h -- the start and stop of the mesh system, run by the render module.
//
// The start registers the mesh script commands and the tile visibility commands, reads the
// mesh-part table, fills the vertex format table and sets up the mesh instance pools; mesh drawing's
// three shared materials (shadow, depth and solid kinds) are the render layer's (MeshDrawGetMaterial),
// made and released with the device. The stop frees the part tables; the instance pools go after the
// render layer's shutdown, which destroys every instance left (MeshInstancePoolsShutdown).
#pragma once

void MeshModuleInit();
void MeshModuleShutdown();
