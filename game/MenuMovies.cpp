// MenuMovies.cpp -- the clip player and the chains of the menus' movies.
#include "game/MenuMovies.h"

#include <cstdio>

#include "HXRender/FMVPlayer.h"
#include "HXRender/FMVServices.h"
#include "core/CommandLineSwitches.h"
#include "core/FileSystem.h"
#include "game/AppPhase.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/PlayerProfiles.h"
#include "gameui/Credits.h"
#include "gameui/InputBlock.h"
#include "ui/UIMousePointer.h"

namespace {
// Plays numbered movie files one after another in a single window and moves on to the next stage
// when the window hides. Play sets the kind and shows the window, OnShow starts part 1, and the
// movie's end callback raises g_bPartEnded, which Render polls to start the next part. When no
// further part can play the window hides, and OnHide picks what follows by kind.
constexpr const char* kClipPrefixes[] = {"intro", "outro", "credits", "gameintro"};
constexpr double kMenuMusicFade = 0.4;
constexpr float kMinimumPartTime = 1.0f;
bool g_bPartEnded = false;

// Only a flag is raised here; the next part starts from Render, outside the movie player's
// callback.
void OnPartEnded() { g_bPartEnded = true; }

// Space and Enter skip the part as Escape and the mouse do.
bool KeepPlaying() {
  if (!FMVNoSkipKey()) return false;
  for (const uint16_t* e = InputGetKeyEvents(); e && *e; ++e) {
    const int key = *e & 0xFF;
    // The low byte is the key, and events with bit 0x8000 set are passed over: 0x0039 (57) stops
    // the part, 0x8039 does not.
    if ((key == 57 || key == 28) && !(*e & 0x8000)) return false;
  }
  return true;
}

void ShowCursor(bool show) {
  if (g_pUIMousePointer) g_pUIMousePointer->ShowCursor(show);
}

void HideMenus() {
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) {
    menus->Show(MENU_VIDEO_BACK, false);
    menus->Show(MENU_MAIN, false);
  }
}

void PlayClip(int32_t kind) {
  if (MenuFrameSet_c* menus = GetMenuFrameSet())
    if (menus->m_pVideoClip) menus->m_pVideoClip->Play(kind);
}
}  // namespace

UIVideoClipPlayer_c::UIVideoClipPlayer_c() : UIFrame_i(UIFrameEmpty_t{}, "videoclipplayer") {}

void UIVideoClipPlayer_c::Play(int32_t kind) {
  // The kind is set first because OnShow reads it to decide whether to skip and which files to
  // play.
  m_iKind = kind;
  Show(true, true);
}

void UIVideoClipPlayer_c::OnShow() {
  UIFrame_i::OnShow();
  const bool skippable = m_iKind == MENU_CLIP_INTRO || m_iKind == MENU_CLIP_GAME_INTRO;
  if (skippable && g_CommandLineSwitches.m_bBatch) {
    // Hiding still leads through OnHide, so a skipped intro goes on to the menus and a skipped
    // game intro to the new game.
    Show(false, false);
    return;
  }
  ShowCursor(false);
  m_iPart = 0;
  // A flag left over from an earlier clip would make Render jump past the first part.
  g_bPartEnded = false;
  PlayNext();
}

void UIVideoClipPlayer_c::Render(double dt) {
  Frame_c::Render(dt);
  if (!g_bPartEnded || !IsVisible()) return;
  // Lowered before PlayNext, so an end reported by the new part is not lost.
  g_bPartEnded = false;
  PlayNext();
}

void UIVideoClipPlayer_c::PlayNext() {
  ++m_iPart;
  char file[64] = "";
  // Kind 3 with part 1 gives "gameintro1.bik"; a kind outside the table leaves the name empty,
  // which ends the clip.
  if (m_iKind >= 0 && m_iKind < 4)
    std::snprintf(file, sizeof(file), "%s%d.bik", kClipPrefixes[m_iKind], m_iPart);
  if (file[0] && FileExists(file) && ScenePlayFMV(file, nullptr, KeepPlaying, kMinimumPartTime, OnPartEnded))
    return;
  // A part that is missing, or that cannot play, ends the clip.
  Show(false, false);
}

void UIVideoClipPlayer_c::OnHide() {
  ShowCursor(true);
  UIFrame_i::OnHide();
  switch (m_iKind) {
    case MENU_CLIP_INTRO:
      ShowMenuAfterIntro();
      break;
    case MENU_CLIP_OUTRO:
      // This shows the same window again with a new kind, so its next hide takes the credits
      // branch.
      Play(MENU_CLIP_CREDITS);
      break;
    case MENU_CLIP_CREDITS:
      if (InputBlockCount() > 0) SetInputBlock(false);
      // The credits window leads into the menus as it closes.
      if (UICredits_c* credits = GetCreditsWindow()) credits->Show(true, true);
      break;
    case MENU_CLIP_GAME_INTRO:
      StartNewGame();
      break;
    default:
      break;
  }
}

void ShowMenuAfterIntro() {
  EnterMenuMode(false);
  MenuFrameSet_c* menus = GetMenuFrameSet();
  if (menus) menus->Show(MENU_VIDEO_BACK, true);
  PlayMenuMusic("ui_music", kMenuMusicFade);
  const bool named = mq::GetCurrentProfile()->m_szName[0] != 0;
  if (menus) menus->Show(named ? MENU_MAIN : MENU_PLAYER_CREATE, true);
}

void PlayGameIntro() {
  HideMenus();
  MenuMusicFadeOut(kMenuMusicFade);
  AppClearPhase();
  PlayClip(MENU_CLIP_GAME_INTRO);
}

void PlayCredits() {
  HideMenus();
  AppClearPhase();
  PlayClip(MENU_CLIP_CREDITS);
}
