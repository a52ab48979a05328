// FramePictureKinds.cpp -- the picture's variants: video, tiled, scrolling and multi-set
// pictures, and the filled rectangle.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "HXRender/rdraw.h"
#include "HXRender/rvideo.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "platform/d3dx/D3DXMath.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/UIMousePointer.h"

namespace {
// Draws the special kinds of frame picture and the plain filled rectangle. Videos, scrolling
// pictures and multi-set pictures leave the quad to the picture base and change only what goes
// into it: the playback of the texture, moving coordinates, or another texture with its own
// coordinates. A tiled picture draws each tile as a strip of its own, while filled rectangles add
// vertices to a shared triangle list. For those rectangles BeginDraw, PrepareDraw, Update and
// EndDraw must run in that order, since Update relies on the list that PrepareDraw opened or
// continued.
RenderVideoTexture_c* VideoOf(RenderTextureObject_c* texture) {
  return texture ? dynamic_cast<RenderVideoTexture_c*>(texture) : nullptr;
}

// Both coordinates of a pair wrap back into 0..1 together, and only when both left it.
void WrapPair(float* a, float* b) {
  // Moving both by 1 keeps their span: 1.1 and 1.3 become 0.1 and 0.3, while 0.9 and 1.1 stay,
  // since only one has passed 1.
  if (*a < 0.0f && *b < 0.0f) {
    *a += 1.0f;
    *b += 1.0f;
  } else if (*a > 1.0f && *b > 1.0f) {
    *a -= 1.0f;
    *b -= 1.0f;
  }
}
}  // namespace

void FrameVideo_c::ApplyProperties() {
  // A texture that is missing or is not a video leaves this without effect, as in Resume and
  // Pause.
  if (RenderVideoTexture_c* video = VideoOf(m_pTexture)) video->SetLoop(m_bCycled);
}

void FrameVideo_c::Resume() {
  if (RenderVideoTexture_c* video = VideoOf(m_pTexture)) video->Pause(false);
}

void FrameVideo_c::Pause() {
  if (RenderVideoTexture_c* video = VideoOf(m_pTexture)) video->Pause(true);
}

// Each tile closes its own strip in Update, so there is no open list to end here.
void FrameTiledPicture_c::EndDraw() { DrawEnd(); }

namespace {
// Where the first tile along an axis starts: an offset before the rectangle moves on by whole
// tiles to the last start at or before 0 (the same tiling, without stepping through the tiles
// that no one sees), and the number of starts from there to the extent.
void TileAxis(double offset, double extent, double tile, double* first, double* count) {
  *first = offset < 0.0 ? std::fmod(offset, tile) : offset;
  *count = *first <= extent ? std::floor((extent - *first) / tile) + 1.0 : 0.0;
}
}  // namespace

void FrameTiledPicture_c::Update(double dt) {
  FrameObject_c::Update(dt);
  if (!m_pTexture) return;
  const float tileW = m_fTileScaleX * m_fTexSizeX, tileH = m_fTileScaleY * m_fTexSizeY;
  DrawSetTextureCombiner(2);
  DrawSetTexture(m_pTexture);
  DrawSetTextureAddress(D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP);
  DrawSetBlendOp(m_uBlendOp);
  DrawSetBlendFunc(m_uSrcBlend, m_uDestBlend);
  // A tile of no size, or a value that is not finite, would never step the loops on.
  const bool finite = std::isfinite(m_fX0) && std::isfinite(m_fY0) && std::isfinite(m_fW) &&
                      std::isfinite(m_fH) && std::isfinite(m_fTileOffsetX) && std::isfinite(m_fTileOffsetY) &&
                      std::isfinite(tileW) && std::isfinite(tileH);
  if (finite && tileW > 0.0f && tileH > 0.0f) {
    double firstX = 0.0, firstY = 0.0, columns = 0.0, rows = 0.0;
    // With offset -70, tile 32 and extent 100 the first start is -6 and the count is floor(106 /
    // 32) + 1 = 4: starts at -6, 26, 58 and 90. A start exactly on the far edge is counted too,
    // and the clip test below settles it.
    TileAxis(m_fTileOffsetX, m_fW, tileW, &firstX, &columns);
    TileAxis(m_fTileOffsetY, m_fH, tileH, &firstY, &rows);
    if (columns * rows > kMaxTiles) {
      if (!m_bTilesWarned)
        Warning("FrameTiledPicture_c: [%s] asks for %.0f tiles; %d are drawn\n", GetName(), columns * rows,
                kMaxTiles);
      // Set once and not cleared here, so an oversized tiling does not repeat the warning on each
      // update.
      m_bTilesWarned = 1;
      if (columns > kMaxTiles) columns = kMaxTiles;
      // Whole columns are kept and rows give way: 100 by 100 becomes 100 by 40, while 5000 columns
      // become 4096 with one row. The product was above the limit, so columns is not 0 in this
      // division.
      rows = std::floor(kMaxTiles / columns);
    }
    // An axis without tiles keeps the product small however many the other asks for.
    if (columns > kMaxTiles) columns = kMaxTiles;
    if (rows > kMaxTiles) rows = kMaxTiles;
    const FrameRect_t clip = {m_fX0, m_fY0, m_fX0 + m_fW, m_fY0 + m_fH};
    // Both counts are at most kMaxTiles by now, so they fit an int32_t; converting an unbounded
    // double could overflow.
    const int32_t nx = static_cast<int32_t>(columns), ny = static_cast<int32_t>(rows);
    for (int32_t i = 0; i < nx; ++i) {
      // Each start is computed from its index in double, so rounding errors do not add up from
      // tile to tile.
      const float x = static_cast<float>(firstX + i * static_cast<double>(tileW));
      for (int32_t j = 0; j < ny; ++j) {
        const float y = static_cast<float>(firstY + j * static_cast<double>(tileH));
        FrameRect_t box = {m_fX0 + x, m_fY0 + y, m_fX0 + x + tileW, m_fY0 + y + tileH};
        FrameRect_t uv = {m_fTu0, m_fTv0, m_fTu1, m_fTv1};
        // Box and texture coordinates are passed together so that a tile cut by the rectangle's
        // edge keeps its scale; a false result leaves no tile to draw.
        if (!RectClipWithTexcoords(&box, &uv, clip)) continue;
        DrawPrimBegin(D3DPT_TRIANGLESTRIP);
        DrawColor(&m_uColor);
        DrawTexCoord(uv.x0, uv.y0);
        DrawVertex3(box.x0, box.y0, 0.0f);
        DrawTexCoord(uv.x0, uv.y1);
        DrawVertex3(box.x0, box.y1, 0.0f);
        DrawTexCoord(uv.x1, uv.y0);
        DrawVertex3(box.x1, box.y0, 0.0f);
        DrawTexCoord(uv.x1, uv.y1);
        DrawVertex3(box.x1, box.y1, 0.0f);
        DrawPrimEnd();
      }
    }
  }
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  DrawSetTransform(D3DTS_WORLD, &identity);
  // The tile texture is unbound, so later drawing in this section does not pick it up.
  DrawSetTexture(nullptr);
}

void FrameScrollingPicture_c::ApplyProperties() {
  // Without a texture the current coordinates stay as they are, so this has to run again once one
  // is held.
  if (!m_pTexture) return;
  m_fCurTu0 = m_fTu0;
  m_fCurTv0 = m_fTv0;
  m_fCurTu1 = m_fTu1;
  m_fCurTv1 = m_fTv1;
}

void FrameScrollingPicture_c::Update(double dt) {
  if (!m_pTexture) {
    // Only this branch calls the object update directly; DrawPicture does it in the other one, and
    // a second call would advance the object twice.
    FrameObject_c::Update(dt);
    return;
  }
  float du = static_cast<float>(m_fSpeedU * dt), dv = static_cast<float>(m_fSpeedV * dt);
  // Both edges move by the same amount, so the visible part of the texture keeps its size while it
  // scrolls.
  m_fCurTu0 += du;
  m_fCurTu1 += du;
  m_fCurTv0 += dv;
  m_fCurTv1 += dv;
  WrapPair(&m_fCurTu0, &m_fCurTu1);
  WrapPair(&m_fCurTv0, &m_fCurTv1);
  DrawPicture(dt, m_fCurTu0, m_fCurTv0, m_fCurTu1, m_fCurTv1);
}

FrameMultiPicture_c::~FrameMultiPicture_c() { MemFree(m_pSets); }

void FrameMultiPicture_c::AddTexcoords(const FrameTexcoordSet_t& set) {
  // Growth comes one entry early, so a spare entry remains after each append: at 15 sets and
  // capacity 16 the array grows to 32.
  if (m_iCount + 1 >= m_iCapacity) {
    int32_t grown = m_iCapacity ? m_iCapacity : 16;
    while (grown <= m_iCount + 1) grown *= 2;
    auto* bigger =
        static_cast<FrameTexcoordSet_t*>(MemAlloc(sizeof(FrameTexcoordSet_t) * static_cast<size_t>(grown)));
    for (int32_t i = 0; i < grown; ++i) {
      bigger[i] = FrameTexcoordSet_t{0.0f, 0.0f, 0.0f, 0.0f, "", ""};
      std::snprintf(bigger[i].m_szName, sizeof(bigger[i].m_szName), "Tex Coord Set");
    }
    // The sets hold only floats and character arrays, so a byte copy moves them whole. Pointers
    // into the old array are invalid after the free below.
    if (m_iCount) std::memcpy(bigger, m_pSets, sizeof(FrameTexcoordSet_t) * static_cast<size_t>(m_iCount));
    MemFree(m_pSets);
    m_pSets = bigger;
    m_iCapacity = grown;
  }
  m_pSets[m_iCount++] = set;
}

void FrameMultiPicture_c::SelectTexcoords(const char* name) {
  for (int32_t i = 0; i < m_iCount; ++i)
    if (name && std::strcmp(m_pSets[i].m_szName, name) == 0) {
      SetTexcoordsIndex(i);
      return;
    }
}

void FrameMultiPicture_c::SetTexcoordsIndex(int index) {
  // An index outside the sets leaves texture, coordinates and current index unchanged.
  if (index < 0 || index >= m_iCount) return;
  const FrameTexcoordSet_t& set = m_pSets[index];
  SetTextureName(set.m_szTexture);
  m_fTu0 = set.m_fLeft;
  m_fTv0 = set.m_fTop;
  m_fTu1 = set.m_fRight;
  m_fTv1 = set.m_fBottom;
  m_iCurrent = index;
}

void FrameBeginFlatDraw() {
  DrawBegin();
  // The defaults come first so that they cannot undo the settings below. The caller closes the
  // section with DrawEnd.
  DrawSetDefaults();
  DrawSetTransform(D3DTS_PROJECTION, &g_FrameOrtho);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  DrawSetZFunc(D3DCMP_ALWAYS);
  DrawSetZWrite(false);
}

void FrameFilledRect_c::BeginDraw() { FrameBeginFlatDraw(); }

void FrameFilledRect_c::PrepareDraw(FrameObject_c* previous) {
  FrameObject_c::PrepareDraw(previous);
  FrameFilledRect_c* before = previous ? dynamic_cast<FrameFilledRect_c*>(previous) : nullptr;
  // A match lets this rectangle join the open list. Colour is not compared, because Update sets it
  // for each rectangle.
  if (before && before->GetDrawKind() == GetDrawKind() && before->GetType() == GetType() &&
      before->m_uBlendOp == m_uBlendOp && before->m_uSrcBlend == m_uSrcBlend &&
      before->m_uDestBlend == m_uDestBlend)
    return;
  // The list of the previous object must end before the states change, as one list is drawn under
  // one set of states.
  DrawPrimEnd();
  DrawSetBlendOp(m_uBlendOp);
  DrawSetBlendFunc(m_uSrcBlend, m_uDestBlend);
  DrawSetTexture(nullptr);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
}

void FrameFilledRect_c::EndDraw() {
  DrawPrimEnd();
  DrawEnd();
}

void FrameFilledRect_c::Update(double dt) {
  FrameObject_c::Update(dt);
  float x1 = m_fX0 + m_fW, y1 = m_fY0 + m_fH;
  // The two triangles share the diagonal from the top left to the bottom right corner; the
  // reserved count must match the six vertices sent.
  DrawReserve(6);
  DrawColor(&m_uColor);
  DrawVertex3(m_fX0, m_fY0, 0.0f);
  DrawVertex3(x1, m_fY0, 0.0f);
  DrawVertex3(x1, y1, 0.0f);
  DrawVertex3(x1, y1, 0.0f);
  DrawVertex3(m_fX0, y1, 0.0f);
  DrawVertex3(m_fX0, m_fY0, 0.0f);
}
