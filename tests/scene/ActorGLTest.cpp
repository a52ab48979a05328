// ActorGLTest.cpp -- the class "actor"'s rounds on the OpenGL device (Mesa, off-screen): an
// animated actor playing its looping walk, listed by the class's list pass and drawn by the
// opaque and translucent rounds, compared with a small reference image.
#include <gtest/gtest.h>

#include "HXRender/rdrawqueue.h"
#include "HXRender/rscreen.h"
#include "core/Callbacker.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/ModuleScene.h"
#include "scene/TesselActorClass.h"
#include "scene/TesselAnimatedActor.h"
#include "tests/scene/MeshGLTestSupport.h"
#include "tools/MeshFiles.h"

namespace {

constexpr uint32_t kWalk = AnimCode("walk");

class ActorGL : public test::MeshGLTest {
 protected:
  ActorGL() : MeshGLTest("actorgl") {}

  void FillMedia() override {
    WriteTexture("stone.tga", TEXPATTERN_CHECKER, 0xFFD0D0D0u, 0xFF707070u);
    WriteMesh("figure.msh", MeshFilesFigure("figure", "stone.tga"));
    WriteFigureWalk("walk.bca");
  }
  void SetUp() override {
    test::MeshGLTest::SetUp();
    SceneMeshClassMaskClear();
    ActorClassSetDrawCallbacks(&m_AfterOpaque);
    m_pActors = new TesselObjectClass_Actor_c(15, &g_SceneObjectClasses);
  }
  void TearDown() override {
    g_SceneObjectClasses.Clear();
    ActorClassSetDrawCallbacks(nullptr);
    m_Storage.Clear();
    test::MeshGLTest::TearDown();
  }

  Callbacker_T<void> m_AfterOpaque;
  TesselObjectClass_Actor_c* m_pActors = nullptr;
  TesselAnimStorage_c m_Storage;
};

TEST_F(ActorGL, AWalkingActorDrawnByTheActorRounds) {
  m_Storage.Declare(kWalk)->SetFlag(ANIM_STATE_LOOPING, true);
  ASSERT_TRUE(m_Storage.AddSingle(kWalk, AnimationCreate("walk.bca"), 1, 0, 0, 0, -1, -1, 9));
  m_Storage.Normalize();
  MeshInstance_c* instance = MeshInstanceCreate("figure.msh", 0);
  ASSERT_NE(instance, nullptr);
  auto* actor = new TesselAnimatedActor_c(instance, m_pActors);
  actor->InitAnimations(&m_Storage, 1, 1, 1);
  ASSERT_TRUE(actor->PlayAnimState(kWalk, 0, 0));
  // In view, facing the viewer's right, twelve frames into the walk.
  actor->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
  actor->SetDirection(D3DXVECTOR4(1, 0, 0, 0));
  actor->SetPosition(D3DXVECTOR4(0, 0, 0, 1));
  actor->Update(0.4);
  ASSERT_GT(actor->GetStateFrame(kWalk), 0);

  ViewAlongZ(0.0f, 1.1f, 2.6f);

  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  SceneObject_c* objects[] = {actor};
  m_pActors->DrawArray(2, nullptr, objects, 1);
  EXPECT_EQ(ActorListCount(), 1);
  m_AfterOpaque.Run();
  EXPECT_EQ(ActorListCount(), 0);  // the translucent round lets the list go
  DrawQueueClear();

  EXPECT_TRUE(DisplayMatches("scene/reference/actor_walk_rounds.ppm"));
  actor->Release();
}

}  // namespace
