// Tooltip.cpp -- the tooltip windows: layout around the text, placement by style, the item
// tooltip's refresh.
#include "gameui/Tooltip.h"

#include <algorithm>
#include <cstring>

#include "core/Report.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/Localize.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "objects/hxItem.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
constexpr const char* kTooltipLayout = "mqtooltip.ui";

// These three pointers are filled by TooltipsCreate and cleared by the tooltip destructor. They
// stay null when the layout is absent, so users check them first.
UICommonToolTip_c* g_pCommonToolTip = nullptr;
UIItemInfo_c* g_pItemToolTip = nullptr;
UIItemInfo_c* g_pItemCompareToolTip = nullptr;

// A piece's rectangle as laid out.
float Left(const FrameObject_c* o) { return o->m_fX0; }
float Right(const FrameObject_c* o) { return o->m_fX0 + o->m_fW; }
float Top(const FrameObject_c* o) { return o->m_fY0; }
float Bottom(const FrameObject_c* o) { return o->m_fY0 + o->m_fH; }

template <class T>
T* Required(Frame_c* frame, const char* name) {
  // A missing object and one of another class end in the same fatal error, since dynamic_cast of
  // null gives null. Callers can therefore use the result unchecked.
  FrameObject_c* object = frame->FindObject(name, true);
  T* widget = dynamic_cast<T*>(object);
  if (!widget) FatalError("Tooltip object [%s] is not of its kind", name);
  return widget;
}

void Place(FrameObject_c* o, float x, float y) { o->SetPosition(x, y); }
bool g_bItemTooltips = true;
}  // namespace

UITooltipPoint_t TooltipPlacePoint(int32_t style, UITooltipPoint_t p, const UITooltipCorners_t& c) {
  // The corner pictures may differ in size, so the farther of the two right corners and of the two
  // bottom corners sets the tooltip's extent.
  const float maxX = std::max(c.m_TopRight.x, c.m_BottomRight.x);
  const float maxY = std::max(c.m_BottomLeft.y, c.m_BottomRight.y);
  if (style == 0) {
    p.x -= c.m_Origin.x;
    p.y -= c.m_Origin.y;
    // With p.x 0.9 and maxX 0.3 the right side would reach 1.2, so p.x becomes 0.7. This style
    // does no matching check on the left and top.
    if (p.x + maxX > 1.0f) p.x = 1.0f - maxX;
    if (p.y + maxY > 1.0f) p.y = 1.0f - maxY;
    return p;
  }
  if (style < 0 || style > 3) FatalError("Unknown tooltip style");
  // The comparisons are strict: a point at exactly 0.5, 0.5 opens right and below under style 3.
  const bool left = style == 1 || (style == 3 && p.x > 0.5f);
  const bool above = p.y > 0.5f;
  const UITooltipPoint_t& corner = left ? (above ? c.m_BottomRight : c.m_TopRight)
                                        : (above ? c.m_BottomLeft : c.m_Origin);
  // Subtracting the chosen corner puts that corner on the point. For style 3 at 0.8, 0.7 it is the
  // bottom right one; if that lies at 0.3, 0.2, p becomes 0.5, 0.5 and the tooltip ends at the
  // pointer.
  p.x -= corner.x;
  p.y -= corner.y;
  const float minX = std::min(c.m_BottomLeft.x, c.m_Origin.x);
  const float minY = std::min(c.m_Origin.y, c.m_TopRight.y);
  if (p.x + maxX > 1.0f) p.x = 1.0f - maxX;
  if (p.y + maxY > 1.0f) p.y = 1.0f - maxY;
  // The left and top checks come last so that they win when the tooltip is larger than the screen:
  // its beginning stays visible and the overflow goes right or down.
  if (p.x + minX < 0.0f) p.x = -minX;
  if (p.y + minY < 0.0f) p.y = -minY;
  return p;
}

UITooltipPoint_t TooltipPointerPosition() {
  UITooltipPoint_t point;
  if (!g_pMouse) return point;
  int32_t px = 0, py = 0;
  g_pMouse->GetCursorPos(&px, &py);
  FramePixelToScreen(static_cast<float>(px), static_cast<float>(py), &point.x, &point.y);
  return point;
}

UITooltip_c::UITooltip_c(const char* layout) : UIFrame_i(layout) {
  m_pText = Required<FrameText_c>(this, "text");
  const char* const edges[4] = {"pic_left", "pic_right", "pic_top", "pic_bottom"};
  const char* const shadows[4] = {"pic_left_shadow", "pic_right_shadow", "pic_top_shadow", "pic_bottom_shadow"};
  const char* const corners[4] = {"pic_top_left", "pic_top_right", "pic_bottom_left", "pic_bottom_right"};
  for (int i = 0; i < 4; ++i) {
    m_apEdges[i] = Required<FrameTiledPicture_c>(this, edges[i]);
    m_apShadows[i] = Required<FrameTiledPicture_c>(this, shadows[i]);
    m_apCorners[i] = Required<FramePicture_c>(this, corners[i]);
  }
  m_pBack = Required<FrameTiledPicture_c>(this, "pic_back");
  m_pTitleBack = FindWidget<FramePicture_c>("title_back");
  m_pTitleText = FindWidget<FrameText_c>("title_text");
  // The border lines must be taken here, while the pieces still stand as the layout put them;
  // ShowAt moves them. A top right corner at x 0.48 against a right line of 0.50 keeps the offset
  // -0.02 at every later size.
  const float left = Left(m_apEdges[0]), right = Right(m_apEdges[1]);
  const float top = Top(m_apEdges[2]), bottom = Bottom(m_apEdges[3]);
  const float lines[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (int i = 0; i < 4; ++i)
    m_aCornerOffsets[i] = {m_apCorners[i]->m_fX0 - lines[i][0], m_apCorners[i]->m_fY0 - lines[i][1]};
  SetPassUnhandledKeys(true);
}

// Each global is cleared only when it points at this very object, so destroying some other tooltip
// leaves the three in place.
UITooltip_c::~UITooltip_c() {
  // The frames module deletes the tooltips with every other window.
  if (this == g_pCommonToolTip) g_pCommonToolTip = nullptr;
  if (this == g_pItemToolTip) g_pItemToolTip = nullptr;
  if (this == g_pItemCompareToolTip) g_pItemCompareToolTip = nullptr;
}

void UITooltip_c::SetTitle(const char* title) {
  if (!m_pTitleBack || !m_pTitleText) return;
  if (title) m_pTitleText->SetText(title);
  m_pTitleBack->SetFlag(FRAME_HIDDEN, !title);
  m_pTitleText->SetFlag(FRAME_HIDDEN, !title);
}

// The result depends on the inner size of the latest ShowAt, zero before the first. Far corners
// add that size and the picture's own: offset -0.02, inner width 0.3 and picture width 0.03 give a
// right side of 0.31.
UITooltipCorners_t UITooltip_c::GetCorners() const {
  UITooltipCorners_t c;
  c.m_Origin = m_aCornerOffsets[0];
  c.m_TopRight = {m_aCornerOffsets[1].x + m_fInnerWidth + m_apCorners[1]->m_fW, m_aCornerOffsets[1].y};
  c.m_BottomLeft = {m_aCornerOffsets[2].x, m_aCornerOffsets[2].y + m_fInnerHeight + m_apCorners[2]->m_fH};
  c.m_BottomRight = {m_aCornerOffsets[3].x + m_fInnerWidth + m_apCorners[3]->m_fW,
                     m_aCornerOffsets[3].y + m_fInnerHeight + m_apCorners[3]->m_fH};
  return c;
}

void UITooltip_c::ShowAt(bool bounded, float x, float y) {
  m_pText->SetText(m_Text.Get());
  float width = GetMaxWidth(), height = GetMaxHeight();
  m_pText->MeasureText(&width, &height, bounded);
  // The limits apply to the measured size even when bounded is false.
  if (width < GetMinWidth())
    width = GetMinWidth();
  else if (width > GetMaxWidth())
    width = GetMaxWidth();
  if (height < GetMinHeight())
    height = GetMinHeight();
  else if (height > GetMaxHeight())
    height = GetMaxHeight();
  // The margins 0.015 and 0.005 appear again in the inner size below and must stay equal there, or
  // the text box no longer fills the space between the edges. A text 0.2 wide between edges of
  // 0.01 gives an inner width of 0.235.
  m_pText->SetSize(width + 0.015f, height + 0.005f);
  FrameTiledPicture_c* const* edge = m_apEdges;
  m_fInnerWidth = edge[0]->m_fW + width + 0.015f + edge[1]->m_fW;
  m_fInnerHeight = edge[2]->m_fH + height + 0.005f + edge[3]->m_fH;

  UITooltipPoint_t p{x, y};
  // PlaceAt may call GetCorners, which reads the inner size, so it has to run after that size is
  // set and before any piece is placed.
  PlaceAt(&p);
  Place(m_pText, p.x + edge[0]->m_fW, p.y + edge[2]->m_fH);
  const float moves[4][2] = {{0, 0}, {m_fInnerWidth, 0}, {0, m_fInnerHeight}, {m_fInnerWidth, m_fInnerHeight}};
  for (int i = 0; i < 4; ++i)
    Place(m_apCorners[i], p.x + m_aCornerOffsets[i].x + moves[i][0], p.y + m_aCornerOffsets[i].y + moves[i][1]);

  const FramePicture_c *tl = m_apCorners[0], *tr = m_apCorners[1], *bl = m_apCorners[2], *br = m_apCorners[3];
  FrameTiledPicture_c *left = edge[0], *right = edge[1], *top = edge[2], *bottom = edge[3];
  // The edges fill the gaps between the corners, measured from where the corners now stand, so the
  // corners must be placed first.
  left->SetSize(left->m_fW, Top(bl) - Bottom(tl));
  Place(left, p.x, Bottom(tl));
  right->SetSize(right->m_fW, Top(br) - Bottom(tr));
  Place(right, p.x + m_fInnerWidth - right->m_fW, Bottom(tr));
  top->SetSize(Left(tr) - Right(tl), top->m_fH);
  Place(top, Right(tl), p.y);
  bottom->SetSize(Left(br) - Right(bl), bottom->m_fH);
  Place(bottom, Right(bl), p.y + m_fInnerHeight - bottom->m_fH);

  FrameTiledPicture_c *leftShadow = m_apShadows[0], *rightShadow = m_apShadows[1];
  FrameTiledPicture_c *topShadow = m_apShadows[2], *bottomShadow = m_apShadows[3];
  // The side and top shadows run the full length from outer corner to outer corner, and lie just
  // inside their edges.
  leftShadow->SetSize(leftShadow->m_fW, Bottom(bl) - Top(tl));
  Place(leftShadow, p.x + left->m_fW, Top(tl));
  rightShadow->SetSize(rightShadow->m_fW, Bottom(br) - Top(tr));
  Place(rightShadow, p.x + m_fInnerWidth - rightShadow->m_fW - right->m_fW, Top(tr));
  topShadow->SetSize(Right(tr) - Left(tl), topShadow->m_fH);
  Place(topShadow, Left(tl), p.y + top->m_fH);
  // Unlike the other shadows it spans only the gap between its corners.
  bottomShadow->SetSize(bottom->m_fW, bottomShadow->m_fH);
  Place(bottomShadow, Right(bl), p.y + m_fInnerHeight - bottom->m_fH - bottomShadow->m_fH);

  // The background is inset by 0.002 on every side, hence 0.004 off its size.
  m_pBack->SetSize(m_fInnerWidth - 0.004f, m_fInnerHeight - 0.004f);
  Place(m_pBack, p.x + 0.002f, p.y + 0.002f);
  if (m_pTitleBack && m_pTitleText) {
    // Centred over the border: p.x 0.4, inner width 0.3 and title width 0.1 give 0.5.
    const float tx = p.x + m_fInnerWidth * 0.5f - m_pTitleBack->m_fW * 0.5f;
    const float ty = p.y - m_pTitleBack->m_fH;
    Place(m_pTitleBack, tx, ty);
    Place(m_pTitleText, tx, ty);
  }
}

void UITooltip_c::OnShow() {
  UIFrame_i::OnShow();
  if (!g_EngineSettings.m_bClUiTooltips) Show(false, false);
}

void UICommonToolTip_c::PlaceAt(UITooltipPoint_t* point) { *point = TooltipPlacePoint(m_iStyle, *point, GetCorners()); }

UIItemInfo_c::~UIItemInfo_c() {
  if (IsVisible()) Show(false, false);
  if (m_pItem) m_pItem->Release();
  m_pItem = nullptr;
}

void UIItemInfo_c::ShowItem(hxItem_c* item, const rpgCharacterInfo_c* character) {
  Show(item != nullptr, item != nullptr);
  m_pCharacter = character;
  // The reference changes hands only for a different item. For the same item the text is left
  // alone, so a new character shows up in it at the next timed refresh. The character is stored
  // above because BuildText reads it.
  if (item != m_pItem) {
    if (m_pItem) m_pItem->Release();
    m_pItem = item;
    if (item) {
      item->AddRef();
      BuildText();
    }
  }
  if (!item) return;
  BringToFront();
  const UITooltipPoint_t pointer = TooltipPointerPosition();
  ShowAt(false, pointer.x, pointer.y);
}

void UIItemInfo_c::BuildText() {
  if (!m_pItem || !m_pItem->m_pClass) return;
  // Building restarts the countdown, so Update does not rebuild right after ShowItem has done so.
  m_dRefresh = 0.3;
  FormatItemTooltip(m_pItem->m_pClass, m_pCharacter, &m_Text);
}

void UIItemInfo_c::Update(double dt) {
  m_dRefresh -= dt;
  if (m_dRefresh >= 0.0) return;
  // Set here too, since BuildText is skipped without an item and returns early without a record.
  m_dRefresh = 0.3;
  if (m_pItem) BuildText();
  // The exact comparison holds because the marker is stored and compared unchanged; only x
  // decides. The position is renewed with the text, so the tooltip catches up with the pointer at
  // each refresh, not each frame.
  const UITooltipPoint_t at = m_Remembered.x == kFollowPointer ? TooltipPointerPosition() : m_Remembered;
  ShowAt(false, at.x, at.y);
}

void PerksToolTip_c::FitOnScreen(UITooltipPoint_t* position) {
  *position = TooltipPlacePoint(0, *position, GetCorners());
}

UICommonToolTip_c* GetCommonToolTip() { return g_pCommonToolTip; }

void CommonToolTipUpdate() {
  UICommonToolTip_c* tooltip = g_pCommonToolTip;
  if (!tooltip) return;
  // Declared out here because text may point into it until the end of the function.
  FrameTooltip_t record;
  const FrameObjectTooltip_t* object = nullptr;
  const char* text = nullptr;
  UITooltipPoint_t at;
  if ((g_pItemToolTip && g_pItemToolTip->IsVisible()) || !g_bItemTooltips) {
    // The item's own tooltip stands where the common one would.
  } else if (FramesGetFrameTooltip(&record) && record.m_szText[0]) {
    record.m_szText[sizeof(record.m_szText) - 1] = '\0';
    text = record.m_szText;
    at = {record.m_fX, record.m_fY};
    // A style outside 0..3 falls back to 0, as TooltipPlacePoint would treat it as fatal.
    tooltip->m_iStyle = record.m_iStyle >= 0 && record.m_iStyle <= 3 ? record.m_iStyle : 0;
  } else if ((object = FramesGetObjectTooltip()) && object->m_pText && object->m_pText[0] &&
             g_EngineSettings.m_bClUiTooltips) {
    text = object->m_pText;
    at = TooltipPointerPosition();
  }
  if (!text) {
    if (tooltip->IsVisible()) tooltip->Show(false, false);
    return;
  }
  // The text is replaced only when it differs, while the layout below runs on every call, because
  // the point can move under an unchanged text.
  if (std::strcmp(tooltip->GetText(), text) != 0) tooltip->SetText(text);
  if (!tooltip->IsVisible()) tooltip->Show(true, true);
  // The offset is added before placement, so it also decides the side: a pointer at y 0.49 counts
  // as 0.51 and style 3 opens above it. The edge checks come after it.
  tooltip->ShowAt(false, at.x + 0.015f, at.y + 0.02f);
}

bool UIItemTooltipsOn() { return g_bItemTooltips; }
void UISetItemTooltips(bool on) { g_bItemTooltips = on; }
UIItemInfo_c* GetItemToolTip() { return g_pItemToolTip; }
UIItemInfo_c* GetItemCompareToolTip() { return g_pItemCompareToolTip; }

// Meant to run once, as it overwrites the pointers without looking at them. The title is set a
// single time because later layouts only move it.
void TooltipsCreate() {
  if (!FileExists(kTooltipLayout)) return;
  g_pCommonToolTip = new UICommonToolTip_c(kTooltipLayout);
  g_pItemToolTip = new UIItemInfo_c(kTooltipLayout);
  g_pItemCompareToolTip = new UIItemInfo_c(kTooltipLayout);
  g_pItemCompareToolTip->SetTitle(LocalizeUIText("trade_tooltip_equiped"));
}

void HideItemToolTips() {
  // Passing null for the item both hides the window and releases the reference it holds.
  for (UIItemInfo_c* tooltip : {g_pItemToolTip, g_pItemCompareToolTip})
    if (tooltip) tooltip->ShowItem(nullptr, nullptr);
}
