// PlayScreenDrops.cpp -- what the play screen does with a drop: belt zones, gifts on portraits,
// the ground, and the portrait row's order.
#include "gameui/PlayScreenDrops.h"

#include <cmath>
#include <cstring>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/UINames.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgVocabulary.h"

namespace {
using namespace mq;

// Farther apart than this, a gift on a portrait is taken and does nothing.
constexpr float kGiveReach = 10.0f;

// True also when the name equals the prefix; callers that need something after it check for that
// themselves.
bool HasPrefix(const char* name, const char* prefix) {
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The portrait number n (from 1) of a name that is a prefix followed by digits only, or 0.
int32_t NumberAfter(const char* name, const char* prefix) {
  // Zero doubles as "no match", so "player_pic0" counts as no portrait as well.
  if (!HasPrefix(name, prefix)) return 0;
  const char* p = name + std::strlen(prefix);
  if (!*p) return 0;
  int32_t n = 0;
  for (; *p; ++p) {
    // The limit is tested before each further digit, so the number can't overflow: "player_pic100"
    // gives 100, one more digit gives at most 1009, and the digit after that returns 0.
    if (*p < '0' || *p > '9' || n > 100) return 0;
    n = n * 10 + (*p - '0');
  }
  return n;
}

// The character of the portrait an object of the row belongs to, or null.
NPC_c* PortraitCharacterOf(UIPlayScreen_c* screen, const char* name) {
  // The picture, the frame and both bars of a portrait lead to the same character, so a gift may
  // land on any of the four. Names count from 1 and the row from 0: "health_pic2" asks for At(1).
  static const char* const kParts[] = {"player_pic", "player_frame", "health_pic", "magic_pic"};
  for (const char* part : kParts)
    if (const int32_t n = NumberAfter(name, part)) return screen->m_PlayersIcons.At(n - 1);
  return nullptr;
}

// "player_pic" followed by the name's last character: the portrait it names, or null.
NPC_c* PortraitByLastCharacter(UIPlayScreen_c* screen, const char* name) {
  const size_t length = std::strlen(name);
  if (length == 0) return nullptr;
  // Drag and drop objects are thus mapped onto the portrait with the same digit: "player_drag3"
  // becomes "player_pic3". A name that doesn't end in a digit makes a name that
  // PortraitCharacterOf doesn't know, which gives null.
  const char pic[] = {'p', 'l', 'a', 'y', 'e', 'r', '_', 'p', 'i', 'c', name[length - 1], 0};
  return PortraitCharacterOf(screen, pic);
}

// Straight-line distance in all three axes, so a difference in height counts towards the reach
// too.
float Distance(NPC_c* a, NPC_c* b) {
  const D3DXVECTOR4& p = *a->GetPosition();
  const D3DXVECTOR4& q = *b->GetPosition();
  const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Decides between sending the item at once and asking through the transfer box. An item without a
// class is handled as a single one.
bool IsStack(const hxItem_c* item) {
  return item->m_pClass && ItemIsStackable(item->m_pClass) && item->m_iCount >= 2;
}

// 0 stands in for an item without a class, so the callers can pass the result on without a check
// of their own.
uint32_t ClassOf(const hxItem_c* item) { return item->m_pClass ? item->m_pClass->m_uClass : 0u; }
}  // namespace

void UIPlayScreenDragDrop_c::BeginDragFrom(const char* objectName) {
  if (!objectName || !HasPrefix(objectName, "player_drag")) return;
  NPC_c* portrait = PortraitByLastCharacter(m_pScreen, objectName);
  if (!portrait) return;
  auto* dragged = new DragObject_c(ActivePlayerId(), DRAG_KIND_PORTRAIT, -1, new DragIconInfo_c(portrait));
  // The mark on the portrait is set only once the drag has really begun. Otherwise a refused drag
  // would leave the portrait marked with no drag to end it.
  if (!BeginDrag(this, dragged)) return;
  m_pDraggedPortrait = portrait;
  m_pScreen->m_PlayersIcons.SetDragged(portrait, true);
}

// Safe to call twice: the pointer is cleared, so a second call changes nothing. DropOnObject calls
// it after a reorder and OnDragEnd calls it again for each drag that ends.
void UIPlayScreenDragDrop_c::EndPortraitDrag() {
  if (m_pDraggedPortrait) m_pScreen->m_PlayersIcons.SetDragged(m_pDraggedPortrait, false);
  m_pDraggedPortrait = nullptr;
}

Frame_c* UIPlayScreenDragDrop_c::GetDragFrame() { return GetPlayScreenHud(); }

// The name decides the case in a fixed order: belt zone, part of a portrait, then the row's own
// drop places. Names that fit none of them are refused.
int32_t UIPlayScreenDragDrop_c::DropOnObject(UIDragDropCapable_i* source, DragObject_c* dragged,
                                             const char* name) {
  const uint32_t from = source->GetDragDropKind();
  if ((from != 1 && from != 2 && from != 4 && from != 5) || !name) return DROP_REFUSED;
  int32_t slot = -1;
  if (HasPrefix(name, "combo_dropzone")) {
    // No digit after the underscore is no slot at all.
    if (!IsBeltSlotName(name, &slot)) return DROP_REFUSED;
    auto* player = dynamic_cast<Player_c*>(PartyGetActiveCharacter());
    hxItem_c* item =
        (dragged->m_uKindBits & DRAG_KIND_ITEM) ? dragged->GetPlayerItem(dragged->m_iValue) : nullptr;
    if (!player || !item) return DROP_REFUSED;
    // -1 means the item has no use on the belt. OnDragBegin makes the same test for the
    // highlights, so the two must stay in step, or zones would light up for items that are refused
    // here.
    const int32_t usage = ItemUsageKind(ClassOf(item));
    if (usage == -1) return DROP_REFUSED;
    // Only an item of the ready kind records the weapon page and its weapon kind; for other usages
    // both stay -1. The network id and the usage are kept in either case.
    const QuickSlot_t entry = usage == QUICK_SLOT_ITEM_READY
                                  ? QuickSlot_t{kQuickSlotWeaponPage, WeaponKindFromItemClass(ClassOf(item)),
                                                item->m_iNetworkId, usage}
                                  : QuickSlot_t{-1, -1, item->m_iNetworkId, usage};
    UIPlayScreenHud_c* hud = GetPlayScreenHud();
    // Without a HUD the drop still goes through, with a null belt, and is reported accepted.
    BeltDrop(hud ? &hud->m_Belt : nullptr, player, slot, entry);
    return DROP_ACCEPTED;
  }
  if (NPC_c* receiver = PortraitCharacterOf(m_pScreen, name)) {
    const bool item = (dragged->m_uKindBits & DRAG_KIND_ITEM) != 0;
    // The inventory (1) must bring an item. The trading window (2) and the doll (4) pass here with
    // any kind, and GiveItem refuses them when no item is found. A drag from the play screen
    // itself (5) is refused on a portrait.
    if (!((item && from == 1) || from == 2 || from == 4)) return DROP_REFUSED;
    NPC_c* giver = dragged->GetPlayer();
    // These cases end the drag as accepted although nothing changes hands. The limit itself is
    // still in reach: an offset of 6, 8, 0 is a distance of 10 and the gift goes on.
    if (!giver || receiver == giver || Distance(giver, receiver) > kGiveReach) return DROP_ACCEPTED;
    return GiveItem(source, dragged, receiver);
  }
  // Only a portrait dragged from this same screen can reorder the row; comparing the source with
  // this object rules out other windows.
  if (HasPrefix(name, "player_drop") && (dragged->m_uKindBits & DRAG_KIND_PORTRAIT) && source == this) {
    auto* info = dynamic_cast<DragIconInfo_c*>(dragged->m_pInfo);
    if (info && info->m_pCharacter) {
      UIPlayersIcons_c& row = m_pScreen->m_PlayersIcons;
      // May be null, when the name's last character matches no portrait; MovePortrait is called
      // with the null then.
      NPC_c* target = PortraitByLastCharacter(m_pScreen, name);
      row.MovePortrait(info->m_pCharacter, target);
    }
    EndPortraitDrag();
    return DROP_ACCEPTED;
  }
  return DROP_REFUSED;
}

// A single item is handed over at once, while a stack waits for the answer of the transfer box.
// The caller has already checked that the receiver is another character and in reach.
int32_t UIPlayScreenDragDrop_c::GiveItem(UIDragDropCapable_i* source, DragObject_c* dragged,
                                         NPC_c* receiver) {
  hxItem_c* item = dragged->GetPlayerItem(dragged->m_iValue);
  if (!item) return DROP_REFUSED;
  if (IsStack(item)) {
    // DROP_PENDING keeps the drag open until UIDropToPlayer_c::OnResult ends it. The receiver is
    // passed by network id, not by pointer, because the answer comes later.
    UIDropPackShow(ActivePlayerId(), item->m_iNetworkId, new UIDropToPlayer_c(receiver->m_uNetworkId));
    return DROP_PENDING;
  }
  InventoryHelper_c giver(dragged->GetPlayerId()), taker(receiver->m_uNetworkId);
  // An item from the doll is taken off before it is dropped. The drop by the giver is then sent
  // ahead of the pick by the receiver, so the item is let go before it is taken up.
  if (source->GetDragDropKind() == 4) giver.EquipInventoryItem(item->m_iNetworkId, -1, false);
  giver.SendPickDropItem(false, item->m_iNetworkId, 1);
  taker.SendPickDropItem(true, item->m_iNetworkId, 1);
  return DROP_ACCEPTED;
}

int32_t UIPlayScreenDragDrop_c::DropOnZone(UIDragDropCapable_i* source, DragObject_c* dragged,
                                           const char* name) {
  if (!name) return DROP_REFUSED;
  // Taken without any effect. This zone name differs from the "combo_dropzone" prefix of the
  // slots, which DropOnObject handles.
  if (std::strcmp(name, "combo_drop_zone") == 0) return DROP_ACCEPTED;
  if (std::strcmp(name, "playscreen_drop_zone") != 0 || !(dragged->m_uKindBits & DRAG_KIND_ITEM))
    return DROP_REFUSED;
  NPC_c* owner = dragged->GetPlayer();
  // The cast also covers a null owner. Only a player character who is in the party may put things
  // on the ground.
  if (!dynamic_cast<Player_c*>(owner) || PartyIndexOf(owner) < 0) return DROP_REFUSED;
  hxItem_c* item = dragged->GetPlayerItem(dragged->m_iValue);
  if (!item) return DROP_REFUSED;
  if (IsStack(item)) {
    // No answer object goes along, since no other member picks the stack up.
    UIDropPackShow(dragged->GetPlayerId(), item->m_iNetworkId, nullptr);
    return DROP_PENDING;
  }
  // Unlike GiveItem, this unequips whatever window the drag came from, and it does so before the
  // drop is sent.
  dragged->EquipInventoryItem(item->m_iNetworkId, -1, false);
  dragged->SendPickDropItem(false, item->m_iNetworkId, 1);
  return DROP_ACCEPTED;
}

// Sets only the flag; the HUD reads it in its Update and shows or hides the zones. An item drag
// from another kind of source leaves the flag as it was, and OnDragEnd clears it. No drag is
// vetoed here.
bool UIPlayScreenDragDrop_c::OnDragBegin(UIDragDropCapable_i* source, DragObject_c* dragged) {
  if (dragged->m_uKindBits & DRAG_KIND_PORTRAIT) {
    m_bBeltHighlights = false;
    return true;
  }
  const uint32_t from = source->GetDragDropKind();
  if ((dragged->m_uKindBits & DRAG_KIND_ITEM) && (from == 1 || from == 2 || from == 4)) {
    hxItem_c* item = dragged->GetPlayerItem(dragged->m_iValue);
    m_bBeltHighlights = item && ItemUsageKind(ClassOf(item)) != -1;
  }
  return true;
}

void UIPlayScreenDragDrop_c::OnDragEnd(UIDragDropCapable_i* source, DragObject_c* dragged, bool accepted) {
  m_bBeltHighlights = false;
  EndPortraitDrag();
}

void UIDropToPlayer_c::OnResult(int32_t result, int32_t itemId) {
  if (result == 1) {
    DragDropSetPending(false);
    DragDropCancel(false);
  } else {
    InventoryHelper_c(m_uReceiver).SendPickDropItem(true, itemId, 1);
    // Read before the flag is cleared, because the value tells DragDropCancel whether the drag
    // ends as accepted. If nothing is pending any more, it ends as not accepted.
    const bool pending = DragDropPending();
    DragDropSetPending(false);
    DragDropCancel(pending);
  }
  // Instances must therefore come from new, and the caller must not touch the object after this
  // call.
  delete this;
}
