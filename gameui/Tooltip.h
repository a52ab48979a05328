// Tooltip.h -- the tooltip windows of the game: a text in a nine-piece border with shadows and an
// optional title that sizes itself to its text and stands at a screen point; the common tooltip
// that opens to one side of the pointer; the item tooltip that shows one item's text for a
// character and refreshes it; and the perk menu's tooltip that keeps itself on the screen.
//
// A tooltip is built from its layout ("mqtooltip.ui"), whose objects "text", the edges
// "pic_left", "pic_right", "pic_top", "pic_bottom", their shadows ("pic_left_shadow" ...), the
// corners "pic_top_left" ... "pic_bottom_right" and the background "pic_back" are required;
// "title_back" and "title_text" are optional. Positions are screen fractions. With the setting
// "cl_ui_tooltips" off a tooltip hides again as it shows. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/ItemTexts.h"
#include "gameui/UIFrame.h"

class FrameText_c;
class FramePicture_c;
class FrameTiledPicture_c;
class hxItem_c;
class rpgCharacterInfo_c;

struct UITooltipPoint_t {
  float x = 0.0f, y = 0.0f;
};

// The tooltip's outer corners relative to its placement point.
struct UITooltipCorners_t {
  UITooltipPoint_t m_Origin, m_TopRight, m_BottomLeft, m_BottomRight;
};

// Where a tooltip of those corners stands for a pointer at the point. Style 0 keeps the point
// (less the origin) and pulls the tooltip back from the right and bottom edges; 1 opens to the
// left of the pointer, 2 to the right, 3 to the side away from the nearer screen edge, each above
// the pointer in the lower half of the screen and below it in the upper half, and kept inside the
// screen. Any other style is fatal ("Unknown tooltip style").
UITooltipPoint_t TooltipPlacePoint(int32_t style, UITooltipPoint_t point, const UITooltipCorners_t& corners);

class UITooltip_c : public UIFrame_i {
 public:
  explicit UITooltip_c(const char* layout);
  ~UITooltip_c() override;

  // May move the point the tooltip is laid out at: not here.
  virtual void PlaceAt(UITooltipPoint_t* point) {}
  virtual float GetMinWidth() const { return 0.0f; }
  virtual float GetMaxWidth() const { return 1.0f; }
  virtual float GetMinHeight() const { return 0.0f; }
  virtual float GetMaxHeight() const { return 1.0f; }

  void SetText(const char* text) { m_Text.SetText(text); }
  void AppendLine(const char* line) { m_Text.AppendLine(line); }
  const char* GetText() const { return m_Text.Get(); }
  // Shows the title over the tooltip, or hides it (null); nothing without both title objects.
  void SetTitle(const char* title);
  UITooltipCorners_t GetCorners() const;
  // Lays the tooltip out around its text at the point: the text measured (within the size bounds
  // when bounded), the border around it, the point moved by PlaceAt.
  void ShowAt(bool bounded, float x, float y);
  void OnShow() override;

  int32_t m_iStyle = 3;
  UITooltipText_c m_Text;
  FrameText_c* m_pText = nullptr;
  FrameTiledPicture_c* m_apEdges[4] = {};    // left, right, top, bottom
  FrameTiledPicture_c* m_apShadows[4] = {};  // the same order
  FramePicture_c* m_apCorners[4] = {};       // top left, top right, bottom left, bottom right
  FrameTiledPicture_c* m_pBack = nullptr;
  FramePicture_c* m_pTitleBack = nullptr;
  FrameText_c* m_pTitleText = nullptr;
  UITooltipPoint_t m_aCornerOffsets[4];  // each corner against the edges' outer lines as laid out
  float m_fInnerWidth = 0.0f, m_fInnerHeight = 0.0f;
};

// The tooltip that opens to the side of the pointer its style names.
class UICommonToolTip_c : public UITooltip_c {
 public:
  using UITooltip_c::UITooltip_c;
  void PlaceAt(UITooltipPoint_t* point) override;
};

// The item tooltip: one item held (a reference taken) and its text for a character, rebuilt every
// 0.3 seconds while it shows.
class UIItemInfo_c : public UICommonToolTip_c {
 public:
  using UICommonToolTip_c::UICommonToolTip_c;
  ~UIItemInfo_c() override;

  // Shows the item's text at the pointer in front (the text rebuilt when the item is another), or
  // hides the tooltip and lets its item go for none.
  void ShowItem(hxItem_c* item, const rpgCharacterInfo_c* character);
  // The text of the held item again; nothing without one or its record.
  void BuildText();
  void Update(double dt) override;

  hxItem_c* m_pItem = nullptr;
  const rpgCharacterInfo_c* m_pCharacter = nullptr;
  double m_dRefresh = 0.3;
  UITooltipPoint_t m_Remembered{kFollowPointer, kFollowPointer};  // FLT_MAX: follows the pointer

  static constexpr float kFollowPointer = 3.40282347e38f;
};

// The perk menu's tooltip (and the spell book's): kept on the screen by FitOnScreen.
class PerksToolTip_c : public UITooltip_c {
 public:
  using UITooltip_c::UITooltip_c;
  // The position less the tooltip's origin, pulled back from the right and bottom edges.
  virtual void FitOnScreen(UITooltipPoint_t* position);
};

// The interface's item-tooltip switch, on at the start: while it is off the common tooltip does
// not show for what the pointer hovers (the background fader turns it off over a dark screen).
bool UIItemTooltipsOn();
void UISetItemTooltips(bool on);

// The pointer in screen fractions (0, 0 without a mouse).
UITooltipPoint_t TooltipPointerPosition();

// The game's tooltips, made by the user-interface module on "mqtooltip.ui" (null before and on
// media without the layout): the common one, the main item tooltip and the comparison tooltip
// (titled "trade_tooltip_equiped").
UICommonToolTip_c* GetCommonToolTip();
// Once a frame, after the frames' pass: hidden while the main item tooltip shows or the item
// tooltips are switched off; otherwise the frame tooltip whose delay has run out shows with its
// style at its point, or else, with "cl_ui_tooltips" on, the description of the object hovered
// long enough at the pointer, each 0.015 right and 0.02 below; with neither it hides.
void CommonToolTipUpdate();
UIItemInfo_c* GetItemToolTip();
UIItemInfo_c* GetItemCompareToolTip();
// The frames module deletes them with every other window.
void TooltipsCreate();
// Hides both item tooltips, letting their items go.
void HideItemToolTips();
