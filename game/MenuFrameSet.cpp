// MenuFrameSet.cpp -- the menu frame set.
#include "game/MenuFrameSet.h"

#include "game/MenuConnecting.h"

namespace {
MenuFrameSet_c* g_pMenuFrameSet = nullptr;
}  // namespace

MenuFrameSet_c::MenuFrameSet_c() : m_pConnecting(new UIMenuSingleConnecting_c) {}

MenuFrameSet_c::~MenuFrameSet_c() { delete m_pConnecting; }

void MenuFrameSet_c::CloseInGameMenu() {
  if (!m_bInGameMenuShown) return;
  m_bInGameMenuShown = false;
  ++m_iInGameMenuCloses;
}

void MenuFrameSet_c::HideWaiting() {
  m_iWaitingState = 0;
  m_bWaitingShown = false;
}

MenuFrameSet_c* GetMenuFrameSet() { return g_pMenuFrameSet; }

MenuFrameSet_c* MenuFrameSetCreate() {
  MenuFrameSetDestroy();
  g_pMenuFrameSet = new MenuFrameSet_c;
  return g_pMenuFrameSet;
}

void MenuFrameSetDestroy() {
  delete g_pMenuFrameSet;
  g_pMenuFrameSet = nullptr;
}
