// ColMeshClass.cpp -- the collision objects of meshes and the four operations of their class;
// the registration of the mesh collision classes and the sight test of the world mesh classes.
#include "scene/ColMeshClass.h"

#include "HXRender/FXGlobals.h"
#include "collision/GeomVector.h"
#include "scene/ColGravityClass.h"
#include "scene/ColMesh.h"
#include "scene/ColSurfaceSettings.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/SceneCategory.h"

namespace {

// Answers ray, sweep, box and sphere queries against mesh objects. An object is tested as a box, a
// collision mesh or a set of spheres, depending on its flags and what it carries. Collision meshes
// are queried in their own frame: the query goes there by the inverse transform and its contact or
// push comes back by the forward one, while spheres and world boxes are already in world space.
// Rays and sweeps walk the whole list and offer hits to m_Hit; the overlap tests stop at the first
// object. Class registration and a sight test follow.
D3DXVECTOR4 TransformPoint(const D3DXVECTOR4& p, const D3DXMATRIX& m) {
  // w = 1 lets the matrix's translation row act on the point; TransformDirection passes 0 to leave
  // it out.
  const D3DXVECTOR4 in(p.x, p.y, p.z, 1.0f);
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &in, &m);
  return out;
}

// By the rotation part of the matrix (its scale included).
D3DXVECTOR4 TransformDirection(const D3DXVECTOR4& v, const D3DXMATRIX& m) {
  const D3DXVECTOR4 in(v.x, v.y, v.z, 0.0f);
  D3DXVECTOR4 out;
  D3DXVec4Transform(&out, &in, &m);
  return out;
}

D3DXVECTOR4 TransformNormal(const D3DXVECTOR4& n, const D3DXMATRIX& m) {
  return Unit3(TransformDirection(n, m), n);
}

// The ray from start towards end in the object's frame; false for a segment of length 0 there.
bool LocalRay(const ColMeshObject_c* object, const D3DXVECTOR4& start, const D3DXVECTOR4& end,
              GeomRay_t* ray) {
  const D3DXMATRIX& inverse = object->GetInverseTransform();
  const D3DXVECTOR4 origin = TransformPoint(start, inverse);
  // Both ends are transformed as points, so the translation cancels in their difference and any
  // scale is kept.
  return ray->Set(origin, TransformPoint(end, inverse) - origin);
}

// Doubles as the null check for the sphere getters, which are called through m_pInstance without a
// test of their own, so it must come before them.
bool HasSpheres(const ColMeshObject_c* object) {
  int count = 0;
  const Mesh_c* mesh = object->m_pInstance ? object->m_pInstance->GetMesh() : nullptr;
  return mesh && mesh->GetStaticSpheres(&count) && count > 0;
}

// The spheres segment casts and sweeps test: the receive spheres when the object and the filter
// both carry 0x2000, else the attack spheres.
const BoundingSphere_t* HitSpheres(const ColMeshObject_c* object, const ColFilter_t* filter, int* count) {
  return object->Both(filter, COL_FLAG_RECEIVE) ? object->m_pInstance->GetReceiveSpheres(count)
                                                : object->m_pInstance->GetAttackSpheres(count);
}

// The admitted mesh objects of a tile's list, in list order, until `test` returns true.
template <typename Test_t>
bool EachObject(ColTileList_t* list, const ColFilter_t* filter, Test_t test) {
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    // The cast is unchecked, so the list may hold ColMeshObject_c objects only.
    auto* object = static_cast<ColMeshObject_c*>(e->m_pObject);
    if (!ColObjectClass_c::Admits(object, filter)) continue;
    if (test(object)) return true;
  }
  return false;
}

}  // namespace

// ---- The collision object ---------------------------------------------------------------------

ColMeshObject_c::ColMeshObject_c(SceneObject_c* source, ColMesh_t* colMesh, MeshInstance_c* instance,
                                 uint32_t flags)
    : ColObject_c(source, flags), m_pColMesh(colMesh), m_pInstance(instance) {
  if (m_pColMesh) m_pColMesh->AddRef();
  if (m_pInstance) m_pInstance->AddRef();
  // The object keeps its own copy of the source's box and points m_pBox at it, so
  // OnTransformChanged has to refresh the copy when the source moves. The source must not be null.
  if (source->m_pBox) m_Box = *source->m_pBox;
  m_pBox = &m_Box;
}

ColMeshObject_c::~ColMeshObject_c() {
  if (m_pColMesh) m_pColMesh->Release();
  RenderObjectRelease(m_pInstance);
}

void ColMeshObject_c::OnTransformChanged() {
  // A source that has no box leaves the last copy in place.
  if (m_pSource->m_pBox) m_Box = *m_pSource->m_pBox;
}

const ColSurface_t* ColMeshObject_c::GetSurfaceSettings(uint32_t kind) {
  return ColSurfaceSelect(m_pColMesh ? g_aColSurfaceMesh : g_aColSurfaceDefault, kind);
}

// The mask comes from the filter or, with partsFromMesh set, from the instance's own parts;
// without an instance that is 0, which selects no part of the collision mesh.
uint32_t ColMeshObject_c::PartMask(const ColFilter_t* filter) const {
  if (!filter->partsFromMesh) return filter->partMask;
  return m_pInstance ? MeshPartCollisionFlags(m_pInstance->GetPartMask()) : 0;
}

// ---- The class operations ---------------------------------------------------------------------

bool ColObjectClass_Mesh_c::RayTest(ColTileList_t* list, const ColFilter_t* filter, const D3DXVECTOR4* start,
                                    const D3DXVECTOR4* end) {
  BeginHit(*start);
  const D3DXVECTOR4 segment = *end - *start;
  const float length2 = LengthSq3(segment);
  // The negated form refuses a NaN length along with 0, before the division.
  if (!(length2 > 0.0f)) return false;
  const GeomRay_t worldRay{*start, segment / std::sqrt(length2)};
  // Contacts are checked in world space because a local distance can differ: in an object scaled
  // by 2, a hit 3 units along the local ray is 6 away in the world and lies beyond a segment of
  // length 5.
  const auto onSegment = [&](const D3DXVECTOR4& point) { return LengthSq3(point - *start) <= length2; };

  EachObject(list, filter, [&](ColMeshObject_c* object) {
    GeomContact_t contact;
    // When object and filter both carry the flag, the box replaces the finer shape, and a miss
    // ends the object's test without trying mesh or spheres.
    if (object->Both(filter, COL_FLAG_BOX)) {
      // The own-frame box turns with the object, so the ray is taken into that frame and the
      // contact brought back; GetBounds takes the world ray as it is.
      if (filter->includeMask & COL_FLAG_OWN_FRAME_BOX) {
        GeomRay_t ray;
        if (!object->m_pInstance || !LocalRay(object, *start, *end, &ray) ||
            !RayBoxHit(&contact, &ray, &object->m_pInstance->GetLocalBounds()))
          return false;
        contact.point = TransformPoint(contact.point, object->GetTransform());
        contact.normal = TransformNormal(contact.normal, object->GetTransform());
      } else if (!object->m_pInstance || !RayBoxHit(&contact, &worldRay, &object->m_pInstance->GetBounds())) {
        return false;
      }
      if (onSegment(contact.point)) OfferHit(contact, object);
      return false;
    }
    if (object->m_pColMesh) {
      GeomRay_t ray;
      if (!LocalRay(object, *start, *end, &ray)) return false;
      ColMeshCandidate_t candidate;
      // The cast searches a fixed length of the local ray and knows nothing of end, hence the
      // segment check afterwards.
      if (!ColMeshRayCast(&candidate, &ray, object->m_pColMesh, object->PartMask(filter))) return false;
      candidate.point = TransformPoint(candidate.point, object->GetTransform());
      candidate.normal = TransformNormal(candidate.normal, object->GetTransform());
      if (onSegment(candidate.point)) OfferMeshHit(candidate, object, object->m_pColMesh);
      return false;
    }
    if (!HasSpheres(object)) return false;
    // A miss on the world box spares the sphere tests, unless object and filter both carry the
    // flag that skips it. The contact written here is not used.
    if (!object->Both(filter, COL_FLAG_NO_BOX_TEST) &&
        !RayBoxHit(&contact, &worldRay, &object->m_pInstance->GetBounds()))
      return false;
    int count = 0;
    const BoundingSphere_t* spheres = HitSpheres(object, filter, &count);
    for (int i = 0; i < count; ++i)
      if (RaySphereHit(&contact, &spheres[i], &worldRay) && onSegment(contact.point))
        OfferHit(contact, object);
    return false;
  });
  return m_Hit.owner != nullptr;
}

bool ColObjectClass_Mesh_c::SweepSphere(ColTileList_t* list, const ColFilter_t* filter,
                                        const BoundingSphere_t* sphere, const D3DXVECTOR4* motion) {
  BeginHit(sphere->centre);
  EachObject(list, filter, [&](ColMeshObject_c* object) {
    if (object->m_pColMesh) {
      const D3DXMATRIX& inverse = object->GetInverseTransform();
      BoundingSphere_t local;
      SphereTransformScaled(&local, sphere, &inverse);
      // The motion is the difference of two transformed points. With an object moved to x = 10, a
      // centre at 12 moving by 3 gives 5 - 2 = 3: the translation drops out, while turn and scale
      // remain.
      const D3DXVECTOR4 localMotion =
          TransformPoint(sphere->centre + *motion, inverse) - TransformPoint(sphere->centre, inverse);
      ColMeshCandidate_t candidate;
      if (!ColMeshSweepSphere(&candidate, &local, &localMotion, object->m_pColMesh, object->PartMask(filter)))
        return false;
      candidate.point = TransformPoint(candidate.point, object->GetTransform());
      candidate.normal = TransformNormal(candidate.normal, object->GetTransform());
      OfferMeshHit(candidate, object, object->m_pColMesh);
      return false;
    }
    if (!HasSpheres(object)) return false;
    int count = 0;
    const BoundingSphere_t* spheres = HitSpheres(object, filter, &count);
    for (int i = 0; i < count; ++i) {
      GeomContact_t contact;
      if (SweepSphereSphere(&contact, sphere, motion, &spheres[i])) OfferHit(contact, object);
    }
    return false;
  });
  return m_Hit.owner != nullptr;
}

namespace {

// The first mesh object of the list, the filter's category skipped, that the overlap test of its
// kind finds: a box object's world box, a collision mesh, the attack spheres within the object's
// box, else the instance's world box.
struct BoxOverlapTests_t {
  // The three tests are plain function pointers without captures, so the query reaches them as an
  // untyped pointer; the caller must pass FirstOverlap the type that its own tests cast back to.
  bool (*box)(const BoundingBox_t& worldBox, const void* query);
  bool (*mesh)(ColMeshObject_c* object, uint32_t partMask, const void* query);
  bool (*sphere)(const BoundingSphere_t& sphere, const void* query);
  BoundingBox_t bounds;  // the query's world box
};

ColMeshObject_c* FirstOverlap(ColTileList_t* list, const ColFilter_t* filter, const BoxOverlapTests_t& tests,
                              const void* query) {
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    auto* object = static_cast<ColMeshObject_c*>(e->m_pObject);
    // The category is looked at before the stamp.
    if (filter->category && object->m_pInstance &&
        SceneCategoryHolds(filter->category, object->m_pInstance->GetMeshName()))
      continue;
    if (!ColObjectClass_c::Admits(object, filter)) continue;
    bool found = false;
    // The object's flag alone decides here; RayTest also needs it in the filter.
    if (object->m_uColFlags & COL_FLAG_BOX) {
      found = tests.box(object->m_Box, query);
    } else if (object->m_pColMesh) {
      found = tests.mesh(object, object->PartMask(filter), query);
    } else if (HasSpheres(object)) {
      if (!ColBoxesApart(object->m_Box, tests.bounds)) {
        int count = 0;
        const BoundingSphere_t* spheres = object->m_pInstance->GetAttackSpheres(&count);
        for (int i = 0; i < count && !found; ++i) found = tests.sphere(spheres[i], query);
      }
    } else {
      found = object->m_pInstance && tests.box(object->m_pInstance->GetBounds(), query);
    }
    if (found) return object;
  }
  return nullptr;
}

}  // namespace

bool ColObjectClass_Mesh_c::TestBox(ColTileList_t* list, const ColFilter_t* filter,
                                    const BoundingBox_t* box) {
  ResetHit();
  BoxOverlapTests_t tests = {
      [](const BoundingBox_t& worldBox, const void* query) {
        return !ColBoxesApart(worldBox, *static_cast<const BoundingBox_t*>(query));
      },
      [](ColMeshObject_c* object, uint32_t partMask, const void* query) {
        BoundingBox_t local;
        BoxTransform(&local, static_cast<const BoundingBox_t*>(query), &object->GetInverseTransform());
        return ColMeshTestBox(&local, object->m_pColMesh, partMask);
      },
      [](const BoundingSphere_t& sphere, const void* query) {
        GeomContact_t contact;
        return SphereIntersectsBox(&contact, &sphere, static_cast<const BoundingBox_t*>(query));
      },
      *box};
  ColMeshObject_c* object = FirstOverlap(list, filter, tests, box);
  if (!object) return false;
  m_Hit.owner = object->m_pSource;
  m_Hit.object = object;
  return true;
}

bool ColObjectClass_Mesh_c::TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter,
                                          const ColTurnedBox_t* box) {
  ResetHit();
  BoxOverlapTests_t tests = {
      [](const BoundingBox_t& worldBox, const void* query) {
        const auto* turned = static_cast<const ColTurnedBox_t*>(query);
        return TurnedBoxOverlapsBox(&worldBox, &turned->box, &turned->toWorld);
      },
      [](ColMeshObject_c* object, uint32_t partMask, const void* query) {
        const auto* turned = static_cast<const ColTurnedBox_t*>(query);
        // Row vectors apply the left matrix first: box to world to mesh here, and mesh to world to
        // box in the next line.
        const D3DXMATRIX toMesh = turned->toWorld * object->GetInverseTransform();
        const D3DXMATRIX toBox = object->GetTransform() * turned->toBox;
        return ColMeshTestTurnedBox(&turned->box, &toMesh, &toBox, object->m_pColMesh, partMask);
      },
      [](const BoundingSphere_t& sphere, const void* query) {
        const auto* turned = static_cast<const ColTurnedBox_t*>(query);
        BoundingSphere_t local;
        SphereTransformScaled(&local, &sphere, &turned->toBox);
        GeomContact_t contact;
        return SphereIntersectsBox(&contact, &local, &turned->box);
      },
      box->bounds};
  ColMeshObject_c* object = FirstOverlap(list, filter, tests, box);
  if (!object) return false;
  m_Hit.owner = object->m_pSource;
  m_Hit.object = object;
  return true;
}

bool ColObjectClass_Mesh_c::TestSphere(ColTileList_t* list, const ColFilter_t* filter,
                                       const BoundingSphere_t* sphere, ColPush_t* push) {
  // The first object touched ends the walk, so the push belongs to it alone and later objects are
  // not weighed against it.
  return EachObject(list, filter, [&](ColMeshObject_c* object) {
    // Starts at zero because ColMeshTestSphere writes a push only when it is longer than 0.
    D3DXVECTOR4 out(0.0f, 0.0f, 0.0f, 0.0f);
    if (object->m_pColMesh) {
      BoundingSphere_t local;
      SphereTransformScaled(&local, sphere, &object->GetInverseTransform());
      if (!ColMeshTestSphere(&local, object->m_pColMesh, object->PartMask(filter), push ? &out : nullptr))
        return false;
      if (push) {
        // Not made unit length, since the length is the push distance: under a scale of 2, a local
        // push of 0.5 becomes 1 in the world.
        push->push = TransformDirection(out, object->GetTransform());
        push->object = object;
      }
      return true;
    }
    GeomContact_t contact;
    if (!HasSpheres(object) || !SphereIntersectsBox(&contact, sphere, &object->m_Box)) return false;
    int count = 0;
    const BoundingSphere_t* spheres = object->m_pInstance->GetAttackSpheres(&count);
    float longest = 0.0f;
    // The longest push wins and pushes are not added: lengths 0.2 and 0.5 leave 0.5.
    for (int i = 0; i < count; ++i) {
      D3DXVECTOR4 candidate;
      if (!SpherePushOut(&candidate, sphere, &spheres[i])) continue;
      if (!push) return true;
      const float length = Length3(candidate);
      if (length > longest) {
        longest = length;
        out = candidate;
      }
    }
    // Without a push record any overlap has already returned, so longest is still 0 and this
    // return keeps the null push from being written through.
    if (!(longest > 0.0f)) return false;
    push->push = out;
    push->object = object;
    return true;
  });
}

// ---- Registration and the sight test ----------------------------------------------------------

void RegisterCollisionMeshClasses() {
  // Meshes, static meshes and scatters share one implementation under different names; gravity
  // meshes get the sphere class.
  g_ColObjectClasses.Clear();
  new ColObjectClass_Mesh_c("colmesh", "mesh");
  new ColObjectClass_Mesh_c("staticcolmesh", "staticmesh");
  new ColObjectClass_Mesh_c("colscatter", "scatter");
  new ColObjectClass_Gravity_c("colgravitymesh", "gravitymesh");
}

// Takes the first of the two crossings, along - half and along + half, that is not behind the
// origin; the direction must be of unit length. For radius 2 and a centre 5 ahead, along = 5 and
// half = 2, so t = 3. With the centre 1 ahead the origin is inside: -1 is rejected and t = 3 is
// the way out.
bool RaySphereFirstHit(D3DXVECTOR4* point, const BoundingSphere_t* sphere, const GeomRay_t* ray) {
  const D3DXVECTOR4 toCentre = sphere->centre - ray->origin;
  const float along = Dot3(toCentre, ray->direction);
  const float discriminant = sphere->radius * sphere->radius - (LengthSq3(toCentre) - along * along);
  if (discriminant < 0.0f) return false;
  const float half = std::sqrt(discriminant);
  float t = along - half;
  if (t < 0.0f) t = along + half;
  if (t < 0.0f) return false;
  *point = ray->origin + ray->direction * t;
  return true;
}

bool SphereBlocksSight(const SceneObject_c* object, const BoundingSphere_t* sphere) {
  if (!object->m_pBox) return false;
  const D3DXVECTOR4 centre = (object->m_pBox->min + object->m_pBox->max) * 0.5f;
  // An object whose centre is in the sphere counts as hidden, wherever the camera is.
  if (!PointOutsideSphere(&centre, sphere)) return true;
  const D3DXVECTOR4 eye = FXGetCameraPosition();
  const D3DXVECTOR4 toCentre = centre - eye;
  const float distance2 = LengthSq3(toCentre);
  if (!(distance2 > 0.0f)) return false;
  const GeomRay_t ray{eye, toCentre / std::sqrt(distance2)};
  D3DXVECTOR4 point;
  // A sphere first met beyond the object's centre hides nothing: with the centre 10 away, a hit at
  // 12 gives 144 > 100.
  return RaySphereFirstHit(&point, sphere, &ray) && LengthSq3(point - eye) <= distance2;
}
