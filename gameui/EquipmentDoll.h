// EquipmentDoll.h -- the doll beside the inventory: ten equipment slots of the bound party
// character, each showing the worn item's model, with drop highlights while an item is dragged,
// the worn item's tooltip, the equipped ammunition's count, a picture of the whole figure and the
// button that dismisses the character from the party.
//
// Items are worn by dropping them from the inventory or the player's trading window on the doll
// and taken off by dragging them out of it; rings move between the two ring slots. The slots are
// rebuilt from the inventory at every refresh. An inventory entry worn (its value not -1) shows in
// the slot of its item's equipment bits (3, a two-handed weapon, in the weapon slot with the
// shield locked), a ring by its place (0 or 1). One doll exists (EquipmentDollCreate, on media
// with "mq_kukla.ui"). Main thread only.
#pragma once
#include <cstdint>

#include "gameui/DragDrop.h"
#include "gameui/UIPlayerUse.h"

class FrameButton_c;
class FrameMesh_c;
class FrameMultiPicture_c;
class FramePicture_c;
class FrameText_c;
class hxItem_c;

constexpr int32_t kDollSlots = 10;

struct DollSlot_t {
  FrameMesh_c* m_pMesh = nullptr;
  FramePicture_c* m_pHighlight = nullptr;
  FramePicture_c* m_pUnderlay = nullptr;
  int32_t m_iItem = -1;   // the worn item's object id
  int32_t m_iIndex = -1;  // its inventory index
};

// The doll slot of an item's equipment bits and ring place, -1 for bits no slot shows.
int32_t DollSlotOf(uint32_t bits, int32_t ringPlace);
// Whether the slot takes an item of the equipment bits (both ring slots a ring, the weapon slot
// a two-handed weapon).
bool DollSlotTakes(int32_t slot, uint32_t bits);

class UIDollSlots_c : public mq::UIDragDropCapable_t<4, 3, mq::UIPlayerUse_t<UIFrame_i>, 0> {
 public:
  explicit UIDollSlots_c(const char* layout);

  bool OnCommand(const char* name) override;
  void Update(double dt) override;
  void OnInputEnd() override;
  void OnShow() override;
  void OnHide() override;
  void OnMouseOver(const char* objectName) override;
  void OnMouseLeave() override;
  // The bound character's equipment shown, while the doll shows.
  virtual void Refresh();
  DollSlot_t* FindSlot(const char* objectName);

  bool AcceptsSameKind() override { return true; }
  void BeginDragFrom(const char* objectName) override;
  int32_t DropOnObject(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, const char* objectName) override;
  int32_t DropOnZone(mq::UIDragDropCapable_i*, mq::DragObject_c*, const char*) override { return mq::DROP_REFUSED; }
  void OnDropped(mq::UIDragDropCapable_i* target, mq::DragObject_c* dragged, bool pending) override;
  bool OnDragBegin(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged) override;
  void OnDragEnd(mq::UIDragDropCapable_i* source, mq::DragObject_c* dragged, bool accepted) override;

  bool m_bShown = false;
  DollSlot_t m_aSlots[kDollSlots];
  FramePicture_c* m_pLock = nullptr;
  FramePicture_c* m_pLockBack = nullptr;
  FrameText_c* m_pAmmoCount = nullptr;
  hxItem_c* m_pHovered = nullptr;

 private:
  void SetSlotItem(int32_t slot, int32_t index);
  void UpdateAmmoCount();
};

class UIDoll_c : public UIDollSlots_c {
 public:
  explicit UIDoll_c(const char* layout);
  ~UIDoll_c() override;

  bool OnCommand(const char* name) override;
  void Update(double dt) override;
  void OnHide() override;
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override;

  FrameButton_c* m_pDismiss = nullptr;
  FrameMultiPicture_c* m_pFigure = nullptr;
};

UIDoll_c* GetEquipmentDoll();
void EquipmentDollCreate();
// The yes/no box's answer to a dismissal: yes sends NET_MSG_CHARACTER_PARTY_REMOVE for the
// character asked about, when it is still in the party and no story hero.
void DollAnswerDismiss(int32_t answer);
