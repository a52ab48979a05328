// ColGravityClass.cpp -- the four class operations over the spheres of gravity objects.
#include "scene/ColGravityClass.h"

#include "collision/GeomVector.h"
#include "collision/Intersection.h"

namespace {

// The admitted objects of a tile's list that have a sphere, in list order, until `test` returns
// true.
template <typename Test_t>
bool EachSphere(ColTileList_t* list, const ColFilter_t* filter, Test_t test) {
  for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e)) {
    auto* object = static_cast<ColObject_c*>(e->m_pObject);
    if (!ColObjectClass_c::Admits(object, filter) || !object->m_pSphere) continue;
    // A test that returns false throughout, as the ray and sweep tests do, sees the whole list.
    if (test(object, *object->m_pSphere)) return true;
  }
  return false;
}

}  // namespace

bool ColObjectClass_Gravity_c::RayTest(ColTileList_t* list, const ColFilter_t* filter,
                                       const D3DXVECTOR4* start, const D3DXVECTOR4* end) {
  BeginHit(*start);
  const D3DXVECTOR4 segment = *end - *start;
  const float length2 = LengthSq3(segment);
  // A segment of no length has no direction, and the division below would be by 0.
  if (length2 == 0.0f) return false;
  const GeomRay_t ray{*start, segment / std::sqrt(length2)};
  EachSphere(list, filter, [&](ColObject_c* object, const BoundingSphere_t& sphere) {
    GeomContact_t contact;
    // The ray runs on past end, so a contact beyond it is dropped. Squares are compared: for a
    // segment of length 5, a contact 6 away gives 36 > 25.
    if (RaySphereHit(&contact, &sphere, &ray) && LengthSq3(contact.point - *start) <= length2)
      OfferHit(contact, object);
    // Going on after a hit lets a later, nearer sphere be offered too.
    return false;
  });
  // EachSphere returned false even after a hit, so the answer is read from the hit record.
  return m_Hit.owner != nullptr;
}

bool ColObjectClass_Gravity_c::SweepSphere(ColTileList_t* list, const ColFilter_t* filter,
                                           const BoundingSphere_t* sphere, const D3DXVECTOR4* motion) {
  BeginHit(sphere->centre);
  EachSphere(list, filter, [&](ColObject_c* object, const BoundingSphere_t& fixed) {
    GeomContact_t contact;
    if (SweepSphereSphere(&contact, sphere, motion, &fixed)) OfferHit(contact, object);
    return false;
  });
  return m_Hit.owner != nullptr;
}

bool ColObjectClass_Gravity_c::TestBox(ColTileList_t* list, const ColFilter_t* filter,
                                       const BoundingBox_t* box) {
  ResetHit();
  return EachSphere(list, filter, [&](ColObject_c* object, const BoundingSphere_t& sphere) {
    GeomContact_t contact;
    if (!SphereIntersectsBox(&contact, &sphere, box)) return false;
    // Any overlap answers the query, so the first one ends the walk; the contact itself is not
    // kept.
    m_Hit.owner = object->m_pSource;
    m_Hit.object = object;
    return true;
  });
}

bool ColObjectClass_Gravity_c::TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter,
                                             const ColTurnedBox_t* box) {
  ResetHit();
  return EachSphere(list, filter, [&](ColObject_c* object, const BoundingSphere_t& sphere) {
    BoundingSphere_t local;
    // The box is axis-aligned in its own frame, so the sphere is moved there rather than the box
    // turned.
    SphereTransformScaled(&local, &sphere, &box->toBox);
    GeomContact_t contact;
    if (!SphereIntersectsBox(&contact, &local, &box->box)) return false;
    m_Hit.owner = object->m_pSource;
    m_Hit.object = object;
    return true;
  });
}

// Leaves m_Hit alone, unlike the other tests: the answer is the return value and, when asked for,
// the push. The push is written only on an overlap and comes from the first sphere in list order,
// not the deepest.
bool ColObjectClass_Gravity_c::TestSphere(ColTileList_t* list, const ColFilter_t* filter,
                                          const BoundingSphere_t* sphere, ColPush_t* push) {
  return EachSphere(list, filter, [&](ColObject_c*, const BoundingSphere_t& other) {
    D3DXVECTOR4 out;
    if (!SpherePushOut(&out, sphere, &other)) return false;
    // The spheres are both in world space, and so is the push.
    if (push) push->push = out;
    return true;
  });
}
