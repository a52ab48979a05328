// MenuFrameSet.cpp -- the menu frame set, its windows and the switch into the menu phase.
#include "game/MenuFrameSet.h"

#include "core/FileSystem.h"
#include "core/Report.h"
#include "game/AppPhase.h"
#include "game/LoadingScreen.h"
#include "game/MenuChoices.h"
#include "game/MenuConnecting.h"
#include "game/MenuMovies.h"
#include "game/OptionsControls.h"
#include "game/OptionsScreens.h"
#include "game/PlayerMenus.h"
#include "game/PlayerSelect.h"
#include "game/MenuSmallWindows.h"
#include "game/SaveLoadScreens.h"
#include "gameui/BackgroundFader.h"
#include "gameui/InputBlock.h"
#include "gameui/PlayScreen.h"
#include "ui/UIMousePointer.h"

namespace {
// Keeps the front end's windows in one array and switches the program between play and the menus.
// CreateMenuFrames walks the indices once, picks a class for each and stores the window in the
// array, which owns it; the typed pointers beside it are second references to the same windows.
// Other code goes through GetMenuFrameSet and an index, and tests for null because the set exists
// only between MenuFrameSetCreate and MenuFrameSetDestroy. EnterMenuMode and FadeFrameUpdate then
// change the set's flags together with the windows they describe.
MenuFrameSet_c* g_pMenuFrameSet = nullptr;

// The position in this table is the MenuFrameIndex_t value, so a new window needs its row and its
// enum value at the same place. A null row skips the file check in CreateMenuFrames. Rows 15 and
// 16, save and load, share one layout and differ only by class.
constexpr const char* kLayouts[MENU_FRAME_COUNT] = {
    "mqmenu_videoback.ui",
    "mqmenu_background.ui",
    "mqmenu_options.ui",
    "mqmenu_players.ui",
    "mqmenu_createplayer.ui",
    "mqmenu_main.ui",
    "mqmenu_selectplayer.ui",
    "mqyes_no.ui",
    nullptr,  // the video clip player
    "mqingame_background.ui",
    "mqingame_options.ui",
    "mqmenu_options_audio.ui",
    "mqmenu_options_video.ui",
    "mqmenu_options_game.ui",
    "mqmenu_options_controls.ui",
    "mqmenu_saveload.ui",
    "mqmenu_saveload.ui",
    "mq_loading.ui",
    nullptr,  // the connecting window
    "mq_waiting.ui",
    "mqmenu_level.ui",
};

constexpr double kMenuMusicFade = 0.4;
constexpr const char* kMenuMusic = "ui_music";
constexpr int32_t kCursorNormal = 0;

// The windows whose own classes are still to come stand as plain windows of their layouts.
UIFrame_i* PlainWindow(const char* layout) { return new UIFrame_i(layout); }

// A window of its own class, from its layout, or empty when the media lacks that.
template <class T>
UIFrame_i* Window(const char* layout) {
  // The path only chooses the constructor and is not passed on, so T has to know its own layout.
  return layout ? new T : new T(UIFrameEmpty_t{});
}

UIFrame_i* OptionsMenu(int32_t index, const char* layout) {
  const bool inGame = index == MENU_INGAME_OPTIONS;
  // The fallback takes its name from kLayouts because layout is null on that branch.
  return layout ? new UIOptions_c(layout, inGame)
                : new UIOptions_c(UIFrameEmpty_t{}, kLayouts[index], inGame);
}
}  // namespace

const char* MenuFrameLayout(int32_t index) {
  // Null has two meanings here: an index outside 0 to 20, or a window that has no layout, such as
  // 8 or 18.
  return index >= 0 && index < MENU_FRAME_COUNT ? kLayouts[index] : nullptr;
}

UIMenuVideoBack_c::UIMenuVideoBack_c() : UIFrame_i(kLayouts[MENU_VIDEO_BACK]) {
  m_pVideo = FindObject("video_0", false);
}

UIMenuWaiting_c::UIMenuWaiting_c() : UIFrame_i(kLayouts[MENU_WAITING]) {}

UIMenuWaiting_c::UIMenuWaiting_c(UIFrameEmpty_t) : UIFrame_i(UIFrameEmpty_t{}, kLayouts[MENU_WAITING]) {}

void UIMenuWaiting_c::Update(double) {
  // The pointer is copied and cleared before the call, so a function that stores another one-shot
  // while it runs keeps it for the next update instead of having it wiped.
  void (*oneShot)() = m_pfnOneShot;
  m_pfnOneShot = nullptr;
  if (oneShot) oneShot();
}

MenuFrameSet_c::~MenuFrameSet_c() {
  // Only the array is deleted. The typed pointers name the same windows, and deleting through them
  // as well would free a window twice.
  for (UIFrame_i*& frame : m_apFrames) {
    delete frame;
    frame = nullptr;
  }
}

UIFrame_i* MenuFrameSet_c::Frame(int32_t index) const {
  // An index outside the range gives null, which Show ignores and IsShown reports as not shown.
  return index >= 0 && index < MENU_FRAME_COUNT ? m_apFrames[index] : nullptr;
}

void MenuFrameSet_c::Show(int32_t index, bool show) {
  if (UIFrame_i* frame = Frame(index)) frame->Show(show, true);
}

bool MenuFrameSet_c::IsShown(int32_t index) const {
  const UIFrame_i* frame = Frame(index);
  return frame && frame->IsVisible();
}

void MenuFrameSet_c::CloseInGameMenu() {
  // The early return makes the counter count real closes: two calls in a row raise it by one.
  if (!m_bInGameMenuShown) return;
  m_bInGameMenuShown = false;
  ++m_iInGameMenuCloses;
}

void MenuFrameSet_c::HideWaiting() {
  // The state is reset even when the set has no waiting window to hide.
  m_iWaitingState = 0;
  m_bWaitingShown = false;
  if (m_pWaiting) m_pWaiting->Show(false, false);
}

void CreateMenuFrames(MenuFrameSet_c* set) {
  LoadingProgressReset(false);
  LoadingProgressSetWeights(kLoadingWeightsAtStart);
  for (int32_t index = 0; index < MENU_FRAME_COUNT; ++index) {
    const char* layout = kLayouts[index];
    // A layout the media lacks leaves an empty window of its name: every index holds a window.
    if (layout && !FileExists(layout)) {
      Warning("CreateMenuFrames: no layout %s", layout);
      layout = nullptr;
    }
    UIFrame_i* frame = nullptr;
    switch (index) {
      case MENU_VIDEO_BACK:
        // Without its layout m_pVideoBack stays null, while the array still gets a plain empty
        // window below. A user of the typed pointer must therefore test it even when
        // Frame(MENU_VIDEO_BACK) is not null.
        frame = set->m_pVideoBack = layout ? new UIMenuVideoBack_c : nullptr;
        break;
      case MENU_VIDEO_CLIP:
        // The clip player and the connecting window have no layout row, so they are built the same
        // way on any media.
        frame = set->m_pVideoClip = new UIVideoClipPlayer_c;
        break;
      case MENU_LOADING:
        frame = set->m_pLoading =
            layout ? new UIGameLoading_c(layout) : new UIGameLoading_c(UIFrameEmpty_t{});
        break;
      case MENU_CONNECTING:
        frame = set->m_pConnecting = new UIMenuSingleConnecting_c;
        break;
      case MENU_YES_NO:
        frame = layout ? new UIYesNo_c(layout) : new UIYesNo_c(UIFrameEmpty_t{}, kLayouts[index]);
        break;
      case MENU_SAVE:
        frame = layout ? new mq::UISave_c(layout) : new mq::UISave_c(UIFrameEmpty_t{});
        break;
      case MENU_LOAD:
        frame = layout ? new mq::UILoad_c(layout) : new mq::UILoad_c(UIFrameEmpty_t{});
        break;
      case MENU_LEVEL:
        frame = layout ? new UIGameLevel_c(layout) : new UIGameLevel_c(UIFrameEmpty_t{}, kLayouts[index]);
        break;
      case MENU_WAITING:
        frame = set->m_pWaiting = layout ? new UIMenuWaiting_c : new UIMenuWaiting_c(UIFrameEmpty_t{});
        break;
      case MENU_PLAYERS:
        frame = Window<mq::UIMenuPlayers_c>(layout);
        break;
      case MENU_PLAYER_CREATE:
        frame = Window<mq::UIMenuPlayerCreate_c>(layout);
        break;
      case MENU_MAIN:
        frame = Window<mq::UIMenuPlayerMain_c>(layout);
        break;
      case MENU_PLAYER_SELECT:
        frame = Window<mq::UIMenuPlayerSelect_c>(layout);
        break;
      case MENU_OPTIONS:
      case MENU_INGAME_OPTIONS:
        frame = OptionsMenu(index, layout);
        break;
      case MENU_OPTIONS_AUDIO:
        frame = Window<UIOptionsAudio_c>(layout);
        break;
      case MENU_OPTIONS_VIDEO:
        frame = Window<UIOptionsVideo_c>(layout);
        break;
      case MENU_OPTIONS_GAME:
        frame = Window<UIOptionsGame_c>(layout);
        break;
      case MENU_OPTIONS_CONTROLS:
        frame = Window<UIOptionsControls_c>(layout);
        break;
      default:
        // The two backgrounds, indices 1 and 9, come here, as they need no class of their own.
        frame = layout ? PlainWindow(layout) : nullptr;
        break;
    }
    // The name comes from kLayouts, since layout was set to null when the file was not found.
    if (!frame) frame = new UIFrame_i(UIFrameEmpty_t{}, kLayouts[index]);
    set->m_apFrames[index] = frame;
  }
}

MenuFrameSet_c* GetMenuFrameSet() { return g_pMenuFrameSet; }

MenuFrameSet_c* MenuFrameSetCreate() {
  MenuFrameSetDestroy();
  // The set is published before its windows are built, so a window constructor that asks for it
  // gets it. Windows of higher indices are still null at that moment.
  g_pMenuFrameSet = new MenuFrameSet_c;
  CreateMenuFrames(g_pMenuFrameSet);
  return g_pMenuFrameSet;
}

void MenuFrameSetDestroy() {
  MenuFrameSet_c* set = g_pMenuFrameSet;
  // The global is cleared before the delete, so a window's destructor that asks for the set gets
  // null and not one that is half torn down.
  g_pMenuFrameSet = nullptr;
  delete set;
}

void FadeFrameUpdate(double dt) {
  // The fader is a window of the frame list, which moves it on; play's frame only reads it.
  const UIBackgroundFader_c* fader = GetBackgroundFader();
  MenuFrameSet_c* menus = GetMenuFrameSet();
  if (!menus || !menus->m_bFadeFrameShown) return;
  // Opacity goes from the fader's 0 to 255 scale to 0 to 1: 51 becomes 0.2.
  menus->m_fFadeOpacity = fader ? static_cast<float>(fader->GetOpacity()) / 255.0f : 0.0f;
  // A missing fader ends the fade just as a hidden one does, so the flag cannot stay up with
  // nothing left to lower it. The opacity is forced to 0 whatever the fader last reported.
  if (!fader || !fader->IsVisible()) {
    menus->m_bFadeFrameShown = false;
    menus->m_fFadeOpacity = 0.0f;
  }
}

void EnterMenuMode(bool showMenu) {
  SetInputBlock(true);
  MenuFrameSet_c* menus = GetMenuFrameSet();
  if (menus) {
    // Cleared before any menu is shown, because ShowOptionsMenu chooses between the two options
    // windows by this flag.
    menus->m_bInGame = false;
    if (showMenu && !menus->IsShown(MENU_VIDEO_BACK)) menus->Show(MENU_VIDEO_BACK, true);
    menus->Show(MENU_LOAD, false);
    menus->Show(MENU_SAVE, false);
    if (menus->m_pLoading) menus->m_pLoading->ShowLoading(false);
  }
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->m_bVisible = false;
  // The game's resources are released before the menu's are loaded, and the main menu is shown
  // only after both steps.
  UIFramesReleaseResources(UI_FRAME_GAME);
  UIFramesLoadResources(UI_FRAME_MENU);
  // With showMenu false the caller brings up the windows and music itself, as ShowMenuAfterIntro
  // does to choose its first window.
  if (showMenu) {
    if (menus) menus->Show(MENU_MAIN, true);
    PlayMenuMusic(kMenuMusic, kMenuMusicFade);
  }
  MouseCursorSelect(kCursorNormal);
  AppEnterMenuPhase();
}

void ShowPlayersMenu() {
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) menus->Show(MENU_PLAYERS, true);
}

void ShowOptionsMenu() {
  if (MenuFrameSet_c* menus = GetMenuFrameSet())
    menus->Show(menus->m_bInGame ? MENU_INGAME_OPTIONS : MENU_OPTIONS, true);
}
