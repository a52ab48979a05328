// Credits.h -- the credits window ("mq_credits.ui"): its scrolling text "credits_text" read once
// from "ui_credits.csv" (column "text", separator ";", rows joined without a separator while they
// fit in 4047 characters), scrolled once through the screen with the music "ui_credits"; the end
// of the scroll, "credits_back", Space, Enter or Escape close it, and closing it enters the menus.
//
// Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/UIFrame.h"

class FrameTextScroll_c;

// What the credits ask of the game: the interface's music started with a fade, and the menus
// entered with their frame shown. The game's start fills them.
struct UICreditsLinks_s {
  void (*m_pfnPlayMusic)(const char* name, double fadeTime);
  void (*m_pfnEnterMenuMode)(bool showMenu);
};
extern UICreditsLinks_s g_UICreditsLinks;

// The rows' texts joined as the credits read them: each cut to 4047 characters, taken while the
// length so far and its own stay below 4048; the first that does not fit ends the reading. Null
// names no table: "Unable to open [credits.csv] !" and false when the table cannot be opened.
bool ReadCreditsText(const char* table, String_T<4048>* text);

class UICredits_c : public UIFrame_i {
 public:
  explicit UICredits_c(const char* layout);
  ~UICredits_c() override;

  bool OnCommand(const char* objectName) override;
  bool OnRightCommand(const char* objectName) override { return OnCommand(objectName); }
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;
  // A pressed Space, Enter or Escape closes the window and is taken (false); any other key and
  // every release is left to the others (true).
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;

  FrameTextScroll_c* m_pText = nullptr;
};

// The window, made by the user-interface module (null before, on media without its layout and
// once the frames are gone).
UICredits_c* GetCreditsWindow();
void CreditsWindowCreate();
