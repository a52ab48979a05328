// rdraw.h -- immediate-mode drawing: small batches of primitives fed vertex by vertex, and point
// sprites written straight into dynamic buffers.
//
// Design: one module-wide context for the interface, fonts, the minimap, the screen passes,
// particles and the movie player. A section (DrawBegin ... DrawEnd) brackets the device's scene
// and keeps its render states in a snapshot of the state cache from one section to the next;
// inside it a primitive (DrawPrimBegin ... DrawPrimEnd) collects immediate vertices, each with the
// current colour and texture coordinates, and draws them with the current texture and combiner.
// Vertices go to two dynamic buffers of 4096 used in turn, appended to with no-overwrite locks
// and switched with a discarding lock when full, so the driver never waits on a buffer in use;
// point sprites rotate through sixteen such buffers. A batch larger than a buffer is drawn in
// pieces that keep the primitive's shape. Buffers and snapshot live from DrawInit to
// DrawShutdown. Main thread only, inside a frame.
#pragma once
#include <cstdint>

#include "platform/d3d9/D3D9.h"

class RenderTextureObject_c;
struct D3DXVECTOR4;

constexpr int DRAW_MAX_VERTICES = 4096;
constexpr int DRAW_POINT_SPRITE_BUFFERS = 16;

// The fixed-function formats of the two paths.
constexpr DWORD DRAW_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;         // 322
constexpr DWORD DRAW_POINT_FVF = D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE;  // 98

// An immediate vertex: position, ARGB colour (alpha in the top byte), one texture coordinate set.
struct DrawVertex_t {
  float x, y, z;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(DrawVertex_t) == 24, "the layout of format 322");

// A point-sprite vertex: position, point size, ARGB colour.
struct DrawPointVertex_t {
  float x, y, z;
  float size;
  uint32_t color;
};
static_assert(sizeof(DrawPointVertex_t) == 20, "the layout of format 98");

// Texture combiners of stage 0.
enum DrawCombiner_e {
  DRAW_COMBINE_DIFFUSE = 0,     // vertex colour only; also whenever no texture is set
  DRAW_COMBINE_TEXTURE = 1,     // texture only
  DRAW_COMBINE_MODULATE = 2,    // texture times vertex colour
  DRAW_COMBINE_MODULATE2X = 3,  // the same, colour doubled
  DRAW_COMBINE_CALLER = 4,      // the caller set up the stages itself (triangle path only)
};

// The open primitive when no section is open, and when a section is open without a primitive.
constexpr int DRAW_NO_SECTION = -2;
constexpr int DRAW_NO_PRIMITIVE = -1;

// ---- Set-up and sections ------------------------------------------------------------------------
// The two triangle buffers, the sixteen point-sprite buffers and the state snapshot.
void DrawInit();
void DrawShutdown();
// Opens a section: BeginScene, no pixel shader, the snapshot's states, alpha blending and alpha
// testing on, the keep-vertex-format flag cleared.
void DrawBegin();
// Saves the states into the snapshot and calls EndScene; without an open section nothing. An
// open primitive is not drawn.
void DrawEnd();
// No texture, combiner 2, source-alpha blending, alpha test greater than 127, depth test less
// with writes, clockwise culling, identity transforms, wrap addressing, filtering on.
void DrawSetDefaults();

// ---- States -------------------------------------------------------------------------------------
void DrawSetTexture(RenderTextureObject_c* texture);
void DrawSetTextureCombiner(int combiner);
void DrawSetBlendOp(DWORD op);
void DrawSetBlendFunc(DWORD source, DWORD destination);
void DrawSetAlphaFunc(DWORD comparison);
// The fraction 0..1 times 255, truncated.
void DrawSetAlphaRef(float fraction);
void DrawSetZFunc(DWORD comparison);
void DrawSetZWrite(bool on);
void DrawSetCullMode(DWORD mode);
// Straight to the device; null is the identity.
void DrawSetTransform(D3DTRANSFORMSTATETYPE kind, const D3DMATRIX* matrix);
void DrawSetTextureAddress(DWORD u, DWORD v, DWORD w);
// On: stage 0 filters with the configured quality; off: point sampling.
void DrawSetFiltering(bool on);
// On: drawing keeps the caller's vertex shader and format.
void DrawSetKeepVertexFormat(bool on);

// ---- Primitives and vertices --------------------------------------------------------------------
// A Direct3D primitive type 1-6; empties the vertex list.
void DrawPrimBegin(int primitiveType);
void DrawColor(const uint32_t* argb);
// a from the low byte of its value; r, g, b bytes.
void DrawColorARGB(uint32_t a, uint8_t r, uint8_t g, uint8_t b);
// alpha in the top byte, the low 24 bits of rgb below it.
void DrawColorAlphaRGB(uint32_t alpha, uint32_t rgb);
void DrawTexCoord(float u, float v);
void DrawTexCoordv(const float* uv);
// Append one vertex with the current colour and texture coordinates. A full list of 4096 is drawn
// first and the primitive goes on with what its shape needs of the drawn vertices.
void DrawVertex3(float x, float y, float z);
void DrawVertex2v(const float* xy);
void DrawVertexVec(const D3DXVECTOR4& v);
// When the collected vertices plus n would pass 4096, draws them now and empties the list; the
// primitive stays open (meant for list primitives).
void DrawReserve(int n);
// Draws what was collected; no primitive is open afterwards.
void DrawPrimEnd();
// Draws count vertices from any array; 0 does nothing. More than 4096 are drawn in pieces of
// whole primitives (strips and fans keep their shape across the pieces).
void DrawBuffer(int primitiveType, const DrawVertex_t* vertices, int count);

// ---- Point sprites ------------------------------------------------------------------------------
// Stage 0 as DrawBuffer sets it (combiners 0-3) and, unless the format is kept, format 98.
void DrawPointSprite();
// A write pointer for count vertices in the active point-sprite buffer; null for a count outside
// 1..4096 or while the device is away.
DrawPointVertex_t* DrawPointSpriteLock(int count);
// Unlocks the active buffer and draws count points of the last lock (never more than it gave).
void DrawPointSpriteDraw(DrawPointVertex_t* vertices, int count);

// ---- What the context holds (tests and the drawing code's own checks) ---------------------------
// The open primitive: a type, DRAW_NO_PRIMITIVE or DRAW_NO_SECTION.
int DrawGetOpenPrimitive();
int DrawGetVertexCount();
RenderTextureObject_c* DrawGetTexture();
