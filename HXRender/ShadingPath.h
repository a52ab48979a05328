// ShadingPath.h -- the shading path: which family of shader variants the device runs.
//
// Chosen at every device creation from the device's shader versions, its vendor and the "r_path"
// setting: -1 no shader support, 0 "ps11", 1 "ps14", 2 "ps20", 3 "ps20x", 4 "ps30nv". It indexes
// every material kind's variant tables and pass counts; when a new device ends up on another path
// while the material system runs, the kinds' tables are built again for it. On a first start (or
// with "-autodetect") the video-card table "videocards.lst" and the video memory choose the path
// and the quality settings. Main thread only.
#pragma once
#include "platform/d3d9/D3D9.h"

constexpr int RENDER_SHADING_PATHS = 5;

// Called by RenderSetVideoMode once the device exists (or failed to). An "r_path" naming no path,
// or one the device cannot run, is fatal: "unknown r_path '%s'".
void RenderChooseShadingPath(const D3DADAPTER_IDENTIFIER9* identifier, const D3DCAPS9* caps);
int RenderGetShadingPath();
int RenderGetBestShadingPath();
// The low 16 bits of the driver version's low word.
int RenderGetDriverBuild();
// A GeForce card: vendor 0x10DE, or "geforce" in its description in any case.
bool RenderIsGeForce();
// The "r_path" name of a path 0-4, else null.
const char* RenderShadingPathName(int path);

// The first-start settings detection; true when it changed the shading path.
bool RenderAutodetectSettings();
