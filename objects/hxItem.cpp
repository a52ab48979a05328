// hxItem.cpp -- items on the client and their drops.
#include "objects/hxItem.h"

#include "collision/GeomVector.h"
#include "core/CurrentWorld.h"
#include "core/LinkList.h"
#include "platform/crt/CrtRandom.h"
#include "scene/SceneMotion.h"

hxItemSettledHook_t g_pfnItemSettled = nullptr;
void (*g_pfnItemGone)(hxItem_c* item) = nullptr;

// What the items tell the game, in the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY_LEFT_EMPTY(g_pfnItemSettled,
                          "the items' rest on the ground is still to be told to the game; until then a "
                          "settled item says nothing"),
    LINK_ENTRY(g_pfnItemGone),
};
}  // namespace

hxItem_c::hxItem_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_item")) {}

hxItem_c::~hxItem_c() {
  if (g_pfnItemGone) g_pfnItemGone(this);
}

void hxItem_c::OnSettled() {
  if (g_pfnItemSettled) g_pfnItemSettled(this, GetTransform());
}

void hxItem_c::SetHiddenInContainer(bool hidden) {
  if (hidden) {
    m_uItemFlags |= kItemHiddenInContainer;
    m_uFlags |= SCENE_OBJECT_HIDDEN;
  } else {
    m_uItemFlags &= ~kItemHiddenInContainer;
    m_uFlags &= ~SCENE_OBJECT_HIDDEN;
  }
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

bool DropItemObject(hxItem_c* item, const D3DXVECTOR4& position, int32_t kind) {
  if (kind != ITEM_DROP_FALL && kind != ITEM_DROP_ROLL && kind != ITEM_DROP_PLACED) return false;
  D3DXMATRIX transform;
  if (kind == ITEM_DROP_FALL)
    D3DXMatrixRotationY(&transform, static_cast<float>(crt::rand()) / CRT_RAND_MAX * 6.2831853f);
  else
    D3DXMatrixIdentity(&transform);
  transform._41 = position.x, transform._42 = position.y, transform._43 = position.z;
  item->SetTransform(transform);
  if (item->IsLinked())
    WorldUpdateObject(item);
  else
    WorldAddObject(item);
  // Only an item that a world holds has a body to carry it.
  if (kind != ITEM_DROP_PLACED && item->IsLinked())
    DropItemObject(item, transform, D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f), kind == ITEM_DROP_FALL);
  return true;
}
