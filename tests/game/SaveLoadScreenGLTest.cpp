// SaveLoadScreenGLTest.cpp -- the load screen on the OpenGL device (Mesa, off-screen): a save's row
// with its date, the selected save's thumbnail in the picture and its party rows, compared with a
// small reference image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "game/PlayerProfiles.h"
#include "game/SaveLoadScreens.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tests/gameui/KeyTextsSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/ModuleFont.h"

namespace {
// Both the render target's side and the frames' screen size. The layout below writes its positions
// over a literal 128, so 12 / 128 lands on pixel 12; another edge here would move the quads off
// whole pixels and no longer fit the reference image.
constexpr int kEdge = 128;
// Pixel-aligned quads, point-sampled glyphs and a thumbnail drawn at its own size in texels: only
// the rounding of blends may differ between drivers.
constexpr int kTolerance = 3;

// The four numbers are the left, top, right and bottom edges as fractions of the screen. Four
// decimals round by at most 0.00005, which is 0.0064 of a pixel at 128. The result must stay under
// 400 characters, or snprintf cuts off the closing frame_object_end.
std::string Text(const char* name, float x0, float y0, float x1, float y1) {
  char text[400];
  std::snprintf(
      text, sizeof(text),
      "frame_object_begin simple_text\nframe_object_name %s\nframe_object_position %.4f %.4f %.4f %.4f\n"
      "frame_object_font block 0 0 0 0\nframe_object_color 255 255 255 255\nframe_object_end\n",
      name, x0, y0, x1, y1);
  return text;
}

// Positions work as in Text(); the buffer is larger because a list also carries its menu font,
// visible line count and selection colour.
std::string List(const char* name, float x0, float y0, float x1, float y1) {
  char text[500];
  std::snprintf(
      text, sizeof(text),
      "frame_object_begin list_text\nframe_object_name %s\nframe_object_position %.4f %.4f %.4f %.4f\n"
      "frame_object_font block 0 0 0 0\nframe_object_menutext_font block 0 0 255 255 255 255\n"
      "frame_object_textlist_visible 4\nframe_object_textlist_selectedcolor 255 255 0 255\n"
      "frame_object_color 200 200 200 255\nframe_object_end\n",
      name, x0, y0, x1, y1);
  return text;
}

class SaveLoadScreenGL : public test::RenderGLDrawTest {
 protected:
  SaveLoadScreenGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    // Emptied first, so no save or layout of an earlier run can add a row to the list.
    m_Media = test::ScratchDir() + "/saveloadgl";
    std::filesystem::remove_all(m_Media);
    ASSERT_TRUE(FontMediaWrite(FontMediaBlockSpec(kEdge), m_Media));
    std::string layout = "frame_begin\n";
    // The scroll buttons, the slider and header_hl get rectangles of no size: they are in the
    // layout but cover no pixel of the compared image.
    layout += Text("btn_scroll_up", 0, 0, 0, 0) + Text("btn_scroll_down", 0, 0, 0, 0);
    layout +=
        "frame_object_begin slider\nframe_object_name slider\nframe_object_position 0 0 0 "
        "0\nframe_object_end\n";
    layout += Text("header", 4 / 128.f, 2 / 128.f, 1, 10 / 128.f) + Text("header_hl", 0, 0, 0, 0);
    layout += List("list", 4 / 128.f, 12 / 128.f, 64 / 128.f, 40 / 128.f);
    layout += List("list_last_enter", 68 / 128.f, 12 / 128.f, 1, 40 / 128.f);
    // Rows are six pixels high from y = 84: row 1 spans 84 to 90 and the third, the last one
    // filled by the test, ends at 102. Row 8 would run from 126 past the lower edge.
    for (int k = 1; k <= 8; ++k) {
      const float y = (84 + 6 * (k - 1)) / 128.f;
      layout += Text(("player_" + std::to_string(k)).c_str(), 4 / 128.f, y, 40 / 128.f, y + 6 / 128.f);
      layout += Text(("lvl_" + std::to_string(k)).c_str(), 44 / 128.f, y, 56 / 128.f, y + 6 / 128.f);
      layout += Text(("health_" + std::to_string(k)).c_str(), 60 / 128.f, y, 1, y + 6 / 128.f);
    }
    // The 170 x 128 thumbnail shown a quarter of its size: 42.5 x 32 pixels.
    layout +=
        "frame_object_begin picture\nframe_object_name screen\nframe_object_position 0.3125 0.34375 "
        "0.64453125 0.59375\nframe_object_end\nframe_end\n";
    ASSERT_TRUE(test::WriteFile(m_Media + "/load.ui", layout));
    m_Profile = m_Media + "/profile";
    std::filesystem::create_directories(m_Profile);
    // Points the profile at the scratch folder, so that the list depends on the save written by
    // the test and not on the machine's own saves.
    mq::SetProfileRootOverride(m_Profile.c_str());
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(m_Media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
  }
  void TearDown() override {
    // The test creates its screen with new and has no delete for it. The loop takes the list's
    // head until none is left, which ends only because a deleted frame leaves the list; it runs
    // while the font and the render device are still up.
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    mq::SetProfileRootOverride(nullptr);
    GetModuleFont()->Shutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  std::string m_Media, m_Profile;
};

TEST_F(SaveLoadScreenGL, TheSelectedSaveShowsItsThumbnailAndItsParty) {
  test::KeyTexts_c texts({"auto_save_text", "datetime_format", "load_dialog_name", "load_select_caption",
                          "quick_save_text", "slot_save_text", "uisaveloadcritical", "uisaveloadlive",
                          "uisaveloadwounded"});
  ASSERT_TRUE(texts.Loaded());
  {
    // The block's end destroys the header and the stream, so the screen can take its data only
    // from the file.
    mq::FileHeader_Write header;
    // A fixed time, since the date is drawn into the picture that is compared.
    header.m_iSaveTime = 1751328000;
    header.m_szMapName = "loc01heightmap";
    header.m_szMapTitle = "VALE";
    header.m_bThumbnail = 1;
    // Four bands of colour from top to bottom, and a white column at the left.
    const uint32_t bands[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    for (int y = 0; y < kThumbnailHeight; ++y)
      for (int x = 0; x < kThumbnailWidth; ++x) {
        // The column wins over the bands for x below 16, about 4 pixels at a quarter of the size.
        // Bands are 32 rows high, so y = 127 falls in band 3. A flipped or mirrored thumbnail
        // would therefore not match.
        const uint32_t pixel = x < 16 ? 0xFFFFFFFFu : bands[y / 32];
        std::memcpy(&header.m_abThumbnail[(y * kThumbnailWidth + x) * 4], &pixel, 4);
      }
    const char* const names[] = {"ANN", "BRAN", "CYR"};
    for (int i = 0; i < 3; ++i) {
      header.m_aParty[i].m_bPresent = 1;
      header.m_aParty[i].m_bAlive = 1;
      header.m_aParty[i].m_szName = names[i];
      // The three members differ in name, health level (0, 1, 2) and level (3, 4, 5), so swapped
      // rows would show.
      header.m_aParty[i].m_uHealthLevel = static_cast<uint32_t>(i);
      header.m_aParty[i].m_fLevel = 3.0f + static_cast<float>(i);
    }
    Writeable_c stream((m_Profile + "/slot1.info").c_str(), 0x00010000);
    ASSERT_TRUE(stream.Open());
    ASSERT_TRUE(header.Serialize(stream));
    ASSERT_TRUE(stream.Close());
  }
  auto* screen = new mq::UILoad_c("load.ui");
  screen->Show(true, true);
  // Row and thumbnail are checked before drawing, so that a save that was not read fails here and
  // not as an unexplained difference of pixels.
  ASSERT_EQ(screen->m_pList->GetLineCount(), 1);
  ASSERT_NE(screen->m_pPicture->m_pTexture, nullptr);
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  // Opaque black under everything: pixels that no frame covers have a known colour in the
  // comparison.
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  FramesUpdate(0.5);
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(
      test::MatchReference("game/reference/load_screen.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
}
}  // namespace
