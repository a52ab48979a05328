// Minimap.h -- the minimap: a top-down picture of the whole map rendered once per map load, drawn
// every frame into the play screen's window around a focus, turned to the camera's heading, with
// icons and rim arrows, and the fog of war that records the explored parts of the map.
//
// Design: one process-wide minimap state. The tables of "minimap.sub" live from the world
// module's start to its stop; the map picture, the mask and icon textures and the fog texture
// from MinimapBuild (map load) to MinimapRelease. The play screen refills the icons each frame
// before MinimapDraw; the spectator camera sets the focus. The snapshot's landscape pass is the
// world view's own frame (WorldRender) from the minimap's camera. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

constexpr int MINIMAP_MAX_ICONS = 512;
constexpr int MINIMAP_FOG_SIZE = 256;
constexpr int MINIMAP_FOG_BRUSH = 48;
constexpr uint32_t MINIMAP_SNAPSHOT_FLAGS = 0x4300482;

struct MinimapIcon_t {
  D3DXVECTOR4 m_vPosition;  // world space
  uint32_t m_uColour;       // ARGB
  int32_t m_iKind;
  uint8_t m_bFogBound;  // follows the fog of war while its display is on
  uint8_t m_bClamped;   // written by the drawing: pulled onto the rim
  float m_fScreenX;     // written by the drawing: pixels, y up from the bottom
  float m_fScreenY;
};

// ---- Tables -------------------------------------------------------------------------------------
// Reads "minimap.sub": mesh names whose "is_draw" is true are drawn even when small, the others are
// not drawn even when large. False when the table cannot be opened (both lists stay empty).
bool MinimapTablesLoad();
void MinimapTablesFree();
// Whether the mesh name is in the drawn-small or in the not-drawn-large list.
bool MinimapDrawsSmall(const char* meshName);
bool MinimapSkipsLarge(const char* meshName);

// ---- Build and release --------------------------------------------------------------------------
// Renders the current world from above into the minimap texture, loads the mask and the icons and
// sets up the fog of war; nothing without a current world or a render device to draw with.
void MinimapBuild();
// Releases the textures, clears the exists flag and the icons.
void MinimapRelease();
bool MinimapExists();
// S: the map texture's edge in texels (0 without a minimap).
int MinimapGetSize();
// The edge S a world of the extent gets: the smallest power of two of at least 2 x WX, 64 to 2048.
int MinimapSizeFor(float extentX);

// ---- Layout, focus, icons -----------------------------------------------------------------------
// Position and size as fractions of the screen (y from the top), then the two shading parameters.
void MinimapSetLayout(float x, float y, float width, float height, float shade1, float shade2);
void MinimapSetFocus(const D3DXVECTOR4& focus);
const D3DXVECTOR4& MinimapGetFocus();
void MinimapIconsReset();
// False (the icon not listed) when 512 are listed already.
bool MinimapAddIcon(int32_t kind, uint32_t colour, bool fogBound, const D3DXVECTOR4& position);
int MinimapGetIconCount();
const MinimapIcon_t* MinimapGetIcon(int index);

// Draws the minimap and its icons when draw is true, turned to the heading (its x and z), and
// writes each icon's screen position and clamped flag. Nothing without a minimap or for a window
// smaller than 2 pixels.
void MinimapDraw(bool draw, const D3DXVECTOR4& heading);
// Per byte: b x (1 - t) + a x t, truncated.
uint32_t ColorLerp(uint32_t a, uint32_t b, float t);

// ---- Fog of war ---------------------------------------------------------------------------------
// Once per frame: reveals around the focus while the minimap exists and the focus is above y 1.
void MinimapFogUpdate();
// Raises the table around the position with the brush, faded towards the table's border.
void MinimapFogReveal(const D3DXVECTOR4& position);
// The table byte under the position; 0 outside the table.
uint8_t MinimapFogValueAt(const D3DXVECTOR4& position);
// 0 at the table's border up to 1 eight texels inside it (0 outside the table).
float MinimapFogEdgeFade(int32_t row, int32_t column);
float MinimapFogEdgeFadeAt(const D3DXVECTOR4& position);
// The byte is above 10, or non-zero where the edge fade is 0.
bool MinimapFogIsRevealedAt(const D3DXVECTOR4& position);
// The fog display switch: on at start, off after every build; nothing else turns it on.
void MinimapFogSetDisplay(bool on);
bool MinimapFogGetDisplay();
// The table and the brush, row by row (tests and the drawing).
const uint8_t* MinimapFogTable();
const uint8_t* MinimapFogBrush();
