// LandMeshPut.cpp -- putting a placed mesh onto the land: the drop methods, the resting plane, the
// navigation marks and the footprints that flatten and paint the land under it.
#include <algorithm>
#include <cmath>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NavGrid.h"
#include "core/CurrentWorld.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "level/LandHeightShapes.h"
#include "level/LandMesh.h"
#include "level/LevelBuild.h"
#include "scene/SceneMeshLinks.h"
#include "scene/SceneMeshObject.h"

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
// The navigation marks: the floor of the band every mark uses, the band above it, and the modes.
constexpr float kNavFloor = 0.4f;
constexpr float kNavBand = 2.5f;
// The variant drops bit 0x200 from these marks. A sunk mesh gets that bit in a call of its own, so
// the variant can leave it out there too.
constexpr uint32_t kNavMarks = 0x202;
constexpr uint32_t kNavMarksVariant = 0x2;
constexpr uint32_t kNavSinkMarks = 0x102;
constexpr uint32_t kNavSinkWeights = 0x200;

// Held at 0 for an empty map, so the clamps below never get an upper bound under their lower one.
int32_t LastX() { return std::max(g_LevelBuild.m_iWidth - 1, 0); }
int32_t LastZ() { return std::max(g_LevelBuild.m_iHeight - 1, 0); }

// The ground point of a cell, the cell cut to the map.
D3DXVECTOR3 GroundPoint(LandPatchRef_t& patch, int32_t x, int32_t z) {
  // The returned point carries the cut x and z, so a cell past the edge yields the edge cell's
  // point, not the edge height at an outside position.
  x = std::clamp(x, 0, LastX());
  z = std::clamp(z, 0, LastZ());
  return D3DXVECTOR3(static_cast<float>(x), patch.GetCellHeight(x, z), static_cast<float>(z));
}

// The plane through three points with its normal turned up.
D3DXPLANE UpPlane(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
  D3DXPLANE plane;
  D3DXPlaneFromPoints(&plane, &a, &b, &c);
  D3DXPlaneNormalize(&plane, &plane);
  // The order of the points decides which way the normal faces. Turning it up makes a positive
  // result of Above mean higher ground, which the resting-plane search relies on.
  if (plane.b < 0.0f) plane = D3DXPLANE(-plane.a, -plane.b, -plane.c, -plane.d);
  return plane;
}

// Signed distance along the unit normal: for the level plane y = 5 (b = 1, d = -5) a point at y =
// 7 gives 2.
float Above(const D3DXPLANE& plane, const D3DXVECTOR3& p) {
  return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

// An orthonormal turn whose y axis is the normal.
D3DXMATRIX MatrixFromUpVector(const D3DXVECTOR3& normal) {
  // This vector is perpendicular to the normal, so the cross products give clean axes. For the
  // normal (0, 1, 0) it is (0, 0, 1), x becomes (1, 0, 0) and the turn is the identity.
  D3DXVECTOR3 auxiliary(0.0f, -normal.z, normal.y);
  // A normal almost along x leaves that vector near zero length, so the z axis stands in for it.
  if (normal.y * normal.y + normal.z * normal.z < 0.0001f) auxiliary = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
  D3DXVECTOR3 x, z;
  D3DXVec3Cross(&x, &normal, &auxiliary);
  D3DXVec3Normalize(&x, &x);
  D3DXVec3Cross(&z, &x, &normal);
  D3DXVec3Normalize(&z, &z);
  D3DXMATRIX turn;
  D3DXMatrixIdentity(&turn);
  // The axes go into the rows because D3DX multiplies row vectors from the left.
  turn._11 = x.x, turn._12 = x.y, turn._13 = x.z;
  turn._21 = normal.x, turn._22 = normal.y, turn._23 = normal.z;
  turn._31 = z.x, turn._32 = z.y, turn._33 = z.z;
  return turn;
}

// Does nothing for an object without a collision mesh or while no navigation hook is installed.
void MarkNavigation(const ColMesh_t* mesh, const D3DXMATRIX& placement, float band, uint32_t marks) {
  if (mesh && g_SceneMeshLinks.m_pfnNavGridAddMesh)
    g_SceneMeshLinks.m_pfnNavGridAddMesh(mesh, placement, kNavFloor, band, marks);
}
}  // namespace

// Starts from a plane through the corner cell and two neighbours, then walks the cells once, row
// by row, swapping a defining point whenever higher ground is found. Passed cells are not tested
// again after a later swap, so the result depends on the scan order.
void LandRestingPlaneMatrix(D3DXMATRIX* out, int32_t x0, int32_t z0, int32_t width, int32_t depth,
                            float* height) {
  LandPatchRef_t patch;
  D3DXVECTOR3 points[3] = {GroundPoint(patch, x0, z0), GroundPoint(patch, x0 + 1, z0),
                           GroundPoint(patch, x0, z0 + 1)};
  D3DXPLANE plane = UpPlane(points[0], points[1], points[2]);
  const int32_t xEnd = std::min(x0 + width, LastX()), zEnd = std::min(z0 + depth, LastZ());
  for (int32_t z = std::max(z0, 0); z <= zEnd; ++z) {
    for (int32_t x = std::max(x0, 0); x <= xEnd; ++x) {
      const D3DXVECTOR3 ground = GroundPoint(patch, x, z);
      const float above = Above(plane, ground);
      // The tolerance keeps rounding from making a point that already defines the plane count as
      // standing above it.
      if (above <= 0.0001f) continue;
      // The defining point that the plane through the new point and the other two leaves lowest
      // gives way, when it lies less far below than the new point stands above.
      int best = -1;
      // Starting at the new point's own height above the plane means a swap has to leave a smaller
      // excess than the one it removes.
      float bestDistance = above;
      for (int i = 0; i < 3; ++i) {
        const D3DXPLANE trial = UpPlane(ground, points[(i + 1) % 3], points[(i + 2) % 3]);
        const float distance = Above(trial, points[i]);
        if (distance < bestDistance) {
          best = i;
          bestDistance = distance;
        }
      }
      // No swap improves matters, so the plane stays although this cell stands above it.
      if (best < 0) continue;
      points[best] = ground;
      plane = UpPlane(points[0], points[1], points[2]);
    }
  }
  // Taken from the uncut rectangle, unlike the loop bounds. MeshPut puts the mesh at this same
  // centre, so the two formulas must stay equal: x0 = 10 and width = 5 give 12.5 in both.
  const float cx = static_cast<float>(x0) + static_cast<float>(width) * 0.5f;
  const float cz = static_cast<float>(z0) + static_cast<float>(depth) * 0.5f;
  *height = std::fabs(plane.b) > 1e-6f ? -(plane.a * cx + plane.c * cz + plane.d) / plane.b : points[0].y;
  *out = MatrixFromUpVector(D3DXVECTOR3(plane.a, plane.b, plane.c));
}

// Works out the transform first, changing the land on the way when flattening, and then registers
// the spawned object with the world, the gravity list and the navigation grid. The transform is
// written out even when there is no spawned object.
bool LandMeshBase_c::MeshPut(float angle, float scale, const BoundingBox_t& localBox,
                             const D3DXVECTOR4& position, D3DXMATRIX* out) {
  D3DXMATRIX placement = MatrixFromAngleScalePos(angle, scale, position);
  BoundingBox_t box;
  BoxTransform(&box, &localBox, &placement);
  switch (m_uDropMethod) {
    case LAND_DROP_NONE:
    case LAND_DROP_ABSOLUTE:
      break;
    case LAND_DROP_FLATTEN:
      // The target height is the bottom of the placed box, so the land moves to the mesh and the
      // placement stays as found.
      FlattenFootprint(
          1, 2, angle, scale, 0.0f,
          D3DXVECTOR3((box.min.x + box.max.x) * 0.5f, box.min.y, (box.min.z + box.max.z) * 0.5f));
      break;
    case LAND_DROP_REST: {
      const int32_t x0 = FloatToInt(box.min.x + 0.5f), z0 = FloatToInt(box.min.z + 0.5f);
      // The local extents, not the scaled ones.
      const auto width = static_cast<int32_t>(std::ceil(localBox.max.x - localBox.min.x));
      const auto depth = static_cast<int32_t>(std::ceil(localBox.max.z - localBox.min.z));
      D3DXMATRIX tilt, scaling, turn;
      float height = 0.0f;
      LandRestingPlaneMatrix(&tilt, x0, z0, width, depth, &height);
      D3DXMatrixScaling(&scaling, scale, scale, scale);
      D3DXMatrixRotationY(&turn, angle * kDegreesToRadians);
      // Row-vector order: scale, then the turn about the mesh's own y, then the tilt. Tilting
      // before the turn would swing the slope away from the land's. None of the three holds a
      // translation, so the position is filled in afterwards.
      D3DXMatrixMultiply(&placement, &scaling, &turn);
      D3DXMatrixMultiply(&placement, &placement, &tilt);
      placement._41 = static_cast<float>(x0) + static_cast<float>(width) * 0.5f;
      placement._42 = height;
      placement._43 = static_cast<float>(z0) + static_cast<float>(depth) * 0.5f;
      break;
    }
    case LAND_DROP_SINK: {
      // A box from y = 2 to 10 with custom height 3 sinks by 5: its bottom goes to -3 and its top
      // to 5, which is 3 above the old bottom. A custom height larger than the box gives a
      // negative sink and raises the mesh.
      const float sink = (box.max.y - box.min.y) - m_fCustomHeight;
      g_fLandLastSinkHeight = box.min.y - sink;
      placement =
          MatrixFromAngleScalePos(angle, scale, D3DXVECTOR4(position.x, position.y - sink, position.z, 1.0f));
      break;
    }
    default:
      Warning("Landscape error: invalid mesh drop method [LandMeshBase_c::MeshPut]");
      return false;
  }
  *out = placement;
  // Without an object the call still has its other effects: the land is flattened or the last sink
  // height updated.
  if (!m_pSpawned) return true;
  m_pSpawned->SetTransform(placement);
  if (g_pTesselWorld) m_pSpawned->UpdateTileRange(g_pTesselWorld);
  if (m_bGravity) LandGravityMeshListAdd(m_pSpawned);
  m_pSpawned->m_uBuilderTag = g_uLandBuilderGroupTag;
  // Both branches write the bit, so whatever the object's flags held before does not matter.
  if (m_uFlags & kLandMeshKeepUnmarked)
    m_pSpawned->m_uFlags &= ~kLandMeshObjectMark;
  else
    m_pSpawned->m_uFlags |= kLandMeshObjectMark;
  // The world takes a reference of its own: the effect keeps the one it spawned with.
  m_pSpawned->AddRef();
  WorldAddObject(m_pSpawned);
  NavGridSetLayer(0);
  const ColMesh_t* collision = m_pSpawned->GetCollisionMesh();
  const bool variant = (m_uFlags & kLandMeshNavVariant) != 0;
  // A sunk mesh is marked with a band of 0 first, and the full band then adds just the 0x200 bit.
  // Other meshes get everything in one call.
  if (m_uDropMethod == LAND_DROP_SINK) {
    MarkNavigation(collision, placement, 0.0f, kNavSinkMarks);
    if (!variant) MarkNavigation(collision, placement, kNavBand, kNavSinkWeights);
  } else {
    MarkNavigation(collision, placement, kNavBand, variant ? kNavMarksVariant : kNavMarks);
  }
  if (m_szScriptTag.Get()[0] && g_pTesselWorld) g_pTesselWorld->AddTag(m_pSpawned, m_szScriptTag.Get());
  return true;
}

// Borrows the global region: saves it, sets up a one-point region around the centre, runs the
// height or material effect on it, and puts the saved state back.
void LandMeshBase_c::Footprint(bool flatten, int32_t mode, int32_t shapeKind, float angle, int32_t width,
                               int32_t depth, int32_t fade, const D3DXVECTOR3& centre) {
  const LandRegionState_t saved = g_LandRegion;
  // The preset goes into the fade of the channel about to be used, height or texture. It
  // overwrites the current region's curve, which the saved copy brings back.
  LandFadeCurveFromPreset(flatten ? m_afHeightCurve : m_afTextureCurve,
                          flatten ? g_LandRegion.m_Height.m_afFade : g_LandRegion.m_Texture.m_afFade);
  // The centre is already in map coordinates, so the current origin must not shift it.
  g_LandRegion.m_iOriginX = 0;
  g_LandRegion.m_iOriginZ = 0;
  LandRegionParams_t params;
  params.m_fAngle = angle;
  params.m_iType = shapeKind;
  params.m_iOffsetX = FloatToInt(centre.x + 0.5f);
  params.m_iOffsetZ = FloatToInt(centre.z + 0.5f);
  params.m_iSizeX = width;
  params.m_iSizeZ = depth;
  params.m_iHeightPoints = params.m_iTexturePoints = 1;
  // The fade goes to the channel in use and the other one gets 0.
  params.m_iHeightInner = params.m_iHeightBand = flatten ? fade : 0;
  params.m_iTextureInner = params.m_iTextureBand = flatten ? 0 : fade;
  LandRegionSetup(params);
  if (flatten) {
    LandHeightFlatness_c level;
    level.m_iMode = mode;
    // With a base of 0 the span alone carries the target height.
    level.m_fBase = 0.0f;
    level.m_fSpan = centre.y;
    level.Exec();
  } else {
    m_Material.Exec();
  }
  // Effects that run later read this global, so an early return added above must restore it too.
  g_LandRegion = saved;
}

// The margin is unscaled and counts on both sides: a size of 20 at scale 1.5 with margin 2 comes
// to 34 before the rounding half. The fade scales but takes no margin.
void LandMeshBase_c::FlattenFootprint(int32_t mode, int32_t shapeKind, float angle, float scale, float margin,
                                      const D3DXVECTOR3& centre) {
  Footprint(true, mode, shapeKind, angle,
            FloatToInt(static_cast<float>(m_aiHeightSize[0]) * scale + 2.0f * margin + 0.5f),
            FloatToInt(static_cast<float>(m_aiHeightSize[1]) * scale + 2.0f * margin + 0.5f),
            FloatToInt(static_cast<float>(m_iHeightFade) * scale + 0.5f), centre);
}

void LandMeshBase_c::PaintFootprint(int32_t shapeKind, float angle, float scale, float margin,
                                    const D3DXVECTOR3& centre) {
  // Without a material name there is nothing to paint, and the region is left untouched.
  if (m_Material.m_Material.m_szName.Get()[0] == '\0') return;
  Footprint(false, 0, shapeKind, angle,
            FloatToInt(static_cast<float>(m_aiTextureSize[0]) * scale + 2.0f * margin + 0.5f),
            FloatToInt(static_cast<float>(m_aiTextureSize[1]) * scale + 2.0f * margin + 0.5f),
            FloatToInt(static_cast<float>(m_iTextureFade) * scale + 0.5f), centre);
}

// The extras are whole additions to each side length, not margins per side: 20 at scale 1.5 with
// extraX 4 also comes to 34. They are not scaled, so callers pass them in cells.
void LandMeshBase_c::FlattenFootprintRect(int32_t mode, float angle, float buildingScale, float extraX,
                                          float extraZ, const D3DXVECTOR3& centre) {
  Footprint(true, mode, LAND_REGION_RECTANGLE, angle,
            FloatToInt(static_cast<float>(m_aiHeightSize[0]) * buildingScale + extraX + 0.5f),
            FloatToInt(static_cast<float>(m_aiHeightSize[1]) * buildingScale + extraZ + 0.5f),
            FloatToInt(static_cast<float>(m_iHeightFade) * buildingScale + 0.5f), centre);
}

void LandMeshBase_c::PaintFootprintRect(float angle, float buildingScale, float extraX, float extraZ,
                                        const D3DXVECTOR3& centre) {
  if (m_Material.m_Material.m_szName.Get()[0] == '\0') return;
  Footprint(false, 0, LAND_REGION_RECTANGLE, angle,
            FloatToInt(static_cast<float>(m_aiTextureSize[0]) * buildingScale + extraX + 0.5f),
            FloatToInt(static_cast<float>(m_aiTextureSize[1]) * buildingScale + extraZ + 0.5f),
            FloatToInt(static_cast<float>(m_iTextureFade) * buildingScale + 0.5f), centre);
}
