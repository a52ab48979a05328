// hxItem.cpp -- dropped items and their drop.
#include "objects/hxItem.h"

#include "collision/GeomVector.h"
#include "core/CurrentWorld.h"
#include "scene/SceneMotion.h"

hxItemSettledHook_t g_pfnItemSettled = nullptr;

hxItem_c::hxItem_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_item")) {}

void hxItem_c::OnSettled() {
  if (g_pfnItemSettled) g_pfnItemSettled(this, GetTransform());
}

SceneMotion_c* DropItemObject(hxItem_c* item, const D3DXMATRIX& transform, const D3DXVECTOR4& direction,
                              bool box) {
  item->SetTransform(transform);
  if (item->IsLinked())
    WorldUpdateObject(item);
  else
    WorldAddObject(item);
  item->m_uFlags &= ~SCENE_MOTION_SETTLED;
  item->m_uFlags |= SCENE_MOTION_SIMULATED;
  const D3DXVECTOR4 unit =
      Unit3(D3DXVECTOR4(direction.x, direction.y, direction.z, 0.0f), D3DXVECTOR4(0, 0, 0, 0));
  const D3DXVECTOR4 velocity = unit * kItemDropSpeed;
  if (!box) return CreateMotionSphere(item, velocity);
  D3DXMATRIX orientation = transform;
  orientation._41 = orientation._42 = orientation._43 = 0.0f;
  return CreateMotionBox(item, &orientation, velocity, D3DXVECTOR4(0, 0, 0, 0));
}
