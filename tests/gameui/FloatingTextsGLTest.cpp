// FloatingTextsGLTest.cpp -- a speech bubble on the OpenGL device (Mesa, off-screen): its words
// wrapped in the bubble's width into two lines, centred on their anchor over the bubble's dark
// quad (a little wider than the text, black at alpha 130), compared with a small reference image.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "gameui/FloatingText.h"
#include "gameui/FloatingTextBoxes.h"
#include "gameui/UITables.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameActivator.h"
#include "ui/FrameEngine.h"
#include "ui/ModuleFont.h"

namespace {
constexpr int kEdge = 128;
// Pixel-aligned quads and point-sampled glyphs: only the rounding of blends may differ.
constexpr int kTolerance = 2;

class FloatingTextsGL : public test::RenderGLDrawTest {
 protected:
  FloatingTextsGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    const std::string media = test::ScratchDir() + "/floatingtextsgl";
    FontMediaSpec_t font = FontMediaBlockSpec(kEdge);
    font.sName = "block";
    ASSERT_TRUE(FontMediaWrite(font, media));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    ASSERT_TRUE(UIFontTableLoadMemory(kFonts, sizeof(kFonts) - 1));
    FloatingTextsCreate();
    FloatingTextsShow(true);
  }
  void TearDown() override {
    FloatingTextsDestroy();
    UIFontTableClear();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    GetModuleFont()->Shutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }

  static constexpr char kFonts[] = "@head,name,kerning,linespacing\ndefault,block,0,0\n";
};

TEST_F(FloatingTextsGL, ASpeechBubbleStandsOnItsAnchorOverItsDarkQuad) {
  FloatingTextRequest_t bubble;
  FloatingTextInit(&bubble);
  bubble.m_iKind = FLOATING_BUBBLE;
  bubble.m_iOwnerId = 5;
  bubble.m_fFadeIn = 0.0f;  // opaque at once
  bubble.m_uColour = 0xFFFFE080u;
  std::snprintf(bubble.m_szText, sizeof(bubble.m_szText), "%s", "Well met, traveller");
  FrameTextBox_c* box = ShowFloatingText(&bubble);
  ASSERT_NE(box, nullptr);
  // Placed by hand where its owner's head would be.
  box->SetPositionDirect(0.5f, 0.5f);
  box->SetFlag(FRAME_HIDDEN, false);
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF4080C0u, 1.0f, 0);
  FramesUpdate(0.0);
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(
      test::MatchReference("gameui/reference/speech_bubble.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
}
}  // namespace
