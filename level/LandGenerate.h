// LandGenerate.h -- the landscape generation a level script describes: the list of land effects its
// commands make, the passes that run them, and the steps around them.
//
// A level script only records: each creating command appends an effect, which runs later, pass by
// pass, when the level is built (LandscapeGenerate). The land grid exists while the generation
// runs. Main thread only.
#pragma once
#include <cstdint>

// One step of the generator, made by a level command and owned by the effect list.
class LandEffect_c {
 public:
  virtual ~LandEffect_c() = default;
  // Runs the effect on the current world.
  virtual void Exec() = 0;

  int32_t m_iPass = 0;
  bool m_bGameplay = false;
};

constexpr int kLandPasses = 10;
// The passes in the order they run ("landscape_main_pass_order"); 0 to 9 at first.
extern int32_t g_aiLandPassOrder[kLandPasses];
// The pass that runs.
extern int32_t g_iLandCurrentPass;

// Appends the effect at the list's end; the list owns it from now on.
void LandEffectListAdd(LandEffect_c* effect);
// Deletes every effect of the list.
void LandEffectListClear();
int32_t LandEffectListCount();

// The loading screen's side of the generation: told how many effects will run before the first,
// then once after each effect that ran. A null entry tells no one.
struct LandProgressLinks_t {
  void (*m_pfnBegin)(int32_t effects);
  void (*m_pfnStep)();
};
extern LandProgressLinks_t g_LandProgressLinks;

// The generation: false without a current world (the list unchanged). Otherwise the land grid is
// made, each pass of the pass order runs the effects of its number in list order (steep land is
// marked at pass 6 with the land description's angle alone; the progress hears of each effect),
// steep land is marked once more, now
// also within what walkers climb, the land grid goes and the list is cleared; true.
bool LandscapeGenerate();
// The level builder's closing steps once the level is generated: what a failed generation left
// queued goes, and the building under construction is forgotten.
void LevelBuilderClose();

// The polar angle table of the level's regions: entry (row r, column c) of 512 x 512 is
// atan2 (r - 256, c - 256); filled when the land module starts.
constexpr int kLandAngleTableSide = 512;
void LandRegionInit();
float LandAngleAt(int32_t row, int32_t column);
