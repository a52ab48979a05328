// FrameInputFuzz.cpp -- fuzz target: any bytes as a few frames of key events, typed characters
// and clipboard text given to a focused edit field and an active text list in one frame, drawn on
// the null device with a block font.
//
// Each frame takes a byte of flags (Ctrl, Shift, the field's flags), a count of key events and
// the events (two bytes each, the down bit from the data), a count of typed bytes and the bytes,
// and a count of clipboard bytes and the bytes. The field's text, caret and the list's selection
// must stay within their bounds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Clipboard.h"
#include "tests/fuzz/FuzzNullRender.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"

namespace {
class FuzzKeyboard_c : public InputDeviceKeyboard_c {
 public:
  FuzzKeyboard_c() : InputDeviceKeyboard_c(nullptr) {}
  void Set(const uint16_t* events, int count, const std::string& typed) {
    for (int i = 0; i < count; ++i) m_uKeyEvents[i] = m_uRepeatKeyEvents[i] = events[i];
    m_uKeyEvents[count] = m_uRepeatKeyEvents[count] = 0;
    std::snprintf(m_szTypedChars, sizeof(m_szTypedChars), "%s", typed.c_str());
  }
};

class FuzzMouse_c : public InputDeviceMouse_c {
 public:
  FuzzMouse_c() : InputDeviceMouse_c(nullptr) {}
  void At(int x, int y) {
    m_iCursorX = x;
    m_iCursorY = y;
  }
};

// A block font of 8 pixels a character and a line, made for 1024 x 768.
Font_c* BlockFont() {
  static Font_c font;
  font.m_iLineHeight = 8;
  font.m_uRefWidth = 1024;
  font.m_uRefHeight = 768;
  for (int c = 32; c < 256; ++c) font.m_aGlyphs[c] = {static_cast<uint16_t>(c * 8 % 1024), 0, 1, 6, 1, 1};
  return &font;
}

class Reader_c {
 public:
  Reader_c(const uint8_t* data, size_t size) : m_pData(data), m_uSize(size) {}
  bool More() const { return m_uAt < m_uSize; }
  uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
  std::string Bytes(size_t count) {
    std::string out;
    while (count-- && m_uAt < m_uSize) out += static_cast<char>(m_pData[m_uAt++]);
    return out;
  }

 private:
  const uint8_t* m_pData;
  size_t m_uSize;
  size_t m_uAt = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzKeyboard_c* keyboard = [] {
    FuzzStartNullRender();
    FontSetLoaded("block", BlockFont());
    FramesSetScreenSize(1000, 1000);
    FramesInitProjection();
    return new FuzzKeyboard_c();
  }();
  static FuzzMouse_c mouse;
  g_pKeyboard = keyboard;
  g_pMouse = &mouse;
  Frame_c* frame = Frame_c::CreateEmpty(true);
  auto* input = new FrameTextInput_c();
  input->SetFont("block", 0.0f, 0.0f);
  input->SetPositionDirect(0.1f, 0.1f);
  input->SetSize(0.2f, 0.05f);
  input->m_iMaxChars = 40;
  input->SetFocused(true);
  frame->AddObject(input, true);
  auto* list = new FrameTextList_c();
  list->SetFont("block", 0.0f, 0.0f);
  std::snprintf(list->m_szMenuFont, sizeof(list->m_szMenuFont), "block");
  list->SetPositionDirect(0.1f, 0.3f);
  list->SetSize(0.4f, 0.4f);
  list->m_iVisibleLines = 3;
  for (const char* line : {"Alpha", "beta", "Gamma", "\xC3\xA9t\xC3\xA9", "alpine", "", "zeta"})
    list->AddLine(line, 0, 0);
  list->Activate(true, false);
  frame->AddObject(list, true);
  frame->Show(true, true);
  Reader_c reader(data, size);
  for (int pass = 0; pass < 8 && reader.More(); ++pass) {
    uint8_t flags = reader.Byte();
    keyboard->m_bCtrl = flags & 1;
    keyboard->m_bShift = (flags >> 1) & 1;
    input->m_uInputFlags = (flags >> 2) & 7;
    list->m_uListFlags = (flags >> 5) & 7;
    uint16_t events[64];
    int count = reader.Byte() % 64;
    for (int i = 0; i < count; ++i)
      events[i] = static_cast<uint16_t>((reader.Byte() | (reader.Byte() << 8)) | 1);
    std::string typed = reader.Bytes(reader.Byte());
    keyboard->Set(events, count, typed);
    std::string clipboard = reader.Bytes(reader.Byte());
    Win32SetClipboardText(clipboard.c_str());
    mouse.At(200, 350);
    FramesUpdate(0.05);
    size_t length = std::strlen(input->m_szText);
    if (length > 40 || input->GetCaret() < 0 || static_cast<size_t>(input->GetCaret()) > length) std::abort();
    if (list->GetSelected() < -1 || list->GetSelected() >= list->GetLineCount()) std::abort();
    if (std::strlen(list->GetTypeAhead()) > 127) std::abort();
  }
  delete frame;
  Win32SetClipboardText(nullptr);
  g_pKeyboard = nullptr;
  g_pMouse = nullptr;
  return 0;
}
