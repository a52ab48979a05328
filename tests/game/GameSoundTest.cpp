// GameSoundTest.cpp -- the started game is heard: on the sound layer's loopback output, a press of
// the options frame's "Play" button plays its click, and what the output renders is not silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/WinEntry.h"
#include "game/AppEntry.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/sound/FSoundControl.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "tests/TestSupport.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameObject.h"

namespace {

// The loudest sample of the next frames the loopback output renders.
float Loudest(int frames) {
  std::vector<float> stereo(static_cast<size_t>(frames) * 2);
  if (!FSoundControlRender(stereo.data(), frames)) return -1.0f;
  float loudest = 0.0f;
  for (float s : stereo) loudest = std::fmax(loudest, std::fabs(s));
  return loudest;
}

// The object of that name in the first frame of the list that has one.
FrameObject_c* FindInFrames(const char* objectName) {
  for (FrameListNode_t* node = FramesGetListHead(); node; node = node->m_pNext)
    if (FrameObject_c* object = node->m_pFrame ? node->m_pFrame->FindObject(objectName, false) : nullptr)
      return object;
  return nullptr;
}

TEST(GameSoundTest, TheOptionsFramesButtonIsHeardOnTheOutput) {
  Win32HeadlessReset();
  CallbackListsClearAll();
  D3D9SetBackend(D3D9_BACKEND_NULL);
  FSoundControlReset();
  FSoundControlSetLoopback(true);
  AppLockInit();
  const std::string media = test::ScratchDir() + "/media";
  std::filesystem::remove_all(media);
  std::filesystem::copy(MORQUIST_SOURCE_DIR "/media", media, std::filesystem::copy_options::recursive);
  SetMediaRootOverride(media.c_str());
  RegisterMainWindowClass();
  ASSERT_TRUE(CreateMainWindow("Morquist"));
  ASSERT_TRUE(AppStart(""));
  ASSERT_TRUE(FSoundControlGetState().m_bLoopback);

  FrameObject_c* play = FindInFrames("btn_ok");
  ASSERT_NE(play, nullptr);
  const float before = Loudest(4410);
  EXPECT_GE(before, 0.0f);
  EXPECT_TRUE(play->OnClick(FRAME_MOUSE_LEFT_DOWN));
  const float click = Loudest(4410);
  EXPECT_GT(click, 0.01f) << "the click is silence";
  EXPECT_GT(click, before);

  AppShutdown();
  DestroyWindow(g_hWnd);
  g_hWnd = nullptr;
  SetMediaRootOverride(nullptr);
  CallbackListsClearAll();
  Win32HeadlessReset();
  FSoundControlReset();
  AppLockDelete();
}

}  // namespace
