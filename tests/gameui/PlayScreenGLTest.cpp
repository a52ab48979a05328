// PlayScreenGLTest.cpp -- the play screen's HUD layout on the OpenGL device (Mesa, off-screen) with
// the demo's textures and meshes, compared with small reference images: the column of three
// portraits (the first under 25 % health with its red alert light, the second dead, the third
// selected with the lit trail of a loss), one dragged by its picture, and the HUD hidden while a
// map loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/PlayScreen.h"
#include "gameui/DragDrop.h"
#include "gameui/PlayScreenHud.h"
#include "input/ModuleInput.h"
#include "rpg/RpgCharacteristics.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimation.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "tests/ui/FrameTestSupport.h"
#include "ui/FrameEngine.h"
#include "ui/UIMousePointer.h"

namespace {
constexpr int kEdge = 512;
// Flat quads: only the rounding of blends and edges may differ.
constexpr int kTolerance = 3;

struct Rect_t {
  int x, y, width, height;
};
// The portrait column with the spell icons and brains boxes: x 0 to 0.117, y 0.086 to 0.36.
constexpr Rect_t kPortraits = {0, 44, 60, 140};
// The column with room right of it for a dragged portrait.
constexpr Rect_t kDragged = {0, 44, 96, 140};
// The bottom left with the three buttons and the belt's start.
constexpr Rect_t kBottom = {96, 440, 128, 64};

class PlayScreenGL : public test::RenderGLDrawTest {
 protected:
  PlayScreenGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    const std::string media = std::string(MORQUIST_SOURCE_DIR) + "/media/";
    FileSystemClear();
    for (const char* file : {"ui/play_screen.ui", "textures/white.tga", "textures/grey.tga", "textures/checker.dds",
                             "textures/gradient.dds", "textures/sky.dds", "textures/hud_cooldown.tga", "meshes/hud_cooldown.msh",
                             "meshes/hud_select.msh", "meshes/hud_mark.msh"})
      ASSERT_TRUE(FileRegister((media + file).c_str())) << file;
    MeshModuleInit();
    AnimInitializeUnpacker();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    m_pHud = PlayScreenHudCreate();
    ASSERT_NE(m_pHud, nullptr);
    m_pScreen = PlayScreenCreate();
    m_pScreen->m_bVisible = true;
    m_pScreen->SetHudVisible(true);
    m_pScreen->m_iWindowState = PLAYSCREEN_GAME;
    for (int32_t i = 0; i < 3; ++i) {
      m_apPlayers[i] = new Player_c(30 + i, "member");
      m_apRules[i] = new rpgCharacterInfo_c;  // the character owns it
      m_apRules[i]->m_afCharacteristics[RPG_MAX_HP] = 100.0f;
      m_apRules[i]->m_afCharacteristics[RPG_MAX_MP] = 100.0f;
      m_apRules[i]->m_fHealth = m_apRules[i]->m_fMana = 80.0f;
      m_apPlayers[i]->m_pRpgData = m_apRules[i];
    }
  }
  void TearDown() override {
    PlayScreenDestroy();
    for (Player_c* player : m_apPlayers)
      if (player) player->Release();
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    MeshModuleShutdown();
    // The render layer's own materials hold textures of the files: it goes before them.
    test::RenderGLDrawTest::TearDown();
    FileSystemClear();
    MeshInstancePoolsShutdown();
  }
  // Two passes of the frames over the clear colour, the HUD shown as the play screen says.
  static std::vector<uint32_t> Draw() {
    PlayScreenHudSync();
    for (int pass = 0; pass < 2; ++pass) {
      RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
      RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF305030u, 1.0f, 0);
      FramesUpdate(0.0);
    }
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }
  static std::vector<uint32_t> Cut(const std::vector<uint32_t>& screen, const Rect_t& r) {
    std::vector<uint32_t> part;
    for (int y = r.y; y < r.y + r.height; ++y)
      part.insert(part.end(), screen.begin() + y * kEdge + r.x, screen.begin() + y * kEdge + r.x + r.width);
    return part;
  }

  UIPlayScreenHud_c* m_pHud = nullptr;
  UIPlayScreen_c* m_pScreen = nullptr;
  Player_c* m_apPlayers[3] = {};
  rpgCharacterInfo_c* m_apRules[3] = {};
};

TEST_F(PlayScreenGL, ThreePortraitsARedAlertADeadMemberAndASelectedOneWithItsTrail) {
  for (Player_c* player : m_apPlayers) m_pScreen->m_PlayersIcons.AddPlayer(player);
  m_apRules[0]->m_fHealth = 20.0f;
  m_apRules[1]->m_fHealth = 0.0f;
  m_apPlayers[2]->m_uPartyFlags |= 2;
  m_apPlayers[2]->m_bBrainControl = 1;  // its brains box checked
  m_pScreen->m_PlayersIcons.Update(0.0);
  m_apRules[2]->m_fHealth = 40.0f;
  m_pScreen->m_PlayersIcons.Update(0.1);
  const std::vector<uint32_t> pixels = Draw();
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/play_screen_portraits.ppm", Cut(pixels, kPortraits),
                                   kPortraits.width, kPortraits.height, kTolerance, &message))
      << message;
}

TEST_F(PlayScreenGL, WhileAMapLoadsTheHudIsHidden) {
  m_pScreen->m_PlayersIcons.AddPlayer(m_apPlayers[0]);
  const std::vector<uint32_t> shown = Cut(Draw(), kBottom);
  ASSERT_TRUE(m_pScreen->SetPlayscreenState(PLAYSCREEN_LOADING));
  const std::vector<uint32_t> hidden = Cut(Draw(), kBottom);
  EXPECT_NE(shown, hidden) << "the buttons and the belt show in play";
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/play_screen_loading.ppm", hidden, kBottom.width, kBottom.height,
                                   kTolerance, &message))
      << message;
  EXPECT_TRUE(m_pHud->FindObject("player_pic1", true)->HasFlag(FRAME_HIDDEN));
}

TEST_F(PlayScreenGL, APortraitDraggedByItsPictureFollowsThePointerOverTheColumn) {
  test::FrameTestMouse mouse;
  g_pMouse = &mouse;
  g_pUIMousePointer = new UIMousePointer_t("mqcursor");
  struct Restore_t {
    ~Restore_t() {
      DragDropCancel(false);
      delete g_pUIMousePointer;
      g_pUIMousePointer = nullptr;
      g_pMouse = nullptr;
    }
  } restore;
  for (Player_c* player : m_apPlayers) m_pScreen->m_PlayersIcons.AddPlayer(player);
  m_apPlayers[0]->m_uPartyFlags |= 2;
  m_pScreen->m_PlayersIcons.Update(0.0);
  PlayScreenHudSync();
  auto pass = [&](int x, int y, std::initializer_list<uint32_t> events) {
    mouse.At(x, y);
    mouse.Events(events);
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF305030u, 1.0f, 0);
    FramesUpdate(0.0);
  };
  // The second portrait's picture (x 0.012 to 0.064, y 0.187 to 0.241) pressed, then the pointer
  // moved 30 pixels right and 40 down, over the third portrait.
  pass(0, 0, {});
  pass(20, 110, {1});
  pass(50, 150, {});
  pass(50, 150, {});
  ASSERT_NE(mq::CurrentDragObject(), nullptr);
  EXPECT_EQ(mq::CurrentDragObject()->m_uKindBits, mq::DRAG_KIND_PORTRAIT);
  EXPECT_TRUE(m_pScreen->m_PlayersIcons.IconAt(1)->m_bDragged);
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/play_screen_portrait_dragged.ppm", Cut(pixels, kDragged),
                                   kDragged.width, kDragged.height, kTolerance, &message))
      << message;
}

}  // namespace
