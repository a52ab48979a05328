// EquipmentDoll.cpp -- the equipment doll's slots, drags, tooltip and dismissal.
#include "gameui/EquipmentDoll.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/Tooltip.h"
#include "gameui/TradingWindows.h"
#include "gameui/TransferBox.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgItemTable.h"
#include "scene/Pers.h"
#include "ui/FrameButtons.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"
#include "ui/FrameWidgets.h"

namespace {
// Fills ten slot pictures from the bound character's inventory and turns drops on them into equip
// requests. Refresh empties the slots, then refills them through DollSlotOf and SetSlotItem; the
// item id and inventory index kept there are what hovers and drags read later. DropOnObject writes
// no slot itself, so a change shows at the next Refresh. Hovering is gathered in OnMouseOver and
// used up in OnInputEnd, while a dismissal holds its character's id from the button press until
// the box is answered.
constexpr const char* kDollLayout = "mq_kukla.ui";
constexpr const char* kSlotNames[kDollSlots] = {"weapon", "shield", "helm",   "armor",  "boots",
                                                "amulet", "gloves", "ring_1", "ring_2", "ammo"};
// Two-handed is the weapon bit 1 and the shield bit 2 together, so whole values are compared: a
// test of bits & 2 would take such a weapon for a shield.
constexpr uint32_t kTwoHanded = 3, kRing = 512, kAmmo = 1024;
// These are window kinds as GetDragDropKind returns them, not drag kind bits. kDollKind must equal
// the 4 given to the UIDragDropCapable_t base, or drags within the doll are refused.
constexpr uint32_t kInventoryKind = 1, kPlayerTradeKind = 2, kMerchantKind = 3, kDollKind = 4;

UIDoll_c* g_pDoll = nullptr;
uint32_t g_uDismissAsked = mq::kNoPlayer;

void ShowObject(FrameObject_c* object, bool show) {
  if (object) object->SetFlag(FRAME_HIDDEN, !show);
}
// A missing object fails the cast just as one of another type does, so both end in FatalError. The
// members filled through it are used later without null checks.
template <class T>
T* Require(Frame_c* frame, const char* name) {
  T* object = dynamic_cast<T*>(frame->FindObject(name, true));
  if (!object) FatalError("%s: [%s] is of another kind", frame->GetName(), name);
  return object;
}
// No item gives 0, which DollSlotOf turns into -1 and DollSlotTakes refuses, so callers need no
// check of their own.
uint32_t BitsOf(const hxItem_c* item) { return item ? ItemEquipSlots(item->m_pClass) : 0; }
bool IsStoryHero(const NPC_c* character) {
  const auto* rules = character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
  return rules && rules->GetRpgClass() == RPG_CLASS_STORYHERO;
}
}  // namespace

// Matches the whole value, so a combination other than 3 has no slot and gives -1.
int32_t DollSlotOf(uint32_t bits, int32_t ringPlace) {
  switch (bits) {
    case 1:
    case kTwoHanded:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    case 16:
      return 4;
    case 32:
      return 5;
    case 64:
      return 6;
    case kRing:
      // Place 1 is the second ring slot; every other place, -1 included, falls to the first.
      return ringPlace == 1 ? 8 : 7;
    case kAmmo:
      return 9;
    default:
      return -1;
  }
}

bool DollSlotTakes(int32_t slot, uint32_t bits) {
  static constexpr uint32_t kTakes[kDollSlots] = {1 | kTwoHanded, 2, 4, 8, 16, 32, 64, kRing, kRing, kAmmo};
  if (slot < 0 || slot >= kDollSlots || bits == 0) return false;
  // The weapon slot takes two different values and is tested apart. Bits 512 match slots 7 and 8,
  // while bits 3 match slot 0 and not the shield's slot 1.
  return slot == 0 ? (bits == 1 || bits == kTwoHanded) : bits == kTakes[slot];
}

UIDollSlots_c::UIDollSlots_c(const char* layout) : UIDragDropCapable_t(layout) {
  m_bFollowsActive = true;
  char name[64];
  for (int32_t s = 0; s < kDollSlots; ++s) {
    DollSlot_t& slot = m_aSlots[s];
    // The layout must hold three objects for each slot: for "ring_1" these are "mesh_ring_1",
    // "ring_1_hl" and "ring_1_underlay".
    std::snprintf(name, sizeof(name), "mesh_%s", kSlotNames[s]);
    slot.m_pMesh = Require<FrameMesh_c>(this, name);
    std::snprintf(name, sizeof(name), "%s_hl", kSlotNames[s]);
    slot.m_pHighlight = Require<FramePicture_c>(this, name);
    std::snprintf(name, sizeof(name), "%s_underlay", kSlotNames[s]);
    slot.m_pUnderlay = Require<FramePicture_c>(this, name);
    slot.m_pMesh->SetMesh("");
  }
  m_pLock = Require<FramePicture_c>(this, "shield_slot_locked");
  m_pLockBack = Require<FramePicture_c>(this, "shield_slot_locked_bg");
  m_pAmmoCount = Require<FrameText_c>(this, "text_ammo_count");
  SetPassUnhandledKeys(true);
}

// Slots are found by the name of their mesh object, such as "mesh_helm"; the name of a highlight
// or underlay finds nothing.
DollSlot_t* UIDollSlots_c::FindSlot(const char* objectName) {
  if (!objectName) return nullptr;
  for (DollSlot_t& slot : m_aSlots)
    if (std::strcmp(slot.m_pMesh->GetName(), objectName) == 0) return &slot;
  return nullptr;
}

// The index must lie within the inventory, as it is not checked here. When there is no item the
// slot stays as Refresh emptied it.
void UIDollSlots_c::SetSlotItem(int32_t s, int32_t index) {
  NPC_c* character = GetPlayer();
  auto* item = character ? dynamic_cast<hxItem_c*>(character->m_aInventory[index].m_pItem) : nullptr;
  if (!m_bShown || !item) return;
  DollSlot_t& slot = m_aSlots[s];
  const rpgItemClass_t* record = item->m_pClass;
  ShowObject(slot.m_pMesh, true);
  slot.m_pMesh->SetMesh(record ? record->m_szMesh.Get() : "");
  const ItemSubclassRecord_t* subclass = record ? record->m_pSubclass : nullptr;
  const bool horizontal = subclass && subclass->m_pClass && subclass->m_pClass->m_iOrientation == 1;
  // Written in both cases, so an upright item does not keep the quarter turn of a horizontal one
  // shown before it.
  slot.m_pMesh->m_Rotation.z = horizontal ? -1.5707964f : 0.0f;
  slot.m_iItem = item->m_iNetworkId;
  slot.m_iIndex = index;
}

// Does nothing while the doll is hidden, so changes made meanwhile are picked up by the Refresh in
// OnShow.
void UIDollSlots_c::Refresh() {
  NPC_c* character = GetPlayer();
  if (!m_bShown || !character) return;
  ShowObject(m_pLock, false);
  ShowObject(m_pLockBack, false);
  // Every slot is emptied before the inventory is walked; otherwise an item taken off since the
  // last refresh would keep its model and could still be dragged by its old id.
  for (DollSlot_t& slot : m_aSlots) {
    ShowObject(slot.m_pMesh, false);
    slot.m_pMesh->SetMesh("");
    slot.m_iItem = slot.m_iIndex = -1;
  }
  // Later entries of a slot win.
  for (int32_t i = 0; i < kCharacterInventory; ++i) {
    const CharacterInventoryEntry_t& entry = character->m_aInventory[i];
    auto* item = dynamic_cast<hxItem_c*>(entry.m_pItem);
    if (!item || entry.m_iValue == -1) continue;
    const uint32_t bits = BitsOf(item);
    // For a ring the entry's value picks the slot: bits 512 with value 1 give slot 8. For other
    // items the value only tells that they are worn.
    const int32_t s = DollSlotOf(bits, entry.m_iValue);
    if (s < 0) continue;
    // The lock is switched on only here and off at the top of Refresh, so it goes once the
    // two-handed weapon is no longer worn.
    if (bits == kTwoHanded) {
      ShowObject(m_pLock, true);
      ShowObject(m_pLockBack, true);
    }
    SetSlotItem(s, i);
  }
}

// Runs at every Update and not from Refresh, so the number follows the item's count without the
// slots being rebuilt. The first worn ammunition entry supplies it.
void UIDollSlots_c::UpdateAmmoCount() {
  NPC_c* character = GetPlayer();
  if (!character) return;
  for (const CharacterInventoryEntry_t& entry : character->m_aInventory) {
    auto* item = dynamic_cast<hxItem_c*>(entry.m_pItem);
    if (!item || entry.m_iValue == -1 || BitsOf(item) != kAmmo) continue;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", item->m_iCount);
    m_pAmmoCount->SetText(text);
    return;
  }
  m_pAmmoCount->SetText("");
}

void UIDollSlots_c::Update(double dt) {
  UIDragDropCapable_t::Update(dt);
  UpdateAmmoCount();
}

// A click on a slot's underlay is reported as handled and has no other effect.
bool UIDollSlots_c::OnCommand(const char* name) {
  for (const DollSlot_t& slot : m_aSlots)
    if (name && std::strcmp(slot.m_pUnderlay->GetName(), name) == 0) return true;
  return false;
}

// Only records the item; OnInputEnd shows it. The item is read through the stored index, so an
// entry emptied since the last refresh gives null and no tooltip.
void UIDollSlots_c::OnMouseOver(const char* objectName) {
  DollSlot_t* slot = FindSlot(objectName);
  NPC_c* character = GetPlayer();
  if (slot && slot->m_iIndex >= 0 && character)
    m_pHovered = dynamic_cast<hxItem_c*>(character->m_aInventory[slot->m_iIndex].m_pItem);
}

void UIDollSlots_c::OnInputEnd() {
  UIItemInfo_c* tooltip = GetItemToolTip();
  NPC_c* character = GetPlayer();
  if (tooltip) {
    if (m_pHovered) {
      tooltip->SetTitle(LocalizeUIText("trade_tooltip_equiped").Get());
      tooltip->ShowItem(m_pHovered, character ? dynamic_cast<rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr);
    } else {
      tooltip->SetTitle(nullptr);
      tooltip->ShowItem(nullptr, nullptr);
    }
  }
  // The hover lasts for one input pass: unless OnMouseOver sets it again, the next pass clears the
  // tooltip. This also keeps the item pointer from being held longer.
  m_pHovered = nullptr;
}

void UIDollSlots_c::OnMouseLeave() {
  if (UIItemInfo_c* tooltip = GetItemToolTip()) tooltip->ShowItem(nullptr, nullptr);
  m_pHovered = nullptr;
}

void UIDollSlots_c::OnShow() {
  UIDragDropCapable_t::OnShow();
  // Must be set before Refresh, which returns at once while the flag is false.
  m_bShown = true;
  Refresh();
}

void UIDollSlots_c::OnHide() {
  OnMouseLeave();
  m_bShown = false;
  UIDragDropCapable_t::OnHide();
}

void UIDollSlots_c::BeginDragFrom(const char* objectName) {
  NPC_c* character = GetPlayer();
  const DollSlot_t* slot = FindSlot(objectName);
  // A transformed character wears its own figure.
  if (!character || character->m_OwnPersName.Get()[0] || !slot || slot->m_iItem == -1) return;
  // BeginDrag owns the new object from here on, even when it refuses the drag. The object carries
  // the item's id, not a pointer, and each receiver looks the item up again.
  mq::BeginDrag(this, new mq::DragObject_c(GetPlayerId(), mq::DRAG_KIND_ITEM, slot->m_iItem, nullptr));
}

// Returns true on every path, so the doll never cancels a drag; it only lights the slots that fit.
bool UIDollSlots_c::OnDragBegin(mq::UIDragDropCapable_i*, mq::DragObject_c* dragged) {
  if (!dragged || !(dragged->m_uKindBits & mq::DRAG_KIND_ITEM) || !m_bShown || dragged->m_iValue == -1) return true;
  // Looked up through the dragged object, hence with the character the item comes from, who need
  // not be the one the doll shows. An item not found gives bits 0 and lights nothing.
  hxItem_c* item = dragged->GetInventory() ? dragged->GetPlayerItem(dragged->m_iValue) : nullptr;
  const uint32_t bits = BitsOf(item);
  for (int32_t s = 0; s < kDollSlots; ++s)
    if (DollSlotTakes(s, bits)) ShowObject(m_aSlots[s].m_pHighlight, true);
  return true;
}

// Runs for accepted and unaccepted drags alike, and the slots are rebuilt from the inventory
// whatever the outcome.
void UIDollSlots_c::OnDragEnd(mq::UIDragDropCapable_i*, mq::DragObject_c*, bool) {
  for (DollSlot_t& slot : m_aSlots) ShowObject(slot.m_pHighlight, false);
  Refresh();
}

int32_t UIDollSlots_c::DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char* objectName) {
  const uint32_t kind = source ? source->GetDragDropKind() : 0;
  if (kind == kMerchantKind) return mq::DROP_ACCEPTED;  // the merchant's window offers the deal
  if (kind != kInventoryKind && kind != kPlayerTradeKind && kind != kDollKind) return mq::DROP_REFUSED;
  if (!dragged || dragged->m_iValue == -1) return mq::DROP_ACCEPTED;
  if (!GetPlayer() || !GetInventory()) return mq::DROP_REFUSED;
  // Looked up with the doll's own character, so an item id that character does not hold is
  // refused.
  hxItem_c* item = GetPlayerItem(dragged->m_iValue);
  if (!item) return mq::DROP_REFUSED;
  const uint32_t bits = BitsOf(item);
  // Within the doll only rings move.
  if (kind == kDollKind && !(bits & kRing)) return mq::DROP_ACCEPTED;
  // Stays -1 for anything but a ring and for a ring dropped away from both ring objects.
  int32_t place = -1;
  if (bits & kRing) {
    if (objectName && std::strcmp(objectName, "clipper_ring_1") == 0) place = 0;
    if (objectName && std::strcmp(objectName, "clipper_ring_2") == 0) place = 1;
  }
  mq::InventoryHelper_c helper(GetPlayerId());
  const int32_t index = GetPlayer()->InventoryIndexOf(item);
  // -1 means carried but not worn; for a worn ring this is its present place, 0 or 1.
  const int32_t worn = index >= 0 ? GetPlayer()->m_aInventory[index].m_iValue : -1;
  if (worn != -1) {
    // A worn ring moves to the other place: taken off, then worn there; elsewhere nothing.
    if (!(bits & kRing) || place == -1 || place == worn) return mq::DROP_ACCEPTED;
    // A ring worn at place 0 and dropped on "clipper_ring_2" has worn 0 and place 1: it is taken
    // off here and the message below asks for place 1. The two must keep this order.
    helper.EquipInventoryItem(dragged->m_iValue, -1, false);
    // Still worn here until the server answers: the request to wear it goes as it stands.
    if (g_pGameClient) {
      NetMsgEquipItem_t message = {NET_MSG_EQUIP_ITEM, 1, static_cast<int32_t>(GetPlayerId()), dragged->m_iValue, place};
      g_pGameClient->SendMessage(&message);
    }
    return mq::DROP_ACCEPTED;
  }
  helper.EquipInventoryItem(dragged->m_iValue, place, true);
  return mq::DROP_ACCEPTED;
}

void UIDollSlots_c::OnDropped(mq::UIDragDropCapable_i* target, mq::DragObject_c* dragged, bool pending) {
  // Dropped on the merchant's window: the player's window sells the worn item (the merchant's own
  // would look for it among the merchant's goods).
  if (!target || target->GetDragDropKind() != kMerchantKind) return;
  if (UITradePlayer_c* player = GetTradePlayerWindow()) player->OnDropped(target, dragged, pending);
}

UIDoll_c::UIDoll_c(const char* layout) : UIDollSlots_c(layout) {
  m_pDismiss = Require<FrameButton_c>(this, "btn_dismiss");
  m_pFigure = Require<FrameMultiPicture_c>(this, "mp_player_full");
}

UIDoll_c::~UIDoll_c() {
  if (g_pDoll == this) g_pDoll = nullptr;
}

bool UIDoll_c::OnCommand(const char* name) {
  if (name && std::strcmp(name, "btn_dismiss") == 0) {
    // The id is kept at the moment of asking, since another character may be active by the time
    // the box is answered.
    g_uDismissAsked = mq::ActivePlayerId();
    GetYesNoMessageBox()->Show(LocalizeUIText("dismiss_players").Get(), LocalizeUIText("sure_dissmiss").Get(),
                               DollAnswerDismiss);
    return true;
  }
  return UIDollSlots_c::OnCommand(name);
}

void UIDoll_c::Update(double dt) {
  // Set again at each update because the active character can change while the doll is open.
  ShowObject(m_pDismiss, !IsStoryHero(PartyGetActiveCharacter()));
  UIDollSlots_c::Update(dt);
}

void UIDoll_c::OnHide() {
  if (UIDropPack_c* box = GetDropPackBox(); box && box->IsVisible()) box->Show(false, false);
  UIDollSlots_c::OnHide();
}

void UIDoll_c::OnPlayerChanged(NPC_c* previous, uint32_t previousId) {
  NPC_c* character = GetPlayer();
  if (!character) return;
  // Rebuilds the slots only while the doll is shown; the figure below is chosen even when it is
  // hidden.
  Refresh();
  String_T<32> name = GetPlayerShortName();
  // For this short name the picture is chosen by the name of the character's Pers_c, or by an
  // empty name without one.
  if (std::strcmp(name.Get(), "tel") == 0) {
    Pers_c* pers = character->GetPers();
    name = String_T<32>(pers ? pers->GetName() : "");
  }
  m_pFigure->SelectTexcoords(name.Get());
}

UIDoll_c* GetEquipmentDoll() { return g_pDoll; }

void EquipmentDollCreate() {
  // Without the layout file no doll is made and GetEquipmentDoll keeps returning null. A second
  // call leaves the existing doll alone.
  if (g_pDoll || !FileExists(kDollLayout)) return;
  g_pDoll = new UIDoll_c(kDollLayout);
}

void DollAnswerDismiss(int32_t answer) {
  // Cleared whatever the answer is, so one question can lead to one removal at most.
  const uint32_t id = std::exchange(g_uDismissAsked, mq::kNoPlayer);
  if (answer != 1 || id == mq::kNoPlayer || !g_pGameClient) return;
  NPC_c* character = mq::InventoryHelper_c(id).GetPlayer();
  // The party may have changed while the box was open, so membership and the story hero rule are
  // tested now and not when the button was pressed.
  if (!character || PartyIndexOf(character) < 0 || IsStoryHero(character)) return;
  NetMsgCharacter_t message = {NET_MSG_CHARACTER_PARTY_REMOVE, static_cast<int32_t>(id)};
  g_pGameClient->SendMessage(&message);
}
