// MenuFrameSet.h -- the menu frame set: the front end's frames that also serve in play (the
// in-game menu, the waiting and saving frames and the fade frame over play).
//
// It exists from MenuFrameSetCreate (the application's start of the front end) to
// MenuFrameSetDestroy; GetMenuFrameSet is null otherwise. Until its frames are built it keeps what
// it shows. Main thread only.
#pragma once
#include <cstdint>

class MenuFrameSet_c {
 public:
  // Closes the in-game menu when it is shown.
  void CloseInGameMenu();
  // Resets the waiting frame's state and hides it.
  void HideWaiting();

  bool m_bInGameMenuShown = false;
  int32_t m_iInGameMenuCloses = 0;
  bool m_bWaitingShown = false;
  int32_t m_iWaitingState = 0;
  bool m_bSavingShown = false;
  // The full-screen fade frame over play.
  bool m_bFadeFrameShown = false;
  float m_fFadeOpacity = 0.0f;
};

MenuFrameSet_c* GetMenuFrameSet();
MenuFrameSet_c* MenuFrameSetCreate();
void MenuFrameSetDestroy();
