// rdraw_sprites.cpp -- point sprites written straight into a ring of sixteen dynamic buffers.
#include "HXRender/rdraw.h"
#include "HXRender/rdraw_local.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rshaders.h"

// Lets a caller write point vertices directly into a locked buffer and then draws them.
// DrawPointSpriteLock hands out the range, DrawPointSpriteDraw closes that lock and draws, and
// DrawPointSprite sets up stage 0 and the format, so it belongs before the draw. The lock, its
// size and the ring live in g_Draw, and only one lock can be open.
static const char* const kRenderSourceName = "HXRender\\rdraw";

void DrawPointSprite() {
  DrawSetUpStage0(true);
  if (!g_Draw.m_bKeepFormat) RenderSetFVF(DRAW_POINT_FVF);
}

DrawPointVertex_t* DrawPointSpriteLock(int count) {
  if (count <= 0 || count > DRAW_MAX_VERTICES || g_Draw.m_pPointLock) return nullptr;
  DrawRing_t& ring = g_Draw.m_Points;
  DWORD lockFlags = D3DLOCK_NOOVERWRITE;
  if (ring.m_iPosition + count > DRAW_MAX_VERTICES) {
    ring.m_iActive = (ring.m_iActive + 1) % DRAW_POINT_SPRITE_BUFFERS;
    ring.m_iPosition = 0;
    lockFlags = D3DLOCK_DISCARD;
  }
  RenderVertexBuffer_c* buffer = g_Draw.m_apPointBuffers[ring.m_iActive];
  if (!buffer) return nullptr;
  g_Draw.m_pPointLock = static_cast<DrawPointVertex_t*>(buffer->Lock(ring.m_iPosition, count, lockFlags));
  g_Draw.m_iPointLockCount = g_Draw.m_pPointLock ? count : 0;
  return g_Draw.m_pPointLock;
}

void DrawPointSpriteDraw(DrawPointVertex_t* vertices, int count) {
  // A count of 0 draws nothing but still closes the lock, so the next lock can open.
  if (!vertices || vertices != g_Draw.m_pPointLock) return;
  if (count < 0) count = 0;
  if (count > g_Draw.m_iPointLockCount) count = g_Draw.m_iPointLockCount;
  DrawRing_t& ring = g_Draw.m_Points;
  RenderVertexBuffer_c* buffer = g_Draw.m_apPointBuffers[ring.m_iActive];
  buffer->Unlock();
  g_Draw.m_pPointLock = nullptr;
  g_Draw.m_iPointLockCount = 0;
  if (count == 0) return;
  buffer->Bind(0, 0);
  int drawVBPos_PS = ring.m_iPosition;
  int iCount = count;
  RENDER_DX(g_pD3DDevice->DrawPrimitive(D3DPT_POINTLIST, static_cast<UINT>(drawVBPos_PS),
                                        static_cast<UINT>(iCount)));
  // Advances by the points drawn, not by those locked: after a lock of 100 and a draw of 60 the
  // next lock starts 60 further and reuses the other 40 places.
  ring.m_iPosition += count;
}
