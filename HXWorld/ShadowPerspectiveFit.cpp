// ShadowPerspectiveFit.cpp -- the perspective shadow map: the near distance of the receivers from
// the geometry around the eye, their far distance cut at the ground, a pulled-back virtual camera
// in whose post-projective space the light is a point, and a light frustum from that point around
// the receivers, its depth a linear distance along the light.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "HXRender/FXGlobals.h"
#include "HXRender/rmode.h"
#include "HXWorld/Shadow.h"
#include "HXWorld/Shadow_local.h"
#include "collision/ViewFrustum.h"
#include "core/MatrixMath.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObject.h"
#include "scene/SceneTile.h"
#include "HXWorld/WorldMirror.h"

namespace {

// Fits the shadow map's light frustum and writes it into the shadow camera, the texture matrix and
// the depth vector. It lists the visible tiles and mirror copies, then finds a depth range along
// the light, a near distance by searching tiles and objects, and a far distance from ground-cut
// view corners. These limits shape a pulled-back virtual camera; the clipped receiver points go
// through it, and a cone around them from the light's image gives the final projection. Steps use
// earlier results, so their order matters. A fit that cannot be made switches the shadow map off
// and returns.
uint32_t g_uShadowStamp = 0;
// Written once near, far and shift are chosen; a fit given up before that leaves the previous
// values here.
ShadowFitValues_t g_LastFit;

float Dot3(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

bool Overlap(const BoundingBox_t& a, const BoundingBox_t& b) {
  return !(a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y ||
           a.max.z < b.min.z || b.max.z < a.min.z);
}

BoundingBox_t Around(const D3DXVECTOR4& eye, float half) {
  return BoundingBox_t(D3DXVECTOR4(eye.x - half, eye.y - half, eye.z - half, 1.0f),
                       D3DXVECTOR4(eye.x + half, eye.y + half, eye.z + half, 1.0f));
}

// One tile the fitting walks: a visible one, or a mirrored copy of a border tile.
struct WalkTile_t {
  SceneTile_c* m_pTile;
  const WorldMirrorInstance_t* m_pMirror;
};

// A box of the tile placed where its copy is shown, sorted per component.
BoundingBox_t Mapped(const BoundingBox_t& box, const WorldMirrorInstance_t* mirror) {
  if (!mirror) return box;
  const D3DXVECTOR4 &s = mirror->m_vScale, &o = mirror->m_vOffset;
  const D3DXVECTOR4 a(box.min.x * s.x + o.x, box.min.y * s.y + o.y, box.min.z * s.z + o.z, 1.0f);
  const D3DXVECTOR4 b(box.max.x * s.x + o.x, box.max.y * s.y + o.y, box.max.z * s.z + o.z, 1.0f);
  return BoundingBox_t(D3DXVECTOR4(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), 1.0f),
                       D3DXVECTOR4(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), 1.0f));
}

// Points whose direction from the near centre falls by more than 0.05 a unit move to where they
// meet the ground, when that is nearer.
void GroundCut(D3DXVECTOR4* point, const D3DXVECTOR4& n0, float g) {
  const D3DXVECTOR4 d = *point - n0;
  // Measures the whole drop, not the drop per unit: a point 100 away and 1 lower goes on to the
  // cut. It also keeps the length above zero and u.y negative for the divisions.
  if (!(d.y < -0.05f)) return;
  const float length = ShadowLength3(d);
  const D3DXVECTOR4 u = d / length;
  // With g at -12 and d (40, -30, 0), length is 50 and u is (0.8, -0.6, 0): 20 units along u reach
  // the ground, nearer than 50, so the point moves there.
  const D3DXVECTOR4 p = n0 + u * (g / u.y);
  if (ShadowLength3(p - n0) < length) *point = D3DXVECTOR4(p.x, p.y, p.z, 1.0f);
}

// The near distance: the nearest visible depth of land, meshes and the part boxes of meshes that
// have them, within r of the eye; 0.5 ends the search at once.
float NearSearch(const ShadowRequest_t& request, const SceneCameraInfo_t& main, const WalkTile_t* tiles,
                 int count, const D3DXVECTOR4& eye, const D3DXVECTOR4& forward, float r, uint32_t stamp) {
  const ViewFrustum_t& volume = main.m_ViewVolume;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  int maxPart = -1;
  for (const char* name : {"roof", "outdoor", "indoor", "default"})
    maxPart = std::max(maxPart, MeshPartFindIndex(name));
  float nearD = r;
  BoundingBox_t nearBox = Around(eye, r);
  for (int t = 0; t < count; ++t) {
    const WalkTile_t& walk = tiles[t];
    const BoundingBox_t bounds = Mapped(walk.m_pTile->m_Bounds, walk.m_pMirror);
    BoundingBox_t land;
    TileClassBounds(walk.m_pTile, request.m_uLandClassMask, &land);
    if (!BoxIsEmpty(&land)) land = Mapped(land, walk.m_pMirror);
    if (!Overlap(bounds, nearBox)) continue;
    if (PointOutsideBox(&eye, &bounds) &&
        ShadowBoxNearDepth(volume, bounds, identity, 0.5f, eye, forward) > nearD)
      continue;
    if (!BoxIsEmpty(&land) && Overlap(land, nearBox)) {
      const float v = ShadowBoxNearDepth(volume, land, identity, 0.5f, eye, forward);
      if (v <= nearD) nearD = v;
    }
    // A mirrored copy counts with its land only; the object boxes below are used where the
    // instance has them, without the mirror's mapping.
    if (walk.m_pMirror) continue;
    for (int c = 0; c < SceneTile_c::kClassCount; ++c) {
      if (!(request.m_uMeshClassMask & (1u << c))) continue;
      for (SceneTileEntry_t* e = walk.m_pTile->FirstEntry(c); e; e = SceneTile_c::NextEntry(e)) {
        SceneObject_c* object = e->m_pObject;
        if (!object || object->m_uVisitStamp == stamp) continue;
        object->m_uVisitStamp = stamp;
        auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object);
        MeshInstance_c* instance = mesh ? mesh->GetInstance() : nullptr;
        if (!instance) continue;
        const BoundingBox_t& box = instance->GetBounds();
        if (!Overlap(box, nearBox)) continue;
        float o = 0.5f;
        if (PointOutsideBox(&eye, &box)) {
          o = ShadowBoxNearDepth(volume, box, identity, 0.5f, eye, forward);
          if (o > nearD) continue;
        }
        const Mesh_c* shape = instance->GetMesh();
        if (shape && (shape->m_iFlags & MESH_FLAG_TABLE_BOXES)) {
          // Replaces the 0.5 of an eye inside the whole box, as in a room: starting from nearD,
          // the parts can only lower the distance.
          o = nearD;
          const D3DXMATRIX m0 = *instance->GetBoneMatrix(0);
          D3DXMATRIX toLocal;
          MatrixInverse(&toLocal, &m0);
          const D3DXVECTOR4 local = ShadowTransform(eye, toLocal);
          const uint32_t parts = instance->GetPartMask();
          bool close = false;
          for (int p = 0; p <= maxPart && !close; ++p) {
            if (!(parts & (1u << p))) continue;
            const BoundingBox_t* boxes = nullptr;
            const int n = shape->GetCoveringBoxes(p, &boxes);
            for (int k = 0; k < n && !close; ++k) {
              const BoundingBox_t& part = boxes[k];
              if (!PointOutsideBox(&local, &part)) {
                o = 0.5f;
              } else {
                const float ax = std::min(std::fabs(part.min.x - local.x), std::fabs(part.max.x - local.x));
                const float ay = std::min(std::fabs(part.min.y - local.y), std::fabs(part.max.y - local.y));
                const float az = std::min(std::fabs(part.min.z - local.z), std::fabs(part.max.z - local.z));
                // The eye is outside along at least one axis, where the gap to the nearer face is
                // the true gap; when all three exceed o, the box is farther than o.
                if (ax > o && ay > o && az > o) continue;
                const float v = ShadowBoxNearDepth(volume, part, m0, 0.5f, eye, forward);
                if (v <= o) o = v;
              }
              close = o <= 0.5f;
            }
          }
        }
        nearD = o;
        nearBox = Around(eye, o);
        // The caller raises anything smaller to 0.5, so further searching would change nothing.
        if (o <= 0.5f) return 0.5f;
      }
    }
  }
  return nearD;
}

}  // namespace

const ShadowFitValues_t& ShadowLastPerspectiveFit() { return g_LastFit; }

// textureMatrix and shadowVector, either of which may be null, are written only after the last
// check, so a failed fit leaves them alone; shadow goes to ShadowVolumeBuild earlier and may have
// changed by then.
void ShadowMapFitPerspective(const ShadowRequest_t& request, SceneCameraInfo_t* main,
                             SceneCameraInfo_t* shadow, D3DXMATRIX* textureMatrix, bool pathZero,
                             D3DXVECTOR4* shadowVector) {
  // Stores the address, not a copy, so the request has to outlive every reader of this global.
  g_pShadowRequest = &request;
  const D3DXVECTOR4 light = request.m_vLight;
  if (!(std::fabs(light.y) >= 1e-4f)) {
    FXEnableShadowMap(0);
    return;
  }
  const D3DXMATRIX pm = main->m_Projection, vm = main->m_View;
  D3DXMATRIX inverseView;
  MatrixInverse(&inverseView, &vm);
  const D3DXVECTOR4 eye(inverseView._41, inverseView._42, inverseView._43, 1.0f);
  D3DXVECTOR4 forward(inverseView._31, inverseView._32, inverseView._33, 0.0f);
  forward /= ShadowLength3(forward);

  // The tiles walked: the visible ones, then the mirrored copies.
  static WalkTile_t s_aTiles[SceneCameraInfo_t::kMaxTiles + kWorldMirrorInstances];
  int count = 0;
  for (int t = 0; t < main->m_iVisibleTileCount; ++t)
    if (main->m_apVisibleTiles[t]) s_aTiles[count++] = {main->m_apVisibleTiles[t], nullptr};
  for (int m = 0; m < request.m_iMirrorCount && m < kWorldMirrorInstances; ++m)
    if (request.m_pMirrors[m].m_pTile)
      s_aTiles[count++] = {request.m_pMirrors[m].m_pTile, &request.m_pMirrors[m]};

  float dMin = FLT_MAX, dMax = -FLT_MAX, ground = FLT_MAX, maxViewZ = 0.0f;
  for (int t = 0; t < count; ++t) {
    const BoundingBox_t bounds = Mapped(s_aTiles[t].m_pTile->m_Bounds, s_aTiles[t].m_pMirror);
    BoundingBox_t land;
    TileClassBounds(s_aTiles[t].m_pTile, request.m_uLandClassMask, &land);
    if (!BoxIsEmpty(&land)) land = Mapped(land, s_aTiles[t].m_pMirror);
    for (int k = 0; k < 8; ++k) {
      const D3DXVECTOR4 c((k & 1) ? bounds.max.x : bounds.min.x, (k & 2) ? bounds.max.y : bounds.min.y,
                          (k & 4) ? bounds.max.z : bounds.min.z, 1.0f);
      // Grows toward the light, as m_vLight points the way the light travels.
      const float d = -Dot3(c, light);
      dMin = std::min(dMin, d);
      dMax = std::max(dMax, d);
      maxViewZ = std::max(maxViewZ, ShadowTransform(c, vm).z);
    }
    ground = std::min(ground, land.min.y);
  }
  g_uShadowStamp = (g_uShadowStamp + 1) & 0xFFu;
  // The counter goes into a byte that is zero in the constant: 5 gives 0x1FA9053C. It repeats
  // after 256 fits.
  const uint32_t stamp = (g_uShadowStamp << 8) | 0x1FA9003Cu;
  const float margin = (dMax - dMin) * 0.01f;
  dMin -= margin;
  dMax += margin;

  const float r = static_cast<float>(request.m_iNearBoxSize - 1);
  float nearD = NearSearch(request, *main, s_aTiles, count, eye, forward, r, stamp);
  nearD = std::max(nearD / 1.1f, 0.5f);

  const ViewFrustum_t& volume = main->m_ViewVolume;
  float fMin = FLT_MAX, fMax = -FLT_MAX;
  for (const auto& corner : volume.m_aCorners) {
    const float d = -(corner[0] * light.x + corner[1] * light.y + corner[2] * light.z);
    fMin = std::min(fMin, d);
    fMax = std::max(fMax, d);
  }
  // Keeps the overlap with the view volume: tiles from 0 to 200 and corners from 50 to 120 leave
  // 50 to 120.
  dMin = std::max(dMin, fMin);
  dMax = std::min(dMax, fMax);

  // Solves a left-handed projection for its planes: _33 of 1.25 and _43 of -1.25 give near 1 and
  // far 1 / (1 - 0.8) = 5.
  const float zn = -pm._43 / pm._33;
  const float zf = zn / (1.0f - 1.0f / pm._33);
  // The near centre, the four far corners, then the far edge middles with the far centre at 7. The
  // code below picks by index, so the order is fixed.
  const float ndc[10][3] = {{0, 0, 0},  {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
                            {0, -1, 1}, {-1, 0, 1},  {0, 0, 1},  {1, 0, 1}, {0, 1, 1}};
  D3DXVECTOR4 region[10];
  for (int i = 0; i < 10; ++i)
    region[i] = ShadowTransform(D3DXVECTOR4(ndc[i][0], ndc[i][1], ndc[i][2], 1.0f), volume.m_InvViewProj);
  const D3DXVECTOR4 n0 = region[0];
  const float g = ground - n0.y;
  // Copies, so the far distance comes from ground-cut corners that the cull radius below has not
  // shortened.
  D3DXVECTOR4 cut[4] = {region[1], region[2], region[3], region[4]};
  if (g < -0.1f)
    for (D3DXVECTOR4& c : cut) GroundCut(&c, n0, g);
  const D3DXVECTOR4 centre = region[7];
  // Turns a slanted corner length into a depth: a centre at 100 and a corner at 125 give 0.8, so a
  // farthest cut corner at 50 means 40. The zf floor keeps the divisor large when the ground has
  // shortened the corner.
  const float ratio = ShadowLength3(centre - n0) / std::max(zf, ShadowLength3(cut[2] - n0));
  float farthest = 0.0f;
  for (const D3DXVECTOR4& c : cut) farthest = std::max(farthest, ShadowLength3(c - n0));
  const float farD = std::min(farthest * ratio, maxViewZ);
  const float farP = farD + 0.75f;
  if (main->m_bDistanceCull) {
    const float radius = main->m_CullSphere.radius;
    for (int i = 1; i < 10; ++i) {
      const float d = ShadowLength3(region[i] - n0);
      if (d > radius) region[i] = n0 + (region[i] - n0) * (radius / d);
    }
  }
  if (g < -0.1f)
    for (int i = 1; i < 10; ++i) GroundCut(&region[i], n0, g);
  ShadowVolumeBuild(10, shadow, region, volume, nullptr, nullptr);

  // A receiver range that closes up gives no light frustum.
  if (!(farP > nearD)) {
    FXEnableShadowMap(0);
    return;
  }
  D3DXMATRIX pr = pm;
  pr._33 = farP / (farP - nearD);
  pr._43 = -nearD * farP / (farP - nearD);
  D3DXMATRIX receiverViewProj;
  MatrixMultiply(&receiverViewProj, &vm, &pr);
  ViewFrustum_t receiver;
  receiver.Reset();
  receiver.Build(receiverViewProj);

  // Rises from 0 when |forward.y| is 0.5 to 1 at 0.8: at 0.65 it is 0.5, and the camera moves back
  // by 0.35 of the receiver range.
  const float s = std::clamp((std::fabs(forward.y) - 0.5f) / 0.3f, 0.0f, 1.0f);
  const float shift = (s * 0.5f + 0.1f) * (farP - nearD);
  g_LastFit = ShadowFitValues_t{nearD, farP, shift};
  D3DXMATRIX pv = pm, vv = vm;
  // Narrows the view to match the pull-back: a point at farP keeps its place on screen, and nearer
  // ones move toward the centre, so none of them leaves it.
  pv._11 *= 1.0f + shift / farP;
  pv._22 *= 1.0f + shift / farP;
  pv._33 = (farP + shift) / (farP - nearD);
  // With near 10, far 110 and shift 35, _33 is 1.45 and _43 is -65.25; depth 10 becomes 45 and
  // maps to 0, depth 110 becomes 145 and maps to 1.
  pv._43 = -(nearD + shift) * pv._33;
  vv._43 += shift;
  D3DXMATRIX virtualViewProj;
  MatrixMultiply(&virtualViewProj, &vv, &pv);

  D3DXVECTOR4 l;
  const D3DXVECTOR4 towardLight(-light.x, -light.y, -light.z, 0.0f);
  D3DXVec4Transform(&l, &towardLight, &virtualViewProj);
  // w is the light direction's view depth, positive with the light ahead. Near 0 the light's image
  // runs off to infinity, so w is held 0.01 away, on its own side; exactly 0 counts as behind.
  if (std::fabs(l.w) < 0.01f) l.w = l.w > 0.0f ? 0.01f : -0.01f;
  const D3DXVECTOR4 lpp(l.x / l.w, l.y / l.w, l.z / l.w, 1.0f);
  const bool inverted = l.w < 0.0f;

  ShadowPointArray_t& points = g_ShadowPoints;
  points.Reserve(ShadowPointArray_t::FirstCapacity());
  points.Empty();
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  for (int t = 0; t < count; ++t)
    ShadowBoxClipPoints(Mapped(s_aTiles[t].m_pTile->m_Bounds, s_aTiles[t].m_pMirror), identity, receiver,
                        &points);
  // Without a receiver nothing in view takes a shadow.
  if (points.Count() == 0) {
    FXEnableShadowMap(0);
    return;
  }
  // The points leave world space here, in place; the cone, the near distance and the crop need
  // them in the same space as lpp.
  for (int i = 0; i < points.Count(); ++i) {
    ShadowPoint_t& p = points[i];
    const D3DXVECTOR4 q = ShadowTransform(D3DXVECTOR4(p.x, p.y, p.z, 1.0f), virtualViewProj);
    p = ShadowPoint_t{q.x, q.y, q.z};
  }

  ShadowCone_t cone;
  ShadowConeFit(&cone, lpp.x, lpp.y, lpp.z, &points);
  double axis[3];
  cone.GetAxis(axis);
  const D3DXVECTOR4 a(static_cast<float>(axis[0]), static_cast<float>(axis[1]), static_cast<float>(axis[2]),
                      0.0f);
  const float fov = static_cast<float>(cone.GetAngle());
  // Fewer than two distinct directions: no frustum to fit.
  if (!(fov >= 1e-4f) || !(fov < 3.14f)) {
    FXEnableShadowMap(0);
    return;
  }
  float dNear = FLT_MAX;
  for (int i = 0; i < points.Count(); ++i) {
    const ShadowPoint_t& p = points[i];
    dNear = std::min(dNear, (p.x - lpp.x) * a.x + (p.y - lpp.y) * a.y + (p.z - lpp.z) * a.z);
  }
  dNear = std::max(dNear, 0.02f);
  D3DXMATRIX p1;
  // The two planes have opposite signs, so depth runs on through infinity. With dNear 3 and the
  // light ahead, distance 3 maps to 0.5 and 30 to 0.725; with it behind, they map to 1 and 0.775,
  // so the depth order is reversed.
  if (inverted)
    D3DXMatrixPerspectiveFovLH(&p1, fov, 1.0f, -dNear / 3.0f, dNear);
  else
    D3DXMatrixPerspectiveFovLH(&p1, fov, 1.0f, dNear / 3.0f, -dNear);
  const D3DXVECTOR3 from(lpp.x, lpp.y, lpp.z), to(lpp.x + a.x, lpp.y + a.y, lpp.z + a.z);
  // An axis along z cannot take z as the up direction.
  const D3DXVECTOR3 up =
      std::fabs(a.z) > 0.9999f ? D3DXVECTOR3(0.0f, 1.0f, 0.0f) : D3DXVECTOR3(0.0f, 0.0f, 1.0f);
  D3DXMATRIX lv;
  D3DXMatrixLookAtLH(&lv, &from, &to, &up);
  D3DXMATRIX lightViewProj;
  MatrixMultiply(&lightViewProj, &lv, &p1);
  float minX = 1.0f, minY = 1.0f, maxX = -1.0f, maxY = -1.0f;
  for (int i = 0; i < points.Count(); ++i) {
    const ShadowPoint_t& p = points[i];
    const D3DXVECTOR4 q = ShadowTransform(D3DXVECTOR4(p.x, p.y, p.z, 1.0f), lightViewProj);
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  D3DXMATRIX crop;
  D3DXMatrixIdentity(&crop);
  // Stretches the used part to the full map: 0 to 0.5 gives scale 4 and offset -1, so 0 goes to -1
  // and 0.5 to 1. An extent with no width keeps the identity, avoiding a division by zero.
  if (std::max(std::fabs(minX), std::fabs(maxX)) > 0.01f && maxX > minX) {
    crop._11 = 2.0f / (maxX - minX);
    crop._41 = -1.0f - 2.0f * minX / (maxX - minX);
  }
  if (std::max(std::fabs(minY), std::fabs(maxY)) > 0.01f && maxY > minY) {
    crop._22 = 2.0f / (maxY - minY);
    crop._42 = -1.0f - 2.0f * minY / (maxY - minY);
  }
  D3DXMATRIX p1c;
  MatrixMultiply(&p1c, &p1, &crop);

  const float range = std::max(dMax - dMin, 1e-6f);
  // A plane giving 0 at the end nearest the light and 1 at the farthest: light (0, -1, 0), dMin 0
  // and dMax 100 give 0.25 at y 75.
  D3DXVECTOR4 vector(light.x / range, light.y / range, light.z / range, dMax / range);
  D3DXMATRIX projection, product;
  // No divide by w is needed between the two perspectives, since the matrices compose in
  // homogeneous coordinates.
  MatrixMultiply(&projection, &pv, &lv);
  MatrixMultiplyInPlace(&projection, &p1c);
  MatrixMultiply(&product, &vv, &projection);
  D3DXMATRIX texture = product;
  texture._13 = vector.x;
  texture._23 = vector.y;
  texture._33 = vector.z;
  texture._43 = vector.w;
  if (!ShadowMatrixFinite(product) || !ShadowMatrixFinite(texture)) {
    FXEnableShadowMap(0);
    return;
  }
  shadow->m_View = vv;
  shadow->m_Projection = projection;
  shadow->m_ViewProj = product;
  if (textureMatrix) {
    const D3DXMATRIX bias = ShadowScaleBias(1.5f, 0.0f);
    MatrixMultiply(textureMatrix, &texture, &bias);
  }
  // The offset goes into the view-projection or the vector, not into textureMatrix, which is built
  // already. It is 0.003 of the range: 0.6 for a range of 200.
  if (pathZero) {
    shadow->m_ViewProj = texture;
    shadow->m_ViewProj._43 += 0.003f;
  } else {
    vector.w += 0.003f;
  }
  if (shadowVector) *shadowVector = vector;
  FXEnableShadowMap(inverted ? 2 : 1);
}
