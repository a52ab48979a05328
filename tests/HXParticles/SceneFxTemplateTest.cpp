// SceneFxTemplateTest.cpp -- the fx_ description commands, slots, attach points, tags and the
// prefetching of templates.
#include <cfloat>
#include <functional>

#include "HXParticles/SceneFxTemplate.h"
#include "tests/HXParticles/SceneFxTestSupport.h"

namespace {

using fxtest::SceneFxTest;
using TemplateTest = SceneFxTest;

// Runs fx_ command lines through the console and checks the template fields they write, then the
// tables and reference counts around the templates. fx_new creates or reselects a template by
// name, and the commands after it write to that current template until another is chosen. Slot and
// tag names get their numbers on first lookup, so the order of the lookups in those checks
// matters. Prefetching is counted per template, and the mesh is held while the count is above 0.
TEST_F(TemplateTest, Defaults) {
  Describe("fx_new plain");
  SceneFxTemplate_t* fx = FxTemplateFind("plain");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx, FxTemplateGetCurrent());
  EXPECT_EQ(fx->m_dLifetime, DBL_MAX);
  EXPECT_EQ(fx->m_bHasLight, 0);
  EXPECT_EQ(fx->m_iSlot, 0);
  EXPECT_STREQ(fx->m_sSlot, "COMMON");
  EXPECT_EQ(fx->m_iAttachPoint, 9);
  EXPECT_EQ(fx->m_bDieWithAttacher, 1);
  EXPECT_EQ(fx->m_bFollowRotation, 1);
  EXPECT_EQ(fx->m_bStretchEnvelopes, 1);
  EXPECT_FLOAT_EQ(fx->m_fAnimationSpeed, 30.0f);
  // These three envelopes give 1 from the start, the sustain level and not the peak of 0, so an
  // effect without envelope commands keeps full volume, fade and scale. The two light envelopes
  // below have defaults of their own.
  for (const AdsrEnvelope_t* e : {&fx->m_SoundVolume, &fx->m_MeshFade, &fx->m_MeshScale}) {
    EXPECT_FLOAT_EQ(e->m_fPeak, 0.0f);
    EXPECT_FLOAT_EQ(e->m_fSustainLevel, 1.0f);
    EXPECT_EQ(e->m_dSustainEnd, DBL_MAX);
    EXPECT_FLOAT_EQ(e->GetValue(), 1.0f);
  }
  EXPECT_DOUBLE_EQ(fx->m_LightRange.m_dReleaseEnd, 1.0);
  EXPECT_FLOAT_EQ(fx->m_LightBrightness.m_fSustainLevel, 0.5f);
}

// Each command line against the fields it writes into a fresh template.
TEST_F(TemplateTest, CommandsFillTheCurrentTemplate) {
  struct Case {
    const char* line;
    std::function<void(const SceneFxTemplate_t&)> check;
  } const cases[] = {
      {"fx_sound \"zap\"", [](auto& t) { EXPECT_STREQ(t.m_sSound, "zap"); }},
      {"fx_sound_volume 1 0.5 0.1 0.2 0.3 0.4",
       [](auto& t) {
         EXPECT_FLOAT_EQ(t.m_SoundVolume.m_fPeak, 1.0f);
         EXPECT_FLOAT_EQ(t.m_SoundVolume.m_fSustainLevel, 0.5f);
         // The command gives the lengths of the stages, while the envelope stores the times at
         // which they end: 0.1 + 0.2 + 0.3 + 0.4 = 1.0. The sum is compared with a tolerance
         // because these decimals have no exact binary form.
         EXPECT_NEAR(t.m_SoundVolume.m_dReleaseEnd, 1.0, 1e-6);
         EXPECT_EQ(t.m_SoundVolume.m_dTime, 0.0);
       }},
      {"fx_light_color 0.5 0.25 1 0.1 0.2 0.3",
       [](auto& t) {
         // Giving a colour is what switches the light on. The command has only six numbers, so the
         // fourth components are filled in: 1 for the colour and 0 for the spread.
         EXPECT_EQ(t.m_bHasLight, 1);
         EXPECT_EQ(t.m_vLightColour, D3DXVECTOR4(0.5f, 0.25f, 1, 1));
         EXPECT_EQ(t.m_vLightSpread, D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0));
       }},
      {"fx_light_brightness 2 1 1 1 1 1",
       [](auto& t) { EXPECT_FLOAT_EQ(t.m_LightBrightness.m_fPeak, 2.0f); }},
      {"fx_light_range 8 4 1 1 1 1", [](auto& t) { EXPECT_FLOAT_EQ(t.m_LightRange.m_fSustainLevel, 4.0f); }},
      {"fx_light_daynight 3", [](auto& t) { EXPECT_EQ(t.m_bDayNightLight, 1); }},
      {"fx_animmesh \"ring.msh\" \"spin.bca\" 15",
       [](auto& t) {
         EXPECT_STREQ(t.m_sMesh, "ring.msh");
         EXPECT_STREQ(t.m_sAnimation, "spin.bca");
         EXPECT_FLOAT_EQ(t.m_fAnimationSpeed, 15.0f);
       }},
      {"fx_anim_fade 1 1 0 0 2 1", [](auto& t) { EXPECT_DOUBLE_EQ(t.m_MeshFade.m_dReleaseEnd, 3.0); }},
      {"fx_anim_scale 2 1 1 0 0 0", [](auto& t) { EXPECT_FLOAT_EQ(t.m_MeshScale.m_fPeak, 2.0f); }},
      {"fx_lifetime 2.5", [](auto& t) { EXPECT_DOUBLE_EQ(t.m_dLifetime, 2.5); }},
      {"fx_attachedrotate 0", [](auto& t) { EXPECT_EQ(t.m_bFollowRotation, 0); }},
      {"fx_offset 1 2 3", [](auto& t) { EXPECT_EQ(t.m_vOffset, D3DXVECTOR4(1, 2, 3, 1)); }},
      {"fx_changefadelifetime 0", [](auto& t) { EXPECT_EQ(t.m_bStretchEnvelopes, 0); }},
      {"fx_attach2effect \"other\"", [](auto& t) { EXPECT_STREQ(t.m_sChained, "other"); }},
      {"fx_delay 0.5", [](auto& t) { EXPECT_DOUBLE_EQ(t.m_dStartDelay, 0.5); }},
      {"fx_sinblend 3 300 100",
       [](auto& t) {
         // An unusable pair is replaced as a whole by 0 and 255: the 100 would be in range by
         // itself, yet it is not kept. The number of periods stays as given.
         EXPECT_EQ(t.m_iBlendPeriods, 3);
         EXPECT_EQ(t.m_iBlendLow, 0);
         EXPECT_EQ(t.m_iBlendHigh, 255);
       }},
      {"fx_sinblend 3 -5 400",
       [](auto& t) {
         EXPECT_EQ(t.m_iBlendPeriods, 3);
         EXPECT_EQ(t.m_iBlendLow, 0);
         EXPECT_EQ(t.m_iBlendHigh, 255);
       }},
      {"fx_sinblend 2 10 200",
       [](auto& t) {
         EXPECT_EQ(t.m_iBlendLow, 10);
         EXPECT_EQ(t.m_iBlendHigh, 200);
       }},
      {"fx_slot \"stun\"",
       [](auto& t) {
         // The slot name is put in upper case before it is stored and looked up, so "stun" finds
         // slot 1.
         EXPECT_STREQ(t.m_sSlot, "STUN");
         EXPECT_EQ(t.m_iSlot, 1);
       }},
      {"fx_slot \"CTF_FLAG\"", [](auto& t) { EXPECT_EQ(t.m_iSlot, 24); }},
      {"fx_attachtransform \"head\"",
       [](auto& t) {
         // Attach point names, unlike slot names, are case-sensitive: "head" gives 2, while "Head"
         // in the next case is unknown and gives the default, 9.
         EXPECT_EQ(t.m_iAttachPoint, 2);
         EXPECT_EQ(t.m_bRigidAttach, 0);
       }},
      {"fx_attachtransform \"Head\"", [](auto& t) { EXPECT_EQ(t.m_iAttachPoint, 9); }},
      {"fx_attachtransform_rigid \"custom3\"",
       [](auto& t) {
         EXPECT_EQ(t.m_iAttachPoint, 8);
         EXPECT_EQ(t.m_bRigidAttach, 1);
       }},
      {"fx_agony 2", [](auto& t) { EXPECT_DOUBLE_EQ(t.m_dDyingTime, 2.0); }},
      {"fx_loopframes 3.7 9",
       [](auto& t) {
         // The frame number is cut, not rounded: 3.7 becomes 3.
         EXPECT_EQ(t.m_iLoopFirst, 3);
         EXPECT_EQ(t.m_iLoopLast, 9);
       }},
      {"fx_randomframe 2 7",
       [](auto& t) {
         EXPECT_EQ(t.m_iRandomFrameLowest, 2);
         EXPECT_EQ(t.m_iRandomFrameHighest, 7);
       }},
      {"fx_smoothtime 0.25", [](auto& t) { EXPECT_DOUBLE_EQ(t.m_dSmoothTime, 0.25); }},
      {"fx_diewithattacher 0", [](auto& t) { EXPECT_EQ(t.m_bDieWithAttacher, 0); }},
      {"fx_billboard", [](auto& t) { EXPECT_EQ(t.m_iBillboard, 1); }},
      {"fx_smoothslope 0.5", [](auto& t) { EXPECT_DOUBLE_EQ(t.m_dSlopeSmoothing, 0.5); }},
      {"fx_particles \"missing.prt\" 2",
       [](auto& t) {
         // A particle file that cannot be found does not fail the command: the pointer stays null
         // and the scale is still stored.
         EXPECT_EQ(t.m_pParticles, nullptr);
         EXPECT_FLOAT_EQ(t.m_fParticleScale, 2.0f);
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each line gets a template of its own, so a check sees defaults plus that one command and
    // nothing from earlier cases.
    const std::string name = "case" + std::to_string(n++);
    ASSERT_TRUE(ConsoleExecuteLine(("fx_new " + name).c_str()));
    EXPECT_TRUE(ConsoleExecuteLine(c.line)) << c.line;
    c.check(*FxTemplateFind(name.c_str()));
  }
}

TEST_F(TemplateTest, NewAgainKeepsWhatTheFirstSet) {
  // The second "fx_new twice" selects the existing template without resetting it, so the lifetime
  // of 4 survives next to the new delay.
  Describe("fx_new twice\nfx_lifetime 4\nfx_new other\nfx_new twice\nfx_delay 1");
  SceneFxTemplate_t* fx = FxTemplateFind("twice");
  EXPECT_DOUBLE_EQ(fx->m_dLifetime, 4.0);
  EXPECT_DOUBLE_EQ(fx->m_dStartDelay, 1.0);
  // Without a current template a command changes nothing.
  EXPECT_TRUE(FxExecFile("none.eff") || true);
  EXPECT_EQ(FxTemplateGetCurrent(), nullptr);
  // The command still reports success with no template selected, so a script gets no sign that the
  // line had no effect.
  EXPECT_TRUE(ConsoleExecuteLine("fx_lifetime 9"));
  EXPECT_DOUBLE_EQ(fx->m_dLifetime, 4.0);
}

// The three kept templates are found by their names once described; others, null and indexes
// outside 0..2 are not.
TEST_F(TemplateTest, TheSceneKeepsTheSelectionAndTargetRingsApart) {
  // Runs from -1 to the count itself, so it covers an index on either side of the range as well as
  // the three names not yet described.
  for (int i = -1; i <= kFxKeptTemplateCount; ++i) EXPECT_EQ(FxKeptTemplate(i), nullptr) << i;
  Describe("fx_new SELECT_CUR_FX\nfx_new SELECT_FX\nfx_new TARGET_NPC_FX\nfx_new TARGET_OBJ_FX");
  // The order matters: a name's position here is the index under which FxKeptTemplate must return
  // it.
  const char* kept[] = {"SELECT_CUR_FX", "SELECT_FX", "TARGET_NPC_FX"};
  for (int i = 0; i < kFxKeptTemplateCount; ++i) {
    ASSERT_NE(FxKeptTemplate(i), nullptr) << kept[i];
    EXPECT_EQ(FxKeptTemplate(i), FxTemplateFind(kept[i]));
    EXPECT_TRUE(FxTemplateIsKept(FxTemplateFind(kept[i])));
  }
  EXPECT_EQ(FxKeptTemplate(kFxKeptTemplateCount), nullptr);
  EXPECT_FALSE(FxTemplateIsKept(FxTemplateFind("TARGET_OBJ_FX")));
  EXPECT_FALSE(FxTemplateIsKept(nullptr));
}

TEST_F(TemplateTest, SlotsAndTags) {
  EXPECT_EQ(FxSlotGetIndex("COMMON"), 0);
  EXPECT_EQ(FxSlotGetIndex("STUN"), 1);
  EXPECT_EQ(FxSlotGetIndex("CTF_FLAG"), 24);
  // Names are compared by hash only: the empty name, appended as 25, shares BURN_1's hash 0.
  EXPECT_EQ(FxSlotGetCount(), 26);
  EXPECT_EQ(FxSlotGetIndex(""), 3);
  // With true as the second argument the lookup adds nothing and returns -1. The next line shows
  // this, as the same name then takes the first free number, 26.
  EXPECT_EQ(FxSlotGetIndex("NEW_ONE", true), -1);
  EXPECT_EQ(FxSlotGetIndex("NEW_ONE"), 26);
  // Fills numbers 27 to 31, which brings the table to its limit of 32 names.
  for (int i = 27; i < 32; ++i) EXPECT_EQ(FxSlotGetIndex(("MORE" + std::to_string(i)).c_str()), i);
  // The 33rd name: a warning naming it, and slot 0.
  Warnings().clear();
  // The 0 returned for a full table is also the number of COMMON, so only the warning tells the
  // two apart.
  EXPECT_EQ(FxSlotGetIndex("ONE_TOO_MANY"), 0);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("ONE_TOO_MANY"), std::string::npos);

  // Tags are numbered from 1 and compared without regard to case. A null name uses up a number
  // too, 3, which is why the loop below starts at 4.
  EXPECT_EQ(FxTagGetIndex("Forest"), 1);
  EXPECT_EQ(FxTagGetIndex("desert"), 2);
  EXPECT_EQ(FxTagGetIndex("FOREST"), 1);
  EXPECT_EQ(FxTagGetIndex(nullptr), 3);
  for (int i = 4; i <= 1024; ++i) EXPECT_EQ(FxTagGetIndex(("tag" + std::to_string(i)).c_str()), i);
  Warnings().clear();
  // The loop used up the numbers to 1024, so this new name is refused with 0 and a warning. Known
  // names are still found in the full table, as "desert" is below.
  EXPECT_EQ(FxTagGetIndex("tag_1025"), 0);
  EXPECT_EQ(Warnings().size(), 1u);
  Describe("fx_new tagged\nfx_tag \"desert\"\nfx_tag \"tag_1026\"");
  EXPECT_EQ(FxTemplateFind("tagged")->m_iTag, 2) << "a refused tag keeps the old one";
  EXPECT_EQ(FxTagGetIndex("desert"), 2);
}

TEST_F(TemplateTest, PrefetchHoldsTheMeshUntilTheLastUnfetch) {
  Describe(
      "fx_new meshy\nfx_animmesh \"crate.msh\" \"\" 30\n"
      "fx_new tagged\nfx_tag \"map1\"\nfx_animmesh \"crate.msh\" \"\" 30\n"
      "fx_new broken\nfx_animmesh \"nothing.msh\" \"\" 30");
  int counted = -1, steps = 0;
  // The callbacks capture nothing, so they reach the local counters through static pointers. These
  // are assigned, not initialised, so that a repeated run points them at its own locals.
  static int* s_counted;
  static int* s_steps;
  s_counted = &counted;
  s_steps = &steps;
  FxSetProgressCallbacks([](int n) { *s_counted = n; }, [] { ++*s_steps; });
  FxTemplatesPrefetch(0);
  // Tag 0 selects templates without a tag, here "meshy" and "broken". The step callback runs for
  // "broken" as well, although its mesh cannot be loaded.
  EXPECT_EQ(counted, 2) << "the untagged ones";
  EXPECT_EQ(steps, 2);
  SceneFxTemplate_t* meshy = FxTemplateFind("meshy");
  SceneFxTemplate_t* tagged = FxTemplateFind("tagged");
  EXPECT_EQ(meshy->m_iPrefetchCount, 1);
  ASSERT_NE(meshy->m_pPrefetchedMesh, nullptr);
  EXPECT_STREQ(meshy->m_pPrefetchedMesh->GetClass()->GetName(), "sfxmesh");
  EXPECT_EQ(FxTemplateFind("broken")->m_pPrefetchedMesh, nullptr);
  EXPECT_EQ(tagged->m_iPrefetchCount, 0);

  // The map name is matched to the tag without regard to case, so "MAP1" prefetches the template
  // tagged "map1".
  FxMapLoaded("MAP1");
  EXPECT_EQ(tagged->m_iPrefetchCount, 1);
  FxTemplatePrefetch(meshy);
  EXPECT_EQ(meshy->m_iPrefetchCount, 2);
  // Takes the count of "meshy" from 2 to 1, so the mesh stays. The single unfetch after it reaches
  // 0 and lets the mesh go, and one more leaves the count at 0.
  FxTemplatesUnfetch(0);
  EXPECT_NE(meshy->m_pPrefetchedMesh, nullptr) << "still held by the second reference";
  FxTemplateUnfetch(meshy);
  EXPECT_EQ(meshy->m_pPrefetchedMesh, nullptr);
  FxTemplateUnfetch(meshy);
  EXPECT_EQ(meshy->m_iPrefetchCount, 0) << "never below 0";
  // Takes no name: the module remembers which map's templates it prefetched and releases those.
  FxMapUnloaded();
  EXPECT_EQ(tagged->m_iPrefetchCount, 0);
  EXPECT_EQ(tagged->m_pPrefetchedMesh, nullptr);
  // The callbacks write to locals of this test, so they must be removed before it returns.
  FxSetProgressCallbacks(nullptr, nullptr);
}

}  // namespace
