// DemoLoopTest.cpp -- a headless run of the main loop with scripted input, recorded to a demo
// file and played back: the playback sees the same input, frame times and generator states.
#include <memory>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/RandomGenerator.h"
#include "game/AppEntry.h"
#include "input/GamePipes.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/TestSupport.h"
#include "tests/core/EntryFixture.h"

namespace {
constexpr int kFrames = 40;

// What the game saw in one frame.
struct FrameSeen {
  std::vector<uint16_t> keys;
  std::string typed;
  int32_t cursorX = 0, cursorY = 0;
  uint32_t buttons = 0;
  float x = 0, y = 0, wheel = 0;
  uint32_t first = 0, second = 0;  // the generators' states as the frame began
  double frameTime = 0;
};

struct DemoRun {
  std::vector<FrameSeen> frames;
  int idleTurns = 0;
  bool playing = false;
  RandomGenerator_c* first = nullptr;
  RandomGenerator_c* second = nullptr;
} g_run;

// The game's frame work after the frame driver: look at the input and draw some numbers.
void ObserveFrame() {
  // The loop may run one more frame before it takes the quit.
  if (g_run.frames.size() >= kFrames) return;
  FrameSeen seen;
  const uint16_t* keys = g_pKeyboard->GetKeyEvents();
  for (int i = 0; i < InputDeviceKeyboard_c::CountEvents(keys); ++i) seen.keys.push_back(keys[i]);
  seen.typed = g_pKeyboard->GetTypedChars();
  g_pMouse->GetCursorPos(&seen.cursorX, &seen.cursorY);
  g_pMouse->GetPosition(&seen.x, &seen.y);
  seen.wheel = g_pMouse->GetWheel();
  seen.buttons = g_pMouse->GetButtonMask();
  seen.first = g_run.first->GetSeed();
  seen.second = g_run.second->GetSeed();
  seen.frameTime = AppGetFrameTime();
  g_run.frames.push_back(seen);
  for (size_t i = 0; i < seen.keys.size() + 1; ++i) g_run.first->Next();
  g_run.second->Next();
  if (g_run.frames.size() == kFrames) PostQuitMessage(0);
}

// Each loop turn moves the test clock on by an uneven step and, on some turns, gives input as the
// window system would. While the demo plays, different live input arrives and must not count.
void ScriptTurn() {
  int turn = g_run.idleTurns++;
  Win32HeadlessAdvanceClock(2 + (turn * 7) % 5);
  HWND window = g_hWnd;
  int phase = g_run.playing ? turn + 3 : turn;
  switch (phase % 11) {
    case 1:
      Win32HeadlessKey('W', true);
      break;
    case 3:
      Win32HeadlessMouseMove(window, 10 + turn, 200 - turn);
      break;
    case 4:
      Win32HeadlessKey('W', false);
      break;
    case 5:
      Win32HeadlessMouseButton(window, 0, true, 10 + turn, 200 - turn);
      break;
    case 7:
      Win32HeadlessMouseWheel(window, 120, 10 + turn, 200 - turn);
      break;
    case 8:
      Win32HeadlessMouseButton(window, 0, false, 12 + turn, 190 - turn);
      break;
    case 9:
      Win32HeadlessKey(VK_SPACE, true);
      Win32HeadlessKey(VK_SPACE, false);
      break;
    default:
      break;
  }
}

class DemoLoopTest : public test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    Win32HeadlessUseTestClock(true);
    MakeMainWindow();
    ShowWindow(g_hWnd, SW_SHOW);
    ASSERT_TRUE(g_bAppActive);
    InputSetMessageMode(true);
    ASSERT_TRUE(GetModuleInput()->Init());
    // The input area is the main window's right and bottom edges on the screen.
    RECT rect;
    ASSERT_TRUE(GetWindowRect(g_hWnd, &rect));
    EXPECT_EQ(g_iInputAreaWidth, rect.right);
    EXPECT_EQ(g_iInputAreaHeight, rect.bottom);
    ASSERT_TRUE(GetModuleGamePipes()->Init());
    g_FrameCallbacks.Add(AppFrameDriver);
    g_FrameCallbacks.Add(ObserveFrame);
    g_IdleCallbacks.Add(ScriptTurn);
    g_run = DemoRun();
    m_pFirst = std::make_unique<RandomGenerator_c>(11, "DemoLoopFirst");
    m_pSecond = std::make_unique<RandomGenerator_c>(22, "DemoLoopSecond");
    g_run.first = m_pFirst.get();
    g_run.second = m_pSecond.get();
  }
  void TearDown() override {
    GetModuleGamePipes()->Shutdown();
    GetModuleInput()->Shutdown();
    InputSetMessageMode(false);
    EntryTest::TearDown();
  }
  // Made after the entry's set-up, whose clear of the callback lists empties the generator list.
  std::unique_ptr<RandomGenerator_c> m_pFirst, m_pSecond;
};
}  // namespace

TEST_F(DemoLoopTest, PlaybackSeesTheRecordedInputTimesAndGeneratorStates) {
  std::string path = test::ScratchDir() + "/loop.dem";
  GamePipeStartRecord(path.c_str());
  ASSERT_TRUE(GamePipeIsRecording());
  AppMessageLoop();
  ASSERT_EQ(g_run.frames.size(), static_cast<size_t>(kFrames));
  GamePipeStop();
  std::vector<FrameSeen> recorded = g_run.frames;

  // The script gave input the game saw: keys and what they typed, moves, buttons and the wheel.
  int keyFrames = 0, typedFrames = 0, buttonFrames = 0, wheelFrames = 0;
  for (const FrameSeen& frame : recorded) {
    keyFrames += !frame.keys.empty();
    typedFrames += !frame.typed.empty();
    buttonFrames += frame.buttons != 0;
    wheelFrames += frame.wheel != 0;
  }
  EXPECT_GT(keyFrames, 3);
  EXPECT_GT(typedFrames, 0);
  EXPECT_GT(buttonFrames, 0);
  EXPECT_GT(wheelFrames, 0);

  // Meanwhile the generators were drawn from; playback takes them back to the recorded states.
  m_pFirst->SetSeed(0xDEAD);
  m_pSecond->SetSeed(0xBEEF);
  g_run.frames.clear();
  g_run.playing = true;
  g_bQuitRequested = false;
  GamePipePlayDemo(path.c_str());
  ASSERT_TRUE(GamePipeIsPlaying());
  AppMessageLoop();
  ASSERT_EQ(g_run.frames.size(), static_cast<size_t>(kFrames));

  for (int i = 0; i < kFrames; ++i) {
    const FrameSeen& was = recorded[i];
    const FrameSeen& now = g_run.frames[i];
    EXPECT_EQ(now.keys, was.keys) << "frame " << i;
    EXPECT_EQ(now.typed, was.typed) << "frame " << i;
    EXPECT_EQ(now.cursorX, was.cursorX) << "frame " << i;
    EXPECT_EQ(now.cursorY, was.cursorY) << "frame " << i;
    EXPECT_EQ(now.x, was.x) << "frame " << i;
    EXPECT_EQ(now.y, was.y) << "frame " << i;
    EXPECT_EQ(now.buttons, was.buttons) << "frame " << i;
    EXPECT_EQ(now.wheel, was.wheel) << "frame " << i;
    EXPECT_EQ(now.first, was.first) << "frame " << i;
    EXPECT_EQ(now.second, was.second) << "frame " << i;
    // The first frame's length reaches back before the demo began.
    if (i > 0) {
      EXPECT_NEAR(now.frameTime, was.frameTime, 1e-9) << "frame " << i;
    }
  }
  // The frames the loop ran were all played from the file, none sampled live.
  EXPECT_GT(GamePipeGetFramesPlayed(), static_cast<uint32_t>(kFrames));
}
