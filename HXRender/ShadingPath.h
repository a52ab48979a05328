// ShadingPath.h -- the shading path: which family of shader variants the device runs.
//
// Chosen at every device creation from the device's shader versions: -1 no shader support, 0
// "ps11", 1 "ps14", 2 "ps20", 3 "ps20x", 4 "ps30nv". Main thread only.
#pragma once
#include "platform/d3d9/D3D9.h"

// Called by RenderSetVideoMode once the device exists (or failed to).
void RenderChooseShadingPath(const D3DADAPTER_IDENTIFIER9* identifier, const D3DCAPS9* caps);
int RenderGetShadingPath();
int RenderGetBestShadingPath();
// The low 16 bits of the driver version's low word.
int RenderGetDriverBuild();
// A GeForce card: vendor 0x10DE, or "geforce" in its description in any case.
bool RenderIsGeForce();

// The first-start settings detection; true when it changed the shading path.
bool RenderAutodetectSettings();
