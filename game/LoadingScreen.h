// LoadingScreen.h -- the loading screen and the progress that long loads report to it.
//
// The progress has four passes, each with a weight, a step (the share one report adds, which the
// reporting code sets to 1 / its number of steps before it starts) and a done share; the total is
// the weighted sum, kept within 0..1. Pass 0 is the level generation, 1 the characters and items
// prepared at the game's start, 2 the map's scene effects, 3 unused. A first map load weighs
// them 0.5, 0.4, 0.1, 0.1, a map change 1.0, 0.4, 0.1, 0.1.
//
// The loading screen (UIGameLoading_c, "mq_loading.ui") shows the total as the visible range of
// its progress picture over the map's load picture; once the game is ready it shows its
// "readytoplay" objects and waits for a click or a key, which starts play. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIFrame.h"

class FramePicture_c;
class FrameMesh_c;
class FrameObject_c;

constexpr int32_t kLoadingPasses = 4;

struct LoadingProgress_t {
  float m_afWeight[kLoadingPasses];
  float m_afStep[kLoadingPasses];
  float m_afDone[kLoadingPasses];
  float m_fTotal;
  // The engine clock's time of the last redraw; below 0 before the first report.
  double m_dLastRedraw;
};
LoadingProgress_t& LoadingProgress();

// The weights the set's creation gives (0.4 for the generation, as nothing loads yet).
constexpr float kLoadingWeightsAtStart[kLoadingPasses] = {0.4f, 0.4f, 0.1f, 0.1f};
// Steps, done shares and the total 0, and the weights of a first map load or of a map change.
void LoadingProgressReset(bool mapChange);
void LoadingProgressSetWeights(const float (&weights)[kLoadingPasses]);
// The step of the pass's reports (1 / its number of steps); a pass outside 0..3 is ignored.
void LoadingProgressSetStep(int32_t pass, float step);

namespace UIMenu_c {
// One step of a long load, reported while the loading screen is shown: the pass's done share and
// the total grow by its step ("UIMenu_c::LoadingRender: pass %i overflowed. is code ok?" once a
// pass is done more than whole), the progress picture shows the total, and the screen is drawn
// again at most 30 times a second (the first report only takes the time). A pass outside 0..3,
// or no loading screen shown, changes nothing.
void LoadingRender(int32_t pass);
}  // namespace UIMenu_c

class UIGameLoading_c : public UIFrame_i {
 public:
  // Built from the layout; its objects are found by name, and any it lacks is left out.
  explicit UIGameLoading_c(const char* layout);
  // An empty window of the loading screen's name (media without its layout).
  explicit UIGameLoading_c(UIFrameEmpty_t);

  // Shows or hides the screen; showing also makes it not ready.
  void ShowLoading(bool show);
  // Not ready: the ready objects hidden, the progress shown, the gear turning, pending input
  // cleared, no countdown. Ready: the countdown of 0.2 s starts, at whose end the ready objects
  // show, pending input is cleared, the progress hides, the gear stops, "sound_ready" plays and
  // the cursor shows.
  void SetReady(bool ready);
  bool IsReady() const;

  void Update(double dt) override;
  // The background fader goes, the cursor hides and the progress starts from nothing.
  void OnShow() override;
  // The cursor shows (with the interface's cursor kind while windowed).
  void OnHide() override;
  // While ready, a click on the screen or a key going down starts play (client state 4).
  bool OnCommand(const char* objectName) override;
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;
  // A press the screen took hands the mouse capture back to the frame engine.
  void OnMouseDown(bool consumed) override;

  FramePicture_c* m_pProgress = nullptr;
  FramePicture_c* m_pBackground = nullptr;
  FrameObject_c* m_pReady = nullptr;
  FrameObject_c* m_pReadyBack = nullptr;
  FrameMesh_c* m_pGear = nullptr;
  double m_dReadyCountdown = 0.0;
  // Set when the countdown ends; what "readytoplay" shows (a screen without it is ready as well).
  bool m_bReady = false;
  // The gear's turn in degrees a second.
  float m_fGearSpeed = 0.0f;

 private:
  void FindObjects();
  // True while "readytoplay" shows.
  bool ReadyShown() const;
  void StartPlay();
};

// The loading picture of the pending game path's map: the map's row of "maps.csv" names its load
// pictures; the current profile's counter of the map's row steps through them (1, 2, ..., the
// count, then 1 again) and the background picture shows that one. A counter at or past the count
// (a damaged profile) starts again at 1; a row outside the profile's 128 counters shows the first
// picture and keeps no count.
void ChooseLoadingPicture(UIGameLoading_c* loading);
