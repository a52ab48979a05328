// Shadow.h -- the sun's shadow map: fitting the shadow camera and its texture matrix to the main
// camera once per frame, and the geometry routines the fittings share.
//
// An orthographic main camera gets an orthographic light camera around its cut view volume,
// turned to the smallest enclosing rectangle; a perspective one gets a perspective shadow map
// fitted in the post-projective space of a pulled-back copy of the main camera. Both set the
// material system's shadow mode (0 off when the inputs give no usable light frustum, 1 on, 2 on
// with the light behind the virtual camera). The set-up keeps process-wide state (the request
// under way, the receiver point array, a visit stamp and the cone tolerance): main thread only,
// not re-entrant. The world module's stop frees the point array (ShadowPointsRelease).
#pragma once
#include <cstdint>

#include "HXWorld/WorldViewHooks.h"
#include "collision/BoundingVolumes.h"
#include "core/PointerArray.h"
#include "platform/d3dx/D3DXMath.h"

class SceneTile_c;
struct SceneCameraInfo_t;
struct ViewFrustum_t;

// The set-up that the shadow pass calls (the world view's hook): the perspective fitting when
// |projection(2,3)| of the main camera is at least 0.001, else the orthographic one.
void ShadowMapSetup(const ShadowRequest_t& request, SceneCameraInfo_t* main, SceneCameraInfo_t* shadow,
                    D3DXMATRIX* textureMatrix, bool pathZero, D3DXVECTOR4* shadowVector);
void ShadowMapFitOrtho(const ShadowRequest_t& request, SceneCameraInfo_t* main, SceneCameraInfo_t* shadow,
                       D3DXMATRIX* textureMatrix);
// Also writes the light-depth plane into shadowVector when one is given.
void ShadowMapFitPerspective(const ShadowRequest_t& request, SceneCameraInfo_t* main,
                             SceneCameraInfo_t* shadow, D3DXMATRIX* textureMatrix, bool pathZero,
                             D3DXVECTOR4* shadowVector);
// What the last perspective fitting chose: the receivers' near and far distance and how far the
// virtual camera was pulled back (for inspection).
struct ShadowFitValues_t {
  float m_fNear = 0.0f;
  float m_fFar = 0.0f;
  float m_fShift = 0.0f;
};
const ShadowFitValues_t& ShadowLastPerspectiveFit();
// The matrix that takes a light camera's clip space to shadow-map texture coordinates: scale
// (0.5, -0.5, D) and offset (0.5 + 0.5 / size, 0.5 + b / size, z0).
D3DXMATRIX ShadowScaleBias(float b, float z0);
// The request of the set-up under way.
extern const ShadowRequest_t* g_pShadowRequest;

// The light-space hull: counter-clockwise, the first point repeated as the last and counted.
struct ShadowHull_t {
  static constexpr int kMaxPoints = 13;
  int32_t m_iCount = 0;
  D3DXVECTOR4 m_aPoints[kMaxPoints];
};

// The light basis of a direction: x along normalize(L x (1, 0, 0)) (or, for a light along x,
// normalize(L x (0, 0, 1))), y along normalize(L x that), z along L.
D3DXMATRIX ShadowLightBasis(const D3DXVECTOR4& light);
// The shadow camera's view volume around n world points seen along the request's light: a plane
// per hull edge, the main volume's side planes the light leaves through (at most 12 planes in
// all), and the box of the hull's prism between the world's lowest and highest tile. The hull and
// the light-to-world matrix go to the outputs that are given.
void ShadowVolumeBuild(int n, SceneCameraInfo_t* shadow, const D3DXVECTOR4* points,
                       const ViewFrustum_t& mainVolume, ShadowHull_t* hullOut, D3DXMATRIX* basisOut);

// The box of the tile's objects of the masked classes, clipped to the tile's bounds; empty (min
// the largest float) without such objects.
void TileClassBounds(const SceneTile_c* tile, uint32_t classMask, BoundingBox_t* out);

struct ShadowPoint_t {
  float x, y, z;
};

// The receiver points: a growable array (capacity 1024, then doubling ahead of the count) that
// keeps its storage from frame to frame.
using ShadowPointArray_t = GrowArray_T<ShadowPoint_t, 1024>;
extern ShadowPointArray_t g_ShadowPoints;
// Frees the storage of the receiver point array.
void ShadowPointsRelease();

// The nearest depth (P - eye) . forward of the points where the box (placed by the matrix) meets
// the view volume: its corners inside it and where it meets the edges and faces of the pyramid from
// the eye to the far corners. Returns at once when a depth below the threshold turns up; the
// largest float when nothing meets.
float ShadowBoxNearDepth(const ViewFrustum_t& volume, const BoundingBox_t& box, const D3DXMATRIX& matrix,
                         float threshold, const D3DXVECTOR4& eye, const D3DXVECTOR4& forward);
// Adds to the array the points where the box (placed by the matrix) and the view volume meet:
// volume edges through box faces, volume corners in the box, box edges through the volume's faces.
void ShadowBoxClipPoints(const BoundingBox_t& box, const D3DXMATRIX& matrix, const ViewFrustum_t& volume,
                         ShadowPointArray_t* points);

// The smallest circular cone from an apex around points, in double precision.
struct ShadowCone_t {
  double m_adApex[3] = {0.0, 0.0, 0.0};
  double m_adAxis[3] = {0.0, 0.0, 1.0};
  double m_dAngle = 0.0;    // the full opening angle, radians
  double m_dCosHalf = 1.0;  // the cosine of half of it

  void GetAxis(double* out) const;
  double GetAngle() const { return m_dAngle; }
  // The axis normalised; the direction a unit vector on the cone's surface.
  void Set(double ax, double ay, double az, double dx, double dy, double dz);
  // normalize(point - apex) . axis - cosHalf is at least the tolerance (kept as the last value).
  // A point at the apex is contained.
  bool Contains(double x, double y, double z) const;
  // The cone through nb (2 or 3) boundary points; any other count gives the cone +z of angle 0.
  // A boundary point that the result misses loosens the tolerance so that it counts as inside.
  static void FromBoundary(ShadowCone_t* out, const double* apex, const ShadowPoint_t* boundary, int nb);
};
// The containment tolerance: -0.000006 at start, only ever loosened.
extern double g_dShadowConeEpsilon;

// Sorts the points from first to last (negative indices count from the end) by x, y, z, values
// within 1e-6 counting equal.
int ShadowPointCompare(const ShadowPoint_t& a, const ShadowPoint_t& b);
void ShadowPointsSort(ShadowPointArray_t* array, int32_t first, int32_t last);
// The sum of the pairwise dot products of the unit directions from the apex to the three points;
// 4 when one lies within 0.1 of the apex.
float ShadowConeSpread(const double* apex, const ShadowPoint_t& p1, const ShadowPoint_t& p2,
                       const ShadowPoint_t& p3);
// The smallest cone around the first n points with the nb boundary points on its surface.
void ShadowConeWelzl(ShadowCone_t* out, const double* apex, ShadowPoint_t* points, int32_t n,
                     ShadowPoint_t* boundary, int nb);
// The smallest cone from the apex around the array's points. The array is sorted in place and
// its duplicates (and, above 32 points, those well inside a wide spanning triple) are moved behind
// the points kept; its count stays. Without the pre-cull when cull is false (for measurements).
void ShadowConeFit(ShadowCone_t* out, double x, double y, double z, ShadowPointArray_t* points,
                   bool cull = true);
