// FrameTextInput.cpp -- the edit field: focus, editing, paste, the caret and its view.
#include "ui/FrameTextInput.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "HXRender/rdraw.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "platform/d3dx/D3DXMath.h"
#include "platform/win32/Win32Clipboard.h"
#include "ui/FontText.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
// Runs a one-line edit field from keyboard to caret. Each Update first applies key events, typed
// characters and pastes, then shifts the view if the caret moved, draws the text and finally the
// caret. The text buffer briefly holds what is shown, such as asterisks for a password, and gets
// the real text back at the end, so the steps in between must keep their order. Edits set
// m_bCaretMoved, which is what makes Update recompute the offset.
constexpr int kKeyEscape = 1, kKeyEnter = 28, kKeySysRq = 0xB7, kKeyF2 = 60, kKeyF10 = 68;
constexpr int kKeyBackspace = 0x0E, kKeyV = 0x2F, kKeyDecimal = 0x53, kKeyHome = 0xC7, kKeyLeft = 0xCB,
              kKeyRight = 0xCD, kKeyEnd = 0xCF, kKeyInsert = 0xD2, kKeyDelete = 0xD3;
constexpr int kTextCapacity = 1023;
// Length of one phase, shown or hidden, so a full blink takes 0.7 seconds.
constexpr double kBlinkSeconds = 0.35;
// CaretBox extends this far to both sides, which makes the caret 0.002 wide.
constexpr float kCaretHalf = 0.001f;
}  // namespace

// A negative maximum allows no insertion, and one above 1023 counts as 1023.
int FrameTextInput_c::Limit() const { return std::clamp(m_iMaxChars, 0, kTextCapacity); }

void FrameTextInput_c::SetText(const char* text) {
  // Filtered into a separate string first, so the argument may point into the field's own text. A
  // refused character is left out, and the refusal callback runs for each one.
  std::string kept;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (m_pfnFilter && !m_pfnFilter(*p)) {
      if (m_pfnRefusal) m_pfnRefusal();
      continue;
    }
    kept += *p;
  }
  StoreText(kept.c_str());
  // Taken from the stored text rather than from the input, so the caret stands at the end of what
  // was really kept.
  m_iCaret = static_cast<int>(std::strlen(m_szText));
  m_bCaretMoved = true;
}

bool FrameTextInput_c::OnKey(int key) {
  if (!m_bFocused) return false;
  // True for the keys a focused field claims. Focus alone counts here, so an always active field
  // without it claims none.
  return key != kKeyEscape && key != kKeyEnter && key != kKeySysRq && !(key >= kKeyF2 && key <= kKeyF10);
}

bool FrameTextInput_c::OnClick(int mouseCode) {
  // Focus is taken on release because OnMouseEvent drops it on the press; taken on the press, it
  // could be lost to the same event.
  if (mouseCode == FRAME_MOUSE_LEFT_UP) m_bFocused = true;
  return FrameText_c::OnClick(mouseCode);
}

void FrameTextInput_c::OnMouseEvent(int mouseCode) {
  if (mouseCode == FRAME_MOUSE_LEFT_DOWN) m_bFocused = false;
}

bool FrameTextInput_c::IsActive() { return (m_uInputFlags & FRAME_INPUT_ALWAYS_ACTIVE) || m_bFocused; }

void FrameTextInput_c::Reset() {
  FrameText_c::Reset();
  m_bFocused = false;
}

void FrameTextInput_c::Insert(char c, bool filtered) {
  int length = static_cast<int>(std::strlen(m_szText));
  // A full field ignores the character without calling the refusal callback.
  if (length >= Limit()) return;
  if (filtered && m_pfnFilter && !m_pfnFilter(c)) {
    if (m_pfnRefusal) m_pfnRefusal();
    return;
  }
  std::string text(m_szText);
  // Edit moves the caret without a bound between events, so the position is clamped before it is
  // used as an index.
  text.insert(static_cast<size_t>(std::clamp(m_iCaret, 0, length)), 1, c);
  StoreText(text.c_str());
  ++m_iCaret;
  m_bCaretMoved = true;
}

void FrameTextInput_c::Paste() {
  if (!OpenClipboard(nullptr)) return;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* text = static_cast<const char*>(GlobalLock(data))) {
      // Only the first line is taken: "ab", a line break and "cd" inserts "ab". Each character
      // passes the filter and the length limit like a typed one.
      for (const char* p = text; *p && *p != '\r' && *p != '\n'; ++p) Insert(*p, true);
      GlobalUnlock(data);
    }
  }
  // Reached on every path after a successful open, since an open clipboard blocks other programs.
  // The data handle stays the clipboard's and is not freed.
  CloseClipboard();
}

void FrameTextInput_c::Edit() {
  if (!g_pKeyboard || m_bDisabled || !IsActive() || (m_uInputFlags & FRAME_INPUT_READ_ONLY)) return;
  const uint16_t* events = g_pKeyboard->GetRepeatKeyEvents();
  int count = InputDeviceKeyboard_c::CountEvents(events);
  for (int i = 0; i < count; ++i) {
    if (!(events[i] & 0x8000)) continue;  // presses and repeats only
    // Read again for each event, because an earlier one in the same batch may have changed the
    // text.
    int length = static_cast<int>(std::strlen(m_szText));
    std::string text(m_szText);
    switch (events[i] & 0xFF) {
      case kKeyBackspace:
        // The bounds also cover a caret that earlier arrow keys moved outside the text; nothing is
        // erased then.
        if (length > 0 && m_iCaret > 0 && m_iCaret <= length) {
          text.erase(static_cast<size_t>(m_iCaret - 1), 1);
          StoreText(text.c_str());
          --m_iCaret;
          m_bCaretMoved = true;
        }
        break;
      case kKeyV:
        if (g_pKeyboard->m_bCtrl) Paste();
        break;
      case kKeyDecimal:
        // Passes false, so this key enters a point without asking the filter.
        Insert('.', false);
        break;
      case kKeyHome:
        m_iCaret = 0;
        m_fTextOffset = 0.0f;
        m_bCaretMoved = true;
        break;
      case kKeyLeft:
        // May reach -1 here, as the right arrow may pass the end; the clamp after the loop brings
        // it back.
        --m_iCaret;
        m_bCaretMoved = true;
        break;
      case kKeyRight:
        ++m_iCaret;
        m_bCaretMoved = true;
        break;
      case kKeyEnd:
        m_iCaret = length;
        m_bCaretMoved = true;
        break;
      case kKeyInsert:
        if (g_pKeyboard->m_bShift) Paste();
        break;
      case kKeyDelete:
        if (length > 0 && m_iCaret >= 0 && m_iCaret < length) {
          text.erase(static_cast<size_t>(m_iCaret), 1);
          StoreText(text.c_str());
          m_bCaretMoved = true;
        }
        break;
      default:
        break;
    }
  }
  // Typed characters are inserted next and each advances the caret, so it has to start from a
  // valid position.
  m_iCaret = std::clamp(m_iCaret, 0, static_cast<int>(std::strlen(m_szText)));
  for (const char* p = g_pKeyboard->GetTypedChars(); *p; ++p)
    if (static_cast<unsigned char>(*p) >= 0x20) Insert(*p, true);
  m_iCaret = std::clamp(m_iCaret, 0, static_cast<int>(std::strlen(m_szText)));
}

FontRect_t FrameTextInput_c::CaretBox(const FontRect_t& mark, int length) const {
  // Before the end the caret stands at the left edge of the marked glyph, at the end on the right
  // edge of the last one: with 3 characters, caret 1 uses x0 and caret 3 uses x1.
  float x = m_iCaret >= length ? mark.x1 : mark.x0;
  return {x - kCaretHalf, mark.y0, x + kCaretHalf, mark.y1};
}

void FrameTextInput_c::UpdateOffset(const char* shown) {
  // The measure needs its font current, inside or outside an open section.
  if (!FontBegin2D(m_szFont, false)) return;
  bool markup = !(m_uInputFlags & FRAME_INPUT_ALWAYS_ACTIVE) && !IsActive();
  FontSetMarkupEnabled(markup);
  FontSetMarkIndex(m_iCaret);
  // Measured without a shift, so the new offset does not build on the old one.
  FontSetLineOffset(0.0f);
  FontRect_t rect = {0.0f, 0.0f, 0.0f, 0.0f};
  FontDrawTextInRect(&rect, m_uColor, shown, m_uJustification | JF_MEASURE, m_fKerning, m_fLineSpacing);
  // Runs while the buffer still holds the real text. With the blank of an empty field stored
  // instead, the length would be 1 and the caret would take the wrong edge.
  FontRect_t box = CaretBox(FontGetMarkRect(), static_cast<int>(std::strlen(m_szText)));
  float w = m_fW;
  bool fits = false;
  if (m_uJustification & JF_RIGHT) {
    // Right-aligned text runs to the left from 0: a caret at -0.35 in a width of 0.3 gives an
    // offset of 0.05.
    if (-box.x0 > w)
      m_fTextOffset = -box.x0 - w;
    else
      fits = true;
  } else if (m_uJustification & JF_HCENTER) {
    // Centred text has half the width on each side: with width 0.4, a right edge at 0.25 gives
    // -0.05 and a left edge at -0.25 gives 0.05.
    if (box.x1 > w / 2)
      m_fTextOffset = w / 2 - box.x1;
    else if (box.x0 < -w / 2)
      m_fTextOffset = -w / 2 - box.x0;
    else
      fits = true;
  } else if (box.x1 > w) {
    // Left-aligned text moves left by the overhang: a caret ending at 0.35 in a width of 0.3 gives
    // -0.05.
    m_fTextOffset = w - box.x1;
  } else {
    fits = true;
  }
  if (fits) {
    // The caret is in view, so the line goes back to its resting offset, taken from a lone blank
    // whose only index is 0.
    FontSetMarkIndex(0);
    FontRect_t blank = {0.0f, 0.0f, 0.0f, 0.0f};
    FontDrawTextInRect(&blank, m_uColor, " ", m_uJustification | JF_MEASURE, m_fKerning, m_fLineSpacing);
    FontRect_t mark = FontGetMarkRect();
    bool left = !(m_uJustification & (JF_RIGHT | JF_HCENTER));
    m_fTextOffset = -(left ? mark.x0 : mark.x1) - kCaretHalf;
  }
  FontEnd2D();
}

void FrameTextInput_c::DrawCaret(double dt) {
  m_dBlinkTimer -= dt;
  if (m_dBlinkTimer <= 0.0) {
    // The timer restarts at a full phase, so a long frame flips the caret once, not several times.
    // It also runs while the field is inactive.
    m_dBlinkTimer = kBlinkSeconds;
    m_bCaretShown = !m_bCaretShown;
  }
  if (m_bDisabled || !IsActive() || !m_bCaretShown) return;
  const FontRect_t& box = m_CaretBox;
  // Unless clipping is off, a caret whose left edge lies outside the field is not drawn.
  if (!(m_uJustification & JF_NOCLIP) && !(box.x0 >= m_fX0 && box.x0 <= m_fX0 + m_fW - kCaretHalf)) return;
  FrameBeginFlatDraw();
  // Has to follow FrameBeginFlatDraw, which resets the drawing state to its defaults.
  DrawSetBlendOp(D3DBLENDOP_ADD);
  DrawSetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  DrawColor(&m_uCursorColor);
  const float corners[6][2] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1},
                               {box.x0, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}};
  for (const auto& corner : corners) DrawVertex2v(corner);
  DrawPrimEnd();
  DrawEnd();
}

void FrameTextInput_c::Update(double dt) {
  Edit();
  std::string saved(m_szText);
  // An empty field shows one blank, so that the caret has a glyph to stand by.
  std::string shown = saved.empty()                            ? std::string(1, ' ')
                      : (m_uInputFlags & FRAME_INPUT_PASSWORD) ? std::string(saved.size(), '*')
                                                               : saved;
  bool markup = !(m_uInputFlags & FRAME_INPUT_ALWAYS_ACTIVE) && !IsActive();
  if (m_bCaretMoved) {
    m_bCaretMoved = false;
    // Texts with JF_FONTBREAK keep their offset, though the flag is cleared for them as well.
    if (!(m_uJustification & JF_FONTBREAK)) UpdateOffset(shown.c_str());
  }
  // FrameText_c::Update draws the stored text, so the shown form goes in for the draw; without the
  // last line here a password would be lost to its asterisks.
  StoreText(shown.c_str());
  if (FontBegin2D(m_szFont, true)) {
    FontSetMarkupEnabled(markup);
    FontSetMarkIndex(m_iCaret);
    FontSetLineOffset(m_fTextOffset);
    FrameText_c::Update(dt);
    // Uses the real length, so an empty field puts the caret at the right edge of its blank. The
    // mark is read before the section ends.
    m_CaretBox = CaretBox(FontGetMarkRect(), static_cast<int>(saved.size()));
    FontEnd2D();
  } else {
    // Without the font nothing is drawn, but the object update still has to run once.
    FrameObject_c::Update(dt);
  }
  // Comes after FontEnd2D because the caret opens a drawing section of its own.
  DrawCaret(dt);
  StoreText(saved.c_str());
}
