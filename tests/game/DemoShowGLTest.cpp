// DemoShowGLTest.cpp -- the demo's show on the OpenGL device (Mesa, off-screen), compared with a
// small reference image: the media's own demo_show() run in the client script system over the
// game's show links, its camera track flying round the hero, the timed trackers' screen fade and
// the interface's background fader. A fifth of a second into the fader's fade back, the camera holds
// the view, its own fade cleared and its cinema bars up, 0.16 of the screen each, over a picture
// half faded to black.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/ObjectIdTables.h"
#include "core/ConsoleCoreCommands.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LuaStateMachine.h"
#include "game/ClientLinks.h"
#include "game/ModuleGameTimeTrackers.h"
#include "gameui/BackgroundFader.h"
#include "gameui/GameControls.h"
#include "gameui/InputBlock.h"
#include "net/GameClient.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraTrack.h"
#include "scene/SceneCamera.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/ScriptLinks.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/scripting/ReportingClientScripts.h"
#include "tools/WorldFixtures.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
constexpr int kEdge = 64;
// Flat quads over a cleared screen: only the rounding of the blend may differ.
constexpr int kTolerance = 2;
constexpr double kFrame = 0.05;

NPC_c* g_pHero = nullptr;

class DemoShowGL : public test::RenderGLDrawTest {
 protected:
  DemoShowGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    FileSystemClear();
    // The demo's own media: its client script, the show's camera track, the fader's layout.
    ASSERT_TRUE(FileAddSearchPath(MORQUIST_SOURCE_DIR "/media", true, false));
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    ScreenFadeReset();
    InputBlockReset();
    g_bControlsExtraBlock = 0;
    CameraClearAll();
    ResetObjectIdTables();
    WorldFixtureRegisterClasses();
    m_pCameras = new SceneObjectClass_Camera_c(16, &g_SceneObjectClasses);
    m_pWorld = new TesselWorld_c(1, 1);
    SetCurrentTesselWorld(m_pWorld, false);
    m_SavedLinks = g_ScriptLinks;
    m_SavedFade = g_GameClientHooks.m_pfnScreenFade;
    GameShowLinksInstall();
    g_GameClientHooks.m_pfnScreenFade = AddScreenFade;
    ASSERT_TRUE(GetModuleGameTimeTrackers()->Init());
    ASSERT_NE(BackgroundFaderCreate(), nullptr);
    g_pHero = new NPC_c(7, "hero");
    ASSERT_TRUE(IdTableAddCharacter(g_pHero, 7));
    g_pHero->PlaceAt(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
    PartyAdd(g_pHero);
    PartySetActive(g_pHero);
    m_pScripts = new test::ReportingClientScripts_c;
  }
  void TearDown() override {
    delete m_pScripts;
    PartyRemoveAll();
    SceneCameraStopAll(true);
    SetCurrentTesselWorld(nullptr, false);
    m_pWorld->Release();
    g_pHero->Release();
    g_pHero = nullptr;
    ResetObjectIdTables();
    GetModuleGameTimeTrackers()->Shutdown();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    g_ScriptLinks = m_SavedLinks;
    g_GameClientHooks.m_pfnScreenFade = m_SavedFade;
    g_SceneObjectClasses.Clear();
    CameraTrackFreeAll();
    CameraClearAll();
    ScreenFadeReset();
    InputBlockReset();
    g_bControlsExtraBlock = 0;
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  // One frame of what moves the show on: the trackers, the interface's fader, the cameras and the
  // screen's fade and bars.
  void Step() {
    GetModuleGameTimeTrackers()->Update(kFrame);
    GetBackgroundFader()->Update(kFrame);
    if (SceneCamera_c* camera = SceneCameraFind("demo_show")) camera->UpdateInList(kFrame);
    ScreenFadeUpdate(kFrame);
  }

  SceneObjectClass_Camera_c* m_pCameras = nullptr;
  TesselWorld_c* m_pWorld = nullptr;
  test::ReportingClientScripts_c* m_pScripts = nullptr;
  ScriptLinks_t m_SavedLinks = {};
  void (*m_SavedFade)(double, double, double) = nullptr;
};

TEST_F(DemoShowGL, TheShowsBarsStandOverAPictureHalfFaded) {
  LuaStateMachine_c* machine = m_pScripts->GetStateMachine();
  const std::string script = test::ReadFile(MORQUIST_SOURCE_DIR "/media/demo_client.lua");
  ASSERT_FALSE(script.empty());
  ASSERT_TRUE(machine->LoadBuffer(script.data(), script.size(), "@demo_client.lua"));
  ASSERT_TRUE(machine->Run());
  machine->Pop(machine->GetTop());
  ASSERT_TRUE(machine->GetGlobalFunction("demo_show"));
  ASSERT_EQ(machine->Call(0, 1), 1);
  EXPECT_TRUE(machine->ToBoolean(-1)) << "the track started";
  EXPECT_EQ(m_pScripts->m_Reports, std::vector<std::string>{});
  machine->Pop(1);
  SceneCamera_c* camera = SceneCameraFind("demo_show");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->m_pBound, g_pHero);

  // The fader darkens over half a second, holds half a second and clears over the next half; the
  // camera fades the game out and its shot in over half a second each, raising the bars with it.
  // Twenty-four frames in, the fader is half way back.
  for (int frame = 0; frame < 24; ++frame) Step();
  EXPECT_EQ(camera->GetState(), SCENE_CAMERA_PLAYING);
  EXPECT_FLOAT_EQ(LetterboxGetHeight(), 0.16f);
  EXPECT_FLOAT_EQ(ScreenFadeGetOpacity(), 0.0f);
  const int32_t fader = GetBackgroundFader()->GetOpacity();
  EXPECT_NEAR(fader, 128, 6) << "half way back";

  // The world's picture (a plain grey here), the screen's overlay over it, the interface last.
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFA0A0A0u, 1.0f, 0);
  ScreenOverlayDraw();
  FramesUpdate(0.0);
  std::string message;
  EXPECT_TRUE(test::MatchReference("game/reference/demo_show.ppm",
                                   test::ReadRenderTarget(RenderDefaultColorBufferObject()), kEdge, kEdge,
                                   kTolerance, &message))
      << message;
}

}  // namespace
