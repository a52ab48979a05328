// GameTimeTrackers.h -- the game's timed trackers: the view and screen fades, the input blocks,
// the watch and the minimap's hiding.
//
// One set for the process. The trackers' timed work is still to come: each records what it was
// asked, and the block trackers are idle until one is started. Main thread only.
#pragma once
#include <cstdint>

class GameTimeTrackers_c {
 public:
  // Starts the fade-screen tracker with its two values.
  void StartScreenFade(double first, double second);
  bool IsInputBlockIdle() const { return m_iInputBlocks == 0; }
  bool IsExtendedInputBlockIdle() const { return m_iExtendedInputBlocks == 0; }

  int32_t m_iInputBlocks = 0;
  int32_t m_iExtendedInputBlocks = 0;
  int32_t m_iScreenFades = 0;
  double m_adLastScreenFade[2] = {};
};

GameTimeTrackers_c* GetGameTimeTrackers();

// A timed full-screen fade queued: in, hold and out seconds.
struct ScreenFade_t {
  double m_dIn, m_dHold, m_dOut;
};
void AddScreenFade(double in, double hold, double out);
// The fades queued so far and the last of them.
int32_t ScreenFadeCount();
ScreenFade_t LastScreenFade();
void ScreenFadesReset();
