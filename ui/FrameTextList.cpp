// FrameTextList.cpp -- the text list: lines, heights, scrolling, selection, type-ahead, drawing.
#include "ui/FrameTextList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/StrNoCase.h"
#include "HXRender/rmode_states.h"
#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "ui/FontText.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTexts.h"

namespace {
constexpr int kKeyBackspace = 0x0E, kKeySpace = 0x39, kKeyHome = 0xC7, kKeyUp = 0xC8, kKeyEnd = 0xCF,
              kKeyDown = 0xD0;

// A text shorter than the prefix fails at its terminating zero, so neither string is read past its
// end.
bool StartsWith(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (AsciiToLower(*text) != AsciiToLower(*prefix)) return false;
  return true;
}

// "^#rrggbbaa" of a colour.
void Markup(char* out, size_t capacity, uint32_t argb) {
  // The alpha byte moves from the front to the end: 0xFF102030 becomes "^#102030ff". That is ten
  // characters and a terminator, which the 16-byte buffers in Update hold.
  std::snprintf(out, capacity, "^#%02x%02x%02x%02x", (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                argb >> 24);
}
}  // namespace

// The enclosed flag separates an unknown tech name, which is dropped, from plain text. Colour 0
// leaves the added line in the list's own colours.
bool FrameTextList_c::AddStringTechName(const char* frameName, const char* techName) {
  bool enclosed = false;
  if (const UITextRecord* record = FrameLookupTechName(frameName, techName, &enclosed)) {
    AddLine(UITextRecord::GetText(record), 0, 0);
    return true;
  }
  if (!enclosed) AddLine(techName, 0, 0);
  return false;
}

// The sign of m_iVisibleLines picks the rule. Above zero, that many rows share the object's
// height: 0.3 with 3 rows gives 0.1. At zero, all lines share it, so the result changes with the
// line count. Below zero, the text is measured in the menu font and m_fInterval is added; if the
// font cannot be opened, the interval alone remains.
float FrameTextList_c::MeasureLineHeight(int index) {
  if (m_iVisibleLines > 0) return m_fH / static_cast<float>(m_iVisibleLines);
  if (m_iVisibleLines == 0) return m_Lines.empty() ? 0.0f : m_fH / static_cast<float>(m_Lines.size());
  const FrameListLine_t& line = m_Lines[index];
  FontRect_t rect = {0.0f, 0.0f, 0.0f, 0.0f};
  if (FontBegin2D(m_szMenuFont, false)) {
    rect = Rect();
    FontDrawTextInRect(&rect, line.m_uColor, line.m_szText, m_uJustification | JF_MEASURE, m_fKerning,
                       m_fLineSpacing);
    FontEnd2D();
  }
  float height = (rect.y1 > rect.y0 ? rect.y1 - rect.y0 : rect.y0 - rect.y1) + m_fInterval;
  return height > 0.0f ? height : 0.0f;
}

int FrameTextList_c::AddLine(const char* text, int value, uint32_t color) {
  FrameListLine_t line = {};
  std::snprintf(line.m_szText, sizeof(line.m_szText), "%s", text ? text : "");
  line.m_iValue = value;
  line.m_uColor = color;
  // The line has to be in the vector before it is measured: MeasureLineHeight reads it by index
  // and, with m_iVisibleLines at zero, divides by the new line count.
  m_Lines.push_back(line);
  int index = static_cast<int>(m_Lines.size()) - 1;
  if (m_iVisibleLines != 0) {
    m_Lines[index].m_fHeight = MeasureLineHeight(index);
  } else {
    for (int i = std::max(m_iFirstVisible, 0); i <= index; ++i) m_Lines[i].m_fHeight = MeasureLineHeight(i);
  }
  if (!(m_uListFlags & FRAME_LIST_NO_HOVER)) {
    // Activators are matched to lines by index, so FRAME_LIST_NO_HOVER has to be settled before
    // the first line is added.
    auto activator = std::make_unique<FrameActivator_c>();
    activator->SetFadeTimes(m_fActivationTime, m_fDeactivationTime);
    activator->m_uFlags = m_uFlags;
    activator->SetAlpha(static_cast<int>(m_uOpacity));
    m_LineActivators.push_back(std::move(activator));
  }
  Refresh();
  return index;
}

void FrameTextList_c::Clear() {
  m_iFirstVisible = 0;
  m_iSelected = -1;
  m_szTypeAhead[0] = 0;
  m_Lines.clear();
  m_LineActivators.clear();
  SetText("");
  // With no lines left this is 0, which makes Update return before it handles keys or draws.
  m_iVisibleCount = VisibleCount(0, false);
}

int FrameTextList_c::VisibleCount(int first, bool strict) const {
  // With a height of 1.0 and lines of 0.4 the sums run 0.4, 0.8, 1.2: the third line reaches the
  // height, so the count is 3, or 2 when strict.
  int count = 0;
  float sum = 0.0f;
  for (int i = std::max(first, 0); i < static_cast<int>(m_Lines.size()); ++i) {
    sum += m_Lines[i].m_fHeight;
    if (sum >= m_fH) return strict ? count : count + 1;
    ++count;
  }
  return count;
}

// Update and LineUnderPointer go by the count stored here. The text built below is the base
// object's; Update draws from the lines themselves.
void FrameTextList_c::Refresh() {
  m_iVisibleCount = VisibleCount(m_iFirstVisible, false);
  char text[1024] = "";
  size_t length = 0;
  for (int i = m_iFirstVisible; i < m_iFirstVisible + m_iVisibleCount && length < sizeof(text) - 1; ++i) {
    const char* line = i >= 0 && i < static_cast<int>(m_Lines.size()) ? m_Lines[i].m_szText : " ";
    int written = std::snprintf(text + length, sizeof(text) - length, "%s\n", line);
    // snprintf returns the length it wanted to write, which can exceed the room left. The clamp
    // keeps the offset inside the buffer and ends the loop once it is full.
    length = std::min(length + static_cast<size_t>(std::max(written, 0)), sizeof(text) - 1);
  }
  if (length && text[length - 1] == '\n') text[length - 1] = 0;
  SetText(text);
}

const char* FrameTextList_c::GetSelectedText() const {
  return m_iSelected >= 0 && m_iSelected < GetLineCount() ? m_Lines[m_iSelected].m_szText : "";
}

// A line may hold -1 as its own value; GetSelected tells that from no selection.
int FrameTextList_c::GetSelectedValue() const {
  return m_iSelected >= 0 && m_iSelected < GetLineCount() ? m_Lines[m_iSelected].m_iValue : -1;
}

const char* FrameTextList_c::GetLineText(int index) const {
  return index >= 0 && index < GetLineCount() ? m_Lines[index].m_szText : "";
}

int FrameTextList_c::GetLineValue(int index) const {
  return index >= 0 && index < GetLineCount() ? m_Lines[index].m_iValue : -1;
}

float FrameTextList_c::GetLineHeight(int index) const {
  return index >= 0 && index < GetLineCount() ? m_Lines[index].m_fHeight : 0.0f;
}

// Counted from the object's top edge, not the screen's. A line above the first visible one gets
// the same result as the first visible one, since the loop does not run.
float FrameTextList_c::GetLineTop(int index) const {
  if (index < 0 || index >= GetLineCount()) return 0.0f;
  float top = OverflowOffset();
  for (int i = m_iFirstVisible; i < index && i < GetLineCount(); ++i) top += m_Lines[i].m_fHeight;
  return top;
}

int FrameTextList_c::LastFirst() const {
  int n = GetLineCount();
  if (VisibleCount(0, false) >= n) return 0;
  for (int first = 0; first < n; ++first)
    if (first + VisibleCount(first, false) >= n) return first;
  return n;
}

float FrameTextList_c::ScrollRange() const {
  float total = 0.0f;
  for (const FrameListLine_t& line : m_Lines) total += line.m_fHeight;
  float lastPage = 0.0f;
  for (int i = LastFirst(); i < GetLineCount(); ++i) {
    lastPage += m_Lines[i].m_fHeight;
    if (lastPage >= m_fH) break;
  }
  return std::clamp(total - lastPage, 0.0f, total);
}

float FrameTextList_c::GetScrollFraction() const {
  float range = ScrollRange();
  float above = 0.0f;
  for (int i = 0; i < m_iFirstVisible && i < GetLineCount(); ++i) above += m_Lines[i].m_fHeight;
  float fraction = range > 0.0f ? above / range : 0.0f;
  // A zero fraction with a scrolled first line means there is no range or the hidden lines have no
  // height; that counts as the end.
  if (fraction == 0.0f && (m_iFirstVisible > 0 || ((m_uListFlags & FRAME_LIST_LOOSE_END) &&
                                                   VisibleCount(0, false) >= GetLineCount())))
    fraction = 1.0f;
  return std::clamp(fraction, 0.0f, 1.0f);
}

void FrameTextList_c::SetScrollFraction(float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  float target = ScrollRange() * fraction + 0.0001f, sum = 0.0f;
  int first = 0;
  while (first < GetLineCount() && sum + m_Lines[first].m_fHeight <= target)
    sum += m_Lines[first++].m_fHeight;
  m_iFirstVisible = std::clamp(first, 0, LastFirst());
  Refresh();
}

void FrameTextList_c::ScrollUp() {
  Refresh();
  m_iFirstVisible = std::clamp(m_iFirstVisible - 1, 0, std::max(GetLineCount() - 1, 0));
  Refresh();
}

void FrameTextList_c::ScrollDown() {
  Refresh();
  bool strict = !(m_uListFlags & FRAME_LIST_LOOSE_END) && m_iVisibleLines == -1;
  int last = std::max(GetLineCount() - VisibleCount(m_iFirstVisible, strict), 0);
  m_iFirstVisible = std::clamp(m_iFirstVisible + 1, 0, last);
  Refresh();
}

void FrameTextList_c::SetSelected(int index, bool scrollIntoView) {
  m_szTypeAhead[0] = 0;
  if (index < 0) {
    m_iSelected = -1;
    return;
  }
  // On an empty list this turns the index into -1, the value for no selection.
  if (index >= GetLineCount()) index = GetLineCount() - 1;
  m_iSelected = index;
  if (index < 0 || !scrollIntoView) return;
  // A line below the view goes to the top as far as the end allows: with 10 lines and 4 visible,
  // selecting 4 shows from 4, selecting 8 shows from 6.
  if (m_iSelected < m_iFirstVisible)
    m_iFirstVisible = std::max(m_iSelected, 0);
  else if (m_iSelected >= m_iFirstVisible + m_iVisibleCount)
    m_iFirstVisible = std::min(m_iSelected, std::max(GetLineCount() - m_iVisibleCount, 0));
}

bool FrameTextList_c::SelectByPrefix(const char* text) {
  if (!text || !text[0]) return false;
  // The selected line is tried first, so further letters that still fit it do not jump to an
  // earlier match.
  if (m_iSelected >= 0 && m_iSelected < GetLineCount() && StartsWith(m_Lines[m_iSelected].m_szText, text))
    return true;
  for (int i = 0; i < GetLineCount(); ++i)
    if (StartsWith(m_Lines[i].m_szText, text)) {
      // SetSelected empties the type-ahead, so it is saved and put back around the call.
      char kept[sizeof(m_szTypeAhead)];
      std::memcpy(kept, m_szTypeAhead, sizeof(kept));
      SetSelected(i, true);
      std::memcpy(m_szTypeAhead, kept, sizeof(kept));
      return true;
    }
  return false;
}

// Shifts measured lines up by the part that sticks out of the box, in proportion to the scroll
// fraction: 1.2 of lines in a height of 1.0 give 0 at the top, -0.1 halfway and -0.2 at the end,
// where the last line meets the bottom edge. The upper bound of 0 keeps shorter content from being
// pushed down.
float FrameTextList_c::OverflowOffset() const {
  if (m_iVisibleLines != -1) return 0.0f;
  float visible = 0.0f;
  for (int i = m_iFirstVisible; i < m_iFirstVisible + m_iVisibleCount && i < GetLineCount(); ++i)
    visible += m_Lines[i].m_fHeight;
  return std::clamp(GetScrollFraction() * (m_fH - visible), -1.0f, 0.0f);
}

int FrameTextList_c::LineUnderPointer(float offset) const {
  if (!g_pMouse) return -1;
  int32_t px = 0, py = 0;
  g_pMouse->GetCursorPos(&px, &py);
  float x, y;
  FramePixelToScreen(static_cast<float>(px), static_cast<float>(py), &x, &y);
  // Moving the pointer back equals moving the lines, so the offset has to be the one they are
  // drawn with.
  y -= offset;
  float top = m_fY0;
  for (int i = m_iFirstVisible; i < m_iFirstVisible + m_iVisibleCount && i < GetLineCount(); ++i) {
    if (top <= y && y < top + m_Lines[i].m_fHeight) return i;
    top += m_Lines[i].m_fHeight;
  }
  return -1;
}

bool FrameTextList_c::OnClick(int mouseCode) {
  FrameObject_c::OnClick(mouseCode);
  if (mouseCode != FRAME_MOUSE_LEFT_DOWN || m_bDisabled) return false;
  SetSelected(LineUnderPointer(OverflowOffset()), true);
  return true;
}

void FrameTextList_c::HandleKeys() {
  const uint16_t* events = g_pKeyboard->GetKeyEvents();
  int count = InputDeviceKeyboard_c::CountEvents(events);
  for (int i = 0; i < count; ++i) {
    if (events[i] & 0x8000) continue;  // keys act when they are let go
    int key = events[i] & 0xFF;
    bool typeAhead = !(m_uListFlags & FRAME_LIST_NO_TYPEAHEAD), keys = !(m_uListFlags & FRAME_LIST_NO_KEYS);
    size_t length = std::strlen(m_szTypeAhead);
    if (key == kKeyBackspace && typeAhead) {
      if (length) m_szTypeAhead[length - 1] = 0;
    } else if (key == kKeySpace && typeAhead) {
      m_szTypeAhead[0] = 0;
    } else if (key == kKeyHome && keys) {
      SetSelected(0, true);
    } else if (key == kKeyUp && keys) {
      SetSelected(std::max(m_iSelected - 1, 0), true);
    } else if (key == kKeyEnd && keys) {
      SetSelected(GetLineCount() - 1, true);
    } else if (key == kKeyDown && keys) {
      SetSelected(std::min(m_iSelected + 1, GetLineCount()), true);
    }
  }
  if (m_uListFlags & FRAME_LIST_NO_TYPEAHEAD) return;
  for (const char* p = g_pKeyboard->GetTypedChars(); *p; ++p) {
    auto byte = static_cast<unsigned char>(*p);
    if (byte & 0x80) {
      // Without this, the skip would land on the terminator and the loop's own step would go past
      // it.
      if (!p[1]) break;  // a two-byte code cut at the end
      ++p;
      continue;
    }
    if (byte < 0x20) continue;
    char candidate[sizeof(m_szTypeAhead)];
    // A full type-ahead takes no more characters.
    if (std::snprintf(candidate, sizeof(candidate), "%s%c", m_szTypeAhead, *p) >=
        static_cast<int>(sizeof(candidate)))
      break;
    // A character is kept only if some line begins with the whole candidate. With "Apple" and
    // "Apricot", "ap" selects Apple, "apr" moves to Apricot, and a following "x" is dropped.
    if (SelectByPrefix(candidate)) std::memcpy(m_szTypeAhead, candidate, sizeof(candidate));
  }
}

void FrameTextList_c::DrawLine(const FontRect_t& rect, uint32_t color, const char* text) {
  // Clipping by the text call is turned off here because Update clips with the scissor rectangle.
  FontRect_t box = rect;
  FontDrawTextInRect(&box, color, text, m_uJustification | JF_NOCLIP, m_fKerning, m_fLineSpacing);
}

void FrameTextList_c::Update(double dt) {
  uint32_t alpha = m_uOpacity << 24;
  m_uColor = (m_uColor & 0x00FFFFFFu) | alpha;
  m_uSelectedColor = (m_uSelectedColor & 0x00FFFFFFu) | alpha;
  if (m_iVisibleCount <= 0 || m_Lines.empty()) return;
  bool active = IsActive();
  // Keys and wheel come before the layout below, since they can move the first visible line and
  // the selection it is computed from.
  if (active && g_pKeyboard) HandleKeys();
  if (active && g_pMouse && !(m_uListFlags & FRAME_LIST_NO_WHEEL)) {
    // The cast drops the fraction: a delta of 120 gives 2 lines up, -120 gives 2 down, and
    // anything under 50 either way gives none.
    int lines = static_cast<int>(g_pMouse->GetWheelDelta() * 0.02f);
    for (int i = 0; i < lines; ++i) ScrollUp();
    for (int i = 0; i < -lines; ++i) ScrollDown();
  }
  float offset = OverflowOffset();
  int hovered = LineUnderPointer(offset);
  RenderSetRenderState(D3DRS_BLENDOP, m_uBlendOp);
  RenderSetRenderState(D3DRS_SRCBLEND, m_uSrcBlend);
  RenderSetRenderState(D3DRS_DESTBLEND, m_uDestBlend);
  bool clip = !(m_uJustification & JF_NOCLIP);
  RECT scissor = FrameScissorRect(Rect());
  int last = std::min(m_iFirstVisible + m_iVisibleCount, GetLineCount());
  size_t typed = std::strlen(m_szTypeAhead);
  // Room for a line of 1023 characters and two colour markups of ten.
  char text[1200], markup[16];
  auto lineRect = [&](int i, float top) {
    return FontRect_t{m_fX0, top, m_fX0 + m_fW, top + m_Lines[i].m_fHeight};
  };
  bool hover = !(m_uListFlags & FRAME_LIST_NO_HOVER);
  if (hover) {
    for (int i = m_iFirstVisible; i < last; ++i)
      if (i < static_cast<int>(m_LineActivators.size())) {
        m_LineActivators[i]->Update(dt);
        m_LineActivators[i]->Activate(i == hovered, true);
      }
    bool open = FontBegin2D(m_szFont, true);
    if (clip) RenderSetScissorRect(&scissor);
    float top = m_fY0 + offset;
    // The step adds the height of the line just passed before moving the index on; it also runs
    // after a continue, so skipped lines still take up their space.
    for (int i = m_iFirstVisible; i < last; top += m_Lines[i].m_fHeight, ++i) {
      bool selectedTyping = i == m_iSelected && typed;
      if (i != hovered && !selectedTyping) continue;
      uint32_t lineAlpha =
          i < static_cast<int>(m_LineActivators.size()) ? m_LineActivators[i]->GetColor() >> 24 : 255;
      uint32_t color = (m_uColor & 0x00FFFFFFu) | (lineAlpha << 24);
      if (i == hovered) {
        DrawLine(lineRect(i, top), color, m_Lines[i].m_szText);
      } else {
        Markup(markup, sizeof(markup), m_uColor);
        const char* rest = std::strlen(m_Lines[i].m_szText) > typed ? m_Lines[i].m_szText + typed : "";
        std::snprintf(text, sizeof(text), "%s%s%s", m_szTypeAhead, markup, rest);
        DrawLine(lineRect(i, top), color, text);
      }
    }
    if (open) FontEnd2D();
    if (clip) RenderSetScissorRect(nullptr);
  }
  bool open = FontBegin2D(hover ? m_szMenuFont : m_szFont, true);
  if (clip) RenderSetScissorRect(&scissor);
  uint32_t base = hover ? m_uMenuColor : m_uColor;
  float top = m_fY0 + offset;
  for (int i = m_iFirstVisible; i < last; top += m_Lines[i].m_fHeight, ++i) {
    const FrameListLine_t& line = m_Lines[i];
    // The selected line takes the selection's colour but the base's alpha: 0xFFDCDCDC over
    // 0x80FFFFFF gives 0x80DCDCDC. A line's own colour then overrides both.
    uint32_t color = i == m_iSelected ? (m_uSelectedColor & 0x00FFFFFFu) | (base & 0xFF000000u) : base;
    if (line.m_uColor) color = line.m_uColor;
    Markup(markup, sizeof(markup), color);
    // While something is typed, only the typed head keeps the line's colour and the rest falls
    // back to the base: "ap" on "Apple" draws "ap", then "ple" after the second markup.
    if (i == m_iSelected && typed) {
      char baseMarkup[16];
      Markup(baseMarkup, sizeof(baseMarkup), base);
      const char* rest = std::strlen(line.m_szText) > typed ? line.m_szText + typed : "";
      std::snprintf(text, sizeof(text), "%s%s%s%s", markup, m_szTypeAhead, baseMarkup, rest);
    } else {
      std::snprintf(text, sizeof(text), "%s%s", markup, line.m_szText);
    }
    DrawLine(lineRect(i, top), color, text);
  }
  if (open) FontEnd2D();
  if (clip) RenderSetScissorRect(nullptr);
}

// Empty slots and a null name match nothing, so fewer than three buttons may be bound.
bool FrameListScroller_t::Names(FrameObject_c* const* objects, const char* name) const {
  for (int i = 0; i < 3; ++i)
    if (objects[i] && name && std::strcmp(objects[i]->GetName(), name) == 0) return true;
  return false;
}

// Drops all bound objects, so it has to come before the setters.
void FrameListScroller_t::InitList() { *this = FrameListScroller_t(); }

void FrameListScroller_t::InitSlider() {
  *this = FrameListScroller_t();
  m_fStep = 0.1f;
}

void FrameListScroller_t::SetUpButtons(FrameObject_c* a, FrameObject_c* b, FrameObject_c* c) {
  m_apUp[0] = a;
  m_apUp[1] = b;
  m_apUp[2] = c;
}

void FrameListScroller_t::SetDownButtons(FrameObject_c* a, FrameObject_c* b, FrameObject_c* c) {
  m_apDown[0] = a;
  m_apDown[1] = b;
  m_apDown[2] = c;
}

void FrameListScroller_t::SetSliderAndList(FrameSlider_c* slider, FrameTextList_c* list) {
  m_pSlider = slider;
  m_pList = list;
}
