// ModuleGameTimeTrackers.h -- the timed screen effects: shows, server messages and a few windows
// schedule a fade of the view, a fade of the background fader, a block of the player's input, an
// extra control block, a watch of a character through its own camera and the hiding of the HUD
// for later moments.
//
// The module owns one set of six trackers (TimeTracker.h) from its start to its stop; without it
// started, GetGameTimeTrackers is null and adding does nothing. Its update advances every tracker
// in index order, paused while the game's pause counter is above 0 (then only entries added to
// run while paused advance). A map unload finishes every pending entry, so a pending end of a
// block still runs, and then clears. Main thread only.
#pragma once
#include <cstdint>

#include "core/Module.h"
#include "game/TimeTracker.h"

class NPC_c;

// 0: the view fades to the colour (red, green, blue, alpha 0..1) and the opacity over the time.
struct FadeViewData_s : TimeTrackerData_s {
  double m_dFadeTime;
  float m_afColour[4];
  float m_fOpacity;
  void Fire();
};
// 1: the background fader fades to the opacity (0..255) over the time.
struct FadeScreenData_s : TimeTrackerData_s {
  double m_dFadeTime;
  uint32_t m_uOpacity;
  void Fire();
};
// 2: the input block (both counters) rises or falls; the controls' hover switches are off while
// it blocks.
struct BlockData_s : TimeTrackerData_s {
  uint8_t m_bOn;
  void Fire();
};
// 3: the controls' extra block flag.
struct ExBlockData_s : TimeTrackerData_s {
  uint8_t m_bOn;
  void Fire();
};
// 4: the watch of a character begins or ends; the entry holds a reference to the character until
// it is freed.
struct WatchData_s {
  NPC_c* m_pCharacter;
  uint8_t m_bOn;
  void Fire();
  void Retain();
  void Release();
};
// 5: the HUD panels go to their anchors and the minimap and clock hide, or all come back.
struct MinimapHideData_s : TimeTrackerData_s {
  uint8_t m_bHide;
  void Fire();
};

class GameTimeTrackers_c {
 public:
  TimeTracker_T<FadeViewData_s> m_FadeView;
  TimeTracker_T<FadeScreenData_s> m_FadeScreen;
  TimeTracker_T<BlockData_s> m_Block;
  TimeTracker_T<ExBlockData_s> m_ExBlock;
  TimeTracker_T<WatchData_s> m_Watch;
  TimeTracker_T<MinimapHideData_s> m_MinimapHide;

  void Update(double dt, bool paused);
  // For each tracker in index order: Finish, then Clear.
  void ClearAll();
};

class ModuleGameTimeTrackers_c : public Module_c {
 public:
  constexpr ModuleGameTimeTrackers_c() : Module_c("ModuleGameTimeTrackers_c") {}
  bool Init() override;
  void Shutdown() override;
  void Update(double seconds) override;
};

ModuleGameTimeTrackers_c* GetModuleGameTimeTrackers();
// The set while the module runs, else null.
GameTimeTrackers_c* GetGameTimeTrackers();

// Every pending entry's action runs, then every tracker is empty (a map unload, the stop).
void ClearTimeTrackers();
// A full-screen fade of the background with the input and controls blocked while it is dark and
// the HUD hidden until it has faded back: in, hold and out in seconds.
void AddScreenFade(double fadeIn, double hold, double fadeOut);
// The controls' switch after the delay: on takes the controls from the player (the extra block).
void AddControlSwitch(bool on, double delay);
// The watch of the character begins (on) or ends after the delay.
void AddWatch(NPC_c* character, bool on, double delay);
// A view fade to the colour (red, green, blue, alpha 0..1) and opacity over the fade time, after
// the delay (a delay of 0 fires on the next update).
void AddViewFade(const float colour[4], float opacity, double fadeTime, double delay);
// A background fade to the opacity over the fade time, after the delay.
void AddBackgroundFade(uint32_t opacity, double fadeTime, double delay, bool runWhilePaused);
// Whether the block and the extra block trackers wait for nothing.
bool TimeTrackerBlocksIdle();

// The colour as alpha, red, green, blue bytes: 1 or more is 255, 0 or less (or not a number) 0,
// else channel x 255 + 0.5 cut.
uint32_t PackFadeColour(const float colour[4]);
