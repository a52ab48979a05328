// ColMeshClass.h -- the collision objects of meshes, actors and scatters, and their collision
// class.
//
// A mesh's collision object collides in one of three ways: against its collision mesh (in the
// mesh's own frame, through the object's transform and inverse, which its source keeps equal to
// its own), against a box (an object flagged 0x40, for segment casts whose filter includes 0x40
// and for every box test), or, without a collision mesh, against the world collision spheres of
// its instance. Flags 0x40, 0x2000 (receive spheres) and 0x4000 (no box pre-test) count only when
// the object and the filter's include mask both carry them; 0x80 (the box in the object's own
// frame) is read from the include mask. Main thread only.
#pragma once
#include "collision/Intersection.h"
#include "scene/ColWorld.h"

class MeshInstance_c;

// Collision flags read by the mesh classes.
enum ColMeshFlag_t : uint32_t {
  COL_FLAG_BOX = 0x40,            // a box object
  COL_FLAG_OWN_FRAME_BOX = 0x80,  // in the include mask: the instance's own-frame box
  COL_FLAG_PLACEMENT = 0x100,     // selected by placement box tests
  COL_FLAG_RECEIVE = 0x2000,      // segment casts and sweeps use the receive spheres
  COL_FLAG_NO_BOX_TEST = 0x4000,  // segment casts against spheres skip the world-box test
};

class ColMeshObject_c : public ColObject_c {
 public:
  // Takes a reference on the collision mesh (which may be null) and on the instance; the box is
  // the source's.
  ColMeshObject_c(SceneObject_c* source, ColMesh_t* colMesh, MeshInstance_c* instance, uint32_t flags);
  ~ColMeshObject_c() override;

  // Copies the source's box.
  void OnTransformChanged() override;
  // The "colmesh" table with a collision mesh, else the "default" one.
  const ColSurface_t* GetSurfaceSettings(uint32_t kind) override;

  // The collision-mesh parts the filter selects for this object.
  uint32_t PartMask(const ColFilter_t* filter) const;
  // Whether the object and the include mask both carry the flag.
  bool Both(const ColFilter_t* filter, uint32_t flag) const {
    return (m_uColFlags & filter->includeMask & flag) != 0;
  }

  ColMesh_t* m_pColMesh;
  BoundingBox_t m_Box;
  MeshInstance_c* m_pInstance;
};

class ColObjectClass_Mesh_c : public ColObjectClass_c {
 public:
  using ColObjectClass_c::ColObjectClass_c;

  // The nearest contact on the segment with a box, a collision mesh or a sphere.
  bool RayTest(ColTileList_t* list, const ColFilter_t* filter, const D3DXVECTOR4* start,
               const D3DXVECTOR4* end) override;
  // The contact nearest to the start centre with a collision mesh or a sphere.
  bool SweepSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                   const D3DXVECTOR4* motion) override;
  // The first object meeting the box; objects whose mesh is in the filter's category are skipped.
  bool TestBox(ColTileList_t* list, const ColFilter_t* filter, const BoundingBox_t* box) override;
  bool TestTurnedBox(ColTileList_t* list, const ColFilter_t* filter, const ColTurnedBox_t* box) override;
  // The first object the sphere overlaps; with a push record, its push-out in world space and the
  // object.
  bool TestSphere(ColTileList_t* list, const ColFilter_t* filter, const BoundingSphere_t* sphere,
                  ColPush_t* push) override;
};

// Empties the collision class registry, then makes "colmesh", "staticcolmesh", "colscatter" and
// "colgravitymesh", paired with the scene classes "mesh", "staticmesh", "scatter" and
// "gravitymesh" (fatal when one is missing).
void RegisterCollisionMeshClasses();

// The nearest point of the ray (unit direction) on the sphere at a distance of at least 0: the
// nearer root, else the farther; false when the ray misses or both lie behind the origin.
bool RaySphereFirstHit(D3DXVECTOR4* point, const BoundingSphere_t* sphere, const GeomRay_t* ray);
// Whether the sphere stands between the camera and the centre of the object's box: it holds the
// centre, or the ray from the camera (the view's position, FXGetCameraPosition) towards the centre
// meets it no farther than the centre.
bool SphereBlocksSight(const SceneObject_c* object, const BoundingSphere_t* sphere);
