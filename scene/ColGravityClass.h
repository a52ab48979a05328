// ColGravityClass.h -- the collision class of gravity objects, which collide as spheres: the
// bounding sphere of each collision object, in world space.
#pragma once
#include "scene/ColWorld.h"

class ColObjectClass_Gravity_c : public ColObjectClass_c {
 public:
  using ColObjectClass_c::ColObjectClass_c;

  // The nearest entry into a sphere from start towards end, on the segment.
  bool RayTest(ColTileList_t* list, const ColFilter_t* filter, const D3DXVECTOR4* start,
               const D3DXVECTOR4* end) override;
  // The nearest touch of the moving sphere with a sphere.
  bool SweepSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                   const D3DXVECTOR4* motion) override;
  // The first sphere that meets the box.
  bool TestBox(ColTileList_t* list, const ColFilter_t* filter, const BoundingBox_t* box) override;
  bool TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter, const ColTurnedBox_t* box) override;
  // The first sphere the query sphere overlaps; with a push record, its push-out in world space
  // (the record's object stays empty).
  bool TestSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                  ColPush_t* push) override;
};
