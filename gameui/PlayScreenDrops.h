// PlayScreenDrops.h -- the play screen's part in drag and drop (kind 5, taking every drag kind and
// drops of its own kind): portraits dragged to reorder the row, items dropped on the spell belt's
// drop zones, given to another party member on a portrait, or dropped on the ground.
//
// A drop is taken only from the inventory (1), the player's trading window (2), the doll (4) or
// the play screen itself (5). A stack of two or more goes through the transfer box, whose answer
// (UIDropToPlayer_c) ends the pending drop. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/DragDrop.h"
#include "gameui/GameWindows.h"

class UIPlayScreen_c;

class UIPlayScreenDragDrop_c : public mq::UIDragDropBase_c {
 public:
  explicit UIPlayScreenDragDrop_c(UIPlayScreen_c* screen) : m_pScreen(screen) {}

  bool AcceptsKind(uint32_t kindBits) override { return (kindBits & 31u) != 0; }
  uint32_t GetDragDropKind() override { return 5; }
  bool AcceptsSameKind() override { return true; }
  // "player_dragN" drags the portrait of "player_picN".
  void BeginDragFrom(const char* objectName) override;
  int32_t DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char* name) override;
  int32_t DropOnZone(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char* name) override;
  bool OnDragBegin(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged) override;
  void OnDragEnd(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, bool accepted) override;
  // The HUD's frame, whose drag picture the pointer carries.
  Frame_c* GetDragFrame() override;

  // The portrait being dragged (its character), or null.
  NPC_c* m_pDraggedPortrait = nullptr;
  // Whether the spell belt shows its drop highlights.
  bool m_bBeltHighlights = false;

 private:
  int32_t GiveItem(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, NPC_c* receiver);
  // The dragged portrait's mark cleared.
  void EndPortraitDrag();
  UIPlayScreen_c* m_pScreen;
};

// The transfer box's answer for a stack given to another member: 1 cancels the drag, any other
// sends the pick for the receiver and ends the drag accepted. It deletes itself either way.
class UIDropToPlayer_c : public UIDropPack_i {
 public:
  explicit UIDropToPlayer_c(uint32_t receiver) : m_uReceiver(receiver) {}
  void OnResult(int32_t result, int32_t itemId) override;

 private:
  uint32_t m_uReceiver;
};
