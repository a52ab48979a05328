// WaterDraw.cpp -- the water of a frame: the visible tiles whose land dips below the water level,
// drawn again from the landscape's tile vertices with the height replaced by the water level, in an
// optional refraction pass and the surface pass; then the shore foam. And the flat water plane of
// views that want no shading.
#include <algorithm>
#include <bit>
#include <cmath>

#include "HXRender/FXGlobals.h"
#include "HXRender/FogParams.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rshaders.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/SceneWater.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/Water_local.h"
#include "HXWorld/WorldMirror.h"
#include "HXWorld/WorldView.h"
#include "core/CurrentWorld.h"
#include "core/ModuleQrnConfig.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"
#include "scene/SceneTile.h"

namespace {

// Draws the water by reusing the land's tile geometry. Each frame it collects the visible and
// mirrored tiles that reach down to the water level into one list, and the refraction pass, the
// surface pass, the foam and the shore effect all work from that list. The bump map is updated and
// the screen copied before the caller's target is bound, because the update binds a target of its
// own. The settings and resources come from the shared g_Water record, and a separate path draws
// the level as one flat rectangle.
const char* const kTileDrawText =
    "g_pD3DDevice->DrawIndexedPrimitive ( D3DPT_TRIANGLESTRIP, pTile->iVBOffset, 0, "
    "TESSEL_TILEMAP_TILE_TOTAL_VERTS, 0, "
    "iNumPrims )";
const char* const kWaterSource = "HXWorld\\wwater";
constexpr int kTileDrawLine = 951;

float Length3(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The tile's land patch box and level of detail; false without a patch.
bool LandOf(TesselWorld_c* world, const SceneTile_c* tile, BoundingBox_t* box, int* level) {
  TesselLandObject_c* patch = world->GetLandObjectAt(tile->m_aiPosition[0], tile->m_aiPosition[2]);
  if (!patch) return false;
  *box = patch->m_Box;
  *level = patch->m_iLod;
  // The box and level are copied out first, so nothing reads the patch once it has been handed
  // back.
  world->ReleaseLandObject(patch, false);
  return true;
}

// The water's own box over the land box lies wholly outside one plane.
bool OutsideView(const BoundingBox_t& land, float height, const ViewFrustum_t& volume) {
  for (int p = 0; p < volume.m_iPlaneCount && p < VIEW_FRUSTUM_MAX_PLANES; ++p) {
    const float* plane = volume.m_aPlanes[p];
    bool outside = true;
    for (int k = 0; k < 8 && outside; ++k) {
      // The bits of k choose the corner: k = 5 takes max x, the lower y and max z. The box is the
      // land's outline in x and z, but only 0.1 above and below the water.
      const float x = (k & 1) ? land.max.x : land.min.x, y = height + ((k & 2) ? 0.1f : -0.1f);
      const float z = (k & 4) ? land.max.z : land.min.z;
      outside = plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0.0f;
    }
    // One plane with all eight corners behind it is enough to reject the box. A box that no single
    // plane rejects is kept, even if it misses the view near a corner; that costs a draw but loses
    // no water.
    if (outside) return true;
  }
  return false;
}

// Keeps a living water object in the world. The renderer holds a reference of its own, so the
// flags of an object the world has removed can still be read here; that object is then released
// and a new one takes its place.
void MakeSureOfTheObject() {
  WaterRenderer_t& w = g_Water;
  if (w.m_pObject && !(w.m_pObject->m_uFlags & SCENE_OBJECT_REMOVED)) return;
  if (w.m_pObject) w.m_pObject->Release();
  w.m_pObject = new SceneWater_c;
  WorldAddObject(w.m_pObject);
  w.m_pObject->AddRef();
}

// Shared by both water passes: the caller binds the shaders, textures and constants, and this adds
// the buffers and the transform of each tile. A tile without a vertex buffer is skipped and the
// rest still draw.
void DrawEntries(const WaterTileEntry_t* list, int count) {
  for (int e = 0; e < count; ++e) {
    const WaterTileEntry_t& entry = list[e];
    LandTileCacheEntry_t* cache = LandTileCacheGet(static_cast<int32_t>(entry.m_uTileIndex));
    if (!cache)
      cache = LandTileRebuild(static_cast<int32_t>(entry.m_fOriginX) / TesselWorld_c::kTileSize,
                              static_cast<int32_t>(entry.m_fOriginZ) / TesselWorld_c::kTileSize);
    if (!cache || !cache->m_pVertexBuffer) continue;
    const int level = std::clamp(static_cast<int>(entry.m_uLevel), 0, kLandTileLevels - 1);
    RenderIndexBuffer_c* indices = LandTileIndexBuffer(level, true);
    if (indices) indices->Bind();
    cache->m_pVertexBuffer->Bind(0, 0);
    const WorldMirrorInstance_t* m = entry.m_pMirror;
    // Scale x, scale z, offset x, offset z; a tile that is not mirrored gets 1, 1, 0, 0.
    const float transform[4] = {m ? m->m_vScale.x : 1.0f, m ? m->m_vScale.z : 1.0f, m ? m->m_vOffset.x : 0.0f,
                                m ? m->m_vOffset.z : 0.0f};
    // Register 32 is also the last one the surface pass uploads, so this has to follow that
    // upload, and it is set again for each tile so that a mirror's transform does not carry over
    // to the next.
    RenderSetVertexShaderConstants(32, transform, 1);
    if (!g_pD3DDevice) continue;
    // A strip of n indices makes n - 2 triangles.
    const UINT primitives = static_cast<UINT>(LandTileIndexCount(level, true) - 2);
    const HRESULT result = g_pD3DDevice->DrawIndexedPrimitive(
        D3DPT_TRIANGLESTRIP, static_cast<INT>(cache->m_uFirstVertex), 0, kLandTileVertices, 0, primitives);
    if (result != D3D_OK) RenderDXCallFailed(kTileDrawText, kWaterSource, kTileDrawLine, result);
  }
}

// D3DX matrices multiply row vectors, so the transpose puts what each output coordinate needs into
// one row, and a shader can form it with a single dot product.
void ViewProjectionRows(const SceneCameraInfo_t& camera, float (*rows)[4]) {
  D3DXMATRIX columns;
  D3DXMatrixTranspose(&columns, &camera.m_ViewProj);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) rows[r][c] = columns.m[r][c];
}

}  // namespace

void WaterGetTexCoordTransform(float* uRow, float* vRow) {
  const WaterSettings_t& s = g_Water.m_Active;
  // Only x and z count, because the surface is flat: with a scale of 0.01 a point at x = 250 gets
  // u = 2.5.
  const float u[4] = {s.fTexScaleX, 0.0f, 0.0f, 0.0f}, v[4] = {0.0f, 0.0f, s.fTexScaleZ, 0.0f};
  for (int i = 0; i < 4; ++i) {
    uRow[i] = u[i];
    vRow[i] = v[i];
  }
}

D3DXVECTOR4 WaterLightTint(const D3DXVECTOR4& diffuse, const D3DXVECTOR4& ambient, const D3DXVECTOR4& light) {
  // A zero light direction or a zero tint gives no tint, never a division by zero.
  const float l = Length3(light);
  const float t = l > 0.0f ? light.y / l : 0.0f;
  // Takes away more ambient the steeper the light stands. With light straight up, diffuse (0.5,
  // 0.6, 0.2) and ambient 0.2 in each channel leave (0.3, 0.4, 0), which is then scaled to length
  // 1 as (0.6, 0.8, 0).
  const D3DXVECTOR4 tint(diffuse.x - t * ambient.x, diffuse.y - t * ambient.y, diffuse.z - t * ambient.z,
                         0.0f);
  const float n = Length3(tint);
  if (!(n > 0.0f) || !std::isfinite(n)) return D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  return D3DXVECTOR4(tint.x / n, tint.y / n, tint.z / n, 1.0f);
}

D3DXVECTOR2 WaterScreenCopyScale() {
  if (RenderGetBestShadingPath() != 0) return D3DXVECTOR2(1.0f, 1.0f);
  if (RenderGetDriverBuild() >= 6000) return D3DXVECTOR2(-2.0f, 1.0f);
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  // Without a usable video mode the sizes fall back to the reference ones, which makes the scale
  // (-1, 1). A mode of 1280 x 960 gives (-0.8, 0.5).
  const float width = mode && mode->m_iWidth > 0 ? float(mode->m_iWidth) : 1024.0f;
  const float height = mode && mode->m_iHeight > 0 ? float(mode->m_iHeight) : 480.0f;
  return D3DXVECTOR2(-1024.0f / width, 480.0f / height);
}

float WaterBumpEnvScale() {
  const float m = g_Water.m_Active.fRefraction;
  // The factor applies under the same path and driver condition that makes WaterScreenCopyScale
  // use the video mode: a refraction of 0.5 becomes 128 there and stays 0.5 elsewhere.
  return RenderGetBestShadingPath() == 0 && RenderGetDriverBuild() < 6000 ? m * 256.0f : m;
}

bool WaterWantsRefraction() { return g_Water.m_Active.bRefraction && g_EngineSettings.m_iRWater != 0; }

int WaterCollectTiles(const SceneCameraInfo_t& camera, const WorldMirrorInstance_t* mirrors, int mirrorCount,
                      WaterTileEntry_t* list) {
  TesselWorld_c* world = g_pTesselWorld;
  if (!world) return 0;
  const float h = g_Water.m_Active.fHeight;
  const int32_t tilesX = world->m_aiGridSize[0];
  int count = 0;
  const auto append = [&](const SceneTile_c* tile, int level, const WorldMirrorInstance_t* mirror) {
    // Past the list's room the tiles are not drawn.
    if (count >= kWaterMaxTiles) return;
    WaterTileEntry_t& e = list[count++];
    e.m_fOriginX = float(tile->m_aiPosition[0] * TesselWorld_c::kTileSize);
    e.m_fOriginZ = float(tile->m_aiPosition[2] * TesselWorld_c::kTileSize);
    e.m_uLevel = static_cast<uint32_t>(level);
    // Row by row along z: tile x = 3, z = 2 in a world 16 tiles wide has index 35.
    e.m_uTileIndex = static_cast<uint32_t>(tile->m_aiPosition[2] * tilesX + tile->m_aiPosition[0]);
    e.m_pMirror = mirror;
  };
  for (int t = 0; t < camera.m_iVisibleTileCount; ++t) {
    const SceneTile_c* tile = camera.m_apVisibleTiles[t];
    BoundingBox_t box;
    int level = 0;
    // Land that just touches the level is kept. The box test comes first because it needs only the
    // land's lowest point, and the view test runs on the tiles that are left.
    if (!tile || !LandOf(world, tile, &box, &level) || !(box.min.y <= h)) continue;
    if (OutsideView(box, h, camera.m_ViewVolume)) continue;
    append(tile, level, nullptr);
  }
  for (int m = 0; m < mirrorCount; ++m) {
    const SceneTile_c* tile = mirrors[m].m_pTile;
    BoundingBox_t box;
    int level = 0;
    // There is no view test for mirrors: the box is that of the source tile, while the copy is
    // drawn where the mirror's scale and offset put it.
    if (!tile || !LandOf(world, tile, &box, &level) || !(box.min.y <= h)) continue;
    append(tile, level, &mirrors[m]);
  }
  return count;
}

void WaterDraw(SceneCameraInfo_t* camera, RenderTarget_c* target, RenderTarget_c* depth,
               const WorldMirrorInstance_t* mirrors, int32_t mirrorCount) {
  WaterRenderer_t& w = g_Water;
  const bool refraction = WaterWantsRefraction();
  // The refraction pass samples this copy, so the whole draw stops here when it is wanted but does
  // not exist.
  if (refraction && !ScreenGetSurface(SCREEN_FRONT_COPY)) return;
  if (!WaterIsActive() || !camera || !g_pTesselWorld) return;
  // Done before the tiles are counted, so the world has its water object even on frames where no
  // water tile is in view.
  MakeSureOfTheObject();
  const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  const D3DXVECTOR4 tint =
      WaterLightTint(lighting->m_vDiffuse, lighting->m_vAmbient, lighting->m_vLightDirection);

  // Static, so the list takes no stack. Each call writes it again from the start, and only the
  // first count entries are valid.
  static WaterTileEntry_t s_aList[kWaterMaxTiles];
  const int count = WaterCollectTiles(*camera, mirrors, mirrorCount, s_aList);
  const FogParams_t fog = lighting->m_Fog;
  const D3DXVECTOR2 copyScale = WaterScreenCopyScale();
  // Leaves before any render state is changed. The bump waves do not advance on such a frame
  // either.
  if (count == 0) return;

  // Without a target of the caller's, the water goes where the frame draws now.
  if (!target) target = ScreenGetSurface(SCREEN_TEXTURE_BUFFER);
  // The current targets have to be read before the bump update below, which binds its own.
  if (!target) target = RenderGetColorTarget();
  if (!depth) depth = RenderGetDepthTarget();
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  if (!w.m_pBumpTexture) {
    // The bump target is bound without a depth buffer, so depth testing is switched off around the
    // update.
    RenderSetRenderState(D3DRS_ZENABLE, FALSE);
    WaterUpdateBumpMap(static_cast<float>(g_SceneFrameTime));
    RenderSetRenderState(D3DRS_ZENABLE, TRUE);
  }
  // Taken before any water is drawn, so the refraction shows the scene without the water's own
  // surface.
  if (refraction) ScreenCopyFront();
  // Binds the wanted target again in case the bump update has replaced it.
  RenderSetRenderTarget(target, depth);
  MeshDrawBegin();
  RenderSetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  RenderSetVertexFormat(kWaterLandFormat);

  const WaterSettings_t& s = w.m_Active;
  float uRow[4], vRow[4];
  WaterGetTexCoordTransform(uRow, vRow);
  float rows[4][4];
  ViewProjectionRows(*camera, rows);
  RenderTextureObject_c* bump =
      w.m_pBumpTexture ? w.m_pBumpTexture : static_cast<RenderTextureObject_c*>(w.m_pBumpTarget);

  if (refraction) {
    RenderBindBuiltinVertexShader(kWaterVsRefraction);
    RenderBindBuiltinPixelShader(kWaterPsRefraction);
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // Registers not filled below, 4 and 6 among them, stay 0. The view-projection takes 7 to 10,
    // which makes 11 in all.
    float c[11][4] = {};
    const float c0[4] = {1.0f, 0.0625f, 0.0f, 15.9375f};
    // The viewport mapping is (1, 1, 0, 0): the water always covers the whole screen.
    const float c2[4] = {1.0f, -1.0f, copyScale.x * s.fRefraction, copyScale.y * s.fRefraction};
    const float c3[4] = {0.0f, 1.0f, 0.5f, s.fHeight};
    for (int i = 0; i < 4; ++i) {
      c[0][i] = c0[i];
      c[1][i] = uRow[i];
      c[2][i] = c2[i];
      c[3][i] = c3[i];
      c[5][i] = vRow[i];
      for (int r = 0; r < 4; ++r) c[7 + r][i] = rows[r][i];
    }
    RenderSetVertexShaderConstants(0, c[0], 11);
    // Order of choice: the fixed map, then the converted copy where one was made, then the
    // animated target itself.
    RenderTextureObject_c* refractionBump =
        w.m_pBumpTexture
            ? w.m_pBumpTexture
            : static_cast<RenderTextureObject_c*>(w.m_pBumpConverted ? w.m_pBumpConverted : w.m_pBumpTarget);
    FXBindTexture(0, refractionBump, FX_ADDRESS_WRAP, true);
    FXBindTexture(1, ScreenGetSurface(SCREEN_FRONT_COPY), FX_ADDRESS_WRAP, true);
    RenderSetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    // The stage states carry floats as their bits.
    const DWORD m = std::bit_cast<DWORD>(WaterBumpEnvScale()), none = std::bit_cast<DWORD>(0.0f);
    // Equal diagonal entries and zeros elsewhere scale both bump components by m without turning
    // them.
    RenderSetTextureStageState(1, D3DTSS_BUMPENVMAT00, m);
    RenderSetTextureStageState(1, D3DTSS_BUMPENVMAT01, none);
    RenderSetTextureStageState(1, D3DTSS_BUMPENVMAT10, none);
    RenderSetTextureStageState(1, D3DTSS_BUMPENVMAT11, m);
    RenderSetTextureStageState(1, D3DTSS_BUMPENVLSCALE, none);
    RenderSetTextureStageState(1, D3DTSS_BUMPENVLOFFSET, none);
    // Has the sampler divide the coordinates by the last of four, as a lookup at a projected
    // screen position needs.
    RenderSetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4 | D3DTTFF_PROJECTED);
    DrawEntries(s_aList, count);
  }

  RenderBindBuiltinVertexShader(fog.m_uMode == 4 ? kWaterVsSurfaceFog4 : kWaterVsSurface);
  RenderBindBuiltinPixelShader(kWaterPsSurface);
  // The refraction pass wrote opaque pixels; the surface is blended over them by its alpha.
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  float surface[33][4];
  WaterSurfaceConstants(*camera, tint, fog, surface);
  RenderSetVertexShaderConstants(0, surface[0], 33);
  for (int stage = 0; stage < 3; ++stage) FXBindTexture(stage, bump, FX_ADDRESS_WRAP, true);
  FXBindTexture(3, w.m_pEnvTexture, FX_ADDRESS_WRAP, true);
  // Undoes the projected lookup that the refraction pass sets on this stage; left on, it would
  // distort the second bump sample.
  RenderSetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  DrawEntries(s_aList, count);

  WaterDrawFoam(*camera, s_aList, count);
  MeshDrawEnd();
  WaterShoreEffect(s_aList, count);
}

void WaterSurfaceConstants(const SceneCameraInfo_t& camera, const D3DXVECTOR4& tint, const FogParams_t& fog,
                           float (*c)[4]) {
  const WaterSettings_t& s = g_Water.m_Active;
  // Cleared first, since the array is uploaded whole and the registers not named below must be 0.
  for (int r = 0; r < 33; ++r)
    for (int i = 0; i < 4; ++i) c[r][i] = 0.0f;
  float uRow[4], vRow[4];
  WaterGetTexCoordTransform(uRow, vRow);
  float rows[4][4];
  ViewProjectionRows(camera, rows);
  const D3DXVECTOR4& eye = WorldViewGetCameraPos();
  const D3DXVECTOR4 fogConstants = FogParamsGetShaderConstants(&fog);
  // A zero extra distance would divide by zero: it counts as 1e-3 at least.
  const float extra = std::max(std::fabs(fog.m_fExtra), 1e-3f);
  const float values[][5] = {
      {0, 1.0f, 0.0625f, 0.0f, 15.9375f},
      {2, s.fHeight + s.fAlphaDepth, s.fHeight + s.fColorDepth, s.fHeight, s.fDepthScale},
      {3, 0.0f, 1.0f, 0.5f, s.fHeight},
      {4, eye.x, eye.y, eye.z, 0.0f},
      {5, 0.0f, 0.0f, 16.0f * 3.14159265f * s.fBumpScale, 0.0f},
      {12, s.fViewSlope, 0.5f * s.fViewBase, 1.0f, 0.0f},
      {13, s.vColor[0] * tint.x, s.vColor[1] * tint.y, s.vColor[2] * tint.z, 0.0f},
      {27, fogConstants.x, fogConstants.y, fogConstants.z, fogConstants.w},
      {28, tint.x, tint.y, tint.z, 0.0f},
      {31, -1.0f / (extra * extra), 1.0f, 0.0f, 1.0f},
      {32, 1.0f, 1.0f, 0.0f, 0.0f},
  };
  // The first number of a row is its register, the other four its value. The registers written
  // after this loop, 1, 7 to 10 and 30, do not occur in the table, so the two steps do not
  // overwrite each other.
  for (const auto& v : values)
    for (int i = 0; i < 4; ++i) c[int(v[0])][i] = v[1 + i];
  for (int i = 0; i < 4; ++i) {
    c[1][i] = uRow[i];
    c[30][i] = vRow[i];
    for (int r = 0; r < 4; ++r) c[7 + r][i] = rows[r][i];
  }
}

void WaterDrawFlatPlane(SceneCameraInfo_t* camera) {
  TesselWorld_c* world = g_pTesselWorld;
  if (!WaterIsActive() || !world || !camera) return;
  const float h = g_Water.m_Active.fHeight;
  // The plane runs from the world's origin to its far edge: 16 tiles of 32 units make it 512 wide.
  const float width = float(world->m_aiGridSize[0] * world->m_aiTileSize[0]);
  const float depth = float(world->m_aiGridSize[2] * world->m_aiTileSize[2]);
  DrawBegin();
  DrawSetDefaults();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  DrawSetTransform(D3DTS_PROJECTION, &camera->m_Projection);
  DrawSetTransform(D3DTS_VIEW, &camera->m_View);
  DrawSetTransform(D3DTS_WORLD, &identity);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  DrawSetCullMode(D3DCULL_CW);
  // Depth is tested and written, so land above the level hides the plane and later draws are
  // tested against it.
  RenderSetRenderState(D3DRS_ZENABLE, TRUE);
  DrawSetZWrite(true);
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  DrawSetTextureCombiner(0);
  DrawPrimBegin(D3DPT_TRIANGLESTRIP);
  DrawColorARGB(255, 55, 153, 234);
  // The corners zigzag so that four vertices form two triangles. With one side culled, their order
  // also decides which face is seen.
  DrawVertex3(0.0f, h, depth);
  DrawVertex3(0.0f, h, 0.0f);
  DrawVertex3(width, h, depth);
  DrawVertex3(width, h, 0.0f);
  DrawPrimEnd();
  DrawEnd();
}
