// Minimap_local.h -- the minimap's state and what its build, drawing and fog of war share inside
// the world folder.
#pragma once
#include <cstdint>

#include "HXWorld/Minimap.h"

class RenderDynamicTexture_c;
class SceneObject_c;
struct BoundingBox_t;
class RenderTarget_c;
class RenderTextureObject_c;
class RenderTexture_c;

struct MinimapState_t {
  bool m_bExists = false;
  RenderTexture_c* m_pTexture = nullptr;  // S x S, DXT1
  RenderTextureObject_c* m_pMask = nullptr;
  RenderTextureObject_c* m_pIcons = nullptr;
  float m_fWorldX = 0.0f;  // the world's extent, tiles x tile size
  float m_fWorldZ = 0.0f;
  int32_t m_iSize = 0;
  D3DXVECTOR4 m_vFocus{4, 0, 4, 1};
  // Left, top, width, height as fractions of the screen, and the two shading parameters.
  float m_afLayout[6] = {0.83f, 0.575f, 0.31f, 0.41f, 0.5f, 1.0f};
  MinimapIcon_t m_aIcons[MINIMAP_MAX_ICONS];
  int32_t m_iIconCount = 0;
};
extern MinimapState_t g_Minimap;

// How the snapshot draws an object in a pass (1 the map, 2 the buildings): not at all, as a flat
// rectangle (written out) or as its mesh. Small objects (squared half diagonal below the threshold)
// are drawn only when "minimap.sub" lists them to be, as rectangles at least one texel wide, or as
// meshes when neither side is narrower; large ones unless it lists them not to be.
enum MinimapShape_e { MINIMAP_SHAPE_NONE, MINIMAP_SHAPE_FLAT, MINIMAP_SHAPE_MESH };
MinimapShape_e MinimapClassifyObject(SceneObject_c* object, int pass, float threshold, float scaleX,
                                     float scaleY, float extentX, float extentZ, BoundingBox_t* rectangle);

// The target's pixels in a new block (the caller frees it), or null when the device was lost.
uint32_t* MinimapReadBackTarget(RenderTarget_c* target);
// The one-pixel border around the non-zero pixels of the S x S image: every inner pixel that is 0
// takes its first non-zero neighbour (the row above left to right, left, right, the row below).
void MinimapOutline(const uint32_t* buildings, uint32_t* out, int size);

// The fog texture made, the table cleared, the brush read, the display switched off.
void MinimapFogSetUp();
void MinimapFogReleaseTexture();
// Copies the table into the fog texture and binds it to stage 2.
void MinimapFogBindTexture();
// The brush from the bytes of "minimap_warfog.bin"; false (the brush all 0) when they are too few.
bool MinimapFogBrushFromBytes(const uint8_t* data, uint32_t size, uint8_t* brush);
// The texel of a world position: column then row, clamped in float (NaN as 0) to -64..320.
void MinimapFogTexel(const D3DXVECTOR4& position, int32_t* row, int32_t* column);
