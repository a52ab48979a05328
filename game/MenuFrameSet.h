// MenuFrameSet.h -- the menu frame set: the front end's windows by their fixed index, through which
// every front-end window reaches the others, with the state of the frames that also serve in play
// (the in-game menu, the waiting and saving frames, the fade frame over play, the game over).
//
// The user-interface module's start makes the set once (CreateMenuFrames through its hook); it
// lives until MenuFrameSetDestroy at the shutdown, which deletes its frames; GetMenuFrameSet is
// null otherwise. Each window is built from its layout in the media; a layout the media lacks
// gives an empty window of that name, so the set and its indices are whole on any media. Main
// thread only.
#pragma once
#include <cstdint>

#include "gameui/UIFrame.h"

class UIMenuSingleConnecting_c;
class UIGameLoading_c;
class UIVideoClipPlayer_c;
class FrameObject_c;

// The windows of the set by index.
enum MenuFrameIndex_t : int32_t {
  MENU_VIDEO_BACK = 0,
  MENU_BACKGROUND = 1,
  MENU_OPTIONS = 2,
  MENU_PLAYERS = 3,
  MENU_PLAYER_CREATE = 4,
  MENU_MAIN = 5,
  MENU_PLAYER_SELECT = 6,
  MENU_YES_NO = 7,
  MENU_VIDEO_CLIP = 8,
  MENU_INGAME_BACKGROUND = 9,
  MENU_INGAME_OPTIONS = 10,
  MENU_OPTIONS_AUDIO = 11,
  MENU_OPTIONS_VIDEO = 12,
  MENU_OPTIONS_GAME = 13,
  MENU_OPTIONS_CONTROLS = 14,
  MENU_SAVE = 15,
  MENU_LOAD = 16,
  MENU_LOADING = 17,
  MENU_CONNECTING = 18,
  MENU_WAITING = 19,
  MENU_LEVEL = 20,
  MENU_FRAME_COUNT = 21,
};

// The layout of each index; null for the windows without one.
const char* MenuFrameLayout(int32_t index);

// The video background behind the menus, with the video object of its layout.
class UIMenuVideoBack_c : public UIFrame_i {
 public:
  UIMenuVideoBack_c();
  FrameObject_c* m_pVideo = nullptr;
};

// The waiting window: while shown, a stored one-shot function runs once, on its next update.
class UIMenuWaiting_c : public UIFrame_i {
 public:
  UIMenuWaiting_c();
  // An empty window of the waiting window's name (media without its layout).
  explicit UIMenuWaiting_c(UIFrameEmpty_t);
  void Update(double dt) override;
  void (*m_pfnOneShot)() = nullptr;
  uint8_t m_bFlag = 1;
};

class MenuFrameSet_c {
 public:
  MenuFrameSet_c() = default;
  // Deletes the windows of the set.
  ~MenuFrameSet_c();
  MenuFrameSet_c(const MenuFrameSet_c&) = delete;
  MenuFrameSet_c& operator=(const MenuFrameSet_c&) = delete;

  // The window of the index, or null outside the set.
  UIFrame_i* Frame(int32_t index) const;
  // Shows the window of the index, brought to the front, or hides it.
  void Show(int32_t index, bool show);
  bool IsShown(int32_t index) const;

  // Closes the in-game menu when it is shown.
  void CloseInGameMenu();
  // Resets the waiting frame's state and hides it.
  void HideWaiting();

  UIFrame_i* m_apFrames[MENU_FRAME_COUNT] = {};
  UIMenuVideoBack_c* m_pVideoBack = nullptr;
  UIVideoClipPlayer_c* m_pVideoClip = nullptr;
  UIGameLoading_c* m_pLoading = nullptr;
  UIMenuSingleConnecting_c* m_pConnecting = nullptr;
  UIMenuWaiting_c* m_pWaiting = nullptr;
  // Set when a map starts loading, cleared by EnterMenuMode: the options of play are shown then.
  bool m_bInGame = false;

  bool m_bInGameMenuShown = false;
  int32_t m_iInGameMenuCloses = 0;
  bool m_bWaitingShown = false;
  int32_t m_iWaitingState = 0;
  bool m_bSavingShown = false;
  // The full-screen fade frame over play (the background fader): shown opaque as play begins,
  // down once the fader has faded out and hidden (FadeFrameUpdate); auto-saves wait for it.
  bool m_bFadeFrameShown = false;
  float m_fFadeOpacity = 0.0f;
  // The game over's frame.
  bool m_bGameOverShown = false;
};

// Builds the windows of the set in index order (from the user-interface module's start); the
// loading progress takes its first-load weights.
void CreateMenuFrames(MenuFrameSet_c* set);

MenuFrameSet_c* GetMenuFrameSet();
// A new set, made by CreateMenuFrames (an earlier one goes first).
MenuFrameSet_c* MenuFrameSetCreate();
void MenuFrameSetDestroy();
// One frame of play for the fade frame: the set's opacity follows the background fader (which the
// frame list moves on), and once the fader has hidden the fade frame is down.
void FadeFrameUpdate(double dt);

// The switches of the front end.
// Shows the players menu in front.
void ShowPlayersMenu();
// The in-game options while a map runs, else the menu's.
void ShowOptionsMenu();
