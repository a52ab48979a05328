// PerkMenu.h -- the perk menu: the perks the bound character is offered and those it has, four
// rows of add and remove buttons beside the visible lines, a local count of the points left, and
// the confirmation that asks the server to learn each chosen perk.
//
// Choosing is local until "btn_ok"; the chosen perks then show as owned, and the list is read
// from the character again once the server's answer has brought its perk points down to the
// count the menu shows. One menu exists (PerkMenuCreate, on media with "mq_perks.ui"). Main thread
// only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "gameui/Tooltip.h"
#include "gameui/UIPlayerUse.h"
#include "ui/FrameTextList.h"

class FrameButton_c;
class FrameMesh_c;
class FrameMultiPicture_c;
class FrameSlider_c;
class FrameText_c;

constexpr int32_t kPerkRows = 4;

struct UIPerkEntry_t {
  int32_t m_iPerk;
  bool m_bOwned;
  bool m_bChosen;
};

class UIPerkMenu_c : public mq::UIPlayerUse_t<UIFrame_i> {
 public:
  explicit UIPerkMenu_c(const char* layout);
  ~UIPerkMenu_c() override;

  bool OnCommand(const char* name) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override;

  // The offered perks, then the owned ones, from the bound character.
  void Rebuild();
  // The entry of a row (0..3) below the first visible line, or null.
  UIPerkEntry_t* RowEntry(int32_t row);

  FrameTextList_c* m_pList = nullptr;
  FrameListScroller_t m_Scroller;
  FrameButton_c* m_pOk = nullptr;
  FrameText_c* m_pPoints = nullptr;
  FrameMesh_c* m_pPointsMesh = nullptr;
  FrameText_c* m_pDescription = nullptr;
  FrameButton_c* m_apRemove[kPerkRows] = {};
  FrameButton_c* m_apAdd[kPerkRows] = {};
  FrameMultiPicture_c* m_apIcons[kPerkRows] = {};
  PerksToolTip_c* m_pToolTip = nullptr;
  GrowArray_T<UIPerkEntry_t, 7> m_Entries;
  int32_t m_iPointsLeft = 0;
  bool m_bSent = false;

 private:
  void UpdateRows();
  void UpdateDescription();
};

UIPerkMenu_c* GetPerkMenu();
void PerkMenuCreate();
