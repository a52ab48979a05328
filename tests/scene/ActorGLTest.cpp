// ActorGLTest.cpp -- the class "actor"'s rounds on the OpenGL device (Mesa, off-screen): an
// animated actor playing its looping walk, listed by the class's list pass and drawn by the
// opaque and translucent rounds, compared with a small reference image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdraw.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "core/Callbacker.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "platform/d3d9/D3D9Control.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/ModuleScene.h"
#include "scene/PackedAnimation.h"
#include "scene/TesselActorClass.h"
#include "scene/TesselAnimatedActor.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/AnimationFiles.h"
#include "tools/MeshFiles.h"
#include "tools/TextureMedia.h"

namespace {

constexpr int kEdge = 64;
// Rasterisation and interpolation may differ a little between GL drivers: 4 of 255 per channel.
constexpr int kTolerance = 4;
constexpr uint32_t kWalk = AnimCode("walk");

class ActorGL : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    const std::string media = test::ScratchDir() + "/actorgl";
    TextureMediaSpec_t spec;
    spec.pszName = "stone.tga";
    spec.eType = D3DRTYPE_TEXTURE;
    spec.eFormat = D3DFMT_A8R8G8B8;
    spec.uWidth = spec.uHeight = 4;
    spec.uDepth = 1;
    spec.uLevels = 1;
    spec.ePattern = TEXPATTERN_CHECKER;
    spec.uColourA = 0xFFD0D0D0u;
    spec.uColourB = 0xFF707070u;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TextureMediaBuild(spec, &bytes));
    ASSERT_TRUE(test::WriteFile(media + "/stone.tga", std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), false, false));
    ASSERT_TRUE(
        MeshFilesWrite(media + "/figure.msh", kMeshFileVersion, MeshFilesFigure("figure", "stone.tga")));
    ASSERT_TRUE(FileRegister((media + "/figure.msh").c_str()));
    AnimInitializeUnpacker();
    AnimationFigure_t figure;
    AnimationFilesMakeFigure(&figure);
    const AnimSkinSource_t skin = figure.Skin();
    AnimationData_i* walk = AnimationFilesMakePacked(AnimationFilesFigureWalk(40), AnimKey56_t::kType, &skin);
    ASSERT_TRUE(AnimationFilesWrite(media + "/walk.bca", 0x00020002, walk));
    walk->Release();
    ASSERT_TRUE(FileRegister((media + "/walk.bca").c_str()));

    D3D9SetBackend(D3D9_BACKEND_GL);
    RenderSetPresetMode({kEdge, kEdge, 1});
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    DrawInit();
    ScreenInit();
    ScreenBeginFrame();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    const float sun[4] = {0.3f, -0.5f, 1.0f, 0.0f};
    const float light[3] = {0.8f, 0.8f, 0.8f};
    const float ambient[3] = {0.3f, 0.3f, 0.3f};
    FXSetLight(sun, light, ambient, 0.0f);

    SceneMeshClassMaskClear();
    ActorClassSetDrawCallbacks(&m_AfterOpaque);
    m_pActors = new TesselObjectClass_Actor_c(15, &g_SceneObjectClasses);
  }
  void TearDown() override {
    g_SceneObjectClasses.Clear();
    ActorClassSetDrawCallbacks(nullptr);
    m_Storage.Clear();
    MeshModuleShutdown();
    ScreenEndFrame();
    ScreenSetBuffers(0);
    ScreenShutdown();
    DrawShutdown();
    test::RenderNullTest::TearDown();
    MeshInstancePoolsShutdown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
    FileSystemClear();
    RenderTextureInfoClear();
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

  // Looking along +z at the square of 2.6 around (0, 1.1).
  D3DXMATRIX view, projection, viewProjection;
  D3DXMatrixTranslation(&view, 0.0f, -1.1f, 5.0f);
  D3DXMatrixOrthoLH(&projection, 2.6f, 2.6f, 0.0f, 10.0f);
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  FXSetViewProjMatrix(viewProjection);
  FXSetCameraPosition(0.0f, 1.1f, -5.0f);

  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  SceneObject_c* objects[] = {actor};
  m_pActors->DrawArray(2, nullptr, objects, 1);
  EXPECT_EQ(ActorListCount(), 1);
  m_AfterOpaque.Run();
  EXPECT_EQ(ActorListCount(), 0);  // the translucent round lets the list go
  DrawQueueClear();

  std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), static_cast<size_t>(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("scene/reference/actor_walk_rounds.ppm", pixels, kEdge, kEdge, kTolerance,
                                   &message))
      << message;
  actor->Release();
}

}  // namespace
