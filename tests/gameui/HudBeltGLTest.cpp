// HudBeltGLTest.cpp -- the spell belt of the game's HUD layout on the OpenGL device (Mesa,
// off-screen), with the demo's textures and meshes, compared with a small reference image of the
// belt's strip: the weapon attack in the first slot, the selected second slot framed and half
// through its cooldown (the shade's upper half left), a spell ready in the third, the rest empty.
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
#include "gameui/HudBelt.h"
#include "gameui/PlayScreenHud.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimation.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"

namespace {
constexpr int kEdge = 256;
// The belt's strip: x 0.25 to 0.75, y 0.898 to 0.992 of the screen.
constexpr int kStripX = 64, kStripY = 230, kStripWidth = 128, kStripHeight = 24;
// Quads, flat plates and point-sampled icons: only the rounding of blends and edges may differ.
constexpr int kTolerance = 3;

class HudBeltGL : public test::RenderGLDrawTest {
 protected:
  HudBeltGL() : test::RenderGLDrawTest(kEdge) {}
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
  }
  void TearDown() override {
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    MeshModuleShutdown();
    // The render layer's own materials hold textures of the files: it goes before them.
    test::RenderGLDrawTest::TearDown();
    FileSystemClear();
    MeshInstancePoolsShutdown();
  }
  static std::vector<uint32_t> Strip(const std::vector<uint32_t>& screen) {
    std::vector<uint32_t> strip;
    for (int y = kStripY; y < kStripY + kStripHeight; ++y)
      strip.insert(strip.end(), screen.begin() + y * kEdge + kStripX, screen.begin() + y * kEdge + kStripX + kStripWidth);
    return strip;
  }
};

TEST_F(HudBeltGL, TheBeltWithItsWeaponASpellHalfCooledAndASpellReady) {
  UIPlayScreenHud_c* hud = PlayScreenHudCreate();
  ASSERT_NE(hud, nullptr);
  hud->Show(true, true);
  Player_c player(7, "hero");
  auto* rules = new rpgCharacterInfo_c;
  player.m_pRpgData = rules;  // the character owns it
  rules->CreateSpellBook();
  const int32_t belt[3][4] = {{5, 1, -1, QUICK_SLOT_WEAPON}, {1, 3, -1, QUICK_SLOT_SPELL}, {1, 0, -1, QUICK_SLOT_SPELL}};
  for (int32_t slot = 0; slot < 3; ++slot) ASSERT_TRUE(rules->SetSpellComboSlot(slot, belt[slot]));
  ASSERT_TRUE(rules->SetSpellDelay(3, 1, 2.0f, 4.0f));
  player.m_iCurrentSpellSlot = 1;
  BeltUpdate(&hud->m_Belt, 0.1, &player);
  EXPECT_FLOAT_EQ(hud->m_Belt.m_aSlots[1].m_Widget.m_pCooldown->m_fDiffuseOffsetV, 0.25f);
  for (int pass = 0; pass < 2; ++pass) {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF305030u, 1.0f, 0);
    FramesUpdate(0.0);
  }
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/hud_belt_cooldown.ppm", Strip(pixels), kStripWidth,
                                   kStripHeight, kTolerance, &message))
      << message;
}

}  // namespace
