// ItemLabels.h -- the names over the items that lie on the ground: a label (a dark backing box
// with the name and its glow over it) for every ground item the scene drew this frame lit (the
// highlight key held, or the option to see every item) or pointed at, at most 512 in drawing
// order, and a click on a label as a pick-up order.
//
// The game clears the labels before it draws the scene and, once it is drawn, shows the frame
// while the play screen is in its game or inventory state and has labels (ItemLabelsSceneBegin,
// ItemLabelsSceneEnd). The frame has no layout: its objects are made in code once, when the
// interface module starts; the frame list owns it. Main thread only.
#pragma once
#include <cstdint>

#include "ui/Frame.h"

class FrameFilledRect_c;
class FrameText_c;
class hxItem_c;

class UIItems_c : public Frame_c {
 public:
  static constexpr int32_t kMostLabels = 512;
  static constexpr const char* kFont = "item_name_picker";

  struct Label_t {
    FrameText_c* m_pName = nullptr;
    FrameText_c* m_pGlow = nullptr;
    FrameFilledRect_c* m_pBox = nullptr;  // named by the label's index
    uint32_t m_uItemId = 0xFFFFFFFFu;     // -1: free
  };

  UIItems_c();
  ~UIItems_c() override;

  // The item's label over its box's centre, in its class's colour: refused without an active
  // character, outside the play screen's game and inventory states, for a full set, an item that
  // has a label already or a text of no width.
  void AddLabel(hxItem_c* item);
  // Every label hidden and free.
  void ClearLabels();
  // The backing boxes hidden and their activation reset (the count and the texts stay).
  void HideItemLabels();
  // Whether one of the labels in use holds the mouse pointer.
  bool IsCursorOverLabel();

  // A left click orders the pick-up unless the move button's first binding is held; a right
  // click (without Shift) only when it has none or it is held. Taken either way.
  bool OnCommand(const char* objectName) override;
  bool OnRightCommand(const char* objectName) override;
  void OnShow() override;
  void OnHide() override;

  int32_t m_iCount = 0;
  Label_t m_aLabels[kMostLabels];

 private:
  bool OrderPickUp(const char* objectName);
};

// The labels' frame, or null before the interface's start.
UIItems_c* GetItemLabels();
// Makes the frame (replacing one that exists); the interface module's start.
UIItems_c* ItemLabelsCreate();
// The game's frame: the labels go before the scene is drawn, and once it is drawn the frame shows
// while the play screen, with an active character, is in its game or inventory state and has
// labels, and hides when it has none.
void ItemLabelsSceneBegin();
void ItemLabelsSceneEnd();
// The items' class's report of a lit or pointed-at ground item it drew (g_ObjectLinks).
void ItemLabelsItemDrawn(hxItem_c* item);
