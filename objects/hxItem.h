// hxItem.h -- items on the client: a mesh object of the class "hx_item" with what the server's
// item messages set (its network id, owner, count, appearance and class), a rigid body that
// carries a dropped item to rest, and the drops by kind.
//
// An item is told when its body settles and hands its resting transform to the game through a
// hook the game installs; its going is told through another, so that the tables that name it by
// its id let it go. Main thread only.
#pragma once
#include <cstdint>

#include "scene/SceneMeshObject.h"

class NPC_c;
class SceneMotion_c;
struct rpgItemClass_t;

class hxItem_c;

// Where a settled item reports its resting transform; null while the game has none.
using hxItemSettledHook_t = void (*)(hxItem_c* item, const D3DXMATRIX& transform);
extern hxItemSettledHook_t g_pfnItemSettled;
// Told of an item as it is destroyed; null while the game has none.
extern void (*g_pfnItemGone)(hxItem_c* item);

class hxItem_c : public SceneStaticMesh_c {
 public:
  // Takes over the instance (null: none); the class "hx_item".
  explicit hxItem_c(MeshInstance_c* instance);
  ~hxItem_c() override;

  // Reports the item's transform through the hook.
  void OnSettled() override;

  // The item leaves the world (it goes into an inventory).
  virtual void ClearInWorld() { m_bInWorld = false; }
  // Tells the server where the item lies: its id and its transform (NET_MSG_ITEM_POSITION).
  virtual void SendPosition();
  // Into the character's inventory: out of the world, owned by the character (null: by none).
  virtual void PutIntoInventory(NPC_c* character);
  // Back on the ground: in the world, owned by none.
  virtual void PutOnGround();

  int32_t m_iNetworkId = -1;
  int32_t m_iOwnerId = -1;  // the character whose inventory holds it; -1 on the ground
  int32_t m_iCount = 1;
  int32_t m_aiAppearance[2] = {};  // copied to the stacks split from it
  const rpgItemClass_t* m_pClass = nullptr;

  // An item inside a container is hidden (and not drawn) until the container breaks.
  void SetHiddenInContainer(bool hidden);
  bool IsHiddenInContainer() const { return (m_uItemFlags & kItemHiddenInContainer) != 0; }

  static constexpr uint32_t kItemHiddenInContainer = 0x200;
  uint32_t m_uItemFlags = 0;
  bool m_bInWorld = true;          // lies in the world; false while an inventory holds it
  bool m_bItemHighlight = false;   // drawn lit up in this frame's item passes
};

// Whether Ctrl, Shift or Alt is held (the keyboard's key flags; none without a keyboard).
bool AnyModifierKeyDown();

// The speed of a dropped item along the drop direction.
constexpr float kItemDropSpeed = 3.5f;

// Places the item at the transform (an item in no world yet is added to the current one, which
// takes the caller's reference), clears its settled bit, sets its simulated bit and starts a body
// for it at 3.5 units a second along the direction: a box with the transform's rotation as its
// start orientation and no angular momentum, or a sphere. The body, which the world holds.
SceneMotion_c* DropItemObject(hxItem_c* item, const D3DXMATRIX& transform, const D3DXVECTOR4& direction,
                              bool box);

// The drop kinds of the item messages.
enum ItemDropKind_t : int32_t {
  ITEM_DROP_THROWN = 0,  // thrown out around the point at a random yaw, carried down by a body
  ITEM_DROP_PLACED = 1,  // put at the point without a turn
  ITEM_DROP_AT_REST = 2,  // the same
};

// A throw starts this much above the drop point, heading out over a point of the disc of this
// radius around it.
constexpr float kItemThrowRadius = 1.5f;
constexpr float kItemThrowLift = 1.0f;
// Items whose box has at most this half diagonal fall as a simple body, larger ones as a box.
constexpr float kItemTinyRadius = 0.1f;

// Whether the kind is one of the drop kinds (what a message carries is checked with it first).
bool ItemDropKindKnown(int32_t kind);

// Puts the item on the ground at the position by the drop kind (an item in no world yet is added
// to the current one, which takes the caller's reference). A throw turns it to a random yaw
// ("RpgRandom"), lifts it above the position, shows an item a container hid, and starts a body for
// an item a world holds along (dx, 2, dz) at 3.5 units a second, (dx, dz) a random point of the
// disc: a box without spin, a sphere for a tiny item. Another kind is fatal.
void DropItemObject(hxItem_c* item, const D3DXVECTOR4& position, int32_t kind);
