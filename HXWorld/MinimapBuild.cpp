// MinimapBuild.cpp -- the minimap's snapshot: the world rendered from above in two passes (the map,
// then the buildings' objects in flat grey), their read-back, the outlines around the buildings,
// and the map texture.
#include <cstring>

#include "HXRender/FXGlobals.h"
#include "HXRender/FogParams.h"
#include "HXRender/rdraw.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXWorld/Minimap.h"
#include "HXWorld/Minimap_local.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "HXWorld/TesselWorld.h"
#include "HXWorld/WorldRender.h"
#include "HXWorld/WorldView.h"
#include "core/Memory.h"
#include "scene/LandLighting.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"
#include "scene/ModuleScene.h"

namespace {

// Builds the minimap picture by rendering the world twice from above and reading each result back
// into memory. MinimapBuild picks the size, the target, the depth buffer and the camera, then
// loops: the first pass draws the landscape with objects on top, the second the objects of
// buildings on an empty target. MinimapOutline turns the second picture into rings around the
// buildings, which are written over the first before the texture is made. Both passes share one
// Snapshot_t, and the light, fog and render targets are saved beforehand and put back.
constexpr char kSourceName[] = "HXWorld\\wminimap";
constexpr int kFirstSize = 64;
constexpr int kLargestSize = 2048;
constexpr uint32_t kSnapshotClear = 0xFF000000u;
constexpr uint32_t kFlatColour = 0xFFCCCCCCu;
constexpr uint32_t kBuildingOverride = 0x2000000u | 0xCCCCCCu;
constexpr float kSmallFraction = 0.03f;
constexpr float kCameraHeight = 1024.0f;
constexpr int kFlatVertices = 6;

// What the two passes share: the camera and the extent.
struct Snapshot_t {
  D3DXMATRIX m_View;
  D3DXMATRIX m_Projection;
  float m_fScaleX;  // the projection's x and y scale factors
  float m_fScaleY;
  float m_fThreshold;  // squared size below which an object is small
  uint32_t m_uClassMask;
  D3DXVECTOR4 m_vEye;
};

// The bit of a scene class by name; 0 when the program has no such class.
uint32_t ClassBit(const char* name) {
  for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i)
    if (const SceneObjectClass_c* c = g_SceneObjectClasses.GetClassByIndex(i);
        c && std::strcmp(c->GetName(), name) == 0)
      return c->m_uMask;
  return 0;
}

// The mesh-carrying classes but those that move or are not part of the map's picture.
uint32_t DrawnClasses() {
  static const char* const kLeftOut[] = {"actor", "hx_container", "hx_mover", "hx_lever"};
  uint32_t mask = SceneMeshClassMaskGet();
  // A name without a class gives 0, which takes nothing out of the mask.
  for (const char* name : kLeftOut) mask &= ~ClassBit(name);
  return mask;
}

template <typename Function_t>
void ForEachObject(TesselWorld_c* world, uint32_t classMask, Function_t&& function) {
  for (int c = 0; c < SceneWorld_c::kClassCount; ++c) {
    if (!(classMask & (1u << c))) continue;
    for (QLink_T<0>* link = world->m_apClassLists[c]; link;) {
      // The next link is read first, so the walk goes on even when the call takes the current
      // object out of its list.
      QLink_T<0>* next = link->m_pNext;
      function(SceneObjectFromClassLink(link));
      link = next;
    }
  }
}

void SetRoofStates(TesselWorld_c* world, int32_t state) {
  const uint32_t buildings = ClassBit("building");
  ForEachObject(world, buildings, [state](SceneObject_c* object) {
    if (auto* building = dynamic_cast<TesselBuildingInfo_c*>(object)) building->SetRoofState(state, false);
  });
}

// One object of a pass: small ones as flat rectangles in the open triangle list, the others
// through the draw queue.
void DrawObject(SceneObject_c* object, int pass, const Snapshot_t& snapshot, float extentX, float extentZ) {
  BoundingBox_t rectangle;
  const MinimapShape_e shape = MinimapClassifyObject(object, pass, snapshot.m_fThreshold, snapshot.m_fScaleX,
                                                     snapshot.m_fScaleY, extentX, extentZ, &rectangle);
  if (shape == MINIMAP_SHAPE_FLAT) {
    const float x0 = rectangle.min.x, z0 = rectangle.min.z, x1 = rectangle.max.x, z1 = rectangle.max.z;
    const float y = rectangle.max.y;
    // Two triangles sharing the diagonal from (x0, z0) to (x1, z1), laid flat at the top of the
    // box. They go into the list DrawObjects has open, so this has to run between its
    // DrawPrimBegin and DrawPrimEnd.
    DrawReserve(kFlatVertices);
    DrawVertex3(x0, y, z0);
    DrawVertex3(x0, y, z1);
    DrawVertex3(x1, y, z1);
    DrawVertex3(x0, y, z0);
    DrawVertex3(x1, y, z1);
    DrawVertex3(x1, y, z0);
  } else if (shape == MINIMAP_SHAPE_MESH) {
    // The unchecked cast holds because the classifier returns this shape only after its own
    // dynamic_cast to SceneStaticMesh_c has succeeded.
    auto* mesh = static_cast<SceneStaticMesh_c*>(object);
    DrawQueueAddMeshInstance(mesh->GetInstance(), pass == 1 ? 0u : kBuildingOverride, 0);
  }
}

// The objects of the drawn classes in the pass, then the first list of the draw queue.
void DrawObjects(TesselWorld_c* world, int pass, const Snapshot_t& snapshot, float extentX, float extentZ) {
  FXSetViewMatrix(snapshot.m_View);
  FXSetProjectionMatrix(snapshot.m_Projection);
  D3DXMATRIX viewProj;
  D3DXMatrixMultiply(&viewProj, &snapshot.m_View, &snapshot.m_Projection);
  FXSetViewProjMatrix(viewProj);
  const D3DXVECTOR4 eye = snapshot.m_vEye;
  FXSetCameraPosition(eye.x, eye.y, eye.z);
  // Opened before the walk, since one walk feeds two outputs: rectangles go straight into the
  // triangle list, while meshes wait in the queue until that list is closed.
  DrawQueueBegin(false);

  DrawBegin();
  DrawSetDefaults();
  DrawSetTransform(D3DTS_VIEW, &snapshot.m_View);
  DrawSetTransform(D3DTS_PROJECTION, &snapshot.m_Projection);
  DrawSetTextureCombiner(DRAW_COMBINE_DIFFUSE);
  DrawSetCullMode(D3DCULL_NONE);
  DrawColor(&kFlatColour);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  RenderSetRenderState(D3DRS_ZENABLE, TRUE);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  ForEachObject(world, snapshot.m_uClassMask, [&](SceneObject_c* object) {
    object->AddRef();
    DrawObject(object, pass, snapshot, extentX, extentZ);
    object->Release();
  });
  DrawPrimEnd();
  DrawEnd();

  MeshDrawBegin();
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  DrawQueueClear();
}

// The landscape through the world view from the minimap camera under the default lighting
// configuration; the world view's matrices and the configuration in use are put back afterwards.
void DrawMap(const Snapshot_t& snapshot, RenderTarget_c* target, RenderTarget_c* depth) {
  // Copied by value, like the matrices below, because the calls that follow replace the originals.
  const LandLighting_c previous = *LandLightingGetParams();
  static const LandLighting_c s_Defaults;
  LandLightingSetParams(&s_Defaults, true);
  const D3DXMATRIX view = g_mWorldView, projection = g_mWorldProjection;
  WorldViewSetView(snapshot.m_View);
  WorldViewSetProjection(snapshot.m_Projection);
  WorldRender(MINIMAP_SNAPSHOT_FLAGS, kSnapshotClear, target, depth);
  WorldViewSetView(view);
  WorldViewSetProjection(projection);
  LandLightingSetParams(&previous, true);
}

// The material globals of the object passes: the current light at twice its colours, the fog's
// defaults and no shadow map.
void SetObjectLighting() {
  // Runs after DrawMap, whose frame loads light, fog and shadow globals of its own. The second
  // pass does not call it again and draws with what the first one left.
  const LandLightingCurrent_t* lighting = LandLightingGetCurrent();
  const D3DXVECTOR4 light = lighting->m_vDiffuse * 2.0f, ambient = lighting->m_vAmbient * 2.0f;
  FXSetLight(&lighting->m_vLightDirection.x, &light.x, &ambient.x, FXGetLightShadowFactor());
  FXSetFog(nullptr);
  FXSetShadowMap(nullptr, nullptr);
  FXEnableShadowMap(0);
}

}  // namespace

// An object without a mesh, or in pass 2 without a building, gives nothing. A small one must be in
// the drawn-small list and have a box; a large one must not be in the not-drawn-large list. The
// rectangle is written only for MINIMAP_SHAPE_FLAT.
MinimapShape_e MinimapClassifyObject(SceneObject_c* object, int pass, float threshold, float scaleX,
                                     float scaleY, float extentX, float extentZ, BoundingBox_t* rectangle) {
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object);
  MeshInstance_c* instance = mesh ? mesh->GetInstance() : nullptr;
  if (!instance || (pass == 2 && !GetObjectBuilding(object))) return MINIMAP_SHAPE_NONE;
  const BoundingBox_t* box = object->m_pBox;
  // The square of half the box's diagonal, or of the sphere's radius: a box of 2 by 4 by 4 gives 1
  // + 4 + 4 = 9. With neither bound it stays 0, and the object is dropped as a small one without a
  // box.
  float size2 = 0.0f;
  if (box) {
    for (int i = 0; i < 3; ++i) {
      const float half = (box->max[i] - box->min[i]) * 0.5f;
      size2 += half * half;
    }
  } else if (object->m_pSphere) {
    size2 = object->m_pSphere->radius * object->m_pSphere->radius;
  }
  const char* name = instance->GetMeshName();
  if (size2 < threshold) {
    if (!MinimapDrawsSmall(name) || !box) return MINIMAP_SHAPE_NONE;
    float width = box->max.x - box->min.x, depth = box->max.z - box->min.z;
    // For a world 256 wide the scale is 2 / 257, so a width below 257 / 512, about 0.502 units, is
    // narrow. The picture then has 512 texels over 257 units, which makes that one texel. A narrow
    // side grows from the box's min corner; a listed small object wide enough both ways goes on to
    // be drawn as a mesh.
    const bool narrow = width * scaleX < 1.0f / extentX, shallow = depth * scaleY < 1.0f / extentZ;
    if (narrow || shallow) {
      // Each side at least one texel of the picture wide.
      if (narrow) width = 1.0f / (extentX * scaleX);
      if (shallow) depth = 1.0f / (extentZ * scaleY);
      *rectangle =
          BoundingBox_t(box->min, D3DXVECTOR4(box->min.x + width, box->max.y, box->min.z + depth, 1.0f));
      return MINIMAP_SHAPE_FLAT;
    }
  } else if (MinimapSkipsLarge(name)) {
    return MINIMAP_SHAPE_NONE;
  }
  return MINIMAP_SHAPE_MESH;
}

int MinimapSizeFor(float extentX) {
  // The fraction is cut off, and a zero, negative, NaN or huge extent counts as 0 and gives the
  // smallest size. An extent of 300 asks for 600 and gets 1024.
  const int64_t twice = 2 * int64_t(extentX > 0.0f && extentX < 1e9f ? int32_t(extentX) : 0);
  int size = kFirstSize;
  while (size < twice && size <= kLargestSize / 2) size *= 2;
  return size;
}

// Returns a block that the caller frees with MemFree, or null when a surface is missing or the
// device is lost, which MinimapBuild answers by rendering the pass again.
uint32_t* MinimapReadBackTarget(RenderTarget_c* target) {
  const int width = target->GetWidth(), height = target->GetHeight();
  RenderOffscreenSurface_c* system = RenderCreateOffscreenSurface(width, height, target->GetFormat());
  if (!system->GetSurface() || !target->GetSurface()) {
    system->Release();
    return nullptr;
  }
  HRESULT result = g_pD3DDevice->GetRenderTargetData(target->GetSurface(), system->GetSurface());
  if (result == D3DERR_DEVICELOST) {
    system->Release();
    return nullptr;
  }
  if (result != D3D_OK)
    RenderDXCallFailed("g_pD3DDevice->GetRenderTargetData ( pTarget->GetSurface (), pSystem->GetSurface () )",
                       kSourceName, __LINE__, result);
  D3DLOCKED_RECT rect{};
  result = system->GetSurface()->LockRect(&rect, nullptr, D3DLOCK_READONLY);
  if (result != D3D_OK)
    RenderDXCallFailed("pSystem->GetSurface ()->LockRect ( &tRect, NULL, D3DLOCK_READONLY )", kSourceName,
                       __LINE__, result);
  auto* pixels = static_cast<uint32_t*>(MemAlloc(size_t(width) * size_t(height) * 4));
  // Rows in the locked surface are Pitch bytes apart, which can be more than width * 4, so they
  // are copied one by one into a tightly packed block.
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels + size_t(y) * size_t(width),
                static_cast<const uint8_t*>(rect.pBits) + size_t(y) * rect.Pitch, size_t(width) * 4);
  result = system->GetSurface()->UnlockRect();
  if (result != D3D_OK)
    RenderDXCallFailed("pSystem->GetSurface()->UnlockRect()", kSourceName, __LINE__, result);
  system->Release();
  return pixels;
}

void MinimapOutline(const uint32_t* buildings, uint32_t* out, int size) {
  std::memset(out, 0, size_t(size) * size_t(size) * 4);
  // The outermost rows and columns stay 0, so the neighbour offsets cannot leave the picture.
  for (int y = 1; y + 1 < size; ++y)
    for (int x = 1; x + 1 < size; ++x) {
      // A texel covered by a building stays 0 here, which keeps the building as the first pass
      // drew it; only the ring just outside takes a colour.
      if (buildings[size_t(y) * size + x]) continue;
      static constexpr int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
      // The first non-zero neighbour in table order gives the colour, starting with row y - 1.
      for (const auto& n : kNeighbours)
        if (uint32_t value = buildings[size_t(y + n[1]) * size + (x + n[0])]) {
          out[size_t(y) * size + x] = value;
          break;
        }
    }
}

void MinimapBuild() {
  TesselWorld_c* world = g_pTesselWorld;
  // Without a render device there is nothing to draw into (and the read-back below would never
  // succeed): no minimap.
  if (!world || !g_pD3DDevice) return;
  MinimapRelease();
  MinimapState_t& m = g_Minimap;
  m.m_fWorldX = float(world->m_aiGridSize[0] * TesselWorld_c::kTileSize);
  m.m_fWorldZ = float(world->m_aiGridSize[2] * TesselWorld_c::kTileSize);
  // At height 0 the focus makes MinimapFogUpdate reveal nothing until another one is set.
  m.m_vFocus = D3DXVECTOR4(4, 0, 4, 1);
  m.m_iIconCount = 0;
  const int size = MinimapSizeFor(m.m_fWorldX);
  m.m_iSize = size;
  const float wx = m.m_fWorldX, wz = m.m_fWorldZ;

  RenderTarget_c* target = RenderCreateRenderTarget(size, size, D3DFMT_A8R8G8B8, false, false);
  // The default depth buffer when it is large enough, else the shadow depth buffer, else one of
  // the build's own; each held by one reference.
  RenderTarget_c* depth = RenderGetDefaultZBuffer();
  if (!depth || depth->GetWidth() < size || depth->GetHeight() < size) {
    // The default buffer came with a reference to give up. The shadow buffer is only borrowed, so
    // a small one is just forgotten and a fitting one gets AddRef; the single Release at the end
    // then suits all three sources.
    if (depth) depth->Release();
    depth = ScreenGetSurface(SCREEN_SHADOW_DEPTH);
    if (depth && (depth->GetWidth() < size || depth->GetHeight() < size)) depth = nullptr;
    if (depth)
      depth->AddRef();
    else
      depth = RenderCreateRenderTarget(size, size, D3DFMT_D16, true, false);
  }

  if (!target || !depth) {
    if (target) target->Release();
    if (depth) depth->Release();
    return;
  }

  Snapshot_t snapshot;
  // The view looks along -y, so the up vector has to be another axis; +z puts rising z at the top
  // of the picture and rising x to the right.
  const D3DXVECTOR3 eye(wx * 0.5f, wx * 0.5f + kCameraHeight, wz * 0.5f), at(eye.x, eye.y - 1.0f, eye.z),
      up(0, 0, 1);
  D3DXMatrixLookAtLH(&snapshot.m_View, &eye, &at, &up);
  snapshot.m_vEye = D3DXVECTOR4(eye.x, eye.y, eye.z, 1.0f);
  // One unit of margin goes on the low x and low z sides: a world 256 wide runs from -129 to 128,
  // 257 units.
  const float left = -(wx + 2.0f) * 0.5f, right = wx * 0.5f, bottom = -(wz + 2.0f) * 0.5f, top = wz * 0.5f;
  D3DXMatrixOrthoOffCenterLH(&snapshot.m_Projection, left, right, bottom, top, 10.0f, 400.0f);
  snapshot.m_fScaleX = 2.0f / (right - left);
  snapshot.m_fScaleY = 2.0f / (top - bottom);
  const float scale = snapshot.m_fScaleX > snapshot.m_fScaleY ? snapshot.m_fScaleX : snapshot.m_fScaleY;
  // Turns the fraction from projection units back into world units. With 257 units across, the
  // limit is 0.03 * 257 / 2 = 3.855, squared about 14.86. The larger scale is used, so the smaller
  // limit counts.
  snapshot.m_fThreshold = (kSmallFraction / scale) * (kSmallFraction / scale);
  snapshot.m_uClassMask = DrawnClasses();

  // Set before either pass, so that the outlines of the second are taken from the same roof state
  // as the map.
  SetRoofStates(world, TesselBuildingInfo_c::ROOF_FOCUS_INSIDE);
  // The material globals the passes change, put back at the end.
  float direction[4], light[4], ambient[4];
  std::memcpy(direction, FXGetLightDirection(), sizeof(direction));
  std::memcpy(light, FXGetLightColor(), sizeof(light));
  std::memcpy(ambient, FXGetAmbientColor(), sizeof(ambient));
  const float shadowFactor = FXGetLightShadowFactor();
  const FogParams_t fog = *FXGetFog();
  RenderTarget_c* previousColour = RenderGetColorTarget();
  RenderTarget_c* previousDepth = RenderGetDepthTarget();
  uint32_t* map = nullptr;
  uint32_t* buildings = nullptr;
  // Each round renders one pass, the map first. A null read-back leaves its pointer null, so that
  // pass comes round again, while a finished map is not rendered twice.
  while (!map || !buildings) {
    RenderSetRenderTarget(target, depth);
    RenderSetViewport(nullptr);
    if (!map) {
      DrawMap(snapshot, target, depth);
      // WorldRender draws a frame of its own, so the target and viewport are set again. Nothing is
      // cleared here: the objects are added to the landscape.
      RenderSetRenderTarget(target, depth);
      RenderSetViewport(nullptr);
      SetObjectLighting();
      DrawObjects(world, 1, snapshot, wx, wz);
      map = MinimapReadBackTarget(target);
    } else {
      RenderBeginScene();
      // The colour is cleared to 0, not to the opaque black of the first pass, since
      // MinimapOutline takes a non-zero texel for a building.
      RenderClear(3, 0, 1.0f, 0);
      RenderEndScene();
      DrawObjects(world, 2, snapshot, wx, wz);
      buildings = MinimapReadBackTarget(target);
    }
    // A read-back lost with the device renders its pass again once the device is back.
    if (!map || !buildings) RenderAcquireDevice();
  }
  RenderSetRenderTarget(previousColour ? previousColour : RenderDefaultColorBufferObject(),
                        previousDepth ? previousDepth : RenderDefaultZBufferObject());
  RenderSetViewport(nullptr);
  FXSetLight(direction, light, ambient, shadowFactor);
  FXSetFog(&fog);
  SetRoofStates(world, TesselBuildingInfo_c::ROOF_INACTIVE);

  auto* outline = static_cast<uint32_t*>(MemAlloc(size_t(size) * size_t(size) * 4));
  MinimapOutline(buildings, outline, size);
  for (size_t i = 0; i < size_t(size) * size_t(size); ++i) {
    if (!outline[i]) continue;
    map[i] = outline[i];
    // A coloured outline texel gets full alpha whatever the pass left there: 0x00CCCCCC becomes
    // 0xFFCCCCCC.
    if (outline[i] & 0xFFFFFFu) map[i] |= 0xFF000000u;
  }
  m.m_pTexture = RenderCreateTexture(size, size, D3DFMT_DXT1, map, D3DPOOL_MANAGED, 3, 1);
  MemFree(outline);
  MemFree(map);
  MemFree(buildings);
  target->Release();
  depth->Release();

  m.m_pMask = RenderTextureLoadNamed("minimap_mask.tga", D3DPOOL_MANAGED);
  m.m_pIcons = RenderTextureLoadNamed("minimap_icons.tga", D3DPOOL_MANAGED);
  // Raised only here, so the early returns above leave the flag as MinimapRelease cleared it.
  m.m_bExists = true;
  MinimapFogSetUp();
}
