// LandscapeDraw.cpp -- the landscape's patches, their layers, lights and mirrored copies.
#include "HXWorld/LandscapeDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "HXWorld/EarthQuake.h"
#include "HXWorld/LandClouds.h"
#include "HXWorld/LandTileCache.h"
#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldMirror.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"
#include "scene/SceneLight.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneObjectLights.h"

// Draws the land for one camera, first the visible patches and then the mirrored copies.
// LandscapeDraw settles the levels of detail, loads the camera, light, fog and shadow globals,
// advances the frame counter and hands each tile to LandscapePatchDraw. That routine finds or
// rebuilds the tile's vertices, gathers its point lights, binds its layers and issues a draw per
// material pass. The light arrays are shared statics rewritten from patch to patch. A mirrored
// draw leaves its own globals behind, so the unmirrored patches must come first and the globals
// are loaded again at the end.
D3DXMATRIX g_mLandscapeShadowTexMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
D3DXVECTOR4 g_vLandscapeShadowVector(0.0f, 1.0f, 1.0f, 0.0f);

namespace {

// The text and place of a failed patch draw, as the fatal report names them.
const char* const kDrawCallText =
    "g_pD3DDevice->DrawIndexedPrimitive ( bUseStrips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, iOffset, 0, "
    "TESSEL_TILEMAP_TILE_TOTAL_VERTS, 0, iNumPrims )";
const char* const kDrawSource = "HXWorld\\wview";
constexpr int kDrawLine = 1723;

// Light states of a landscape frame, in the light's second renderer counter (the first holds the
// frame of its last visit).
constexpr int32_t kLightUntouched = 0;
constexpr int32_t kLightTouches = 1;
constexpr int32_t kLightChosen = 2;
// Fills the slots without a light; it is positive, while LandscapeLightRangeValue gives a negative
// number for a real one.
constexpr float kUnusedRange = 10000.0f;

uint32_t g_uLandscapeFrame = 0;
int g_iLightCount = 0;
// Two vectors per light, position then colour, so light 3 uses rows 6 and 7; its range is
// g_afOmniRanges[0][3], four to a vector.
float g_afOmni[2 * kLandscapeMaxLights][4];
float g_afOmniRanges[kLandscapeMaxLights / 4][4];

D3DXVECTOR4 EyeOf(const SceneCameraInfo_t& camera) {
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &camera.m_View);
  return D3DXVECTOR4(inverse._41, inverse._42, inverse._43, 1.0f);
}

// Whether all eight corners of the box lie on or behind one plane of the volume.
bool BoxCulled(const BoundingBox_t& box, const ViewFrustum_t& volume) {
  // A box is rejected only when a single plane has all its corners behind it. One that lies
  // outside past the meeting of two planes can still pass, which costs a draw but loses no visible
  // patch.
  for (int p = 0; p < volume.m_iPlaneCount; ++p) {
    const float* plane = volume.m_aPlanes[p];
    bool behind = true;
    for (int k = 0; k < 8 && behind; ++k) {
      const float x = (k & 1) ? box.max.x : box.min.x;
      const float y = (k & 2) ? box.max.y : box.min.y;
      const float z = (k & 4) ? box.max.z : box.min.z;
      behind = plane[0] * x + plane[1] * y + plane[2] * z + plane[3] <= 0.0f;
    }
    if (behind) return true;
  }
  return false;
}

bool SphereMeetsBox(const BoundingSphere_t& sphere, const BoundingBox_t& box) {
  // Sums the squared distance from the centre to the nearest point of the box. A centre at x 5
  // against a box from 8 to 10, inside it on the other axes, gives 9, so a radius of 3 just
  // touches and counts.
  float d2 = 0.0f;
  const float c[3] = {sphere.centre.x, sphere.centre.y, sphere.centre.z};
  const float lo[3] = {box.min.x, box.min.y, box.min.z};
  const float hi[3] = {box.max.x, box.max.y, box.max.z};
  for (int i = 0; i < 3; ++i) {
    const float d = c[i] < lo[i] ? lo[i] - c[i] : (c[i] > hi[i] ? c[i] - hi[i] : 0.0f);
    d2 += d * d;
  }
  return d2 <= sphere.radius * sphere.radius;
}

void SetParamVector(FXMaterial_c* material, int32_t handle, const float* v) {
  float* param = material->GetParamFloat(handle);
  if (param && material->GetParamType(handle) == FX_PARAM_VECTOR) std::memcpy(param, v, sizeof(float) * 4);
}

// The parameters are 32-bit words holding float bits, hence the copy instead of a conversion. A
// NaN or an infinity becomes 0, so it cannot spread into the texture vectors.
float ParamFloat(const TesselTextureObject_t* record, int i) {
  float value;
  std::memcpy(&value, &record->m_auParams[i], sizeof value);
  return std::isfinite(value) ? value : 0.0f;
}

// The point lights of the tile that reach the patch box: ranked, at most twelve, into the omni
// constants; returns the number of light groups.
int GatherLights(SceneTile_c* tile, const BoundingBox_t& box, const SceneCameraInfo_t& camera,
                 const D3DXVECTOR4& scale, const D3DXVECTOR4& offset) {
  LightRankingClear();
  const D3DXVECTOR4 centre = (box.min + box.max) * 0.5f;
  for (int c = 0; tile && c < SceneTile_c::kClassCount; ++c) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(c);
    if (!objectClass || !(objectClass->m_uFlags & SCENE_CLASS_LIGHT)) continue;
    for (SceneTileEntry_t* e = tile->FirstEntry(c); e; e = SceneTile_c::NextEntry(e)) {
      auto* light = dynamic_cast<SceneLight_c*>(e->m_pObject);
      if (!light || (light->m_uFlags & 0x4000) || !light->m_bEnabled) continue;
      if (camera.m_ViewVolume.SphereOutside(light->m_Sphere)) continue;
      int32_t* counters = light->m_aiRendererCounters;
      // The first visit in a frame resets the light's state; later patches of the same frame find
      // the number equal and keep it. A light chosen for one patch therefore stays chosen when it
      // merely touches the next.
      if (counters[0] != static_cast<int32_t>(g_uLandscapeFrame)) {
        counters[0] = static_cast<int32_t>(g_uLandscapeFrame);
        counters[1] = kLightUntouched;
      }
      if (!SphereMeetsBox(light->m_Sphere, box)) continue;
      LightRankingAdd(light, false, centre);
      if (counters[1] == kLightUntouched) counters[1] = kLightTouches;
    }
  }
  int count = 0;
  const LightRankEntry_t* ranked = LightRankingGet(&count);
  count = std::min(count, kLandscapeMaxLights);
  std::memset(g_afOmni, 0, sizeof g_afOmni);
  // Each slot is reset, even for a null tile, because the whole arrays go to the material whatever
  // the count.
  for (int i = 0; i < kLandscapeMaxLights; ++i) g_afOmniRanges[i / 4][i % 4] = kUnusedRange;
  for (int i = 0; i < count; ++i) {
    SceneLight_c* light = ranked[i].m_pLight;
    light->m_aiRendererCounters[1] = kLightChosen;
    const RenderMeshLight_t& record = light->UpdateRecord();
    const D3DXVECTOR4& p = light->m_Sphere.centre;
    float* position = g_afOmni[2 * i];
    // A patch is drawn from its unmirrored vertices, so the light is brought into that space:
    // minus the offset, then times the scale, which undoes a scale of 1 or -1. With scale -1 and
    // offset 128, a light at x 130 lands at -2. Without a mirror x, y and z are unchanged and w
    // becomes (1 - 1) * 1 = 0.
    position[0] = (p.x - offset.x) * scale.x;
    position[1] = (p.y - offset.y) * scale.y;
    position[2] = (p.z - offset.z) * scale.z;
    position[3] = (1.0f - offset.w) * scale.w;
    float* colour = g_afOmni[2 * i + 1];
    const uint32_t argb = record.m_uColor;
    colour[0] = ((argb >> 16) & 0xFF) / 255.0f * record.m_fIntensity;
    colour[1] = ((argb >> 8) & 0xFF) / 255.0f * record.m_fIntensity;
    colour[2] = (argb & 0xFF) / 255.0f * record.m_fIntensity;
    colour[3] = (argb >> 24) / 255.0f * record.m_fIntensity;
    g_afOmniRanges[i / 4][i % 4] = LandscapeLightRangeValue(record.m_fFar, record.m_fNear);
  }
  g_iLightCount = count;
  return (count + 3) / 4;
}

FXMeshInstanceInfo_t NoInstance() {
  FXMeshInstanceInfo_t info = {};
  return info;
}

}  // namespace

int LandscapeLodForDistance(float distance) {
  int level = 0;
  while (level < 3 && !(distance < kLandscapeLodBounds[level])) ++level;
  return level;
}

float LandscapeLightRangeValue(float range, float innerRange) {
  // The floor keeps the division finite when the inner range equals or exceeds the outer one. A
  // range of 20 with an inner range of 10 gives -0.01.
  const float d = std::max(range - innerRange, 1e-6f);
  return -1.0f / (d * d);
}

// This and the two pointers below describe the last patch that got as far as the light step. A
// depth-only patch sets the count to 0 but leaves the arrays as they were.
int LandscapeGetLightCount() { return g_iLightCount; }
const float* LandscapeGetOmniConstants() { return g_afOmni[0]; }
const float* LandscapeGetOmniRanges() { return g_afOmniRanges[0]; }
uint32_t LandscapeGetFrame() { return g_uLandscapeFrame; }

int LandscapeBindLayers(FXMaterial_c* material, const TesselLandObject_c* patch, bool plain,
                        const D3DXVECTOR4& scale, const D3DXVECTOR4& offset) {
  TesselWorld_c* world = g_pTesselWorld;
  const bool bumps = RenderGetShadingPath() >= 3;
  int withColour = 0;
  for (int i = 0; i < kLandscapeLayers; ++i) {
    // A layer the patch does not use is still set, to the empty texture and a zero vector, so
    // nothing of the previous patch stays in its slot.
    const int32_t id = patch->m_aiTextures[i];
    const TesselTextureObject_t* record = (id == -1 || !world) ? nullptr : world->GetLandscapeTexture(id);
    RenderTextureObject_c* colour = g_pTexLayerNone;
    RenderTextureObject_c* bump = g_pTexLayerNone;
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (record) {
      if (plain)
        colour = record->m_bRoad ? g_pTexLayerGrey : g_pTexLayerBlank;
      else
        colour = record->m_pTexture;
      bump = (plain || !record->m_pMixedTexture) ? g_pTexLayerNone : record->m_pMixedTexture;
      if (!colour)
        colour = bump = g_pTexLayerNone;
      else
        ++withColour;
      const float s1 = ParamFloat(record, 0), s2 = ParamFloat(record, 1);
      // The mirror is folded into the vector so that v[0] * x + v[2] on the unmirrored x equals
      // the record's mapping of the mirrored x. With s1 0.25, third parameter 0.5, scale -1 and
      // offset 64, x 10 gives -2.5 + 16.5 = 14, the same as 54 * 0.25 + 0.5.
      v[0] = s1 * scale.x;
      v[1] = s2 * scale.z;
      v[2] = s1 * offset.x + ParamFloat(record, 2);
      v[3] = s2 * offset.z + ParamFloat(record, 3);
    }
    SetParamVector(material, g_aLandscapeTexParam[i], v);
    material->SetTextureAt(g_aLandscapeLayerParam[i], colour);
    if (bumps && g_aLandscapeBumpParam[i]) material->SetTextureAt(g_aLandscapeBumpParam[i], bump);
  }
  return withColour;
}

void LandscapePatchDraw(int32_t tileX, int32_t tileZ, SceneCameraInfo_t* camera, FXMaterial_c* material,
                        uint32_t flags, const WorldMirrorInstance_t* instance) {
  TesselWorld_c* world = g_pTesselWorld;
  if (!world || !camera || !material) return;
  const int32_t nx = world->m_aiGridSize[0];
  const int32_t index = tileZ * nx + tileX;
  if (index < 0 || index >= kLandTileCacheEntries) return;
  // From here the patch is held, and each way out has to give it back through ReleaseLandObject.
  TesselLandObject_c* patch = world->GetLandObjectAt(tileX, tileZ);
  if (!patch) return;
  const BoundingBox_t box = patch->m_Box;
  // The box is that of the patch in its original place, which says nothing about where a mirrored
  // copy appears, so copies skip the test.
  if (!instance && BoxCulled(box, camera->m_ViewVolume)) {
    world->ReleaseLandObject(patch, false);
    return;
  }
  LandTileCacheEntry_t* entry = LandTileCacheGet(index);
  if (!entry) entry = LandTileRebuild(tileX, tileZ);
  if (!entry || !entry->m_pVertexBuffer) {
    world->ReleaseLandObject(patch, false);
    return;
  }

  const bool depthOnly = (flags & LANDSCAPE_DEPTH_ONLY) != 0;
  const bool clouds = (flags & LANDSCAPE_CLOUDS) != 0;
  const int path = RenderGetShadingPath();
  // On shading paths 0 and 1 a used layer from the fourth on calls for a second layer pass;
  // otherwise one is enough.
  int layerPasses = 1;
  if (!depthOnly && path >= 0 && path <= 1)
    for (int i = 3; i < kLandscapeLayers; ++i) {
      const int32_t id = patch->m_aiTextures[i];
      if (id != -1 && world->GetLandscapeTexture(id)) layerPasses = 2;
    }

  const D3DXVECTOR4 scale = instance ? instance->m_vScale : D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
  const D3DXVECTOR4 offset = instance ? instance->m_vOffset : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  // The mask clears the bits this function fills in itself: 0x8 for the earthquake, 0x10 or 0x20
  // for the clouds and 0x300 for the light groups. Twelve lights make 3 groups, and 3 << 8 is
  // 0x300, so a larger kLandscapeMaxLights would overflow those two bits.
  uint32_t key = material->GetShaderKey(NoInstance()) & ~0x338u;
  if (g_EarthQuake.m_bActive && EarthQuakeTouchesBox(box)) key |= 0x8u;
  if (clouds) key |= (g_LandClouds.m_bAddsLight ? 1u : 2u) << 4;

  if (instance) {
    // The cached vertices stay as they are; the mirror goes in front of the camera and shadow
    // matrices instead. The light direction, the eye and the shadow vector are moved the other
    // way, into unmirrored space.
    D3DXMATRIX s, t, m, mvp, shadow;
    D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
    D3DXMatrixTranslation(&t, offset.x, offset.y, offset.z);
    D3DXMatrixMultiply(&m, &s, &t);
    D3DXMatrixMultiply(&mvp, &m, &camera->m_ViewProj);
    FXSetViewProjMatrix(mvp);
    D3DXMatrixMultiply(&shadow, &m, &g_mLandscapeShadowTexMatrix);
    FXSetShadowMap(FXGetShadowMap(), &shadow);
    const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
    const float direction[4] = {lighting->m_vLightDirection.x * scale.x,
                                lighting->m_vLightDirection.y * scale.y,
                                lighting->m_vLightDirection.z * scale.z, 0.0f};
    FXSetLight(direction, FXGetLightColor(), FXGetAmbientColor(), FXGetLightShadowFactor());
    const D3DXVECTOR4 eye = EyeOf(*camera);
    FXSetCameraPosition((eye.x - offset.x) * scale.x, (eye.y - offset.y) * scale.y,
                        (eye.z - offset.z) * scale.z);
    FXSetFramePair(scale.x, scale.z);
    const D3DXVECTOR4& sv = g_vLandscapeShadowVector;
    // Gives the same sum on an unmirrored point as the original vector on the mirrored one. Vector
    // (0, 0, 1, 0) with scale z -1 and offset z 64 becomes (0, 0, -1, 64): z 10 is mirrored to 54,
    // and -10 + 64 is 54 too.
    FXSetFrameVector(sv.x * scale.x, sv.y * scale.y, sv.z * scale.z,
                     sv.w + sv.x * offset.x + sv.y * offset.y + sv.z * offset.z);
  }

  int groups = 0;
  if (!depthOnly) {
    SceneTile_c* tile = world->AcquireTile(tileX, 0, tileZ);
    groups = GatherLights(tile, box, *camera, scale, offset);
    if (tile) SceneTileRelease(tile, false);
  } else {
    g_iLightCount = 0;
  }
  key |= static_cast<uint32_t>(groups) << 8;

  FogParams_t fog = *FXGetFog();
  if (!depthOnly || clouds) {
    FogParams_t copy = LandLightingGetCurrent()->m_Fog;
    if (flags & LANDSCAPE_NO_FOG) FogParamsInit(&copy);
    const uint32_t c = copy.m_uColour;
    // Each layer pass gets an equal share of the fog colour, rounded down: 200 or 201 over two
    // passes is 100 each. Alpha is left whole.
    const auto part = [&](int shift) { return ((c >> shift) & 0xFFu) / static_cast<uint32_t>(layerPasses); };
    copy.m_uColour = (c & 0xFF000000u) | part(16) << 16 | part(8) << 8 | part(0);
    FXSetFog(&copy);
    fog = copy;
  }
  FXSetGlobalConstants();

  const bool strip = true;
  const int level = std::clamp(patch->m_iLod, 0, kLandTileLevels - 1);
  RenderIndexBuffer_c* indices = LandTileIndexBuffer(level, strip);
  const int indexCount = LandTileIndexCount(level, strip);
  const UINT primitives = static_cast<UINT>(strip ? indexCount - 2 : indexCount / 3);
  entry->m_pVertexBuffer->Bind(0, 0);
  if (indices) indices->Bind();

  if (!depthOnly) {
    // LandscapeDraw has set the unmirrored cloud vector for the frame; each copy replaces it,
    // folding in the mirror as LandscapeBindLayers does for the layers.
    if (clouds && instance) {
      float v[4];
      CloudsGetTexVector(v);
      const float mirrored[4] = {v[0] * scale.x, v[1] * scale.z, v[0] * offset.x + v[2],
                                 v[1] * offset.z + v[3]};
      material->SetVector("vTexClouds", mirrored);
    }
    LandscapeBindLayers(material, patch, (flags & LANDSCAPE_PLAIN) != 0, scale, offset);
  }

  const int passes = material->GetPassCount();
  for (int i = 0; i < passes; ++i) {
    // The last pass of a material with more than one is kept for the clouds. With three passes,
    // one layer pass and clouds on, pass 0 draws, pass 1 is skipped and pass 2 draws the clouds;
    // without clouds the loop ends at pass 2.
    const bool last = i > 0 && i == passes - 1;
    if (!depthOnly) {
      if (last && !clouds) break;
      if (!last && i >= layerPasses) continue;
    }
    material->m_iAdditionalPass = i > 0 ? 1 : 0;
    if (!material->Apply(i, key, FXApplyParams_t{})) continue;
    if (!depthOnly) {
      RenderSetRenderState(D3DRS_FOGENABLE, fog.m_uMode != 0 ? TRUE : FALSE);
      RenderSetRenderState(D3DRS_FOGCOLOR, last ? 0u : fog.m_uColour);
      if (last && !g_LandClouds.m_bAddsLight) {
        RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        // The source is dropped and the destination multiplied by the source colour, so the clouds
        // darken what the layer passes drew. Clouds that add light leave the blending as it was
        // after Apply.
        RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
        RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
      }
      material->SetNamedConstant("g_vOmni", i, g_afOmni[0]);
      material->SetNamedConstant("g_vOmniRanges", i, g_afOmniRanges[0]);
    }
    if (!g_pD3DDevice) continue;
    // The index buffer depends on the level alone; the first vertex is added to each index and so
    // selects this patch's run in the vertex buffer.
    const HRESULT result = g_pD3DDevice->DrawIndexedPrimitive(
        strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, static_cast<INT>(entry->m_uFirstVertex), 0,
        kLandTileVertices, 0, primitives);
    if (result != D3D_OK) RenderDXCallFailed(kDrawCallText, kDrawSource, kDrawLine, result);
  }
  world->ReleaseLandObject(patch, false);
}

void LandscapeDraw(SceneCameraInfo_t* camera, FXMaterial_c* material, uint32_t flags) {
  TesselWorld_c* world = g_pTesselWorld;
  if (!world || !camera || !material) return;
  const D3DXVECTOR4 eye = EyeOf(*camera);
  // The levels are settled for the visible patches before anything is drawn. A mirrored copy uses
  // the level stored in its source patch, which dates from an earlier call if that tile is not
  // visible now.
  for (int t = 0; t < camera->m_iVisibleTileCount; ++t) {
    SceneTile_c* tile = camera->m_apVisibleTiles[t];
    TesselLandObject_c* patch =
        tile ? world->GetLandObjectAt(tile->m_aiPosition[0], tile->m_aiPosition[2]) : nullptr;
    if (!patch) continue;
    if (flags & LANDSCAPE_PLAIN) {
      patch->m_iLod = 0;
    } else {
      const D3DXVECTOR4 centre = (patch->m_Box.min + patch->m_Box.max) * 0.5f;
      const D3DXVECTOR4 d = centre - eye;
      patch->m_iLod = LandscapeLodForDistance(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    world->ReleaseLandObject(patch, false);
  }

  EarthQuakeSetShaderConstants(material, D3DXVECTOR4(1, 1, 1, 1), D3DXVECTOR4(0, 0, 0, 1));
  const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  FXSetViewMatrix(camera->m_View);
  FXSetProjectionMatrix(camera->m_Projection);
  FXSetViewProjMatrix(camera->m_ViewProj);
  FXSetLight(&lighting->m_vLightDirection.x, &lighting->m_vDiffuse.x, &lighting->m_vAmbient.x, 1.0f);
  FXSetFog((flags & LANDSCAPE_NO_FOG) ? nullptr : &lighting->m_Fog);
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  FXSetFramePair(1.0f, 1.0f);
  const D3DXVECTOR4& sv = g_vLandscapeShadowVector;
  FXSetFrameVector(sv.x, sv.y, sv.z, sv.w);
  FXSetShadowMap(FXGetShadowMap(), &g_mLandscapeShadowTexMatrix);
  FXSetGlobalConstants();
  if (!(flags & LANDSCAPE_DEPTH_ONLY)) {
    material->SetFloat("fShadowTransp", lighting->m_fShadowTransp);
    if (flags & LANDSCAPE_CLOUDS) {
      material->SetTexture("texClouds", g_LandClouds.m_pTexture);
      float v[4];
      CloudsGetTexVector(v);
      material->SetVector("vTexClouds", v);
      material->SetFloat("fCloudsIntensity", lighting->m_fCloudsIntensity);
    }
    if (RenderGetShadingPath() >= 3) {
      material->SetVector("cSpecular", &lighting->m_vSpecular.x);
      material->SetFloat("fSpecularPower", lighting->m_fSpecularPower);
    }
  }

  RenderSetVertexFormat(12);
  // Advanced before the first patch, so the number a light kept from the previous call no longer
  // matches and GatherLights starts its state over.
  ++g_uLandscapeFrame;
  for (int t = 0; t < camera->m_iVisibleTileCount; ++t) {
    SceneTile_c* tile = camera->m_apVisibleTiles[t];
    if (tile)
      LandscapePatchDraw(tile->m_aiPosition[0], tile->m_aiPosition[2], camera, material, flags, nullptr);
  }
  // Each copy derives its globals from the camera, the current lighting and the unmirrored shadow
  // values, not from the copy before it.
  for (int i = 0; i < g_iWorldMirrorCount; ++i) {
    const WorldMirrorInstance_t& copy = g_aWorldMirror[i];
    if (copy.m_pTile)
      LandscapePatchDraw(copy.m_pTile->m_aiPosition[0], copy.m_pTile->m_aiPosition[2], camera, material,
                         flags, &copy);
  }

  // The copies changed the globals: the camera's own come back for what is drawn next.
  FXSetViewProjMatrix(camera->m_ViewProj);
  FXSetLight(&lighting->m_vLightDirection.x, &lighting->m_vDiffuse.x, &lighting->m_vAmbient.x, 1.0f);
  FXSetFog((flags & LANDSCAPE_NO_FOG) ? nullptr : &lighting->m_Fog);
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  FXSetFramePair(1.0f, 1.0f);
  FXSetFrameVector(sv.x, sv.y, sv.z, sv.w);
  FXSetShadowMap(FXGetShadowMap(), &g_mLandscapeShadowTexMatrix);
}
