// FrameTextInput.h -- the one-line edit field: focus on a click, editing with the repeating key
// events and typed characters, paste from the clipboard, a length limit, a character filter the
// owning window installs, stars for passwords, the text shifted to keep the caret in view, and a
// blinking caret.
//
// The editing happens in the field's draw; OnKey only tells a window which keys belong to a
// focused field. Main thread only.
#pragma once
#include <cstdint>

#include "ui/FrameTextWidgets.h"

enum FrameTextInputFlag_e : uint32_t {
  FRAME_INPUT_ALWAYS_ACTIVE = 0x1,  // edits without focus; markup stays off
  FRAME_INPUT_PASSWORD = 0x2,       // every character drawn as "*"
  FRAME_INPUT_READ_ONLY = 0x4,
};

class FrameTextInput_c : public virtual FrameText_c {
 public:
  using CharFilter_t = bool (*)(char c);
  using RefusalHandler_t = void (*)();

  FrameTextInput_c() { m_uDrawKind = 8; }
  // Refused characters are dropped (the refusal handler called once each); the caret goes to the
  // end.
  void SetText(const char* text) override;
  // A focused field takes every key but Escape, Enter, SysRq and F2 to F10.
  bool OnKey(int key) override;
  // A left release over the field focuses it.
  bool OnClick(int mouseCode) override;
  // A left press anywhere in the frame takes the focus away.
  void OnMouseEvent(int mouseCode) override;
  void PrepareDraw(FrameObject_c* previous) override { FrameObject_c::PrepareDraw(previous); }
  void EndDraw() override {}
  bool IsActive() override;
  void Reset() override;
  void Update(double dt) override;

  void SetCharFilter(CharFilter_t filter, RefusalHandler_t refusal) {
    m_pfnFilter = filter;
    m_pfnRefusal = refusal;
  }
  bool IsFocused() const { return m_bFocused; }
  void SetFocused(bool focused) { m_bFocused = focused; }
  int GetCaret() const { return m_iCaret; }
  float GetTextOffset() const { return m_fTextOffset; }
  // The caret's bar (0.002 wide) as the last draw placed it.
  const FontRect_t& GetCaretBox() const { return m_CaretBox; }

  double m_dBlinkTimer = 0.0;
  bool m_bCaretShown = true;
  int32_t m_iMaxChars = 128;
  int32_t m_iCaret = 0;
  uint32_t m_uInputFlags = 0;
  float m_fTextOffset = 0.0f;
  bool m_bCaretMoved = true;
  bool m_bFocused = false;
  uint32_t m_uCursorColor = 0x88AAAAAA;

 private:
  // The field's own edits store text without the filter and without moving the caret.
  void StoreText(const char* text) { FrameText_c::SetText(text); }
  int Limit() const;
  // Inserts one character at the caret through the length limit and the filter.
  void Insert(char c, bool filtered);
  void Paste();
  void Edit();
  void UpdateOffset(const char* shown);
  FontRect_t CaretBox(const FontRect_t& mark, int length) const;
  void DrawCaret(double dt);

  CharFilter_t m_pfnFilter = nullptr;
  RefusalHandler_t m_pfnRefusal = nullptr;
  FontRect_t m_CaretBox = {0.0f, 0.0f, 0.0f, 0.0f};
};
