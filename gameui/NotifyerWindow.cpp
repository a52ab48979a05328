// NotifyerWindow.cpp -- the notes' box: laid out around the first note, centred at its home height.
#include "gameui/NotifyerWindow.h"

#include <cstring>

#include "core/FileSystem.h"
#include "gameui/PlayScreen.h"
#include "ui/FramePictures.h"

namespace {
// Shows one note at a time in a tooltip box that stays at its layout height, centred across the
// screen. Callers go through NotifyerWindowPresent, which does nothing until the window is built;
// a text shows the box and null hides it.
constexpr const char* kLayout = "mqnotify.ui";
UINotifyerWindow_c* g_pNotifyerWindow = nullptr;
}  // namespace

UINotifyerWindow_c::UINotifyerWindow_c(const char* layout) : UITooltip_c(layout) {
  const FramePicture_c* corner = m_apCorners[0];
  m_Home = {corner->m_fX0, corner->m_fY0};
  Frame_c::Show(false, false);
}

UINotifyerWindow_c::~UINotifyerWindow_c() {
  if (g_pNotifyerWindow == this) g_pNotifyerWindow = nullptr;
}

void UINotifyerWindow_c::PlaceAt(UITooltipPoint_t* point) {
  // Replaces whatever x was passed in: an inner width of 0.3 starts at 0.35.
  point->x = 0.5f - m_fInnerWidth * 0.5f;
  point->y = m_Home.y;
}

void UINotifyerWindow_c::OnShow() { UIFrame_i::OnShow(); }

bool UINotifyerWindow_c::OnKey(uint8_t key, bool down, uint32_t modifiers) {
  UIPlayScreen_c* screen = GetPlayScreen();
  // The play screen gets each key first, and the box sees only those it does not take.
  if (screen && screen->OnKey(key, down)) return true;
  return Frame_c::OnKey(key, down, modifiers);
}

void UINotifyerWindow_c::Present(const char* text) {
  if (!text) {
    m_szShown.Clear();
    if (IsVisible()) Frame_c::Show(false, false);
    return;
  }
  // Both tests matter: a hidden box must be shown again even when its text is unchanged.
  if (IsVisible() && std::strcmp(m_szShown.Get(), text) == 0) return;
  m_szShown = text;
  // Set before placing, since PlaceAt centres on the inner width.
  SetText(text);
  ShowAt(true, m_Home.x, m_Home.y);
  Frame_c::Show(true, true);
}

UINotifyerWindow_c* GetNotifyerWindow() { return g_pNotifyerWindow; }

void NotifyerWindowCreate() {
  if (!FileExists(kLayout)) return;
  // The destructor clears the global pointer before the new window is stored.
  delete g_pNotifyerWindow;
  g_pNotifyerWindow = new UINotifyerWindow_c(kLayout);
}

void NotifyerWindowPresent(const char* text) {
  if (g_pNotifyerWindow) g_pNotifyerWindow->Present(text);
}
