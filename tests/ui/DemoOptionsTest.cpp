// DemoOptionsTest.cpp -- the demo's options frame from media/: every widget kind built from its
// description with its texts, fonts, pictures, mesh, effect and movie found, drawn, and answering
// the pointer.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "HXParticles/ModuleParticles.h"
#include "HXRender/rvideo.h"
#include "core/ConsoleCoreCommands.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/PackedAnimation.h"
#include "sound/SoundTables.h"
#include "tests/ui/WidgetTestSupport.h"
#include "ui/FrameDescription.h"
#include "ui/FrameTexts.h"

namespace test {
namespace {
class DemoOptionsTest : public WidgetTest {
 protected:
  void FillMedia() override {
    WidgetTest::FillMedia();
    const std::string media = std::string(MORQUIST_SOURCE_DIR) + "/media";
    for (const char* file : {"ui/demo_options.ui",
                             "ui_texts.csv",
                             "ui_object_tooltips.csv",
                             "textures/checker.dds",
                             "textures/gradient.dds",
                             "textures/sky.dds",
                             "textures/white.tga",
                             "textures/grey.tga",
                             "fonts/courier_new.fnt",
                             "fonts/courier_new_1024.dds",
                             "fonts/courier_new_800.dds",
                             "fonts/courier_new_1280.dds",
                             "fonts/courier_new_1600.dds",
                             "meshes/figure.msh",
                             "meshes/figure_walk.bca",
                             "particles/sparks.prt",
                             "video/intro1.bik",
                             "textures/spark.tga",
                             "sound/sound_tables.txt",
                             "sound/sounds.csv",
                             "sound/slots.csv",
                             "sound/volume.csv",
                             "sound/ducking.csv",
                             "sound/ducking_matrix.csv",
                             "sound/soundarrays.csv",
                             "sound/ui_click.wav"}) {
      std::error_code error;
      std::filesystem::copy_file(media + "/" + file,
                                 m_sMedia + "/" + std::filesystem::path(file).filename().string(),
                                 std::filesystem::copy_options::overwrite_existing, error);
      ASSERT_FALSE(error) << file << ": " << error.message();
    }
    ASSERT_TRUE(GetModuleParticles()->Init());
  }
  void SetUp() override {
    WidgetTest::SetUp();
    MeshModuleInit();
    AnimInitializeUnpacker();
    FramesInitProjection();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FrameTextsFree();
    FrameTextsLoad();   // the copied table replaces the fixture's
    SoundTablesLoad();  // the buttons' sounds
  }
  // The widgets go before the particle and mesh modules, and those before the render layer.
  void TearDown() override {
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    m_pFrame = nullptr;
    SoundTablesFree();
    GetModuleParticles()->Shutdown();
    MeshModuleShutdown();
    WidgetTest::TearDown();
    MeshInstancePoolsShutdown();
  }
};

TEST_F(DemoOptionsTest, EveryWidgetKindBuildsDrawsAndAnswers) {
  Warnings().clear();
  Frame_c* demo = new Frame_c("demo_options.ui", true);
  demo->Show(true, true);
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
  std::set<uint32_t> kinds;
  for (FrameObject_c* o = demo->GetFirstObject(); o; o = o->Next()) kinds.insert(o->GetDrawKind());
  EXPECT_EQ(kinds, (std::set<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20}));
  // Drawn in list order: the panel first, under every widget, and the clipper just before the
  // scrolling text it clips.
  ASSERT_NE(demo->GetFirstObject(), nullptr);
  EXPECT_STREQ(demo->GetFirstObject()->GetName(), "back");
  FrameObject_c* clip = demo->FindObject("credits_clip", false);
  ASSERT_TRUE(clip && clip->Next());
  EXPECT_STREQ(clip->Next()->GetName(), "credits");
  auto* title = dynamic_cast<FrameText_c*>(demo->FindObject("title", false));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetText(), "^#ffdc78ffOptions");
  auto* picture = dynamic_cast<FramePicture_c*>(demo->FindObject("emblem", false));
  ASSERT_NE(picture, nullptr);
  EXPECT_NE(picture->GetTexture(), nullptr);
  // The media of the mesh, effect, movie and picture sets are found.
  auto* walker = dynamic_cast<FrameMesh_c*>(demo->FindObject("walker", false));
  ASSERT_NE(walker, nullptr);
  EXPECT_NE(walker->GetInstance(), nullptr);
  EXPECT_NE(walker->GetAnimation(), nullptr);
  auto* sparks = demo->FindObject("sparks", false)->AsParticle();
  ASSERT_NE(sparks, nullptr);
  EXPECT_NE(sparks->GetSystem()->m_pEffect, nullptr);
  auto* intro = dynamic_cast<FrameVideo_c*>(demo->FindObject("intro", false));
  ASSERT_NE(intro, nullptr);
  EXPECT_NE(dynamic_cast<RenderVideoTexture_c*>(intro->GetTexture()), nullptr);
  auto* badge = dynamic_cast<FrameMultiPicture_c*>(demo->FindObject("badge", false));
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->m_iCurrent, 1);
  EXPECT_NE(badge->GetTexture(), nullptr);
  int draws = 0, triangles = 0;
  Measure([&] { Pass(0, 0); }, &draws, &triangles);
  EXPECT_GT(draws, 10);
  // The trigger steps on a press.
  auto* trigger = dynamic_cast<FrameTextTrigger_c*>(demo->FindObject("trg_detail", false));
  ASSERT_NE(trigger, nullptr);
  EXPECT_STREQ(trigger->GetText(), "low");  // after a draw the text holds the state
  // A press at the trigger's middle, on the test's screen of 1000 x 1000 pixels.
  Pass(static_cast<int>((trigger->m_fX0 + trigger->m_fW * 0.5f) * 1000.0f),
       static_cast<int>((trigger->m_fY0 + trigger->m_fH * 0.5f) * 1000.0f), {1});
  EXPECT_EQ(trigger->GetState(), 1);
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}
}  // namespace
}  // namespace test
