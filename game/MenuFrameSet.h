// MenuFrameSet.h -- the menu frame set: the front end's frames that also serve in play (the
// in-game menu, the waiting and saving frames and the fade frame over play).
//
// It exists from MenuFrameSetCreate (the application's start of the front end) to
// MenuFrameSetDestroy; GetMenuFrameSet is null otherwise. Until its frames are built it keeps what
// it shows. Main thread only.
#pragma once
#include <cstdint>

class UIMenuSingleConnecting_c;

// The clips of the menus' video player.
enum MenuVideoClip_t : int32_t {
  MENU_CLIP_NONE = -1,
  MENU_CLIP_INTRO = 0,
  MENU_CLIP_OUTRO = 1,
  MENU_CLIP_CREDITS = 2,
  MENU_CLIP_GAME_INTRO = 3,
};

class MenuFrameSet_c {
 public:
  // The connecting window is a frame of its own.
  MenuFrameSet_c();
  ~MenuFrameSet_c();
  MenuFrameSet_c(const MenuFrameSet_c&) = delete;
  MenuFrameSet_c& operator=(const MenuFrameSet_c&) = delete;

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
  // The game over's frame, and the clip the video player was given to show in front.
  bool m_bGameOverShown = false;
  int32_t m_iVideoClip = MENU_CLIP_NONE;
  UIMenuSingleConnecting_c* m_pConnecting;
};

MenuFrameSet_c* GetMenuFrameSet();
MenuFrameSet_c* MenuFrameSetCreate();
void MenuFrameSetDestroy();
