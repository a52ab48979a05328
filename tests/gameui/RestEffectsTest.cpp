// RestEffectsTest.cpp -- the party's scene effects while it rests: the effects riding on the
// party's player characters hide when the rest starts and show again when it ends or is
// cancelled; a stranger's effect, one hidden already and one of the scene's three kept templates
// (a selection ring) are left as they are.
#include <gtest/gtest.h>

#include <string>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "characters/CharacterClasses.h"
#include "characters/Party.h"
#include "core/FileSystem.h"
#include "gameui/InputBlock.h"
#include "gameui/RestWindow.h"
#include "scene/SceneFrame.h"
#include "tests/HXParticles/SceneFxTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {

class RestEffectsTest : public fxtest::SceneFxTest {
 protected:
  void SetUp() override {
    SceneFxTest::SetUp();
    Describe("fx_new GLOW\nfx_light_color 1 1 1 0 0 0\nfx_new SELECT_FX\nfx_light_color 0 1 0 0 0 0");
    const std::string media = test::ScratchDir() + "/rest_effects";
    ASSERT_TRUE(test::WriteFile(media + "/mqrest.ui",
                                test::ReadFile(std::string(MORQUIST_SOURCE_DIR) + "/media/ui/mqrest.ui")));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    FrameDescriptionRegister();
    InputBlockReset();
    RestWindowCreate();
    ASSERT_NE(m_pWindow = GetRestWindow(), nullptr);
    m_pHero = new Player_c(41, "victor");
    m_pHero->PlaceAt(D3DXVECTOR4(4.0f, 0.0f, 4.0f, 1.0f));
    PartyAdd(m_pHero);
    m_pStranger = new NPC_Walker_c(42, "stranger");
    m_pStranger->PlaceAt(D3DXVECTOR4(6.0f, 0.0f, 4.0f, 1.0f));
  }
  void TearDown() override {
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    InputBlockReset();
    PartyRemoveAll();
    m_pHero->Release();
    m_pStranger->Release();
    SceneFxRemoveAll();
    DeferredReleaseFlush();
    SceneFxTest::TearDown();
  }
  static bool Hidden(const SceneFx_c* effect) { return (effect->m_uFlags & SCENE_OBJECT_HIDDEN) != 0; }

  UIRestWindow_c* m_pWindow = nullptr;
  Player_c* m_pHero = nullptr;
  NPC_Walker_c* m_pStranger = nullptr;
};

TEST_F(RestEffectsTest, ThePartysEffectsHideWhileItRestsAndShowWhenTheRestEndsOrIsCancelled) {
  SceneFx_c* mine = SceneFxNewAttached("GLOW", m_pHero, 0.0, nullptr, 0);
  SceneFx_c* theirs = SceneFxNewAttached("GLOW", m_pStranger, 0.0, nullptr, 0);
  SceneFx_c* hidden = SceneFxNewAttached("GLOW", m_pHero, 0.0, nullptr, 0);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  ASSERT_NE(hidden, nullptr);
  hidden->m_uFlags |= SCENE_OBJECT_HIDDEN;  // hidden by someone else before the rest
  SceneFx_c* ring = SceneFxNewAttached("SELECT_FX", m_pHero, 0.0, nullptr, 0);
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(FxTemplateIsKept(ring->GetTemplate()));
  EXPECT_FALSE(FxTemplateIsKept(mine->GetTemplate()));

  m_pWindow->StartRest(4, false);
  ASSERT_TRUE(m_pWindow->IsResting());
  EXPECT_TRUE(Hidden(mine));
  EXPECT_FALSE(Hidden(theirs)) << "not the party's";
  EXPECT_FALSE(Hidden(ring)) << "a selection ring is one of the scene's kept templates";
  m_pWindow->Update(kRestDarkening);  // the rest ends
  EXPECT_FALSE(m_pWindow->IsResting());
  EXPECT_FALSE(Hidden(mine));
  EXPECT_TRUE(Hidden(hidden)) << "the rest shows only what it hid";

  // A window hidden while the screen darkens cancels the rest: the effects come back too.
  ASSERT_TRUE(m_pWindow->Open(true));
  ASSERT_TRUE(m_pWindow->IsVisible());
  m_pWindow->StartRest(4, false);
  EXPECT_TRUE(Hidden(mine));
  m_pWindow->Open(false);
  EXPECT_FALSE(m_pWindow->IsResting());
  EXPECT_FALSE(Hidden(mine));
  EXPECT_EQ(InputBlockCount(), 0);

  // An effect that leaves the world during the rest is let go safely at its end.
  m_pWindow->StartRest(4, false);
  SceneRemoveObject(mine);
  DeferredReleaseFlush();
  m_pWindow->Update(kRestDarkening);
  EXPECT_TRUE(m_pWindow->m_HiddenEffects.Count() == 0);
}
}  // namespace
