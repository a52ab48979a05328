// FrameTextList.h -- the list box of the interface (lines with a selection, scrolling by wheel,
// keys and slider, type-ahead, a fading highlight under the pointer, per-line colours and values)
// and the scroller record that keeps a list in step with its buttons and slider.
//
// The list owns its lines and one activator per line; the scroller owns nothing (the objects are
// its frame's). The list reads the keyboard and mouse of the frame being drawn. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/FrameTextWidgets.h"

class FrameSlider_c;

enum FrameTextListFlag_e : uint32_t {
  FRAME_LIST_NO_HOVER = 0x1,      // no line activators; lines in the text font and activation colour
  FRAME_LIST_NO_TYPEAHEAD = 0x2,  // typed characters, Backspace and Space ignored
  FRAME_LIST_NO_KEYS = 0x4,       // Home, Up, End and Down ignored
  FRAME_LIST_NO_WHEEL = 0x8,
  FRAME_LIST_LOOSE_END = 0x10,  // fits count as scrolled to the end; a last line may stay cut
};

struct FrameListLine_t {
  char m_szText[1024];
  int32_t m_iValue;
  uint32_t m_uColor;  // 0: the list's colours
  float m_fHeight;
};

class FrameTextList_c : public virtual FrameMenuText_c {
 public:
  FrameTextList_c() { m_uDrawKind = 7; }
  // A tech name between dollar signs that the table has adds its text (true); one it lacks adds
  // nothing; any other string is added as it is.
  virtual bool AddStringTechName(const char* frameName, const char* techName);
  // A left press on an enabled list selects the line under the pointer (none below the last).
  bool OnClick(int mouseCode) override;
  void Update(double dt) override;

  int AddLine(const char* text, int value, uint32_t color);
  void Clear();
  // -1 (or below) selects none; past the end selects the last line; the type-ahead is emptied.
  void SetSelected(int index, bool scrollIntoView);
  int GetSelected() const { return m_iSelected; }
  const char* GetSelectedText() const;
  int GetSelectedValue() const;
  int GetLineCount() const { return static_cast<int>(m_Lines.size()); }
  const char* GetLineText(int index) const;
  // Outside the lines: -1, 0 and 0.
  int GetLineValue(int index) const;
  float GetLineHeight(int index) const;
  float GetLineTop(int index) const;
  int GetFirstVisible() const { return m_iFirstVisible; }
  // Makes the line the first one shown and refreshes the list.
  void SetFirstVisible(int index) {
    m_iFirstVisible = index;
    Refresh();
  }
  int GetVisibleCount() const { return m_iVisibleCount; }
  void ScrollUp();
  void ScrollDown();
  float GetScrollFraction() const;
  void SetScrollFraction(float fraction);
  // Selects the first line beginning with the text, in either letter case, keeping the type-ahead.
  bool SelectByPrefix(const char* text);
  const char* GetTypeAhead() const { return m_szTypeAhead; }
  // Lines from the first one, adding heights until the object's height is reached: that line
  // counts unless strict.
  int VisibleCount(int first, bool strict) const;
  // Recounts the visible lines and rebuilds the object's text from them.
  void Refresh();

  uint32_t m_uSelectedColor = 0xFFDCDCDC;
  uint32_t m_uListFlags = 0;
  int32_t m_iVisibleLines = 0;
  float m_fInterval = 0.0f;

 private:
  float MeasureLineHeight(int index);
  // The smallest first line from which the rest of the list shows, and the scroll range.
  int LastFirst() const;
  float ScrollRange() const;
  float OverflowOffset() const;
  int LineUnderPointer(float offset) const;
  void HandleKeys();
  void DrawLine(const FontRect_t& rect, uint32_t color, const char* text);

  std::vector<FrameListLine_t> m_Lines;
  std::vector<std::unique_ptr<FrameActivator_c>> m_LineActivators;
  int32_t m_iSelected = -1;
  int32_t m_iFirstVisible = 0;
  int32_t m_iVisibleCount = 0;
  char m_szTypeAhead[128] = "";
};

// Binds a list (or a bare slider) to up and down buttons and a slider.
struct FrameListScroller_t {
  void InitList();
  void InitSlider();
  void SetUpButtons(FrameObject_c* a, FrameObject_c* b, FrameObject_c* c);
  void SetDownButtons(FrameObject_c* a, FrameObject_c* b, FrameObject_c* c);
  void SetSliderAndList(FrameSlider_c* slider, FrameTextList_c* list);
  void SetSlider(FrameSlider_c* slider) { m_pSlider = slider; }
  // A command of an up or down object scrolls the list once per frame; true when it was one.
  bool OnListCommand(const char* name);
  // A command of an up or down object steps the slider; true when it was one.
  bool OnSliderCommand(const char* name);
  // Once per frame: hides the controls of a list that fits and keeps slider and list in step.
  void UpdateList();
  void PageUp();
  void PageDown();

  FrameObject_c* m_apUp[3] = {};
  FrameObject_c* m_apDown[3] = {};
  FrameSlider_c* m_pSlider = nullptr;
  FrameTextList_c* m_pList = nullptr;
  float m_fStep = 0.0f;  // the slider's step, or its value at the last update
  float m_fLastFraction = 0.0f;
  bool m_bHeld = false;

 private:
  bool Names(FrameObject_c* const* objects, const char* name) const;
  void SliderFollowsList();
};
