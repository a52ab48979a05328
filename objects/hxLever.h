// hxLever.h -- a lever of the map on the client (the object class "hx_lever"): a mesh a character
// pulls. The client counts the pulls it starts and remembers who started the last; the pull's
// animation and what it tells the characters around come with the client's world objects.
//
// Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneMeshObject.h"

class hxLever_c : public SceneStaticMesh_c {
 public:
  // Takes over the instance (null: none); the class "hx_lever".
  explicit hxLever_c(MeshInstance_c* instance);
  // Leaves the client's lever table.
  ~hxLever_c() override;

  // A character starts pulling the lever (its network id is remembered).
  void StartUse(int32_t userId);

  int32_t m_iUses = 0;
  int32_t m_iLastUserId = -1;
};

namespace hxLever {
// A lever of the mesh, with the mesh's "collision_" collision mesh bound when withCollision is not
// 0; null (nothing said) when the mesh cannot be had.
hxLever_c* Spawn(const char* meshName, int32_t withCollision);
}  // namespace hxLever
