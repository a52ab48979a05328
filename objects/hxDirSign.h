// hxDirSign.h -- a direction sign of the map on the client (the object class "hx_dirsign"): a mesh
// that the controls point at and highlight; what it shows of the map comes with the client's
// world objects.
//
// Main thread only.
#pragma once

#include "scene/SceneMeshObject.h"

class hxDirSign_c : public SceneStaticMesh_c {
 public:
  // Takes over the instance (null: none); the class "hx_dirsign".
  explicit hxDirSign_c(MeshInstance_c* instance);
};
