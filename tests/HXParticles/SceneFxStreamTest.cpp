// SceneFxStreamTest.cpp -- effects and their lights through a level world stream: what they keep,
// what they leave out, and a saved effect whose template is gone.
#include <string>
#include <vector>

#include "HXParticles/SfxLight.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tools/WorldFixtures.h"

namespace {

using fxtest::SceneFxTest;

// Saves a world holding effects to a file, reads it back and compares the read effects with the
// state noted before saving. One test covers a running effect with its light, mesh and attacher
// next to a dying one; the other removes a template between writing and reading. Effects() looks
// only at the current world, so it must be called while the read world is current. Each test
// clears the current world before it releases the one it read.
class SceneFxStreamTest : public SceneFxTest {
 protected:
  // The effects of the current world's class list.
  static std::vector<SceneFx_c*> Effects() {
    std::vector<SceneFx_c*> found;
    const int index = g_SceneObjectClasses.GetClass("hx_scenefx")->m_iIndex;
    for (QLink_T<0>* link = g_pTesselWorld->m_apClassLists[index]; link; link = link->m_pNext)
      if (auto* fx = dynamic_cast<SceneFx_c*>(SceneObjectFromClassLink(link))) found.push_back(fx);
    return found;
  }
  // The caller owns the returned world and must release it. The original m_pWorld stays alive,
  // only no longer current, so its effects still count in SceneFxLiveCount(). The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  TesselWorld_c* WriteAndRead() {
    const std::string path = m_sMedia + "/world.bin";
    EXPECT_TRUE(WorldFixtureWrite(path, m_pWorld));
    SetCurrentTesselWorld(nullptr, false);
    TesselWorld_c* read = WorldFixtureRead(path);
    EXPECT_NE(read, nullptr);
    return read;
  }
};

TEST_F(SceneFxStreamTest, AnEffectAndItsLightComeBack) {
  // Turning off fx_changefadelifetime keeps the envelope times as written instead of stretching
  // them, which the exact times checked below rely on.
  Describe(
      "fx_new stored\nfx_lifetime 5\nfx_agony 1\nfx_changefadelifetime 0\nfx_attachtransform \"custom0\"\n"
      "fx_light_color 1 0.5 0 0 0 0\nfx_light_range 4 3 1 1 100 1\nfx_light_brightness 1 1 0 0 100 0\n"
      "fx_animmesh \"crate.msh\" \"\" 30\nfx_anim_fade 1 1 0 0 100 0\nfx_sound \"zap\"\n"
      "fx_new dying\nfx_lifetime 0.5\nfx_agony 2\nfx_animmesh \"crate.msh\" \"\" 30");
  SceneAnimMesh_c* crate = Attacher(6, 0, 6);
  SceneFx_c* fx = SceneFxNewAttached("stored", crate, 0.0, nullptr, 0);
  fx->Update(0.5);
  fx->Update(0.75);
  SceneFx_c* dying = SceneFxNew("dying", D3DXVECTOR4(12, 0, 12, 1), 0.0, nullptr, 0);
  dying->Update(0.4);
  // 0.4 s is within the lifetime of 0.5 s and 0.6 s is past it, so this second update starts the
  // dying time of 2 s.
  dying->Update(0.2);
  ASSERT_TRUE(dying->IsDying());
  const double left = fx->m_dLifetimeLeft, fadeTime = fx->m_MeshFade.m_dTime;
  const double dyingLeft = dying->m_dDyingTimeLeft;
  ASSERT_NE(fx->GetFxLight(), nullptr);
  crate->Release();
  const int live = SceneFxLiveCount();

  TesselWorld_c* read = WriteAndRead();
  ASSERT_NE(read, nullptr);
  std::vector<SceneFx_c*> effects = Effects();
  ASSERT_EQ(effects.size(), 2u);
  // The order of the class list after reading is not relied on; the template name tells the two
  // effects apart.
  SceneFx_c* back = std::string(effects[0]->GetTemplate()->m_sName) == "stored" ? effects[0] : effects[1];
  SceneFx_c* backDying = back == effects[0] ? effects[1] : effects[0];
  EXPECT_DOUBLE_EQ(back->m_dLifetimeLeft, left);
  EXPECT_DOUBLE_EQ(back->m_MeshFade.m_dTime, fadeTime);
  EXPECT_DOUBLE_EQ(back->m_LightRange.m_dTime, 1.25);
  EXPECT_EQ(back->GetAttachPoint(), 5);
  EXPECT_FALSE(back->IsWaiting());
  EXPECT_EQ(back->GetSound(), nullptr) << "the sound is not stored";
  ASSERT_NE(back->GetAttacher(), nullptr);
  EXPECT_FLOAT_EQ(back->GetAttacher()->GetTransform()._41, 6.0f);
  ASSERT_NE(back->m_pMesh, nullptr);
  EXPECT_EQ(back->m_pMesh->m_pOwner, back);
  SfxLight_c* light = back->GetFxLight();
  ASSERT_NE(light, nullptr);
  // The range rises to 4 in 1 s and falls to 3 over the next. At 0.5 + 0.75 = 1.25 s it is 4 -
  // 0.25 * 1 = 3.75.
  EXPECT_FLOAT_EQ(light->GetRange(), 3.75f) << "a quarter of the way down the decay";
  EXPECT_TRUE(backDying->IsDying());
  EXPECT_DOUBLE_EQ(backDying->m_dDyingTimeLeft, dyingLeft);
  // They go on from where they were.
  back->Update(0.1);
  EXPECT_FALSE(back->m_uFlags & SCENE_OBJECT_REMOVED);
  // The extra reference keeps the effect's flags readable after the update that ends its dying
  // time and marks it removed.
  backDying->AddRef();
  backDying->Update(2.0);
  EXPECT_TRUE(backDying->m_uFlags & SCENE_OBJECT_REMOVED);
  backDying->Release();
  SetCurrentTesselWorld(nullptr, false);
  read->Release();
  EXPECT_EQ(SceneFxLiveCount(), live) << "the read effects go with their world";
}

TEST_F(SceneFxStreamTest, AnEffectWhoseTemplateIsGoneIsDropped) {
  Describe(
      "fx_new gone\nfx_animmesh \"crate.msh\" \"\" 30\nfx_light_color 1 1 1 0 0 0\n"
      "fx_light_range 4 3 1 1 100 1\nfx_light_brightness 1 1 0 0 100 0\n"
      "fx_new kept\nfx_animmesh \"crate.msh\" \"\" 30");
  SceneAnimMesh_c* crate = Attacher(6, 0, 6);
  SceneFxNewAttached("gone", crate, 0.0, nullptr, 0)->Update(0.1);
  SceneFxNew("kept", D3DXVECTOR4(3, 0, 3, 1), 0.0, nullptr, 0)->Update(0.1);
  crate->Release();
  const std::string path = m_sMedia + "/world.bin";
  ASSERT_TRUE(WorldFixtureWrite(path, m_pWorld));
  SetCurrentTesselWorld(nullptr, false);
  // The old world and its effects go before the templates they point to are cleared; the fresh
  // world keeps m_pWorld valid for the fixture.
  m_pWorld->Release();
  m_pWorld = new TesselWorld_c(2, 2);
  EXPECT_EQ(SceneFxNext(nullptr), nullptr);
  // A program whose "fx.eff" no longer has the template.
  FxTemplatesClear();
  FxTemplatesInit();
  Describe("fx_new kept\nfx_animmesh \"crate.msh\" \"\" 30");
  Warnings().clear();
  TesselWorld_c* read = WorldFixtureRead(path);
  ASSERT_NE(read, nullptr) << "the rest of the world loads";
  // The whole list is compared, so the dropped effect's mesh, light and attacher must not cause
  // warnings of their own.
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Serialization error: can't find 'gone' game effect"});
  std::vector<SceneFx_c*> effects = Effects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_STREQ(effects[0]->GetTemplate()->m_sName, "kept");
  effects[0]->Update(0.1);
  SetCurrentTesselWorld(nullptr, false);
  read->Release();
  // Also shows that the dropped effect left no live object behind.
  EXPECT_EQ(SceneFxNext(nullptr), nullptr);
}

}  // namespace
