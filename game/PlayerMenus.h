// PlayerMenus.h -- the front end's player windows: the players menu (enter as the last player,
// choose another, make a new one, quit), the new-profile window and the profile's main menu
// (continue, new game, load, options, change player, credits, quit).
//
// They are windows of the menu frame set, made once with it and shown and hidden by each other's
// buttons; each reaches the profiles module through its mixin. Texts shown come from the
// interface's text table by key. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIFrame.h"

class FrameTextInput_c;

namespace mq {

class ModulePlayerProfiles_c;

class PlayersProfilesAccessMixin {
 public:
  PlayersProfilesAccessMixin();
  // The profiles in list order (none while the module holds none).
  int32_t ProfileCount() const;

  ModulePlayerProfiles_c* m_pProfiles = nullptr;
};

class UIMenuPlayers_c : public UIFrame_i, public PlayersProfilesAccessMixin {
 public:
  UIMenuPlayers_c();
  explicit UIMenuPlayers_c(UIFrameEmpty_t);
  bool OnCommand(const char* command) override;
  // The last player's name on its button; the menu background behind.
  void OnShow() override;
  void OnHide() override;
  void Update(double dt) override;

  bool m_bHasPlayers = false;
};

class UIMenuPlayerCreate_c : public UIFrame_i, public PlayersProfilesAccessMixin {
 public:
  UIMenuPlayerCreate_c();
  explicit UIMenuPlayerCreate_c(UIFrameEmpty_t);
  bool OnCommand(const char* command) override;
  // Proposes a free name; no cancel while there is no profile.
  void OnShow() override;
  // Escape is swallowed while no profile exists.
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;

  FrameTextInput_c* m_pName = nullptr;

 private:
  void Bind();
  void Accept();
};

class UIMenuPlayerMain_c : public UIFrame_i, public PlayersProfilesAccessMixin {
 public:
  UIMenuPlayerMain_c();
  explicit UIMenuPlayerMain_c(UIFrameEmpty_t);
  // Any command it does not know reseeds every named random generator and stays unhandled.
  bool OnCommand(const char* command) override;
  // The profile's name; continue only with a save.
  void OnShow() override;
  void OnHide() override;
};

// The characters a profile's name may hold: ASCII letters and digits, the underscore and the space.
bool ProfileNameCharAccepted(char c);
// The play screen of a running game, when its window state is the game's (0) or past the windows
// (above 12), goes to the menus' state 13 with its panels home and its minimap and clock shown.
void PlayScreenToMenus();
// Seeds the generators of the global list in order with s, s + 1, ... (s = the low 32 bits of the
// time-stamp counter XOR its high 32 bits).
void ReseedNamedGenerators();

}  // namespace mq
