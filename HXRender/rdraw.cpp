// rdraw.cpp -- immediate-mode drawing: sections, states, primitives collected vertex by vertex and
// drawn through the two shared triangle buffers.
#include "HXRender/rdraw.h"

#include <cstring>

#include "HXRender/rdraw_local.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "core/FloatToInt.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "platform/d3dx/D3DXMath.h"

// Collects vertices in one global context and draws them through two dynamic Direct3D 9 vertex
// buffers. Texture, combiner, filtering and the keep-format flag wait in g_Draw until a draw reads
// them, while blend, depth, cull, address and transform settings are passed on at once.
// DrawVertex3, DrawReserve and DrawPrimEnd hand the collected list to DrawBuffer, which splits it
// when needed and gives each piece to DrawPiece to copy and draw. DrawInit has to run first, since
// without buffers DrawPiece draws nothing.
static const char* const kRenderSourceName = "HXRender\\rdraw";

DrawContext_t g_Draw;

namespace {

void ReleaseBuffer(RenderVertexBuffer_c*& buffer) {
  RenderObjectRelease(buffer);
  buffer = nullptr;
}

// How many primitives count vertices of the type make; an unknown type is fatal.
int PrimitiveCount(int type, int count) {
  // List types drop an incomplete tail by integer division, so 7 triangle-list vertices make 2
  // triangles. Strips and fans can go below zero, as 1 fan vertex gives -1, and DrawPiece raises
  // that to 0.
  switch (type) {
    case D3DPT_POINTLIST:
      return count;
    case D3DPT_LINELIST:
      return count / 2;
    case D3DPT_LINESTRIP:
      return count - 1;
    case D3DPT_TRIANGLELIST:
      return count / 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return count - 2;
    default:
      FatalError("Unknown primitive type '%d' in DrawBuffer()", type);
  }
}

// One piece of at most DRAW_MAX_VERTICES vertices: a head of `headCount` (the first vertex of a
// fan drawn in pieces) and a body, copied into the active triangle buffer and drawn.
void DrawPiece(int type, const DrawVertex_t* head, int headCount, const DrawVertex_t* body, int bodyCount) {
  int count = headCount + bodyCount;
  int primitives = PrimitiveCount(type, count);
  if (primitives < 0) primitives = 0;
  DrawSetUpStage0(false);
  if (!g_Draw.m_bKeepFormat) RenderSetFVF(DRAW_FVF);
  DrawRing_t& ring = g_Draw.m_Triangles;
  DWORD lockFlags = D3DLOCK_NOOVERWRITE;
  // The piece must fit behind the last one: with 4000 vertices used and 100 coming, 4100 passes
  // 4096, so the other buffer takes over from position 0. Discard hands back fresh memory there,
  // while no-overwrite promises Direct3D that the vertices of earlier draws stay untouched.
  if (ring.m_iPosition + count > DRAW_MAX_VERTICES) {
    ring.m_iActive = (ring.m_iActive + 1) % DRAW_TRIANGLE_BUFFERS;
    ring.m_iPosition = 0;
    lockFlags = D3DLOCK_DISCARD;
  }
  RenderVertexBuffer_c* buffer = g_Draw.m_apTriangleBuffers[ring.m_iActive];
  if (!buffer) return;
  auto* bits = static_cast<DrawVertex_t*>(buffer->Lock(ring.m_iPosition, count, lockFlags));
  // A failed lock drops the piece and does not advance the write position.
  if (!bits) return;
  if (headCount) std::memcpy(bits, head, sizeof(DrawVertex_t) * static_cast<size_t>(headCount));
  std::memcpy(bits + headCount, body, sizeof(DrawVertex_t) * static_cast<size_t>(bodyCount));
  buffer->Unlock();
  buffer->Bind(0, 0);
  int drawVBPos = ring.m_iPosition;
  int iPrimitiveCount = primitives;
  D3DPRIMITIVETYPE iPrim = static_cast<D3DPRIMITIVETYPE>(type);
  RENDER_DX(
      g_pD3DDevice->DrawPrimitive(iPrim, static_cast<UINT>(drawVBPos), static_cast<UINT>(iPrimitiveCount)));
  // Moving past the drawn vertices is what keeps the no-overwrite promise of the next lock.
  ring.m_iPosition += count;
}

// What a primitive drawn in pieces carries into its next piece, so that it keeps its shape: the
// incomplete primitive of a list, the last vertex of a line strip, the last two of a triangle
// strip (pieces end after an even count, so the winding order stays), the last of a fan (whose
// first vertex goes into every piece).
int CarriedVertices(int type, int drawn) {
  // After 4096 vertices a triangle list carries 4096 % 3 = 1 vertex and a line list none. Points,
  // in the default case, carry nothing either.
  switch (type) {
    case D3DPT_LINELIST:
      return drawn % 2;
    case D3DPT_TRIANGLELIST:
      return drawn % 3;
    case D3DPT_LINESTRIP:
      return 1;
    case D3DPT_TRIANGLESTRIP:
      return 2;
    case D3DPT_TRIANGLEFAN:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void DrawSetUpStage0(bool pointSprites) {
  // With caller-made stages nothing here is touched, neither the bound texture nor the filter.
  if (g_Draw.m_iCombiner == DRAW_COMBINE_CALLER && !pointSprites) return;
  int combiner = g_Draw.m_pTexture ? g_Draw.m_iCombiner : DRAW_COMBINE_DIFFUSE;
  DWORD colour = D3DTOP_SELECTARG2;
  DWORD alpha = D3DTOP_SELECTARG2;
  switch (combiner) {
    case DRAW_COMBINE_DIFFUSE:
      break;
    case DRAW_COMBINE_TEXTURE:
      colour = alpha = D3DTOP_SELECTARG1;
      break;
    case DRAW_COMBINE_MODULATE:
      colour = alpha = D3DTOP_MODULATE;
      break;
    case DRAW_COMBINE_MODULATE2X:
      // Only the colour is doubled: texture 0.5 times vertex 0.5 gives 0.5 for colour but 0.25 for
      // alpha.
      colour = D3DTOP_MODULATE2X;
      alpha = D3DTOP_MODULATE;
      break;
    default:
      if (pointSprites) FatalError("Unhandled draw texture combiner type in DrawPointSprite().");
      FatalError("Unhandled draw texture combiner type in DrawBuffer().");
  }
  if (g_Draw.m_pTexture) g_Draw.m_pTexture->Bind(0);
  RenderSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  RenderSetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Disabling stage 1 ends the cascade, so settings left in later stages have no effect.
  RenderSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  RenderSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  if (!pointSprites) RenderSetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  if (g_Draw.m_bFiltering)
    RenderSetTextureFilter(0, g_EngineSettings.m_iRFilter);
  else
    RenderSetPointFilter(0);
  RenderSetTextureStageState(0, D3DTSS_COLOROP, colour);
  RenderSetTextureStageState(0, D3DTSS_ALPHAOP, alpha);
}

// ---- Set-up and sections ------------------------------------------------------------------------

void DrawInit() {
  // Releasing first makes a repeated call replace the buffers instead of leaking them.
  DrawShutdown();
  for (RenderVertexBuffer_c*& buffer : g_Draw.m_apTriangleBuffers)
    buffer = RenderCreateVertexBuffer(DRAW_MAX_VERTICES, sizeof(DrawVertex_t), DRAW_FVF, true, false);
  for (RenderVertexBuffer_c*& buffer : g_Draw.m_apPointBuffers)
    buffer =
        RenderCreateVertexBuffer(DRAW_MAX_VERTICES, sizeof(DrawPointVertex_t), DRAW_POINT_FVF, true, true);
  g_Draw.m_pSnapshot = RenderCreateStateBlock();
}

// Can run twice, because each owned pointer is nulled after its release. The texture is only
// forgotten, as the context does not own it. Colour, combiner, filtering and the keep-format flag
// keep their values.
void DrawShutdown() {
  delete g_Draw.m_pSnapshot;
  g_Draw.m_pSnapshot = nullptr;
  for (RenderVertexBuffer_c*& buffer : g_Draw.m_apTriangleBuffers) ReleaseBuffer(buffer);
  for (RenderVertexBuffer_c*& buffer : g_Draw.m_apPointBuffers) ReleaseBuffer(buffer);
  g_Draw.m_Triangles = {};
  g_Draw.m_Points = {};
  // Left set, this would point into a released buffer and make DrawPointSpriteLock refuse later
  // locks.
  g_Draw.m_pPointLock = nullptr;
  g_Draw.m_iPointLockCount = 0;
  g_Draw.m_pTexture = nullptr;
  g_Draw.m_iPrimitive = DRAW_NO_SECTION;
  g_Draw.m_iCount = 0;
}

void DrawBegin() {
  g_Draw.m_iPrimitive = DRAW_NO_PRIMITIVE;
  g_Draw.m_iCount = 0;
  RenderBeginScene();
  RenderResetPixelShader();
  RenderRestoreStates(g_Draw.m_pSnapshot);
  // The two alpha settings come after the restore so that they win over what the snapshot holds.
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  g_Draw.m_bKeepFormat = false;
}

void DrawEnd() {
  if (g_Draw.m_iPrimitive == DRAW_NO_SECTION) return;
  // States set in this section come back with the next DrawBegin. Texture, combiner and filtering
  // need no snapshot, as they live in g_Draw.
  RenderSaveStates(g_Draw.m_pSnapshot);
  RenderEndScene();
  g_Draw.m_iPrimitive = DRAW_NO_SECTION;
  g_Draw.m_iCount = 0;
}

// Blending and alpha testing are not switched on here but in DrawBegin. The current colour,
// texture coordinates and the keep-format flag stay as they are.
void DrawSetDefaults() {
  g_Draw.m_pTexture = nullptr;
  g_Draw.m_iCombiner = DRAW_COMBINE_MODULATE;
  RenderSetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // With the greater-than test an alpha of 127 is rejected and 128 passes.
  RenderSetRenderState(D3DRS_ALPHAREF, 127);
  RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  DrawSetTransform(D3DTS_PROJECTION, nullptr);
  DrawSetTransform(D3DTS_VIEW, nullptr);
  DrawSetTransform(D3DTS_WORLD, nullptr);
  DrawSetTransform(D3DTS_TEXTURE0, nullptr);
  DrawSetTextureAddress(D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
  g_Draw.m_bFiltering = true;
}

// ---- States -------------------------------------------------------------------------------------

void DrawSetTexture(RenderTextureObject_c* texture) { g_Draw.m_pTexture = texture; }
void DrawSetTextureCombiner(int combiner) { g_Draw.m_iCombiner = combiner; }
void DrawSetBlendOp(DWORD op) { RenderSetRenderState(D3DRS_BLENDOP, op); }

void DrawSetBlendFunc(DWORD source, DWORD destination) {
  RenderSetRenderState(D3DRS_SRCBLEND, source);
  RenderSetRenderState(D3DRS_DESTBLEND, destination);
}

void DrawSetAlphaFunc(DWORD comparison) { RenderSetRenderState(D3DRS_ALPHAFUNC, comparison); }

void DrawSetAlphaRef(float fraction) {
  RenderSetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(FloatToInt(fraction * 255.0f)));
}

void DrawSetZFunc(DWORD comparison) { RenderSetRenderState(D3DRS_ZFUNC, comparison); }
void DrawSetZWrite(bool on) { RenderSetRenderState(D3DRS_ZWRITEENABLE, on ? TRUE : FALSE); }
void DrawSetCullMode(DWORD mode) { RenderSetRenderState(D3DRS_CULLMODE, mode); }
void DrawSetTransform(D3DTRANSFORMSTATETYPE kind, const D3DMATRIX* matrix) {
  RenderSetTransform(kind, matrix);
}

void DrawSetTextureAddress(DWORD u, DWORD v, DWORD w) {
  RenderSetSamplerState(0, D3DSAMP_ADDRESSU, u);
  RenderSetSamplerState(0, D3DSAMP_ADDRESSV, v);
  RenderSetSamplerState(0, D3DSAMP_ADDRESSW, w);
}

void DrawSetFiltering(bool on) { g_Draw.m_bFiltering = on; }
void DrawSetKeepVertexFormat(bool on) { g_Draw.m_bKeepFormat = on; }

// ---- Primitives and vertices --------------------------------------------------------------------

void DrawPrimBegin(int primitiveType) {
  // Vertices still collected from a primitive that was not ended are dropped undrawn.
  g_Draw.m_iPrimitive = primitiveType;
  g_Draw.m_iCount = 0;
}

void DrawColor(const uint32_t* argb) { g_Draw.m_uColor = *argb; }

void DrawColorARGB(uint32_t a, uint8_t r, uint8_t g, uint8_t b) {
  // Only a needs the mask, being wider than a byte: a = 0x1FF counts as 0xFF, and with r, g, b of
  // 0x10, 0x20, 0x30 the colour is 0xFF102030.
  g_Draw.m_uColor = (a & 0xFFu) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

void DrawColorAlphaRGB(uint32_t alpha, uint32_t rgb) { g_Draw.m_uColor = alpha << 24 | (rgb & 0xFFFFFFu); }

void DrawTexCoord(float u, float v) {
  g_Draw.m_fU = u;
  g_Draw.m_fV = v;
}

void DrawTexCoordv(const float* uv) { DrawTexCoord(uv[0], uv[1]); }

void DrawVertex3(float x, float y, float z) {
  // The list is drawn when vertex 4097 arrives, not when it becomes full, so a primitive of
  // exactly 4096 vertices is drawn once, by DrawPrimEnd.
  if (g_Draw.m_iCount >= DRAW_MAX_VERTICES) {
    // A full list is drawn rather than written past; the primitive goes on from what it needs.
    int type = g_Draw.m_iPrimitive;
    int count = g_Draw.m_iCount;
    DrawBuffer(type, g_Draw.m_aVertices, count);
    int carried = CarriedVertices(type, count);
    if (type == D3DPT_TRIANGLEFAN) {
      // The fan's first vertex is still in slot 0; the last drawn one joins it in slot 1, and the
      // next vertex completes a triangle.
      g_Draw.m_aVertices[1] = g_Draw.m_aVertices[count - 1];
      g_Draw.m_iCount = 2;
    } else {
      std::memmove(g_Draw.m_aVertices, g_Draw.m_aVertices + count - carried,
                   sizeof(DrawVertex_t) * static_cast<size_t>(carried));
      g_Draw.m_iCount = carried;
    }
  }
  g_Draw.m_aVertices[g_Draw.m_iCount++] = DrawVertex_t{x, y, z, g_Draw.m_uColor, g_Draw.m_fU, g_Draw.m_fV};
}

void DrawVertex2v(const float* xy) { DrawVertex3(xy[0], xy[1], 0.0f); }
void DrawVertexVec(const D3DXVECTOR4& v) { DrawVertex3(v.x, v.y, v.z); }

void DrawReserve(int n) {
  // Reserving a whole group keeps it in one batch: with 4092 collected, 4 more still fit, while 6
  // would reach 4098 and force the draw. Nothing is carried over, so a strip would break here.
  if (g_Draw.m_iCount + n <= DRAW_MAX_VERTICES) return;
  DrawBuffer(g_Draw.m_iPrimitive, g_Draw.m_aVertices, g_Draw.m_iCount);
  g_Draw.m_iCount = 0;
}

void DrawPrimEnd() {
  if (g_Draw.m_iCount > 0) DrawBuffer(g_Draw.m_iPrimitive, g_Draw.m_aVertices, g_Draw.m_iCount);
  g_Draw.m_iCount = 0;
  g_Draw.m_iPrimitive = DRAW_NO_PRIMITIVE;
}

void DrawBuffer(int primitiveType, const DrawVertex_t* vertices, int count) {
  if (count <= 0) return;
  PrimitiveCount(primitiveType, count);  // an unknown type is fatal before anything is drawn
  if (count <= DRAW_MAX_VERTICES) {
    DrawPiece(primitiveType, nullptr, 0, vertices, count);
    return;
  }
  // Pieces of whole primitives; each piece after the first starts with what the shape carries.
  bool fan = primitiveType == D3DPT_TRIANGLEFAN;
  int first = 0;
  int pieceEnd = DRAW_MAX_VERTICES;
  // Cut to whole primitives, a line piece stays at 4096 vertices and a triangle piece gets 4095.
  if (primitiveType == D3DPT_LINELIST) pieceEnd -= DRAW_MAX_VERTICES % 2;
  if (primitiveType == D3DPT_TRIANGLELIST) pieceEnd -= DRAW_MAX_VERTICES % 3;
  while (first < count) {
    int head = fan && first > 0 ? 1 : 0;
    int body = count - first < pieceEnd - head ? count - first : pieceEnd - head;
    DrawPiece(primitiveType, vertices, head, vertices + first, body);
    // The last piece must leave the loop here: stepping back by the carry would put a strip two
    // vertices before its end again and again.
    if (first + body >= count) break;
    // A strip of 5000 vertices draws 0 to 4095, then goes on at 4096 - 2 = 4094 with 906 vertices:
    // 4094 + 904 = 4998 triangles, as one strip would have. A fan goes on at 4095 with vertex 0 in
    // front.
    first += body - CarriedVertices(primitiveType, head + body);
  }
}

int DrawGetOpenPrimitive() { return g_Draw.m_iPrimitive; }
int DrawGetVertexCount() { return g_Draw.m_iCount; }
RenderTextureObject_c* DrawGetTexture() { return g_Draw.m_pTexture; }
