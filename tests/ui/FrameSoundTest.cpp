// FrameSoundTest.cpp -- the sounds of frame objects through the mixer on the sound module's
// loopback output: activation, the kept active sound and its fade, clicks, silence, and the
// sample references the description takes and gives back.
#include <gtest/gtest.h>

#include "core/ConsoleCoreCommands.h"
#include "core/MissingFile.h"
#include "core/ModuleQrnConfig.h"
#include "sound/FMSample.h"
#include "sound/FMSound.h"
#include "sound/SoundMixer.h"
#include "sound/SoundTables.h"
#include "tests/sound/SoundTestSupport.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
class FrameSoundTest : public test::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // A missing file is reported once per process: each test counts its own warnings.
    MissingFilesReset();
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    Write("menu.ui",
          "frame_object_begin picture\nframe_object_name pic\nframe_object_sounds tone tone loop tone\n"
          "frame_object_time_activation 0.1\nframe_object_time_deactivation 0.1\nframe_object_end\n"
          "frame_object_begin picture\nframe_object_name quiet\nframe_object_sounds tone missing loop tone\n"
          "frame_object_flags 1024\nframe_object_end\n");
  }
  void TearDown() override {
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    SoundTest::TearDown();
  }
  // The sounds the mixer holds (its list keeps empty places).
  static int Sounds() {
    int count = 0;
    for (int i = 0; i < GetSoundMixer()->GetListLength(); ++i)
      count += GetSoundMixer()->GetListed(i) != nullptr;
    return count;
  }
  static int Refs(const char* file) {
    FMSample_c* sample = FindSample(file);
    return sample ? sample->GetRefCount() : 0;
  }
};

TEST_F(FrameSoundTest, ActivationClickAndDeactivationSounds) {
  Start();
  {
    Frame_c frame("menu.ui", false);
    FrameObject_c* pic = frame.FindObject("pic", true);
    EXPECT_EQ(pic->GetDeactivateSound(), SoundInfoFind("tone"));
    int before = Sounds();
    pic->Activate(true, true);
    EXPECT_EQ(Sounds(), before + 1);  // the activate sound, once
    pic->Update(0.2);                 // activation finished: the kept active sound starts
    ASSERT_NE(pic->GetPlayingSound(), nullptr);
    EXPECT_FALSE(pic->GetPlayingSound()->IsAutoRelease());
    Run(0.05);
    FMSound_c* loop = pic->GetPlayingSound();
    pic->Activate(false, true);  // the deactivate sound, and the loop fades out over 0.5 s
    EXPECT_EQ(loop->GetFade().m_fTarget, 0.0f);
    EXPECT_NEAR(loop->GetFade().m_dTimeLeft, 0.5, 1e-9);
    int afterDeactivate = Sounds();
    EXPECT_TRUE(pic->OnClick(FRAME_MOUSE_LEFT_DOWN));
    EXPECT_EQ(Sounds(), afterDeactivate + 1);
    // Silent and disabled objects play nothing, but take the press.
    FrameObject_c* quiet = frame.FindObject("quiet", true);
    int quietBefore = Sounds();
    quiet->Activate(true, true);
    quiet->Update(0.2);
    EXPECT_TRUE(quiet->OnClick(FRAME_MOUSE_LEFT_DOWN));
    pic->SetEnabled(false);
    EXPECT_TRUE(pic->OnClick(FRAME_MOUSE_RIGHT_DOWN));
    EXPECT_EQ(Sounds(), quietBefore);
    EXPECT_EQ(quiet->GetPlayingSound(), nullptr);
    // The objects hold a reference on "tone.wav" for each of their five tone records.
    EXPECT_GE(Refs("tone.wav"), 5);
  }
  // The frame's end gave every reference back.
  EXPECT_LE(Refs("tone.wav"), 1);
}

TEST_F(FrameSoundTest, WithoutTheSoundModuleNoReferencesAreTakenOrDropped) {
  Start();
  g_EngineSettings.m_bClSoundModule = 0;
  {
    Frame_c frame("menu.ui", false);
    FrameObject_c* pic = frame.FindObject("pic", true);
    EXPECT_EQ(pic->GetActivateSound(), SoundInfoFind("tone"));
    EXPECT_EQ(pic->m_uSampleRefs, 0);
  }
  EXPECT_EQ(Refs("tone.wav"), 0);
  g_EngineSettings.m_bClSoundModule = 1;
  // The one warning: the sound name that the tables lack, with the frame that asked for it.
  ASSERT_EQ(m_Warnings.size(), 1u);
  EXPECT_EQ(m_Warnings[0], "Missing sound \"missing\" (asked for by \"menu.ui\")");
}
}  // namespace
