// LoadingScreenGLTest.cpp -- the loading screen on the OpenGL device (Mesa, off-screen) against
// small reference images: half loaded (the map's picture under a progress bar drawn to its middle)
// and ready to play (the bar gone, the ready band and its mark shown).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "game/LoadingScreen.h"
#include "game/MenuFrameSet.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {
constexpr int kEdge = 64;
// Pixel-aligned quads of flat pictures: only the rounding of blends may differ.
constexpr int kTolerance = 2;

class LoadingScreenGL : public test::RenderGLDrawTest {
 protected:
  LoadingScreenGL() : RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    const std::string media = test::ScratchDir() + "/loadingscreengl";
    test::WritePicture(media + "/vale.tga", TEXPATTERN_CHECKER, 0xFF3A6A3Au, 0xFF5A8A4Au);
    test::WritePicture(media + "/bar.tga", TEXPATTERN_SOLID, 0xFFE0C060u, 0);
    test::WritePicture(media + "/white.tga", TEXPATTERN_SOLID, 0xFFFFFFFFu, 0);
    auto object = [](const char* kind, const char* name, const char* position, const std::string& more) {
      return std::string("frame_object_begin ") + kind + "\nframe_object_name " + name +
             "\nframe_object_position " + position + "\n" + more + "frame_object_end\n";
    };
    // Objects are linked at the head: the map's picture, described last, is drawn first.
    ASSERT_TRUE(test::WriteFile(
        media + "/mq_loading.ui",
        "frame_begin\n" +
            object("picture", "readytoplay", "0.375 0.8125 0.625 0.875", "frame_object_picture white.tga\n") +
            object("filled_rect", "readytoplay_back", "0 0.75 1 0.9375", "frame_object_color 0 0 0 255\n") +
            object("picture", "picture_loading", "0.125 0.8125 0.875 0.875",
                   "frame_object_picture bar.tga\n") +
            object("picture", "back_pic", "0 0 1 1", "frame_object_picture vale.tga\n") + "frame_end\n"));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    DrawInit();
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    // The set's other windows have no layouts here and stand empty.
    m_pLoading = MenuFrameSetCreate()->m_pLoading;
  }
  void TearDown() override {
    MenuFrameSetDestroy();
    FrameDescriptionReset();
    DrawShutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  std::vector<uint32_t> Draw(double dt) {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    FramesUpdate(dt);
    return test::ReadRenderTarget(RenderDefaultColorBufferObject());
  }
  void Match(const char* reference, const std::vector<uint32_t>& pixels) {
    std::string message;
    EXPECT_TRUE(test::MatchReference(reference, pixels, kEdge, kEdge, kTolerance, &message)) << message;
  }

  UIGameLoading_c* m_pLoading = nullptr;
};
}  // namespace

TEST_F(LoadingScreenGL, HalfLoadedAndReadyToPlay) {
  m_pLoading->ShowLoading(true);
  // A first load's generation weighs 0.5: the whole of its pass is half the total.
  LoadingProgressReset(false);
  LoadingProgressSetStep(0, 1.0f);
  UIMenu_c::LoadingRender(0);
  ASSERT_EQ(LoadingProgress().m_fTotal, 0.5f);
  Match("game/reference/loading_half.ppm", Draw(0.0));

  m_pLoading->SetReady(true);
  Draw(0.25);
  ASSERT_TRUE(m_pLoading->IsReady());
  Match("game/reference/loading_ready.ppm", Draw(0.0));
}
