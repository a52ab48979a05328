// hxItem.h -- dropped items in the scene: a mesh object of the class "hx_item" that a rigid body
// carries to rest, and the drop that starts the body.
//
// An item is told when its body settles and hands its resting transform to the game through a
// hook the game installs. Main thread only.
#pragma once
#include "scene/SceneMeshObject.h"

class SceneMotion_c;

class hxItem_c;

// Where a settled item reports its resting transform; null while the game has none.
using hxItemSettledHook_t = void (*)(hxItem_c* item, const D3DXMATRIX& transform);
extern hxItemSettledHook_t g_pfnItemSettled;

class hxItem_c : public SceneStaticMesh_c {
 public:
  // Takes over the instance; the class "hx_item".
  explicit hxItem_c(MeshInstance_c* instance);

  // Reports the item's transform through the hook.
  void OnSettled() override;
};

// The speed of a dropped item along the drop direction.
constexpr float kItemDropSpeed = 3.5f;

// Places the item at the transform (an item in no world yet is added to the current one, which
// takes the caller's reference), clears its settled bit, sets its simulated bit and starts a body
// for it at 3.5 units a second along the direction: a box with the transform's rotation as its
// start orientation and no angular momentum, or a sphere. The body, which the world holds.
SceneMotion_c* DropItemObject(hxItem_c* item, const D3DXMATRIX& transform, const D3DXVECTOR4& direction,
                              bool box);
