// ShoreFoam.cpp -- the shore foam: strips along every shoreline built from the land once per water
// level, three textured layers drawn after the water surface, and the particle effect spawned now
// and then at a random shore point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXRender/FXGlobals.h"
#include "HXRender/FogParams.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXRender/rshaders.h"
#include "core/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water_local.h"
#include "HXWorld/WorldMirror.h"
#include "HXWorld/WorldView.h"
#include "core/Clock.h"
#include "core/FloatToInt.h"
#include "core/Memory.h"
#include "core/PointerArray.h"
#include "platform/crt/CrtRandom.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"

// The world holds a spawned system, which deletes itself when its effect is over.
void (*g_pfnSceneParticleEffectAt)(const char* name, const D3DXVECTOR4& position) =
    [](const char* name, const D3DXVECTOR4& position) { SceneParticleSystemSpawnAt(name, position); };

namespace {

constexpr int kTile = TesselWorld_c::kTileSize;
const char* const kFoamDrawText =
    "g_pD3DDevice->DrawIndexedPrimitive ( D3DPT_TRIANGLESTRIP, iBase, 0, iLen, 0, (8*iLen/6)-3 )";
const char* const kWaterSource = "HXWorld\\wwater";
constexpr int kFoamDrawLine = 1187;

using PairArray_t = GrowArray_T<WaterFoamVertex_t, 128>;
// Each accepted segment adds six vertices to every layer, so the layers stay equally long and one
// first and count serve them all.
PairArray_t g_aFoamLayers[WaterSettings_t::kFoamLayers];
float g_afFoamHeights[kTile + 1][kTile + 1];

struct FoamPoint_t {
  float x, y, z;
};

FoamPoint_t Lerp(const FoamPoint_t& a, const FoamPoint_t& b, float t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// A byte of a texture coordinate in 1/32 steps: the low 8 bits of the truncated value.
uint8_t CoordinateByte(float value) { return static_cast<uint8_t>(FloatToInt(value * 32.0f) & 0xFF); }

// 1024 steps a unit leave room for about 32 units either way: 2.5 becomes 2560, while 40 is held
// at 32767 instead of wrapping to a negative value.
int16_t PositionWord(float value) {
  const float scaled = value * 1024.0f;
  if (!(scaled == scaled)) return 0;
  return static_cast<int16_t>(FloatToInt(std::clamp(scaled, -32768.0f, 32767.0f)));
}

// Doubles from 1024 until the tiles fit, so 3000 tiles give 4096. The old contents are freed and
// not copied; the caller has to fill both tables afterwards.
void GrowTables(int32_t tiles) {
  WaterRenderer_t& w = g_Water;
  if (tiles <= w.m_iFoamTableSize) return;
  int32_t size = w.m_iFoamTableSize ? w.m_iFoamTableSize : 1024;
  while (size < tiles) size *= 2;
  MemFree(w.m_piFoamFirst);
  MemFree(w.m_piFoamCount);
  w.m_piFoamFirst = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size));
  w.m_piFoamCount = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size));
  w.m_iFoamTableSize = size;
}

// The entry's mirror scale and offset along x and z; (1, 1, 0, 0) for a tile of its own.
void MirrorOf(const WaterTileEntry_t& entry, float* sx, float* sz, float* ox, float* oz) {
  const WorldMirrorInstance_t* m = entry.m_pMirror;
  *sx = m ? m->m_vScale.x : 1.0f;
  *sz = m ? m->m_vScale.z : 1.0f;
  *ox = m ? m->m_vOffset.x : 0.0f;
  *oz = m ? m->m_vOffset.z : 0.0f;
}

template <typename T>
void Drop(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

}  // namespace

int32_t PairArrayPush(PairArray_t* array, const WaterFoamVertex_t& element) { return array->Push(element); }

// Packs a tile-local point into 16-bit positions and bytes. Whole texture repeats past 8 are lost:
// a v of 8.25 is stored as 8, the same as 0.25, which a wrapping texture shows alike.
WaterFoamVertex_t WaterFoamVertex(float x, float z, float u, float v, float opacity) {
  WaterFoamVertex_t out;
  out.x = PositionWord(x);
  out.z = PositionWord(z);
  const int32_t alpha = FloatToInt(opacity * 255.0f);
  out.opacity = static_cast<uint8_t>(std::clamp(alpha == INT32_MIN ? 0 : alpha, 0, 255));
  out.v = CoordinateByte(v);
  out.u = CoordinateByte(u);
  out.zero = 0;
  return out;
}

// v0 has to be the corner alone on its side of h; then both edges from it meet the level and
// neither height difference is zero. Returns false without adding anything when the segment is too
// short or its normal does not lean with the wind.
bool WaterFoamAddTriangle(float h, const float* v0, const float* v1, const float* v2) {
  const WaterSettings_t& s = g_Water.m_Active;
  const FoamPoint_t a0{v0[0], v0[1], v0[2]}, a1{v1[0], v1[1], v1[2]}, a2{v2[0], v2[1], v2[2]};
  // A corner at 1 and one at 3 with h at 1.5 cross a quarter of the way along.
  const FoamPoint_t p1 = Lerp(a0, a1, (h - a0.y) / (a1.y - a0.y));
  const FoamPoint_t p2 = Lerp(a0, a2, (h - a0.y) / (a2.y - a0.y));
  const float dx = p2.x - p1.x, dz = p2.z - p1.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // A segment of no length has no normal, whatever the minimum length says.
  if (!(length > 0.0f) || length < s.fFoamMinLength) return false;
  const float ax = p1.x - s.fFoamExtend * dx / 2.0f, az = p1.z - s.fFoamExtend * dz / 2.0f;
  const float bx = p2.x + s.fFoamExtend * dx / 2.0f, bz = p2.z + s.fFoamExtend * dz / 2.0f;
  float nx = dz / 2.0f, nz = -dx / 2.0f;
  const FoamPoint_t& land = a1.y >= h ? a1 : (a0.y > h ? a0 : (a2.y > h ? a2 : a1));
  // Flipped when it points to the chosen corner's side, so the strip grows away from that corner.
  if ((land.x - ax) * nx + (land.z - az) * nz > 0.0f) {
    nx = -nx;
    nz = -nz;
  }
  const float nl = std::sqrt(nx * nx + nz * nz);
  nx /= nl;
  nz /= nl;
  float facing = 1.0f;
  // facing is the cosine between wind and normal: wind (3, 4) and normal (0, 1) give 0.8, and the
  // foam keeps that share of its opacity. Without wind every shore counts in full.
  const float wind = std::sqrt(s.fFoamWindX * s.fFoamWindX + s.fFoamWindZ * s.fFoamWindZ);
  if (wind > 0.0001f) {
    facing = (s.fFoamWindX * nx + s.fFoamWindZ * nz) / wind;
    if (facing <= 0.0f) return false;
  }
  for (int i = 0; i < WaterSettings_t::kFoamLayers; ++i) {
    const float p = s.fFoamTexRandom[i] * static_cast<float>(crt::rand() / 32767.0);
    const float width = s.fFoamWidth[i], peak = s.fFoamPeak * width;
    const float vPeak = p + s.fFoamPeak * s.fFoamTexSpan, vEnd = p + s.fFoamTexSpan;
    const float opacity = facing * s.fFoamAlpha;
    PairArray_t* layer = &g_aFoamLayers[i];
    // Three rows of two, clear at the shoreline, strongest at the peak, clear again at the width:
    // with width 2, peak 0.25 and span 1 they lie at 0, 0.5 and 2, with v at p, p + 0.25 and p +
    // 1. The index groups rely on this order.
    PairArrayPush(layer, WaterFoamVertex(ax, az, 0.0f, p, 0.0f));
    PairArrayPush(layer, WaterFoamVertex(bx, bz, 1.0f, p, 0.0f));
    PairArrayPush(layer, WaterFoamVertex(ax + peak * nx, az + peak * nz, 0.0f, vPeak, opacity));
    PairArrayPush(layer, WaterFoamVertex(bx + peak * nx, bz + peak * nz, 1.0f, vPeak, opacity));
    PairArrayPush(layer, WaterFoamVertex(ax + width * nx, az + width * nz, 0.0f, vEnd, 0.0f));
    PairArrayPush(layer, WaterFoamVertex(bx + width * nx, bz + width * nz, 1.0f, vEnd, 0.0f));
  }
  return true;
}

// Zeroing the table size with the pointers makes WaterFoamTile refuse every index and GrowTables
// allocate afresh at the next build.
void WaterFreeFoam() {
  WaterRenderer_t& w = g_Water;
  for (PairArray_t& layer : g_aFoamLayers) layer.Free();
  Drop(w.m_pFoamVertices);
  Drop(w.m_pFoamIndices);
  MemFree(w.m_piFoamFirst);
  MemFree(w.m_piFoamCount);
  w.m_piFoamFirst = w.m_piFoamCount = nullptr;
  w.m_iFoamTableSize = 0;
  w.m_iFoamTotal = 0;
}

// Replaces all foam with strips for level h. The vertices keep no height, and WaterDrawFoam places
// them by the active settings' fHeight, so h has to be that same level. With no world, or no
// shoreline, no buffers are left.
void WaterBuildFoam(float h) {
  WaterRenderer_t& w = g_Water;
  for (PairArray_t& layer : g_aFoamLayers) layer.Empty();
  Drop(w.m_pFoamVertices);
  Drop(w.m_pFoamIndices);
  w.m_iFoamTotal = 0;
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return;
  const int32_t tilesX = world->m_aiGridSize[0], tilesZ = world->m_aiGridSize[2];
  GrowTables(tilesX * tilesZ);
  // Entries past this world's tiles (the tables' spare room, or a larger world's before) hold no
  // foam: their old ranges would reach past the new buffers.
  std::memset(w.m_piFoamFirst, 0, sizeof(int32_t) * static_cast<size_t>(w.m_iFoamTableSize));
  std::memset(w.m_piFoamCount, 0, sizeof(int32_t) * static_cast<size_t>(w.m_iFoamTableSize));
  const int32_t lastX = tilesX * kTile - 1, lastZ = tilesZ * kTile - 1;
  int32_t largest = 0;
  for (int32_t tz = tilesZ - 1; tz >= 0; --tz)
    for (int32_t tx = tilesX - 1; tx >= 0; --tx) {
      // Beyond the world's last cell column or row the last one repeats.
      for (int r = 0; r <= kTile; ++r)
        for (int c = 0; c <= kTile; ++c) {
          // The extra row and column read the next tile's first cells, so neighbouring tiles agree
          // on their shared edge.
          const LandCell_t* cell =
              LandGridCell(std::min(kTile * tx + c, lastX), std::min(kTile * tz + r, lastZ));
          g_afFoamHeights[r][c] = cell ? cell->m_iHeight * 0.0625f : 0.0f;
        }
      const int32_t index = tz * tilesX + tx;
      const int32_t first = g_aFoamLayers[0].Count();
      for (int r = 0; r < kTile; ++r)
        for (int c = 0; c < kTile; ++c) {
          // Local to the tile, as the packed positions reach only about 32 units; the draw adds
          // the tile's origin.
          const float A[3] = {float(c), g_afFoamHeights[r][c], float(r)};
          const float B[3] = {float(c + 1), g_afFoamHeights[r][c + 1], float(r)};
          const float C[3] = {float(c + 1), g_afFoamHeights[r + 1][c + 1], float(r + 1)};
          const float D[3] = {float(c), g_afFoamHeights[r + 1][c], float(r + 1)};
          const float* triangles[2][3] = {{A, B, C}, {A, D, C}};
          for (const auto& t : triangles) {
            int above = 0, below = 0;
            for (const float* v : t) {
              // A corner exactly on the level counts as neither, so a triangle that only touches
              // the water from one side gives no strip: heights 1, 1, 2 at h 1 are skipped.
              above += v[1] > h;
              below += v[1] < h;
            }
            if (!above || !below) continue;
            // The corner alone on its side of the level.
            int lone = 0;
            // With one corner below, that one is alone; otherwise two are below and the third is.
            // At h 1, heights 0, 2, 3 choose corner 0, and 0.5, 0.2, 3 choose corner 2.
            for (int k = 0; k < 3; ++k)
              if (below == 1 ? t[k][1] < h : !(t[k][1] < h)) lone = k;
            if (lone == 0)
              WaterFoamAddTriangle(h, t[0], t[1], t[2]);
            else if (lone == 1)
              WaterFoamAddTriangle(h, t[1], t[0], t[2]);
            else
              WaterFoamAddTriangle(h, t[2], t[0], t[1]);
          }
        }
      w.m_piFoamFirst[index] = first;
      w.m_piFoamCount[index] = g_aFoamLayers[0].Count() - first;
      largest = std::max(largest, w.m_piFoamCount[index]);
    }
  const int32_t total = g_aFoamLayers[0].Count();
  if (total > 0) {
    w.m_iFoamTotal = total;
    // Layer i starts at i * total. The 3 here has to match kFoamLayers, which the copy loop uses.
    w.m_pFoamVertices = RenderCreateVertexBuffer(3 * total, sizeof(WaterFoamVertex_t), 0, false, false);
    if (auto* out = static_cast<WaterFoamVertex_t*>(w.m_pFoamVertices->Lock(0, 3 * total, 0))) {
      for (int i = 0; i < WaterSettings_t::kFoamLayers; ++i)
        std::memcpy(out + i * total, g_aFoamLayers[i].Data(), sizeof(WaterFoamVertex_t) * total);
      w.m_pFoamVertices->Unlock();
    }
    // One strip pattern serves every tile, as the draw shifts it by a base vertex. Eight indices
    // for six vertices stay within the 2 * largest allocated: 12 vertices use 16 of 24.
    w.m_pFoamIndices = RenderCreateIndexBuffer(2 * largest, false);
    if (auto* indices = static_cast<uint16_t*>(w.m_pFoamIndices->Lock(0, 2 * largest, 0))) {
      int n = 0;
      for (int g = 0; 6 * g < largest; ++g) {
        const uint16_t b = static_cast<uint16_t>(6 * g);
        // The doubled first and last index make triangles without area, which join one segment's
        // strip to the next without drawing between them.
        const uint16_t group[8] = {b,
                                   b,
                                   uint16_t(b + 1),
                                   uint16_t(b + 2),
                                   uint16_t(b + 3),
                                   uint16_t(b + 4),
                                   uint16_t(b + 5),
                                   uint16_t(b + 5)};
        for (uint16_t i : group) indices[n++] = i;
      }
      w.m_pFoamIndices->Unlock();
    }
  }
  for (PairArray_t& layer : g_aFoamLayers) layer.Free();
}

int32_t WaterFoamTotal() { return g_Water.m_iFoamTotal; }

// On false the outputs are left alone. True with a count of 0 is a tile without shoreline, so
// callers test both.
bool WaterFoamTile(int32_t tileIndex, int32_t* first, int32_t* count) {
  const WaterRenderer_t& w = g_Water;
  if (tileIndex < 0 || tileIndex >= w.m_iFoamTableSize || !w.m_pFoamVertices) return false;
  *first = w.m_piFoamFirst[tileIndex];
  *count = w.m_piFoamCount[tileIndex];
  return true;
}

void WaterDrawFoam(const SceneCameraInfo_t& camera, const WaterTileEntry_t* list, int count) {
  WaterRenderer_t& w = g_Water;
  if (!w.m_pFoamVertices || !w.m_pFoamIndices) return;
  bool any = false;
  for (auto* texture : w.m_apFoamTextures) any = any || texture;
  if (!any) return;
  const float t = static_cast<float>(TimeGetSeconds());
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  // Foam is tested against depth but not written to it, so overlapping strips and layers do not
  // hide each other; the blend adds to the picture, scaled by the vertex opacity.
  RenderSetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  w.m_pFoamIndices->Bind();
  w.m_pFoamVertices->Bind(0, 0);
  RenderBindBuiltinVertexShader(kWaterVsFoam);
  RenderSetVertexFormat(kWaterFoamFormat);
  RenderResetPixelShader();
  RenderSetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  RenderSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  RenderSetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  RenderSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  RenderSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  D3DXMATRIX columns;
  D3DXMatrixTranspose(&columns, &camera.m_ViewProj);
  RenderSetVertexShaderConstants(0, &columns._11, 4);
  const D3DXVECTOR4& eye = WorldViewGetCameraPos();
  const float c4[4] = {eye.x, eye.y, eye.z, 0.0f};
  RenderSetVertexShaderConstants(4, c4, 1);
  const D3DXVECTOR4 fog = FogParamsGetShaderConstants(&LandLightingGetCurrent()->m_Fog);
  RenderSetVertexShaderConstants(5, &fog.x, 1);
  const WaterSettings_t& s = w.m_Active;
  for (int i = 0; i < WaterSettings_t::kFoamLayers; ++i) {
    if (!w.m_apFoamTextures[i]) continue;
    FXBindTexture(0, w.m_apFoamTextures[i], FX_ADDRESS_WRAP, true);
    for (int e = 0; e < count; ++e) {
      const WaterTileEntry_t& entry = list[e];
      int32_t first = 0, n = 0;
      // A count of 0 must not reach the draw: 8 * 0 / 6 - 3 would turn into a huge unsigned count.
      if (!WaterFoamTile(static_cast<int32_t>(entry.m_uTileIndex), &first, &n) || n == 0) continue;
      float sx, sz, ox, oz;
      MirrorOf(entry, &sx, &sz, &ox, &oz);
      // Undoes the packing and applies the mirror: 2560 in a tile at 64 gives 66.5, or -66.5 with
      // scale -1 and offset 0. The 0.03 lifts the foam off the water surface. 7.96875 is 255 / 32,
      // so a byte 48 read as 48 / 255 comes back as 1.5.
      const float c[5][4] = {{sx / 1024.0f, 0.0f, 0.0f, entry.m_fOriginX * sx + ox},
                             {0.0f, 0.0f, 0.0f, s.fHeight + 0.03f},
                             {0.0f, sz / 1024.0f, 0.0f, entry.m_fOriginZ * sz + oz},
                             {0.0f, 0.0f, 0.0f, 1.0f},
                             {s.fFoamScroll[i] * t, 7.96875f, 0.0f, 1.0f}};
      RenderSetVertexShaderConstants(6, c[0], 5);
      RenderSetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
      if (!g_pD3DDevice) continue;
      // The base vertex skips the earlier layers and this layer's earlier strips. Six vertices
      // give 8 - 3 = 5 primitives, the first without area and four real; the unused last index
      // only leads into the next segment.
      const HRESULT result =
          g_pD3DDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, i * w.m_iFoamTotal + first, 0,
                                             static_cast<UINT>(n), 0, static_cast<UINT>(8 * n / 6 - 3));
      if (result != D3D_OK) RenderDXCallFailed(kFoamDrawText, kWaterSource, kFoamDrawLine, result);
    }
  }
}

// While m_dNextEffect is 0 a call only sets the time; later ones spawn when it has passed. An
// interval of 0 turns the effect off. A tile without foam spawns nothing, but the wait starts
// again.
void WaterShoreEffect(const WaterTileEntry_t* list, int count) {
  WaterRenderer_t& w = g_Water;
  const WaterSettings_t& s = w.m_Active;
  if (!w.m_pFoamVertices || count <= 0) return;
  const double now = TimeGetSeconds();
  if (s.dEffectInterval == 0.0 || now < w.m_dNextEffect) return;
  if (w.m_dNextEffect != 0.0) {
    const WaterTileEntry_t& entry = list[crt::rand() % count];
    int32_t first = 0, n = 0;
    if (WaterFoamTile(static_cast<int32_t>(entry.m_uTileIndex), &first, &n) && n != 0) {
      const int32_t k = crt::rand() % n;
      WaterFoamVertex_t vertex{};
      if (const auto* locked = static_cast<const WaterFoamVertex_t*>(
              w.m_pFoamVertices->Lock(first + k, 1, D3DLOCK_READONLY))) {
        vertex = *locked;
        w.m_pFoamVertices->Unlock();
      }
      float sx, sz, ox, oz;
      MirrorOf(entry, &sx, &sz, &ox, &oz);
      const D3DXVECTOR4 place(vertex.x / 1024.0f * sx + entry.m_fOriginX * sx + ox, s.fHeight,
                              vertex.z / 1024.0f * sz + entry.m_fOriginZ * sz + oz, 1.0f);
      if (g_pfnSceneParticleEffectAt) g_pfnSceneParticleEffectAt(s.szEffectName, place);
    }
  }
  const double j = s.fEffectJitter, r = crt::rand() / 32767.0;
  // Spreads the wait evenly over j either side: interval 10, j 2 and r 0.25 give 10 - 2 + 1 = 9
  // seconds.
  w.m_dNextEffect = now + s.dEffectInterval + (-j + 2.0 * j * r);
}
