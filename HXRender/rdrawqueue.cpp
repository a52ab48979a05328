// rdrawqueue.cpp -- the draw queue's lists: passes, culling, and the fragments of mesh instances
// turned into draw items of the opaque, blend and glow lists.
#include "HXRender/rdrawqueue.h"

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/RenderMesh.h"
#include "HXRender/rdrawqueue_local.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode_textures.h"
#include "platform/d3dx/D3DXMath.h"

// Turns mesh instances into draw items: DrawQueueAddMeshInstance culls an instance's copies and
// fragments and files the surviving fragments in the opaque, blend and glow lists of g_DrawQueue.
// A pass starts with DrawQueueBegin, which empties the lists and turns culling off, so
// DrawQueueSetCullVolume has to follow it, not precede it. Items hold plain pointers to instance,
// fragment and material, which must therefore stay alive until the lists have been used. The
// getters return the queue's own arrays with their counts.
DrawQueue_t g_DrawQueue;

namespace {

// The frame rate the low-frame-rate flag follows; nothing measures it, so the flag stays off.
constexpr float kFrameRate = 30.0f;

// Row vector times matrix with w taken as 1, so _41 to _43 are added as the translation. p and out
// must not overlap, since out[0] is written before p[0] is read again.
void Transform(const float* p, const D3DXMATRIX& m, float* out) {
  out[0] = p[0] * m._11 + p[1] * m._21 + p[2] * m._31 + m._41;
  out[1] = p[0] * m._12 + p[1] * m._22 + p[2] * m._32 + m._42;
  out[2] = p[0] * m._13 + p[1] * m._23 + p[2] * m._33 + m._43;
}

void Centre(const float* boxMin, const float* boxMax, float* centre) {
  for (int i = 0; i < 3; ++i) centre[i] = 0.5f * (boxMin[i] + boxMax[i]);
}

// The instance's matrices that pass the culling tests, with their inverses.
struct Retained_t {
  D3DXMATRIX m_aMatrices[MESH_MAX_COPIES];
  D3DXMATRIX m_aInverses[MESH_MAX_COPIES];
  int m_iCount = 0;
};

Retained_t g_Retained;

// The inverse is used by the sphere test alone, which is why the identity can be passed while that
// test is off.
bool BoxVisible(const float* boxMin, const float* boxMax, const D3DXMATRIX& matrix,
                const D3DXMATRIX& inverse) {
  const DrawQueue_t& q = g_DrawQueue;
  if (BoxOutsideViewVolume(boxMin, boxMax, q.m_Frustum, matrix)) return false;
  return !q.m_bSphereTest || !BoxOutsideSphere(boxMin, boxMax, q.m_afSphere, inverse);
}

void Invert(const D3DXMATRIX& matrix, D3DXMATRIX* inverse) {
  if (!D3DXMatrixInverse(inverse, nullptr, &matrix)) D3DXMatrixIdentity(inverse);
}

}  // namespace

// The square of the distance from the camera to the box centre in world space; no root is taken,
// so it compares only with other squares.
float DrawQueueCameraDistance(const float* boxMin, const float* boxMax, const D3DXMATRIX& matrix) {
  float centre[3], world[3];
  Centre(boxMin, boxMax, centre);
  Transform(centre, matrix, world);
  D3DXVECTOR4 camera = FXGetCameraPosition();
  float dx = world[0] - camera.x, dy = world[1] - camera.y, dz = world[2] - camera.z;
  return dx * dx + dy * dy + dz * dz;
}

// ---- Culling -------------------------------------------------------------------------------------

bool BoxOutsideViewVolume(const float* boxMin, const float* boxMax, const ViewFrustum_t& frustum,
                          const D3DXMATRIX& matrix) {
  // A box with a maximum below its minimum is empty and counts as outside.
  for (int i = 0; i < 3; ++i)
    if (boxMax[i] < boxMin[i]) return true;
  D3DXVECTOR4 corners[8];
  for (int c = 0; c < 8; ++c) {
    // Bits 0, 1 and 2 of c pick the maximum in x, y and z; corner 5 is (max, min, max).
    const float local[3] = {(c & 1) ? boxMax[0] : boxMin[0], (c & 2) ? boxMax[1] : boxMin[1],
                            (c & 4) ? boxMax[2] : boxMin[2]};
    Transform(local, matrix, &corners[c].x);
    corners[c].w = 1.0f;
  }
  int planes =
      frustum.m_iPlaneCount < VIEW_FRUSTUM_MAX_PLANES ? frustum.m_iPlaneCount : VIEW_FRUSTUM_MAX_PLANES;
  // A single plane must have the eight corners behind it. A box outside the volume but behind no
  // one plane is kept, which costs a draw but loses nothing.
  for (int p = 0; p < planes; ++p)
    if (PointsBehindPlane(corners, 8, frustum.m_aPlanes[p])) return true;
  return false;
}

bool BoxOutsideSphere(const float* boxMin, const float* boxMax, const float* sphere,
                      const D3DXMATRIX& inverse) {
  float centre[3];
  // The sphere's centre goes into the box's space, where the box is axis-aligned and the gap per
  // axis is a simple difference.
  Transform(sphere, inverse, centre);
  float distance = 0.0f;
  for (int i = 0; i < 3; ++i) {
    float above = centre[i] - boxMax[i];
    float below = boxMin[i] - centre[i];
    float d = (above > 0.0f ? above : 0.0f) + (below > 0.0f ? below : 0.0f);
    distance += d * d;
  }
  // The radius, sphere[4], is brought to the same space by the squared length of the inverse's
  // first row, which presumes equal scale on the axes. With a matrix scaling by 2 the factor is
  // 0.25, so a radius of 10 compares as 25, the square of 5.
  float scale = inverse._11 * inverse._11 + inverse._12 * inverse._12 + inverse._13 * inverse._13;
  return distance > sphere[4] * sphere[4] * scale;
}

// ---- Passes --------------------------------------------------------------------------------------

void DrawQueueBegin(bool shadowPass) {
  DrawQueue_t& q = g_DrawQueue;
  DrawQueueClear();
  q.m_bShadowPass = shadowPass;
  // Between 23 and 28 the flag keeps its value, so a rate hovering near one limit would not switch
  // it back and forth.
  if (kFrameRate <= 23.0f) q.m_bLowFrameRate = true;
  if (kFrameRate >= 28.0f) q.m_bLowFrameRate = false;
}

const ViewFrustum_t& DrawQueueSetCullVolume(const ViewFrustum_t& frustum, bool sphereTest,
                                            const float* sphere) {
  DrawQueue_t& q = g_DrawQueue;
  q.m_Frustum = frustum;
  q.m_bSphereTest = sphereTest;
  for (int i = 0; i < 8; ++i) q.m_afSphere[i] = sphere ? sphere[i] : 0.0f;
  q.m_bCulling = true;
  return q.m_Frustum;
}

void DrawQueueSetDepthOnly(bool on) { g_DrawQueue.m_bDepthOnly = on; }

// Culling goes off with the lists, while the shadow, depth-only and sorting settings stay.
void DrawQueueClear() {
  DrawQueue_t& q = g_DrawQueue;
  q.m_iOpaqueCount = q.m_iBlendCount = q.m_iGroupCount = q.m_iGlowCount = q.m_iBlendSortCount = 0;
  q.m_bOpaqueSorted = q.m_bBlendSorted = q.m_bGlowSorted = false;
  q.m_bCulling = false;
}

void DrawQueueClearFirstList() {
  g_DrawQueue.m_iOpaqueCount = 0;
  g_DrawQueue.m_bOpaqueSorted = false;
}

// ---- Adding an instance --------------------------------------------------------------------------

void DrawQueueAddMeshInstance(RenderMeshInstance_c* instance, uint32_t drawMode, int32_t distance) {
  DrawQueue_t& q = g_DrawQueue;
  RenderMesh_c* mesh = instance->m_pMesh;
  if (!mesh || !instance->m_pMatrices) return;
  const bool shadow = q.m_bShadowPass;
  // Nearly transparent instances are skipped, but in a shadow pass opacity does not matter.
  if (!shadow && instance->GetOpacity() <= 4) return;
  int fragmentCount = 0;
  const MeshFragment_t* fragments = mesh->GetFragments(shadow, &fragmentCount);

  // The matrices in use; with several (one per drawn copy) only those whose copy is in view stay,
  // packed to the front, and the copy mask tells which they were.
  Retained_t& retained = g_Retained;
  int matrices = instance->m_iMatrixCount < 1 ? 1 : instance->m_iMatrixCount;
  if (matrices > MESH_MAX_COPIES) matrices = MESH_MAX_COPIES;
  bool inverses = q.m_bSphereTest;
  retained.m_iCount = 0;
  if (matrices > 1) {
    uint32_t mask = 0;
    for (int i = 0; i < matrices; ++i) {
      const D3DXMATRIX& matrix = instance->m_pMatrices[i];
      D3DXMATRIX inverse;
      if (inverses)
        Invert(matrix, &inverse);
      else
        D3DXMatrixIdentity(&inverse);
      if (!BoxVisible(mesh->m_vBoundsMin, mesh->m_vBoundsMax, matrix, inverse)) continue;
      // Bit i stands for copy i before packing: with copies 1 and 3 of four in view the mask is
      // 10, and their matrices move to slots 0 and 1.
      mask |= 1u << i;
      retained.m_aMatrices[retained.m_iCount] = matrix;
      retained.m_aInverses[retained.m_iCount] = inverse;
      ++retained.m_iCount;
    }
    instance->m_uCopyMask = mask;
    for (int i = 0; i < retained.m_iCount; ++i) instance->m_pMatrices[i] = retained.m_aMatrices[i];
    if (mask == 0) return;
  }

  const bool ignoreMask = shadow && !q.m_bDepthOnly;
  const bool cull = q.m_bCulling && !mesh->IsSkinned();
  // One matrix is only looked at by the fragment tests.
  if (matrices == 1 && (cull || (q.m_bLowFrameRate && instance->m_bInstanced))) {
    retained.m_aMatrices[0] = instance->m_pMatrices[0];
    if (inverses)
      Invert(retained.m_aMatrices[0], &retained.m_aInverses[0]);
    else
      D3DXMatrixIdentity(&retained.m_aInverses[0]);
    retained.m_iCount = 1;
  }
  const uint32_t meshId = mesh->m_iMeshId & 0x7FF;
  BlendGroup_t* group = nullptr;
  for (int f = 0; f < fragmentCount; ++f) {
    const MeshFragment_t& fragment = fragments[f];
    FXMaterial_c* material = mesh->GetFragmentMaterial(fragment);
    if (!material || !instance->IsFragmentVisible(fragment, ignoreMask)) continue;
    // A kind without a texture slot (the terrain's shadow kind) has no main texture to sort by or
    // to hand to the override materials: it is no mesh material and is not queued.
    if (material->GetMainTextureIndex() < 0) continue;
    const uint32_t flags = material->GetFlags();
    if (ignoreMask && !(flags & FX_FLAG_CASTS_SHADOWS)) continue;
    // A fragment stays when at least one retained matrix passes; with neither test active, no
    // matrix is looked at.
    if (cull || (q.m_bLowFrameRate && instance->m_bInstanced)) {
      bool visible = false;
      for (int m = 0; m < retained.m_iCount && !visible; ++m) {
        if (cull && !BoxVisible(fragment.m_vBoxMin, fragment.m_vBoxMax, retained.m_aMatrices[m],
                                retained.m_aInverses[m]))
          continue;
        if (q.m_bLowFrameRate && instance->m_bInstanced) {
          float half = 0.0f;
          for (int i = 0; i < 3; ++i) {
            float d = 0.5f * (fragment.m_vBoxMax[i] - fragment.m_vBoxMin[i]);
            half += d * d;
          }
          // Both sides are squares: a fragment box of 2 by 2 by 2 has a squared half diagonal of
          // 3, so it is dropped from 6000 on, about 77 units away.
          if (DrawQueueCameraDistance(fragment.m_vBoxMin, fragment.m_vBoxMax, retained.m_aMatrices[m]) >=
              2000.0f * half)
            continue;
        }
        visible = true;
      }
      if (!visible) continue;
    }

    uint32_t mode = drawMode;
    // A material that glows by itself drops a highlight request; its flag still puts it up for the
    // glow list below.
    if ((flags & FX_FLAG_GLOWS) && (mode >> 24) == DRAW_MODE_HIGHLIGHT) mode = 0;
    // In normal mode the second byte becomes 0xFF, the place where blended items carry their
    // alpha.
    if ((mode >> 24) == DRAW_MODE_NORMAL) mode = (mode & ~0xFF00u) | 0xFF00u;

    DrawItem_t item;
    uint32_t key = MeshFragmentShaderKey(material, instance, fragment) & 0x1FFF;
    uint32_t kind = shadow ? 0 : static_cast<uint32_t>(material->GetKindNumber()) & 0xF;
    // Mesh number in bits 0-10, shader key in 11-23, kind from 24 up, so ordering by this value
    // groups by kind, then shader, then mesh. Mesh 5, key 3, kind 2 give 0x02001805. In a shadow
    // pass the kind is 0 and the key leads.
    item.m_uSort = meshId | key << 11 | kind << 24;
    FXMap_t* main = material->GetMainTexture();
    item.m_uTexture = main && main->m_pTexture ? static_cast<uint32_t>(main->m_pTexture->GetId()) & 0x7FF : 0;
    item.m_pInstance = instance;
    item.m_pFragment = &fragment;
    item.m_pMaterial = material;
    item.m_uMode = mode;

    bool blended = false;
    // With a full blend list the fragment falls through to the opaque list.
    if (!shadow && q.m_iBlendCount < DRAWQUEUE_BLEND_MAX && instance->FragmentNeedsBlending(fragment) &&
        (mode >> 24) != DRAW_MODE_SOLID) {
      blended = true;
      bool faded = material->m_iBlend == 0 && material->m_iAlpha == 255;
      uint32_t layer = faded ? DRAW_LAYER_FADED : (material->m_iLayer < 3 ? material->m_iLayer : 3);
      item.m_uMode = (mode & 0xFFFF0000u) | instance->GetFragmentAlpha(fragment) << 8 | layer;
      // A fully transparent blending material draws nothing, but may still glow.
      if (!(material->m_iAlpha == 0 && material->m_iBlend == 3)) {
        // Made at the first blended fragment, so an instance without any has no group. The items
        // of one call lie together from m_iFirst, m_iFaded plus m_iBlended of them.
        if (!group) {
          group = &q.m_aGroups[q.m_iGroupCount++];
          group->m_pInstance = instance;
          group->m_iFirst = q.m_iBlendCount;
          group->m_iFaded = group->m_iBlended = 0;
          // A distance of 0 asks for the computed one, taken at matrix 0, which after packing is
          // the first copy in view.
          group->m_fDistance = distance != 0 ? static_cast<float>(distance)
                                             : DrawQueueCameraDistance(mesh->m_vBoundsMin, mesh->m_vBoundsMax,
                                                                       instance->m_pMatrices[0]);
        }
        q.m_aBlend[q.m_iBlendCount++] = item;
        ++(faded ? group->m_iFaded : group->m_iBlended);
      }
    }
    if (!blended && q.m_iOpaqueCount < DRAWQUEUE_OPAQUE_MAX) q.m_aOpaque[q.m_iOpaqueCount++] = item;
    // An item can be in the glow list besides its opaque or blend entry; a blended one takes its
    // alpha and layer along.
    if (!shadow && ((flags & FX_FLAG_GLOWS) || (mode >> 24) == DRAW_MODE_HIGHLIGHT) &&
        q.m_iGlowCount < DRAWQUEUE_GLOW_MAX)
      q.m_aGlow[q.m_iGlowCount++] = item;
  }
}

// ---- What the queue holds ------------------------------------------------------------------------

const DrawItem_t* DrawQueueGetItems(DrawQueueList_e list, int* count) {
  const DrawQueue_t& q = g_DrawQueue;
  switch (list) {
    case DRAWQUEUE_OPAQUE:
      *count = q.m_iOpaqueCount;
      return q.m_aOpaque;
    case DRAWQUEUE_BLEND:
      *count = q.m_iBlendCount;
      return q.m_aBlend;
    case DRAWQUEUE_GLOW:
      *count = q.m_iGlowCount;
      return q.m_aGlow;
  }
  *count = 0;
  // An unknown list gives a count of 0 and null.
  return nullptr;
}

const BlendGroup_t* DrawQueueGetBlendGroups(int* count) {
  *count = g_DrawQueue.m_iGroupCount;
  return g_DrawQueue.m_aGroups;
}

const BlendSortEntry_t* DrawQueueGetBlendSortList(int* count) {
  *count = g_DrawQueue.m_iBlendSortCount;
  return g_DrawQueue.m_aBlendSort;
}

void DrawQueueSetSorting(bool on) { g_DrawQueue.m_bSorting = on; }
