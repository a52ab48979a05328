// LandGenerate.h -- the landscape generation a level script describes: the land effects its
// commands make, the list that owns them, the passes that run them and the driver around them.
//
// A level script only records: each creating command sets an effect up from its arguments and
// appends it, and the effect runs later, pass by pass, when the level is built (LandGenerate). The
// land grid exists while the generation runs. Main thread only.
#pragma once
#include <cstdint>

class ConArgs_c;

// One step of the generator, made by a level command and owned by the effect list. It is a virtual
// base of the mesh and building effects: the driver reaches their other parts by dynamic_cast.
class LandEffect_c {
 public:
  // Origins and regions run in every pass at their place in the list; every other effect runs in
  // its own pass.
  enum Kind_e : uint8_t { KIND_EFFECT, KIND_ORIGIN, KIND_REGION };

  virtual ~LandEffect_c() = default;
  // Runs the effect on the current world.
  virtual void Exec() = 0;
  // Reads the creating command's arguments (random ones are drawn now).
  virtual void Setup(const ConArgs_c& args) = 0;
  // Before the passes, in list order: an origin joins its origin group.
  virtual void JoinOriginGroup() {}
  // Before the passes, in list order after the groups are joined: an origin draws its slot and
  // point, a region its angle and seed.
  virtual void PrepareGeneration() {}

  int32_t m_iPass = 0;
  bool m_bGameplay = false;
  Kind_e m_eKind = KIND_EFFECT;
};

class LandGameCharacter_c;
class LandRoadLink_c;
class LandRoadPoint_c;

// The effect the last creating command made (null at start, after "landscape_main", after
// "landscape_object_is_gameplay_object" and once the list is cleared); the modifiers act on it.
extern LandEffect_c* g_pLastLandEffect;
// The last game character made; forgotten as the last effect is by "landscape_main" and the clear.
extern LandGameCharacter_c* g_pLastLandGameCharacter;
// The last road link and road point set up; forgotten once the list is cleared.
extern LandRoadLink_c* g_pLastRoadLink;
extern LandRoadPoint_c* g_pLastRoadPoint;

constexpr int kLandPasses = 10;
// The passes in the order they run ("landscape_main_pass_order"); 0 to 9 at first. A pass listed
// twice runs twice.
extern int32_t g_aiLandPassOrder[kLandPasses];
// The pass that runs.
extern int32_t g_iLandCurrentPass;
// The loading screen's share of one effect: 1 / the effects counted, 0 for none.
extern float g_fLandGenerateProgressStep;

// Appends the effect at the list's end; the list owns it from now on.
void LandEffectListAdd(LandEffect_c* effect);
// Deletes every effect of the list and forgets every pointer to one (the last effect, game
// character, road link and road point), so a modifier after the generation touches nothing freed.
void LandEffectListClear();
int32_t LandEffectListCount();

// The generation: false without a current world (the list unchanged). Otherwise: the land grid is
// made; the origins join their groups; the origins and regions draw their set-up in list order and
// every other effect is counted for the progress step; then for each entry of the pass order
// (steep land marked with the land description's angle alone at pass 6; the road network finished
// and pending road meshes built at pass 7) the whole list is walked: origins and regions run at
// their place, any other effect when its pass is the current one (the loading screen moves on and
// is drawn after it); from the first visit of pass 6 on, every building effect applies its records;
// after each effect the idle callbacks run (unless already running) and the network logs drain.
// Then steep land is marked once more, now also within what walkers climb, the contents the
// building scripts queued are placed, the land grid goes and the list is cleared; true.
bool LandGenerate();
// The level builder's closing steps once the level is generated: what a failed generation left
// queued goes, and the building under construction is forgotten.
void LevelBuilderClose();

// The polar angle table of the level's regions: entry (row r, column c) of 512 x 512 is
// atan2 (r - 256, c - 256); filled when the land module starts.
constexpr int kLandAngleTableSide = 512;
void LandRegionInit();
// The noise tables the level's shapes and materials read, as the land module builds them at its
// start: the runtime's generator seeded with 0 and the tables built from the noise generator's
// first state. Every other build of the tables (the noise module's start, a test's) continues
// that generator and gives other tables, so the same seed would give another land after it.
void LandNoiseTablesBuild();
float LandAngleAt(int32_t row, int32_t column);
