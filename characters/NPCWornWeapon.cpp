// NPCWornWeapon.cpp -- the worn weapon on a character's body: which item it is, the attach point
// it rides at, its coming and going with the character's world, and the hiding of everything the
// body carries.
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "core/CurrentWorld.h"

namespace {
// The class bits of a bow, which is held in the other hand.
constexpr uint32_t kBowClass = 0x800;

bool WornAsWeapon(int32_t slot) { return slot >= 0 && (slot & 1) != 0; }

// The object comes into the current world, which takes a reference of its own.
void AddToWorld(SceneObject_c* object) {
  if (object->IsLinked()) return;
  object->AddRef();
  WorldAddObject(object);
  if (!object->IsLinked()) object->Release();
}

// The object leaves its world, which lets its own reference go.
void RemoveFromWorld(SceneObject_c* object) {
  if (object->IsLinked()) WorldRemoveObject(object);
}
}  // namespace

SceneObject_c* NPC_c::EquippedWeapon() const {
  for (const CharacterInventoryEntry_t& entry : m_aInventory)
    if (entry.m_pItem && WornAsWeapon(entry.m_iValue)) return entry.m_pItem;
  return nullptr;
}

int32_t NPC_c::WeaponHomePoint(SceneObject_c* weapon) {
  const uint32_t flags =
      weapon && g_CharacterLinks.m_pfnItemClassFlags ? g_CharacterLinks.m_pfnItemClassFlags(weapon) : 0;
  return flags == kBowClass ? 0 : 1;
}

bool NPC_c::AttachWornWeapon(SceneObject_c* weapon, int32_t point) {
  if (weapon && weapon == m_pWornWeapon && point == m_iWornWeaponPoint) return true;
  DetachWornWeapon();
  if (!weapon || !AttachObject(point, weapon)) return false;
  m_pWornWeapon = weapon;
  m_iWornWeaponPoint = point;
  if (IsInWorld() && !m_bAttachmentsHidden) AddToWorld(weapon);
  return true;
}

void NPC_c::DetachWornWeapon() {
  SceneObject_c* weapon = m_pWornWeapon;
  if (!weapon) return;
  m_pWornWeapon = nullptr;
  m_iWornWeaponPoint = kNoWornWeaponPoint;
  RemoveFromWorld(weapon);
  DetachObject(weapon);
}

void NPC_c::RefreshWornWeapon() {
  SceneObject_c* weapon = EquippedWeapon();
  if (!weapon)
    DetachWornWeapon();
  else if (weapon != m_pWornWeapon)
    AttachWornWeapon(weapon, WeaponHomePoint(weapon));
}

void NPC_c::HideAttachments(bool hide) {
  m_bAttachmentsHidden = hide ? 1 : 0;
  for (SceneObject_c* attached : m_apAttached) {
    if (!attached) continue;
    if (hide)
      RemoveFromWorld(attached);
    else
      AddToWorld(attached);
  }
}
