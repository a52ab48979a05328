// ParticleFileTest.cpp -- particle files: the compiler's groups read back, older minors, names and
// malformed files.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "HXParticles/ParticleCommands.h"
#include "HXParticles/ParticleOperators.h"
#include "HXParticles/Particles_local.h"
#include "core/Serialize.h"
#include "tests/HXParticles/ParticleTestSupport.h"
#include "tools/ParticleFiles.h"

namespace {

using test::ParticleTest;

// Compiles particle scripts into files, frees the effects the compiler made and reads the files
// back, comparing the result with a snapshot, with per-version defaults or with a refusal.
// Effects, the name prefix and the callback lists are global, so the tests keep an order: compile,
// snapshot, free, rescan, read. Later tests load the demo media and follow the declaring and tool
// commands through their callbacks. This script is the common input: it declares main before child
// and gives main values that a lost or swapped field would change.
const char* const kScript =
    "particle_effect_declare main\n"
    "particle_effect_declare child\n"
    "particle_effect child\n"
    "particle_emissionrate 3\n"
    "particle_effect main\n"
    "particle_type 4\n"
    "particle_axis_type 2\n"
    "particle_layer 37\n"
    "particle_blend 1 5 6\n"
    "particle_emissionrate 0.5\n"
    "particle_emissionlimit 77\n"
    "particle_lifetime 90 4\n"
    "particle_restartrandtime 10 20\n"
    "particle_perlin_scale 1 2 3\n"
    "particle_perlin_speed 4 5 6\n"
    "particle_lightning_segments 3\n"
    "particle_lightning_width 0.5\n"
    "particle_lightning_scale 2\n"
    "particle_lightning_step 1\n"
    "particle_lightning_min_step 2\n"
    "particle_lightning_max_step 5\n"
    "particle_render_pos_jitter 0.25\n"
    "particle_render_boost 3\n"
    "particle_frames_dim 4\n"
    "particle_spawn_density 1.5\n"
    "particle_emission_radius 2.5\n"
    "particle_animation_start_frame 6\n"
    "particle_letter_spacing 0.125\n"
    "particle_random_alpha 0.2 0.8\n"
    "particle_effect_rotation 0.1 0.2 0.3 1234\n"
    "particle_effect_scaling 0\n"
    "particle_spawn_boxposition 1 2 3 4 5 6\n"
    "particle_spawn_texturestartframe 2 5\n"
    "particle_exec_randomspawn 0.5 1 2 child\n"
    "particle_exec_attachedspawn 0 10 child\n"
    "particle_exec_interpolation 1 2 3 4 5 6\n"
    "particle_collision_bounce 0 1 0\n";

class ParticleFileTest : public ParticleTest {
 protected:
  // Compiles the script into the scratch folder and forgets its effects, so that a read declares
  // them anew.
  void Compile(const std::string& file, uint32_t version = kParticleFileVersion,
               const char* script = kScript) {
    ASSERT_TRUE(ParticleCompileScript(script, m_sRoot + "/" + file, "", version));
    // The snapshot has to be taken before the effects are freed, as it copies from the live one.
    Snapshot();
    ParticleEffectFreeAll();
    Rescan();
  }
  void Snapshot() {
    // A script without an effect called main leaves the earlier snapshot in place. The copy is
    // shallow: once the effects are freed, references to other effects inside it dangle and must
    // not be followed.
    if (const Effect_t* main = ParticleEffectFind("main")) m_Main = *main;
  }
  Effect_t m_Main{};
};

TEST_F(ParticleFileTest, GroupRoundTripUnderAnEmptyPrefix) {
  ASSERT_TRUE(ParticleCompileScript(kScript, m_sRoot + "/fx.prt"));
  Snapshot();
  // Without this the names would still be taken, and the read could not be told from the effects
  // the compiler left.
  ParticleEffectFreeAll();
  Rescan();
  ParticleFileRecord_t* record = nullptr;
  {
    // Read as a particle file is read, but under the empty prefix.
    Readable_c stream(FileOpen("fx.prt"), kParticleFileVersion);
    ASSERT_TRUE(stream.Open());
    ParticleEffectGroup_t group;
    ASSERT_TRUE(ParticleEffectGroupTransfer(stream, group));
    stream.Close();
    ASSERT_EQ(group.m_iCount, 2);
    // Under the empty prefix the effects come back with exactly their declared names.
    EXPECT_EQ(group.m_pMainEffect, ParticleEffectFind("main"));
    EXPECT_EQ(group.m_afBoundsMin[0], -1.0f);
  }
  (void)record;
  const Effect_t* e = ParticleEffectFind("main");
  const Effect_t* child = ParticleEffectFind("child");
  ASSERT_NE(e, nullptr);
  ASSERT_NE(child, nullptr);
  // Indices follow the order of declaration, although the script fills in child first.
  EXPECT_EQ(e->m_iIndex, 0);
  EXPECT_EQ(child->m_iIndex, 1);
  EXPECT_EQ(child->m_fEmissionRate, 3.0f);
// Compares raw bytes, so one macro serves scalars and arrays, and floats have to match bit for
// bit.
#define SAME(field) EXPECT_EQ(std::memcmp(&e->field, &m_Main.field, sizeof(e->field)), 0) << #field
  SAME(m_iType);
  SAME(m_iAxisType);
  SAME(m_uLayer);
  SAME(m_aiBlend);
  SAME(m_fEmissionRate);
  SAME(m_iEmissionLimit);
  SAME(m_iLifetime);
  SAME(m_iDelay);
  SAME(m_iRestartTime);
  SAME(m_iRestartRandTime);
  SAME(m_afPerlinScale);
  SAME(m_afPerlinSpeed);
  SAME(m_iLightningSegments);
  SAME(m_fLightningWidth);
  SAME(m_fLightningScale);
  SAME(m_iLightningStep);
  SAME(m_iLightningMinStep);
  SAME(m_iLightningMaxStep);
  SAME(m_fJitter);
  SAME(m_iBoost);
  SAME(m_iFramesDim);
  SAME(m_fSpawnDensity);
  SAME(m_fEmissionRadius);
  SAME(m_iAnimationStartFrame);
  SAME(m_fLetterSpacing);
  SAME(m_afRandomAlpha);
  SAME(m_afRotation);
  SAME(m_iStartRotation);
  SAME(m_bScaling);
  SAME(m_iSpawnCount);
  SAME(m_iTickCount);
#undef SAME
  for (int i = 0; i < e->m_iSpawnCount; ++i) {
    // Operators are compared by pointer, which works because they do not go away with the effects.
    EXPECT_EQ(e->m_aSpawn[i].m_pOperator, m_Main.m_aSpawn[i].m_pOperator);
    // 48 bytes are twelve floats, so parameters the script did not set are compared too.
    EXPECT_EQ(std::memcmp(e->m_aSpawn[i].m_afParam, m_Main.m_aSpawn[i].m_afParam, 48), 0) << i;
  }
  // Checked against the child just read, since the snapshot's reference points at the freed one.
  EXPECT_EQ(e->m_aTick[0].m_pReference, child);
  EXPECT_EQ(std::memcmp(e->m_aTick[0].m_afParam, m_Main.m_aTick[0].m_afParam, 48), 0);
  // The interpolation's unread fourth slot travels; the bounce normal does not.
  EXPECT_EQ(e->m_aTick[2].m_afParam[5], 5.0f);
  EXPECT_EQ(e->m_aTick[3].m_afParam[1], 0.0f);
  // Shows that the normal was there when the script was compiled, so the 0 above comes from the
  // file.
  EXPECT_EQ(m_Main.m_aTick[3].m_afParam[1], 1.0f);
}

TEST_F(ParticleFileTest, RecordsArePrefixedCachedAndShared) {
  // Written in mixed case and asked for in lower case: the lookup ignores case, and the prefix of
  // the effect names is lower case.
  Compile("Sparks.PRT");
  ParticleFileRecord_t* record = ParticleAddRecord("sparks.prt");
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->m_pMainEffect->m_szName, "sparks.prtmain");
  EXPECT_NE(ParticleEffectFind("sparks.prtchild"), nullptr);
  EXPECT_EQ(record->m_pMainEffect->m_aTick[0].m_pReference, ParticleEffectFind("sparks.prtchild"));
  // A second request for the same file gives back the cached record and raises its count instead
  // of reading again.
  EXPECT_EQ(ParticleAddRecord("sparks.prt"), record);
  EXPECT_EQ(record->m_iRefCount, 2);
  // Loading sets the prefix for its own declarations and has to restore it, or later declarations
  // would land under this file's name.
  EXPECT_STREQ(ParticleGetNamePrefix(), "");

  // The same declared names in another file are other effects.
  ASSERT_TRUE(ParticleCompileScript(kScript, m_sRoot + "/other.prt"));
  // The compiler left main and child without a prefix. They are freed one by one because
  // ParticleEffectFreeAll would also free the effects that record still points to.
  ParticleEffectFree(ParticleEffectFind("main"));
  ParticleEffectFree(ParticleEffectFind("child"));
  Rescan();
  ParticleFileRecord_t* other = ParticleAddRecord("other.prt");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->m_pMainEffect, record->m_pMainEffect);

  Emitter_t* system = ParticleSystemCreate();
  EXPECT_EQ(ParticleSystemLoad(system, "other.prt"), other);
  EXPECT_EQ(system->m_pEffect, other->m_pMainEffect);
  // The second number of particle_lifetime 90 4 is the delay, so the system starts at age -4.
  EXPECT_EQ(system->m_iAge, -4);
  // A file that cannot be found gives null and leaves a trace with its name.
  EXPECT_EQ(ParticleSystemLoad(system, "missing.prt"), nullptr);
  EXPECT_STREQ(ParticleLastTrace(), "ParticleAddRecord: can't find particle file \"missing.prt\"");
  ParticleSystemFree(system, true);
}

TEST_F(ParticleFileTest, OlderMinorsGetTheirDefaults) {
  struct Case {
    // In the table a column changes at the first listed minor that stores the field: the axis at
    // 1, the limit at 2, the radius at 10. Minor 8 has a single restart time, which serves for
    // both values, so the random one is 10 there and 20 from 9 on.
    uint32_t minor;
    int axis, limit, boost, dims, restart, restartRand, startRotation;
    float jitter, radius, alphaMax;
    bool scaling;
  };
  // Below 2.15 the rotation, start rotation and scaling keep the effect's own (creation) values.
  const Case cases[] = {
      {0, 0, 2048, 1, 1, 0, 0, 0, 0.0f, 0.0f, 0.0f, true},
      {1, 2, 2048, 1, 1, 0, 0, 0, 0.0f, 0.0f, 0.0f, true},
      {2, 2, 77, 1, 1, 0, 0, 0, 0.0f, 0.0f, 0.0f, true},
      {6, 2, 77, 3, 4, 0, 0, 0, 0.25f, 0.0f, 0.0f, true},
      {8, 2, 77, 3, 4, 10, 10, 0, 0.25f, 0.0f, 0.0f, true},
      {9, 2, 77, 3, 4, 10, 20, 0, 0.25f, 0.0f, 0.0f, true},
      {10, 2, 77, 3, 4, 10, 20, 0, 0.25f, 2.5f, 0.0f, true},
      {14, 2, 77, 3, 4, 10, 20, 0, 0.25f, 2.5f, 0.8f, true},
      {15, 2, 77, 3, 4, 10, 20, 1234, 0.25f, 2.5f, 0.8f, true},
      {17, 2, 77, 3, 4, 10, 20, 1234, 0.25f, 2.5f, 0.8f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minor);
    // A file name per minor, since ParticleAddRecord would answer a known name from its cache.
    const std::string file = "v" + std::to_string(c.minor) + ".prt";
    // The major version is in the upper 16 bits: minor 15 gives 0x0002000F.
    Compile(file, 0x00020000 | c.minor);
    ParticleFileRecord_t* record = ParticleAddRecord(file.c_str());
    ASSERT_NE(record, nullptr);
    const Effect_t* e = record->m_pMainEffect;
    EXPECT_EQ(e->m_iAxisType, c.axis);
    EXPECT_EQ(e->m_iEmissionLimit, c.limit);
    EXPECT_EQ(e->m_iBoost, c.boost);
    EXPECT_EQ(e->m_iFramesDim, c.dims);
    EXPECT_EQ(e->m_iRestartTime, c.restart);
    EXPECT_EQ(e->m_iRestartRandTime, c.restartRand);
    EXPECT_EQ(e->m_iStartRotation, c.startRotation);
    EXPECT_EQ(e->m_fJitter, c.jitter);
    EXPECT_EQ(e->m_fEmissionRadius, c.radius);
    EXPECT_EQ(e->m_afRandomAlpha[1], c.alphaMax);
    // The script turns scaling off, so true means that the file did not carry it and the creation
    // value stayed.
    EXPECT_EQ(e->m_bScaling != 0, c.scaling);
    // The operator lists are complete in each of these versions, whatever else is left out.
    EXPECT_EQ(e->m_iSpawnCount, 2);
    EXPECT_EQ(e->m_iTickCount, 4);
  }
}

// Bytes of a compiled file with one field changed.
class ParticleFileBytes {
 public:
  explicit ParticleFileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk; a text mode translation would shift the
    // offsets.
    std::ifstream in(path, std::ios::binary);
    m_Bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Offset of the first u32 equal to value at or after start.
  size_t Find(uint32_t value, size_t start = 0) const {
    // Steps by single bytes, as fields need not be aligned. Adding 4 to i, rather than subtracting
    // it from the size, keeps the test right for fewer than four bytes.
    for (size_t i = start; i + 4 <= m_Bytes.size(); ++i)
      if (std::memcmp(&m_Bytes[i], &value, 4) == 0) return i;
    return std::string::npos;
  }
  // memcpy because the offset may be unaligned. The caller has to make sure that four bytes exist
  // at it.
  void Put(size_t at, uint32_t value) { std::memcpy(&m_Bytes[at], &value, 4); }
  void Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out.write(m_Bytes.data(), static_cast<std::streamsize>(m_Bytes.size()));
  }
  std::vector<char> m_Bytes;
};

TEST_F(ParticleFileTest, MalformedCountsAndCodesAreRefused) {
  const char* const script =
      "particle_effect_declare only\nparticle_effect only\nparticle_spawn_resetrotation\n"
      "particle_exec_timekill 7\n";
  Compile("good.prt", kParticleFileVersion, script);
  ParticleFileBytes good(m_sRoot + "/good.prt");
  const size_t declarations = 4 + 4 + 24;  // version, label, bounds
  // A search that starts at the expected offset returns that offset only if the value is right
  // there, so this confirms that the count of one declaration is at byte 32.
  ASSERT_EQ(good.Find(1, declarations), declarations);
  // An operator's code follows its four byte label, hence the + 4. The next search starts at the
  // spawn operator's code and so finds the label of the tick operator.
  const size_t spawnCode = good.Find(LabelHash("Update_t")) + 4;
  const size_t tickCode = good.Find(LabelHash("Update_t"), spawnCode) + 4;
  ASSERT_EQ(good.Find(14, spawnCode), spawnCode);
  // The values lie just past a limit, at zero or far out of range. spawnCode - 8 steps back over
  // the label and the count before it, so 33 there claims one operator more than the 32 a list
  // holds.
  const struct {
    size_t at;
    uint32_t value;
  } cases[] = {
      {declarations, 33}, {declarations, 0xFFFFFFFFu}, {spawnCode, 0},
      {spawnCode, 53},    {tickCode, 0x80000000u},     {spawnCode - 8, 33},  // the spawn count
  };
  int n = 0;
  for (const auto& c : cases) {
    // Starts from the good bytes each time, so a file has one wrong field and its refusal has one
    // cause.
    ParticleFileBytes bad = good;
    bad.Put(c.at, c.value);
    const std::string name = "bad" + std::to_string(n++) + ".prt";
    bad.Write(m_sRoot + "/" + name);
    Rescan();
    EXPECT_EQ(ParticleAddRecord(name.c_str()), nullptr) << name;
    // A refused effect holds only known operators within its lists.
    for (Effect_t* e = ParticleFirstEffect(); e; e = ParticleNextEffect(e)) {
      EXPECT_LE(e->m_iSpawnCount, 32);
      for (int i = 0; i < e->m_iSpawnCount; ++i) EXPECT_NE(UpdateCodeOf(e->m_aSpawn[i].m_pOperator), 0);
    }
  }
}

}  // namespace

namespace {

TEST_F(ParticleFileTest, DemoMediaLoads) {
  // Drops the scratch folder from the search path, so the demo files can come only from the media
  // folder.
  FileSystemClear();
  ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
  for (const ParticleDemoScript_t& demo : ParticleDemoScripts()) {
    ParticleFileRecord_t* record = ParticleAddRecord(demo.m_pFile);
    ASSERT_NE(record, nullptr) << demo.m_pFile;
    // The main effect's full name is the file name followed directly by the declared name.
    EXPECT_EQ(record->m_pMainEffect, ParticleEffectFind((std::string(demo.m_pFile) + demo.m_pMain).c_str()));
  }
  // The sparks' children are their own effect, referenced by the spawning operator.
  const Effect_t* sparks = ParticleEffectFind("sparks.prtsparks");
  ASSERT_NE(sparks, nullptr);
  EXPECT_EQ(sparks->m_aTick[1].m_pReference, ParticleEffectFind("sparks.prtsparkle"));
  Emitter_t* system = ParticleSystemCreate();
  ParticleSystemLoad(system, "sparks.prt");
  for (int i = 0; i < 60; ++i) Step();
  // The counts are kept per effect index; slot 1 rises only when particles of the second effect
  // are spawned.
  EXPECT_GT(system->m_aiEffectCounts[1], 0) << "sparks spawn children";
  ParticleSystemFree(system, true);
}

// One log for all listeners, so its order is the order in which the notifications came.
std::vector<std::string> g_Heard;
void HearName(const char* name) { g_Heard.push_back(name); }
// Adds the first and the last bound: 1 2 3 4 5 6 gives 1 + 6, logged as "7.000000", which fails if
// either end of the array is lost.
void HearBounds(const float* bounds) { g_Heard.push_back(std::to_string(bounds[0] + bounds[5])); }

// The declaring command tells its list about effects it made, not names already taken; the tool
// commands pass their arguments on; the module's shutdown empties every list.
TEST_F(ParticleFileTest, NotificationListsOfTheDeclaringAndToolCommands) {
  Callbacker_T<const char*>* const names[] = {&g_ParticleDeclareCallbacks, &g_ParticleToolMeshCallbacks,
                                              &g_ParticleToolAnimationCallbacks,
                                              &g_ParticleToolActivateCallbacks, &g_ParticleToolLockCallbacks};
  for (Callbacker_T<const char*>* list : names) list->Add(HearName);
  g_ParticleToolBoundsCallbacks.Add(HearBounds);
  // The log is global and may still hold entries from another test.
  g_Heard.clear();
  ParticleSetNamePrefix("Tool.prt");
  Run("particle_effect_declare flame\n"
      "particle_effect_declare flame\n"
      "particle_tool_bounds 1 2 3 4 5 6\n"
      "particle_tool_mesh crate.msh\n"
      "particle_tool_animation walk.bca\n"
      "particle_tool_cmd_0 flame\n"
      "particle_tool_cmd_1 flame");
  ParticleSetNamePrefix("");
  // Six entries for seven commands, as the second flame is already taken. Effect names arrive with
  // the lower case prefix, while the mesh and animation names are passed on as typed.
  EXPECT_EQ(g_Heard, (std::vector<std::string>{"tool.prtflame", "7.000000", "crate.msh", "walk.bca",
                                               "tool.prtflame", "tool.prtflame"}));
  GetModuleParticles()->Shutdown();
  for (Callbacker_T<const char*>* list : names) EXPECT_TRUE(list->IsEmpty());
  EXPECT_TRUE(g_ParticleToolBoundsCallbacks.IsEmpty());
  // The module is started again so that the test leaves it running, as it found it.
  ASSERT_TRUE(GetModuleParticles()->Init());
}

bool RenameWithSuffix(const char* taken, char* renamed64) {
  // "flame" stays refused, so the command must also leave a name alone the hook gives up on.
  if (std::strcmp(taken, "tool.prtflame") == 0) return false;
  // The suffix is the number of names heard so far, which makes it predictable: two names before
  // the first rename give #2, and that one being heard gives #3 for the next. snprintf cuts a
  // longer name to fit the 64 bytes.
  std::snprintf(renamed64, 64, "%s#%d", taken, static_cast<int>(g_Heard.size()));
  return true;
}

// A taken name gets an effect of its own only through the renaming hook, and the declared name
// becomes an alias of it; aliases go with their effect and with the module's shutdown.
TEST_F(ParticleFileTest, DeclaringATakenNameThroughTheRenamingHook) {
  g_ParticleDeclareCallbacks.Add(HearName);
  g_Heard.clear();
  ParticleSetNamePrefix("Tool.prt");
  Run("particle_effect_declare smoke\nparticle_effect_declare flame\nparticle_effect_declare smoke");
  EXPECT_EQ(ParticleEffectCount(), 2);  // no hook: a taken name is left alone
  EXPECT_EQ(ParticleDeclaredNameFind("tool.prtsmoke"), nullptr);

  g_pParticleRenameHook = RenameWithSuffix;
  Run("particle_effect_declare smoke\n"    // renamed to tool.prtsmoke#2
      "particle_effect_declare smoke\n"    // renamed to tool.prtsmoke#3, the newer alias
      "particle_effect_declare flame\n");  // the hook declines
  ParticleSetNamePrefix("");
  // The declined flame adds no entry, and the renamed effects are reported under their new names,
  // not under the declared one.
  EXPECT_EQ(g_Heard, (std::vector<std::string>{"tool.prtsmoke", "tool.prtflame", "tool.prtsmoke#2",
                                               "tool.prtsmoke#3"}));
  Effect_t* second = ParticleEffectFind("tool.prtsmoke#2");
  Effect_t* third = ParticleEffectFind("tool.prtsmoke#3");
  ASSERT_TRUE(second && third);
  // The first smoke keeps its name and its effect; the rename makes another one beside it.
  EXPECT_NE(second, ParticleEffectFind("tool.prtsmoke"));
  EXPECT_EQ(third->m_iEmissionLimit, 2048);  // made with the creation defaults
  // Two aliases exist for this name by now, and the newer one is found.
  EXPECT_EQ(ParticleDeclaredNameFind("tool.prtsmoke"), third);
  EXPECT_EQ(ParticleDeclaredNameFind("tool.prtflame"), nullptr);

  ParticleEffectFree(third);  // the older alias is found again, never a freed effect
  EXPECT_EQ(ParticleDeclaredNameFind("tool.prtsmoke"), second);

  GetModuleParticles()->Shutdown();
  // Shutdown also removes the hook, so a later declaration of a taken name is left alone again.
  EXPECT_EQ(g_pParticleRenameHook, nullptr);
  EXPECT_EQ(ParticleDeclaredNameFind("tool.prtsmoke"), nullptr);
  ASSERT_TRUE(GetModuleParticles()->Init());
}

}  // namespace
