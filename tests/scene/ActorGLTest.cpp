// ActorGLTest.cpp -- the class "actor"'s rounds on the OpenGL device (Mesa, off-screen): an
// animated actor playing its looping walk, listed by the class's list pass and drawn by the
// opaque and translucent rounds, an overlay colour behind a wall and a half-transparent actor
// with a highlight, compared with small reference images.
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
    WriteMesh("wall.msh", MeshFilesBox(D3DXVECTOR3(0, 0.35f, -0.8f), D3DXVECTOR3(1.0f, 0.35f, 0.05f), "wall",
                                       "stone.tga"));
  }
  // An actor of the figure standing still at the origin, facing the viewer's right.
  TesselAnimatedActor_c* Figure() {
    MeshInstance_c* instance = MeshInstanceCreate("figure.msh", 0);
    EXPECT_NE(instance, nullptr);
    if (!instance) return nullptr;
    auto* actor = new TesselAnimatedActor_c(instance, m_pActors);
    actor->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
    actor->SetDirection(D3DXVECTOR4(1, 0, 0, 0));
    actor->SetPosition(D3DXVECTOR4(0, 0, 0, 1));
    actor->Update(0.0);
    return actor;
  }
  // The actor rounds of one frame over what `before` queued and drew, then the other lists.
  template <typename Before_t>
  void Rounds(TesselAnimatedActor_c* actor, Before_t before) {
    ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
    DrawQueueBegin(false);
    before();
    SceneObject_c* objects[] = {actor};
    m_pActors->DrawArray(2, nullptr, objects, 1);
    m_AfterOpaque.Run();
    MeshDrawBegin();
    DrawQueueFlushOtherLists(false);
    MeshDrawEnd();
    DrawQueueClear();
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

// An overlay colour draws the actor's parts that lie behind other geometry (here a low wall in
// front of its legs) flat in that colour, before the actor itself; a half-transparent actor with a
// highlight is drawn in the translucent round, blended over what lies behind it, and its highlight
// is cleared after the frame.
TEST_F(ActorGL, AnOverlayShowsBehindAWallAndAHalfTransparentActorKeepsItsHighlightForOneFrame) {
  TesselAnimatedActor_c* actor = Figure();
  ASSERT_NE(actor, nullptr);
  MeshInstance_c* wall = MeshInstanceCreate("wall.msh", 0);
  ASSERT_NE(wall, nullptr);
  ViewAlongZ(0.0f, 1.1f, 2.6f);

  actor->m_uOverlayColour = 0xFF20E040u;
  Rounds(actor, [wall] {
    DrawQueueAddMeshInstance(wall, 0, 0);
    MeshDrawBegin();
    DrawQueueFlushFirstList();
    MeshDrawEnd();
    DrawQueueClearFirstList();
  });
  EXPECT_TRUE(DisplayMatches("scene/reference/actor_overlay_behind_wall.ppm"));
  EXPECT_EQ(actor->m_uOverlayColour, 0xFF20E040u) << "the overlay stays";

  actor->m_uOverlayColour = 0;
  actor->m_uHighlightColour = 0xFFFF2020u;
  actor->m_fOpacity = 0.5f;
  static_cast<TesselActor_c*>(actor)->GetInstance()->SetAlpha(0.5f);
  Rounds(actor, [] {});
  EXPECT_TRUE(DisplayMatches("scene/reference/actor_half_transparent.ppm"));
  EXPECT_EQ(actor->m_uHighlightColour, 0u) << "a highlight lasts one frame";
  EXPECT_EQ(ActorListCount(), 0);
  wall->Release();
  actor->Release();
}

}  // namespace
