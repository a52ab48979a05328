// ColObject.cpp -- collision objects, the collision classes' registry and hit bookkeeping, and
// the nearest-hit accumulator.
#include <cmath>
#include <cstring>

#include "collision/GeomVector.h"
#include "scene/ColMesh.h"
#include "scene/ColSurfaceSettings.h"
#include "scene/ColWorld.h"

// Pairs scene objects with collision objects and narrows many candidate contacts down to one. A
// ColObject_c finds its class in the collision registry by its source's class index. Inside a
// class operation, Admits filters an object and OfferHit or OfferMeshHit keeps the nearest contact
// in m_Hit. BeginHit has to come first, because it sets the origin and best distance they compare
// against. ColNearestHit_t then runs the same contest between the winners of different classes and
// tiles.
constinit ObjectClassRegistrator_c g_ColObjectClasses;
// New objects carry stamp 0xFFFFFFFF and a walk raises this value before testing, so the first
// query runs with stamp 1 and sees fresh objects as unvisited.
uint32_t g_uColQueryStamp = 0;

void ColNearestHit_t::Begin(const D3DXVECTOR4& start, const D3DXVECTOR4& end) {
  origin = start;
  bestDistance = FLT_MAX;
  hit.point = end;
  hit.normal = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  hit.owner = nullptr;
  hit.object = nullptr;
  hit.mesh = nullptr;
  hit.triangle = kColMeshNoTriangle;
}

void ColNearestHit_t::Offer(const ColHit_t& candidate) {
  const float distance = Length3(candidate.point - origin);
  // The negated less-than also refuses a NaN distance, which a plain greater-or-equal test would
  // let through.
  if (!(distance < bestDistance)) return;
  bestDistance = distance;
  hit = candidate;
}

bool ColNearestHit_t::Result(ColHit_t* out) const {
  // FLT_MAX doubles as the "nothing kept" mark; in that case the caller's record stays untouched.
  if (bestDistance == FLT_MAX) return false;
  *out = hit;
  return true;
}

ColObject_c::ColObject_c(SceneObject_c* source, uint32_t flags)
    : SceneObject_c(g_ColObjectClasses.GetClassByIndex(source->GetClassIndex())),
      m_pSource(source),
      m_uColFlags(flags) {
  // Keeps m_pSource valid until the destructor's Release; the two calls must stay paired.
  source->AddRef();
}

ColObject_c::~ColObject_c() { m_pSource->Release(); }

const ColSurface_t* ColObject_c::GetSurfaceSettings(uint32_t kind) {
  return ColSurfaceSelect(g_aColSurfaceDefault, kind);
}

ColObjectClass_c::ColObjectClass_c(const char* name, const char* sceneClassName)
    : SceneObjectClass_c(name, g_SceneObjectClasses.GetClass(sceneClassName)->m_iIndex, &g_ColObjectClasses) {
  ResetHit();
}

void ColObjectClass_c::ResetHit() {
  m_Hit.point = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  m_Hit.normal = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 1.0f);
  m_Hit.owner = nullptr;
  m_Hit.object = nullptr;
  m_Hit.mesh = nullptr;
  m_Hit.triangle = kColMeshNoTriangle;
}

void ColObjectClass_c::BeginHit(const D3DXVECTOR4& origin) {
  ResetHit();
  m_fBestDistance = FLT_MAX;
  m_vOrigin = origin;
}

void ColObjectClass_c::OfferHit(const GeomContact_t& candidate, ColObject_c* object) {
  // Stamped even when the contact loses below, so Admits turns the object down in later tiles of
  // the same query.
  object->m_uQueryStamp = g_uColQueryStamp;
  const float distance = Length3(candidate.point - m_vOrigin);
  if (!(distance < m_fBestDistance)) return;
  m_fBestDistance = distance;
  m_Hit.point = candidate.point;
  m_Hit.normal = candidate.normal;
  m_Hit.owner = object->m_pSource;
  m_Hit.object = object;
  m_Hit.mesh = nullptr;
  m_Hit.triangle = kColMeshNoTriangle;
}

void ColObjectClass_c::OfferMeshHit(const ColMeshCandidate_t& candidate, ColObject_c* object,
                                    const ColMesh_t* mesh) {
  object->m_uQueryStamp = g_uColQueryStamp;
  const float distance = Length3(candidate.point - m_vOrigin);
  if (!(distance < m_fBestDistance)) return;
  m_fBestDistance = distance;
  m_Hit.point = candidate.point;
  m_Hit.normal = candidate.normal;
  m_Hit.owner = object->m_pSource;
  m_Hit.object = object;
  m_Hit.mesh = mesh;
  m_Hit.triangle = candidate.triangle;
}

bool ColObjectClass_c::TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter, const ColTurnedBox_t* box) {
  return TestBox(list, filter, &box->bounds);
}

bool ColTurnedBoxSet(ColTurnedBox_t* out, const BoundingBox_t& box, const D3DXMATRIX& toWorld) {
  if (!IsFinite3(box.min) || !IsFinite3(box.max) || BoxIsEmpty(&box)) return false;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (!std::isfinite(toWorld.m[row][column])) return false;
  D3DXMATRIX inverse;
  float determinant = 0.0f;
  // isnormal refuses a zero, subnormal, infinite or NaN determinant, so a nearly flat matrix fails
  // too. Nothing is written to the result before this last check has passed.
  if (!D3DXMatrixInverse(&inverse, &determinant, &toWorld) || !std::isnormal(determinant)) return false;
  out->box = box;
  out->toWorld = toWorld;
  out->toBox = inverse;
  BoxTransform(&out->bounds, &box, &toWorld);
  return true;
}

// The stamp is set before the flag tests, so a refused object is refused at once in its next tile.
// Exclusion beats inclusion: flags 0x1001 share bit 0 with include mask 0xFFFF801F, but exclude
// mask 0x1000 still rejects them.
bool ColObjectClass_c::Admits(ColObject_c* object, const ColFilter_t* filter) {
  if (object->m_uQueryStamp == g_uColQueryStamp) return false;
  object->m_uQueryStamp = g_uColQueryStamp;
  if (object->m_bDisabled) return false;
  if (object->m_uColFlags & filter->excludeMask) return false;
  return (object->m_uColFlags & filter->includeMask) != 0;
}
