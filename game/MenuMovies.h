// MenuMovies.h -- the front end's movies: the clip player of the menu frame set and the chains of
// its clips (the intro leads to the menus, the outro to the credits, the game intro to a new
// game).
//
// A clip is a numbered series of full-screen movies: the kind's prefix followed by "%d.bik", from
// 1 on, while the file exists; the first missing part ends the clip, and a clip with no part at
// all ends as it begins. The credits clip's end shows the credits window. Space, Enter, Escape or
// a mouse button skip the playing part. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIFrame.h"

enum MenuVideoClip_t : int32_t {
  MENU_CLIP_INTRO = 0,
  MENU_CLIP_OUTRO = 1,
  MENU_CLIP_CREDITS = 2,
  MENU_CLIP_GAME_INTRO = 3,
};

class UIVideoClipPlayer_c : public UIFrame_i {
 public:
  UIVideoClipPlayer_c();
  // The clip starts from its first part ("-batch" skips the intro and the game intro).
  void OnShow() override;
  // A part that ended gives way to the next.
  void Render(double dt) override;
  // The clip is over: its chain goes on by kind.
  void OnHide() override;
  // Plays the next part of the clip, or hides the player when there is none.
  void PlayNext();
  // Sets the kind and shows the player in front.
  void Play(int32_t kind);

  int32_t m_iKind = MENU_CLIP_INTRO;
  int32_t m_iPart = 0;
};

// The intro is over: the menu phase with the video background and the menu music, then the
// player creation for a profile without a name, else the main menu.
void ShowMenuAfterIntro();
// After the difficulty choice: the menus go, the menu music fades, no frame update, and the game
// intro plays (its end starts the new game).
void PlayGameIntro();
// The main menu's credits: the menus go, no frame update, and the credits clip plays.
void PlayCredits();
