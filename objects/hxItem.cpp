// hxItem.cpp -- items on the client and their drops.
#include "objects/hxItem.h"

#include <cstring>

#include "collision/GeomVector.h"
#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "core/LinkList.h"
#include "characters/NPC.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "scene/SceneMotion.h"

// Moves items between the ground and inventories, reports where they lie, and drops them into the
// world. A drop by kind builds the transform and puts the item in the world; a throw then goes on
// to the other DropItemObject, which starts a moving body. When that body settles, OnSettled
// passes the resting transform to the first hook, and the destructor tells the second. Both hooks
// may be null and are tested before each call.
hxItemSettledHook_t g_pfnItemSettled = nullptr;
void (*g_pfnItemGone)(hxItem_c* item) = nullptr;

// What the items tell the game, in the one list of links that the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnItemSettled),
    LINK_ENTRY(g_pfnItemGone),
};
}  // namespace

hxItem_c::hxItem_c(MeshInstance_c* instance)
    : SceneStaticMesh_c(instance, g_SceneObjectClasses.GetClass("hx_item")) {}

hxItem_c::~hxItem_c() {
  // The hook gets the item while its hxItem_c fields are still intact, so it can read the network
  // id. Parts of a derived class are already gone by then, and virtual calls reach no further than
  // hxItem_c.
  if (g_pfnItemGone) g_pfnItemGone(this);
}

void hxItem_c::OnSettled() {
  if (g_pfnItemSettled) g_pfnItemSettled(this, GetTransform());
}

void hxItem_c::SendPosition() {
  if (!g_pGameClient) return;
  NetMsgItemPosition_t message = {};
  message.m_uId = NET_MSG_ITEM_POSITION;
  message.m_iItem = m_iNetworkId;
  message.m_iValueCount = kItemPositionValues;
  // The copy below takes the matrix as raw bytes, so the build stops if the message's array and
  // the matrix ever differ in size.
  static_assert(sizeof(message.m_afValues) == sizeof(D3DXMATRIX));
  std::memcpy(message.m_afValues, &GetTransform(), sizeof(message.m_afValues));
  g_pGameClient->SendMessage(&message);
}

void hxItem_c::PutIntoInventory(NPC_c* character) {
  // Goes through the virtual call, so a derived item's own way of leaving the world runs too.
  ClearInWorld();
  m_iOwnerId = character ? NPC_c::IdOf(character) : -1;
}

void hxItem_c::PutOnGround() {
  m_bInWorld = true;
  m_iOwnerId = -1;
}

bool AnyModifierKeyDown() {
  return g_pKeyboard && (g_pKeyboard->m_bCtrl || g_pKeyboard->m_bShift || g_pKeyboard->m_bAlt);
}

void hxItem_c::SetHiddenInContainer(bool hidden) {
  if (hidden) {
    // The item's bit records that a container hides it, the scene's bit keeps it from being drawn;
    // both change together.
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
  // Only the heading of the direction matters, not its length: (0, 2, 0) gives a velocity of (0,
  // 3.5, 0).
  const D3DXVECTOR4 velocity = unit * kItemDropSpeed;
  if (!box) return CreateMotionSphere(item, velocity);
  D3DXMATRIX orientation = transform;
  // The fourth row holds the translation; clearing it leaves the pure rotation the box starts
  // with.
  orientation._41 = orientation._42 = orientation._43 = 0.0f;
  return CreateMotionBox(item, &orientation, velocity, D3DXVECTOR4(0, 0, 0, 0));
}

bool ItemDropKindKnown(int32_t kind) { return kind >= ITEM_DROP_THROWN && kind <= ITEM_DROP_AT_REST; }

void DropItemObject(hxItem_c* item, const D3DXVECTOR4& position, int32_t kind) {
  if (!ItemDropKindKnown(kind)) FatalError("Unknown drop type");
  D3DXMATRIX transform;
  float dx = 0.0f;
  float dz = 0.0f;
  if (kind == ITEM_DROP_THROWN) {
    // Fills the whole matrix, so only the translation is left to set. The yaw is drawn before the
    // offsets, and changing that order changes what the shared generator yields.
    D3DXMatrixRotationY(&transform, RandomLcgFloatRange(g_RpgRandom.State(), 0.0f, 6.2831855f));
    // Points are drawn from the square until one lies in the disc, which spreads them evenly:
    // (1.2, 1.2) gives 2.88, above 2.25, and is drawn again, while (1, 1) gives 2 and is kept.
    do {
      dx = RandomLcgFloatRange(g_RpgRandom.State(), -kItemThrowRadius, kItemThrowRadius);
      dz = RandomLcgFloatRange(g_RpgRandom.State(), -kItemThrowRadius, kItemThrowRadius);
    } while (dx * dx + dz * dz > kItemThrowRadius * kItemThrowRadius);
    transform._41 = position.x;
    transform._42 = position.y + kItemThrowLift;
    transform._43 = position.z;
  } else {
    D3DXMatrixTranslation(&transform, position.x, position.y, position.z);
  }
  item->SetTransform(transform);
  if (item->IsLinked())
    WorldUpdateObject(item);
  else
    WorldAddObject(item);
  // The other kinds end here, with no body started and their hidden state unchanged.
  if (kind != ITEM_DROP_THROWN) return;
  item->SetHiddenInContainer(false);
  // Only an item that a world holds has a body to carry it; its size is its world box's.
  if (item->IsLinked())
    DropItemObject(item, transform, D3DXVECTOR4(dx, 2.0f, dz, 0.0f), item->GetRadius() > kItemTinyRadius);
}
