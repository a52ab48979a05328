// GamePipesTest.cpp -- demo recording and playback: frames, input, frame times, generator states,
// the initial-state chunks, the ways a demo ends, demos of any set of devices, damaged demo files.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "core/Serialize.h"
#include "core/WinEntry.h"
#include "input/GamePipeDevices.h"
#include "input/GamePipes.h"
#include "input/InputMsgDevices.h"
#include "input/ModuleInput.h"
#include "platform/dinput/DInputHeadless.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "tests/TestSupport.h"
#include "tests/input/InputTestSupport.h"

using test::ButtonEvents;
using test::KeyEvents;

namespace {
// What the game saw in one frame, through the current devices and the generators.
struct Seen {
  std::vector<uint16_t> keys, repeatKeys;
  std::string typed;
  uint8_t shift = 0;
  std::vector<uint32_t> buttonEvents;
  int32_t cursorX = 0, cursorY = 0;
  float x = 0, y = 0, dx = 0, dy = 0, wheel = 0;
  uint32_t buttons = 0;
  uint32_t commonRandom = 0, pathRand = 0;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "keys";
  for (uint16_t key : seen.keys) *out << " " << std::hex << key << std::dec;
  *out << " repeats " << seen.repeatKeys.size() << " typed \"" << seen.typed << "\" shift " << int(seen.shift)
       << " buttons " << seen.buttons << " events";
  for (uint32_t event : seen.buttonEvents) *out << " " << event;
  *out << " cursor " << seen.cursorX << "," << seen.cursorY << " at " << seen.x << "," << seen.y << " moved "
       << seen.dx << "," << seen.dy << " wheel " << seen.wheel << " random " << seen.commonRandom << ","
       << seen.pathRand;
}

Seen ObserveKeyboard(Seen seen) {
  if (!g_pKeyboard) return seen;
  seen.keys = KeyEvents(g_pKeyboard->GetKeyEvents());
  seen.repeatKeys = KeyEvents(g_pKeyboard->GetRepeatKeyEvents());
  seen.typed = g_pKeyboard->GetTypedChars();
  seen.shift = g_pKeyboard->m_bShift;
  return seen;
}

Seen ObserveMouse(Seen seen) {
  if (!g_pMouse) return seen;
  seen.buttonEvents = ButtonEvents(g_pMouse->GetButtonEvents());
  g_pMouse->GetCursorPos(&seen.cursorX, &seen.cursorY);
  g_pMouse->GetPosition(&seen.x, &seen.y);
  g_pMouse->GetMotion(&seen.dx, &seen.dy);
  seen.wheel = g_pMouse->GetWheel();
  seen.buttons = g_pMouse->GetButtonMask();
  return seen;
}

Seen Observe() {
  Seen seen = ObserveMouse(ObserveKeyboard(Seen()));
  seen.commonRandom = g_CommonRandom.GetSeed();
  seen.pathRand = g_PathRand.GetSeed();
  return seen;
}

// The parts of a demo file, as the recorder laid them out.
struct DemoFile {
  static constexpr size_t kMouseChunk = 4 + 4;             // after the version and the label
  static constexpr size_t kKeyboardChunk = 8 + 4140 + 4;   // after the mouse chunk and the label
  static constexpr size_t kRecord = kKeyboardChunk + 259;  // the "GameRecord" label
  uint32_t version = 0, frameCount = 0, byteSize = 0;
  std::string bytes, frames;
  bool Parse(const std::string& file) {
    bytes = file;
    if (bytes.size() < kRecord + 12) return false;
    std::memcpy(&version, bytes.data(), 4);
    uint32_t label;
    std::memcpy(&label, bytes.data() + kRecord, 4);
    if (label != LabelHash("GameRecord")) return false;
    std::memcpy(&frameCount, bytes.data() + kRecord + 4, 4);
    std::memcpy(&byteSize, bytes.data() + kRecord + 8, 4);
    frames = bytes.substr(kRecord + 12);
    return frames.size() == byteSize;
  }
  template <typename T>
  T At(size_t offset) const {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
  }
  // The frames' input events, one string of bytes per frame.
  std::vector<std::string> Events() const {
    std::vector<std::string> all;
    size_t at = 0;
    while (at + 93 <= frames.size()) {
      uint32_t events, generators;
      std::memcpy(&events, frames.data() + at + 9, 4);
      std::memcpy(&generators, frames.data() + at + 13, 4);
      size_t start = at + 93 + 4 * generators, end = start;
      for (uint32_t i = 0; i < events; ++i) {
        static const size_t kSizes[] = {0, 3, 9, 9, 5, 5};
        end += kSizes[static_cast<uint8_t>(frames[end])];
      }
      all.push_back(frames.substr(start, end - start));
      at = end;
    }
    return all;
  }
};

std::string Event(uint8_t code, const void* payload, size_t size) {
  return std::string(1, static_cast<char>(code)) + std::string(static_cast<const char*>(payload), size);
}

class GamePipesTest : public test::InputTest {
 protected:
  void SetUp() override {
    test::InputTest::SetUp();
    // The pipe's clock is the game's current time while the module is started.
    ASSERT_TRUE(GetModuleGamePipes()->Init());
    m_Path = test::ScratchDir() + "/record.dem";
  }
  void TearDown() override {
    if (GetModuleGamePipes()->IsStarted()) GetModuleGamePipes()->Shutdown();
    test::InputTest::TearDown();
  }
  // Records frames: each step gives its input, then the frame is recorded and what the game saw
  // is kept.
  std::vector<Seen> Record(const std::vector<void (*)()>& steps) {
    std::vector<Seen> seen;
    for (size_t frame = 0; frame < steps.size(); ++frame) {
      steps[frame]();
      if (frame == 0)
        GamePipeStartRecord(m_Path.c_str());
      else
        EXPECT_TRUE(GamePipeStep());
      seen.push_back(Observe());
    }
    GamePipeStop();
    return seen;
  }
  std::vector<Seen> Play(size_t frames) {
    std::vector<Seen> seen;
    for (size_t frame = 0; frame < frames; ++frame) {
      if (frame == 0)
        GamePipePlayDemo(m_Path.c_str());
      else
        EXPECT_TRUE(GamePipeStep());
      EXPECT_TRUE(GamePipeIsPlaying());
      seen.push_back(Observe());
    }
    return seen;
  }
  DemoFile Demo() {
    DemoFile demo;
    EXPECT_TRUE(demo.Parse(test::ReadFile(m_Path)));
    return demo;
  }

  std::string m_Path;
};

void Quiet() {}
}  // namespace

TEST_F(GamePipesTest, ThreeQuietFramesRecordOneKeyFrameAndPlayBack) {
  Win32HeadlessAdvanceClock(16);
  GamePipeStartRecord(m_Path.c_str());
  ASSERT_TRUE(GamePipeIsRecording());
  Win32HeadlessAdvanceClock(16);
  EXPECT_TRUE(GamePipeStep());
  Win32HeadlessAdvanceClock(16);
  EXPECT_TRUE(GamePipeStep());
  EXPECT_EQ(GamePipeGetFramesRecorded(), 3u);
  GamePipeStop();
  EXPECT_FALSE(GamePipeIsRecording());

  DemoFile demo = Demo();
  EXPECT_EQ(demo.version, 0x00010000u);
  EXPECT_EQ(demo.frameCount, 3u);
  const uint32_t generators = demo.At<uint32_t>(DemoFile::kRecord + 12 + 13);
  const size_t header = 93 + 4 * generators;
  // The key frame carries the four mouse values; the quiet frames nothing.
  size_t keyFrame = header + 9 + 9 + 5 + 5;
  ASSERT_EQ(demo.byteSize, keyFrame + 2 * header);
  EXPECT_EQ(demo.frames[8], 1);       // the key-frame flag
  EXPECT_EQ(demo.frames[header], 2);  // cursor first, then position, buttons, wheel
  EXPECT_EQ(demo.Events(), (std::vector<std::string>{demo.frames.substr(header, 28), "", ""}));
  EXPECT_EQ(demo.frames[keyFrame + 8], 0);

  double times[3];
  for (int i = 0; i < 3; ++i)
    std::memcpy(&times[i], demo.frames.data() + (i == 0 ? 0 : keyFrame + (i - 1) * header), 8);
  EXPECT_GE(times[0],
            0.016);  // 1/30 s for the first recording of a process, else the time since the last sample
  EXPECT_DOUBLE_EQ(times[1], 0.016);
  EXPECT_DOUBLE_EQ(times[2], 0.016);
  // The demo is in the file table now, and plays back its frame times.
  GamePipePlayDemo("record.dem");
  ASSERT_TRUE(GamePipeIsPlaying());
  double start = GamePipeGetTime();
  EXPECT_TRUE(GamePipeStep());
  EXPECT_DOUBLE_EQ(GamePipeGetTime() - start, times[1]);
  EXPECT_TRUE(GamePipeStep());
  EXPECT_FALSE(GamePipeStep());  // every frame played
  EXPECT_FALSE(GamePipeIsPlaying());
}

TEST_F(GamePipesTest, PlaybackSeesWhatTheRecordingSawFrameByFrame) {
  g_CommonRandom.SetSeed(7);
  std::vector<void (*)()> steps = {
      [] { MouseMove(10, 20); },
      [] {
        Key('A', true);
        MouseMove(12, 20);
        MouseButton(0, true, 12, 20);
      },
      [] {
        Key('A', false);
        Key(VK_LSHIFT, true);
        Key('S', true);
        Wheel(120, 12, 20);
      },
      [] {
        // In button order, as playback makes them from the mask.
        MouseMove(40, 5);
        MouseButton(0, false, 40, 5);
        MouseButton(1, true, 40, 5);
        Wheel(-360, 40, 5);
      },
      [] {
        Key('S', false);
        Key(VK_LSHIFT, false);
        Key('1', true);
        Key('1', false);
        Key('2', true);
      },
      [] { MouseButton(1, false, -20, 900); },
      Quiet,
  };
  std::vector<Seen> recorded;
  for (size_t frame = 0; frame < steps.size(); ++frame) {
    steps[frame]();
    if (frame == 0)
      GamePipeStartRecord(m_Path.c_str());
    else
      ASSERT_TRUE(GamePipeStep());
    recorded.push_back(Observe());
    // The game draws numbers during the frame.
    g_CommonRandom.Next();
    g_PathRand.Next();
  }
  GamePipeStop();
  // The script gave what it meant to: typed characters, button events, a clamped cursor.
  EXPECT_EQ(recorded[2].typed, "S");
  EXPECT_EQ(recorded[4].typed, "12");
  EXPECT_EQ(recorded[3].buttonEvents, (std::vector<uint32_t>{9, 2}));
  EXPECT_EQ(recorded[5].cursorY, 479);

  // The game's state has moved on since; playback forces it back frame by frame.
  g_CommonRandom.SetSeed(999);
  g_PathRand.SetSeed(12345);
  std::vector<Seen> played;
  for (size_t frame = 0; frame < steps.size(); ++frame) {
    // Live input while the demo plays counts for nothing.
    Key('Q', frame % 2 == 0);
    MouseMove(300, 300);
    if (frame == 0)
      GamePipePlayDemo(m_Path.c_str());
    else
      ASSERT_TRUE(GamePipeStep());
    ASSERT_TRUE(GamePipeIsPlaying());
    played.push_back(Observe());
    g_CommonRandom.Next();
    g_PathRand.Next();
  }
  ASSERT_EQ(played.size(), recorded.size());
  // The first frame carries no key events, so its keys are the playback's own (none).
  for (size_t frame = 1; frame < recorded.size(); ++frame) EXPECT_EQ(played[frame], recorded[frame]) << frame;
  EXPECT_TRUE(played[0].keys.empty());
  EXPECT_EQ(played[0].cursorX, recorded[0].cursorX);
  EXPECT_FALSE(GamePipeStep());
}

TEST_F(GamePipesTest, OnlyTheButtonMaskIsRecordedSoAPressAndReleaseInOneFrameIsLost) {
  std::vector<Seen> recorded = Record({
      Quiet,
      [] { MouseButton(0, true, 5, 5); },
      Quiet,
      [] { MouseButton(0, false, 5, 5); },
      [] {
        MouseButton(2, true, 5, 5);
        MouseButton(2, false, 5, 5);
      },
  });
  EXPECT_EQ(recorded[4].buttonEvents, (std::vector<uint32_t>{3, 11}));
  std::vector<Seen> played = Play(5);
  EXPECT_EQ(played[1].buttonEvents, (std::vector<uint32_t>{1}));
  EXPECT_TRUE(played[2].buttonEvents.empty());
  EXPECT_EQ(played[2].buttons, 1u);
  EXPECT_EQ(played[3].buttonEvents, (std::vector<uint32_t>{9}));
  EXPECT_TRUE(played[4].buttonEvents.empty());
}

TEST_F(GamePipesTest, AStillMouseWritesNothingAndPlaysBackNoMotion) {
  Record({[] { MouseMove(50, 60); }, Quiet, [] { Key('K', true); }});
  std::vector<std::string> events = Demo().Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1], "");
  const uint16_t down = 0x8025;
  EXPECT_EQ(events[2], Event(1, &down, 2));
  std::vector<Seen> played = Play(3);
  for (size_t frame = 1; frame < played.size(); ++frame) {
    EXPECT_EQ(played[frame].dx, 0.0f) << frame;
    EXPECT_EQ(played[frame].dy, 0.0f) << frame;
    EXPECT_EQ(played[frame].cursorX, 50) << frame;
    EXPECT_EQ(played[frame].x, 50.0f) << frame;
  }
}

TEST_F(GamePipesTest, EachMouseValueIsWrittenWhenItDiffersFromTheOneLastWrittenInThisRecording) {
  // An earlier recording ends with the wheel at 120.
  Record({[] { Wheel(120, 5, 5); }, Quiet});
  // The next one writes all four at its start, then a wheel that is the same is not written
  // again, and one that differs is.
  Record(
      {Quiet, Quiet, [] { Wheel(120, 5, 5); }, [] { MouseMove(6, 5); }, [] { MouseButton(1, true, 6, 5); }});
  std::vector<std::string> events = Demo().Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].size(), 28u);
  EXPECT_EQ(events[1], "");
  const float wheel = 240;
  EXPECT_EQ(events[2], Event(5, &wheel, 4));
  const int32_t cursor[2] = {6, 5};
  const float position[2] = {6, 5};
  EXPECT_EQ(events[3], Event(2, cursor, 8) + Event(3, position, 8));
  const uint32_t mask = 2;
  EXPECT_EQ(events[4], Event(4, &mask, 4));
}

TEST_F(GamePipesTest, PlayedBackKeysSetTheFlagsTypeAndFillBothLists) {
  Record({Quiet,
          [] {
            Key(VK_LSHIFT, true);
            Key('D', true);
          },
          [] {
            Key('D', false);
            Key('D', true);
            Key('D', false);
          },
          [] { Key(VK_LSHIFT, false); }});
  // Text input reads the list with repeats: before the playback it holds something else.
  Key('Z', true);
  InputPollDevices();
  ASSERT_FALSE(KeyEvents(g_pKeyboard->GetRepeatKeyEvents()).empty());
  std::vector<Seen> played = Play(4);
  EXPECT_TRUE(played[0].repeatKeys.empty());
  EXPECT_EQ(played[1].keys, (std::vector<uint16_t>{0x802A, 0x8020}));
  EXPECT_EQ(played[1].shift, 1);
  EXPECT_EQ(played[1].typed, "D");
  EXPECT_EQ(played[2].keys, (std::vector<uint16_t>{0x0020, 0x8020, 0x0020}));
  EXPECT_EQ(played[2].typed, "D");
  EXPECT_EQ(played[3].shift, 0);
  for (const Seen& frame : played) EXPECT_EQ(frame.repeatKeys, frame.keys);
  EXPECT_FALSE(g_pKeyboard->IsKeyDown(0x20));
}

TEST_F(GamePipesTest, TheInitialStatesAreTheDevicesMembersByteForByte) {
  Key(VK_LCONTROL, true);
  Key(VK_RSHIFT, true);
  Key('W', true);
  MouseMove(123, 45);
  MouseButton(1, true, 123, 45);
  MouseButton(4, true, 123, 45);
  Wheel(240, 123, 45);
  InputPollDevices();
  MouseMove(-7, 45);
  InputPollDevices();
  GamePipeStartRecord(m_Path.c_str());
  GamePipeStop();
  DemoFile demo = Demo();
  const size_t mouse = DemoFile::kMouseChunk, keyboard = DemoFile::kKeyboardChunk;
  EXPECT_EQ(demo.At<uint32_t>(4), LabelHash("Initial mouse state"));
  const uint8_t buttons[8] = {0, 0x80, 0, 0, 0x80, 0, 0, 0};
  EXPECT_EQ(demo.bytes.substr(mouse, 8), std::string(reinterpret_cast<const char*>(buttons), 8));
  // The chunk holds the mouse as the last poll before the recording left it.
  EXPECT_EQ(demo.At<uint32_t>(mouse + 8), 0u);     // no button events in that frame
  EXPECT_EQ(demo.At<uint32_t>(mouse + 4104), 0u);  // previous mask: only playback sets it
  EXPECT_EQ(demo.At<float>(mouse + 4108), -7.0f);
  EXPECT_EQ(demo.At<float>(mouse + 4112), 45.0f);
  EXPECT_EQ(demo.At<float>(mouse + 4116), 240.0f);
  EXPECT_EQ(demo.At<float>(mouse + 4120), 123.0f);
  EXPECT_EQ(demo.At<float>(mouse + 4124), 45.0f);
  EXPECT_EQ(demo.At<float>(mouse + 4128), 240.0f);
  EXPECT_EQ(demo.At<int32_t>(mouse + 4132), 0);
  EXPECT_EQ(demo.At<int32_t>(mouse + 4136), 45);
  EXPECT_EQ(demo.At<uint32_t>(keyboard - 4), LabelHash("Initial keyboard state"));
  EXPECT_EQ(static_cast<uint8_t>(demo.bytes[keyboard + 0x11]), 0x80);  // W
  EXPECT_EQ(static_cast<uint8_t>(demo.bytes[keyboard + 0x1D]), 0x80);  // left Ctrl
  EXPECT_EQ(static_cast<uint8_t>(demo.bytes[keyboard + 0x36]), 0x80);  // right Shift
  EXPECT_EQ(static_cast<uint8_t>(demo.bytes[keyboard + 0x1E]), 0);
  EXPECT_EQ(demo.bytes.substr(keyboard + 256, 3), std::string("\x01\x01\x00", 3));  // ctrl, shift, alt

  // Playback reads them into the devices.
  Key(VK_LCONTROL, false);
  Key(VK_RSHIFT, false);
  Key('W', false);
  MouseButton(1, false, 1, 1);
  MouseButton(4, false, 1, 1);
  InputPollDevices();
  GamePipePlayDemo(m_Path.c_str());
  EXPECT_EQ(g_pKeyboard->m_bCtrl, 1);
  EXPECT_EQ(g_pKeyboard->m_bShift, 1);
  EXPECT_TRUE(g_pKeyboard->IsKeyDown(0x11));
  EXPECT_EQ(g_pMouse->GetButtonMask(), (1u << 1) | (1u << 4));
}

TEST_F(GamePipesTest, TheCursorIsClampedToTheWindowBeforeItIsRecorded) {
  std::vector<Seen> recorded = Record({
      [] { MouseMove(-5, 20); },
      [] { MouseMove(5000, -300); },
      [] { MouseMove(639, 480); },
  });
  EXPECT_EQ(recorded[0].cursorX, 0);
  EXPECT_EQ(recorded[0].x, -5.0f);
  EXPECT_EQ(recorded[1].cursorX, 639);
  EXPECT_EQ(recorded[1].cursorY, 0);
  EXPECT_EQ(recorded[2].cursorY, 479);
  std::vector<std::string> events = Demo().Events();
  int32_t cursor[2];
  std::memcpy(cursor, events[0].data() + 1, 8);
  EXPECT_EQ(cursor[0], 0);
  EXPECT_EQ(cursor[1], 20);
  std::vector<Seen> played = Play(3);
  for (size_t frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(played[frame].cursorX, recorded[frame].cursorX) << frame;
    EXPECT_EQ(played[frame].cursorY, recorded[frame].cursorY) << frame;
    EXPECT_EQ(played[frame].x, recorded[frame].x) << frame;
  }
}

TEST_F(GamePipesTest, EscapeReleasedFirstStopsTheRecordingInThatFrame) {
  GamePipeStartRecord(m_Path.c_str());
  Key(VK_ESCAPE, true);
  EXPECT_TRUE(GamePipeStep());
  Key(VK_ESCAPE, false);
  Key('A', true);
  EXPECT_FALSE(GamePipeStep());
  EXPECT_FALSE(GamePipeIsRecording());
  EXPECT_TRUE(FileExists("record.dem"));
  EXPECT_EQ(Demo().frameCount, 3u);
  // A release that is not the frame's first event does not stop it.
  GamePipeStartRecord(m_Path.c_str());
  Key(VK_ESCAPE, true);
  Key('A', false);
  Key(VK_ESCAPE, false);
  EXPECT_TRUE(GamePipeStep());
  GamePipeStop();
}

TEST_F(GamePipesTest, EscapeHeldStopsThePlaybackAtTheNextFrame) {
  GamePipeStartRecord(m_Path.c_str());
  for (int i = 0; i < 4; ++i) GamePipeStep();
  GamePipeStop();
  GamePipePlayDemo(m_Path.c_str());
  EXPECT_TRUE(GamePipeStep());
  Key(VK_ESCAPE, true);
  EXPECT_FALSE(GamePipeStep());
  EXPECT_FALSE(GamePipeIsPlaying());
  Key(VK_ESCAPE, false);
}

TEST_F(GamePipesTest, AMissingDemoPlaysNothing) {
  GamePipePlayDemo("no-such-demo.dem");
  EXPECT_FALSE(GamePipeIsPlaying());
  EXPECT_TRUE(GamePipeStep());
}

TEST_F(GamePipesTest, AFullRecordingBufferEndsTheRecordingWithoutOverrun) {
  Win32HeadlessKey('A', true);
  GamePipeStartRecord(m_Path.c_str());
  int frames = 1;
  while (GamePipeIsRecording() && frames < 5000) {
    for (int i = 0; i < 1024; ++i) g_KeyMessageCallbacks.Run({WM_KEYDOWN, 'A', 0});
    GamePipeStep();
    ++frames;
  }
  EXPECT_FALSE(GamePipeIsRecording());
  DemoFile demo = Demo();
  EXPECT_LT(demo.byteSize, 2097152u);
  // What was kept plays back to its end.
  GamePipePlayDemo(m_Path.c_str());
  uint32_t played = 1;
  while (GamePipeStep()) ++played;
  EXPECT_EQ(played, demo.frameCount);
}

TEST_F(GamePipesTest, ModuleNameDependenciesAndCommands) {
  ModuleGamePipes_c* module = GetModuleGamePipes();
  EXPECT_STREQ(module->GetName(), "ModuleGamePipes_c");
  std::vector<std::string> dependencies;
  for (Module_c** dependency = module->GetDependencies(); *dependency; ++dependency)
    dependencies.push_back((*dependency)->GetName());
  EXPECT_EQ(dependencies, (std::vector<std::string>{"ModuleTimer_c", "ModuleSerialize_c", "ModuleRandom_c",
                                                    "ModuleInput_c", "ModuleConsole_c"}));
  // On the message path the pipe devices are the message devices.
  EXPECT_EQ(g_pPipeKeyboard, GetMessageKeyboard());
  EXPECT_EQ(g_pPipeMouse, GetMessageMouse());
  // The commands drive the same pipe; each takes the file name.
  ConsoleCommand_c* play = ConsoleFindCommand("game_pipes_play_demo");
  ASSERT_NE(play, nullptr);
  EXPECT_STREQ(play->GetHelp(), "plays demo file");
  EXPECT_STREQ(ConsoleFindCommand("game_pipes_start_record")->GetHelp(), "starts recording of demo file");
  EXPECT_STREQ(ConsoleFindCommand("game_pipes_stop_record")->GetHelp(), "ends recording of demo file");
  std::string line = "game_pipes_start_record \"" + m_Path + "\"";
  EXPECT_TRUE(ConsoleExecuteLine(line.c_str()));
  EXPECT_TRUE(GamePipeIsRecording());
  GamePipeStep();
  EXPECT_TRUE(ConsoleExecuteLine("game_pipes_stop_record \"\""));
  EXPECT_FALSE(GamePipeIsRecording());
  EXPECT_TRUE(ConsoleExecuteLine("game_pipes_play_demo record.dem"));
  EXPECT_TRUE(GamePipeIsPlaying());
  GetModuleGamePipes()->Shutdown();
  EXPECT_EQ(g_pPipeKeyboard, nullptr);
  EXPECT_EQ(g_pPipeMouse, nullptr);
  EXPECT_NE(g_pKeyboard, nullptr) << "the input module keeps its devices";
}

namespace {
// The DirectInput path, where the pipe devices are devices of their own and either may be absent.
class GamePipesDevicesTest : public test::InputTest {
 protected:
  GamePipesDevicesTest() : test::InputTest(false) {}
  void SetUp() override {
    test::InputTest::SetUp();
    ASSERT_TRUE(GetModuleGamePipes()->Init());
    m_Path = test::ScratchDir() + "/devices.dem";
  }
  void TearDown() override {
    GetModuleGamePipes()->Shutdown();
    test::InputTest::TearDown();
  }
  // Starts input and pipes again, with or without a keyboard and a mouse.
  void UseDevices(bool keyboard, bool mouse) {
    GetModuleGamePipes()->Shutdown();
    GetModuleInput()->Shutdown();
    DInputHeadlessFailCreateDevice(DInputHeadlessKeyboard(), !keyboard);
    DInputHeadlessFailCreateDevice(DInputHeadlessMouse(), !mouse);
    ASSERT_TRUE(GetModuleInput()->Init());
    ASSERT_TRUE(GetModuleGamePipes()->Init());
    EXPECT_EQ(g_pPipeKeyboard != nullptr, keyboard);
    EXPECT_EQ(g_pPipeMouse != nullptr, mouse);
    // The first poll of each run acquires the mouse.
    InputPollDevices();
  }
  // A few frames of keys, typing, buttons, movement and the wheel.
  static void Give(int frame) {
    switch (frame) {
      case 1:
        DInputHeadlessKey(0x2A, true);
        DInputHeadlessKey(0x1E, true);
        DInputHeadlessMouseMove(5, 5);
        break;
      case 2:
        DInputHeadlessKey(0x1E, false);
        DInputHeadlessMouseButton(0, true);
        DInputHeadlessMouseWheel(120);
        Win32HeadlessMouseMove(g_hWnd, 30, 40);
        break;
      case 3:
        DInputHeadlessKey(0x2A, false);
        DInputHeadlessMouseButton(0, false);
        DInputHeadlessMouseMove(-2, 0);
        break;
      default:
        break;
    }
  }
  std::string m_Path;
};
}  // namespace

TEST_F(GamePipesDevicesTest, ThePipeDevicesReplaceTheDevicesOfTheInputModule) {
  ASSERT_NE(g_pPipeKeyboard, nullptr);
  ASSERT_NE(g_pPipeMouse, nullptr);
  EXPECT_EQ(g_pKeyboard, g_pPipeKeyboard);
  EXPECT_EQ(g_pMouse, g_pPipeMouse);
  // One device each on the system keyboard and mouse: the input module's own went.
  EXPECT_EQ(DInputHeadlessDeviceCount(DInputHeadlessKeyboard()), 1);
  EXPECT_EQ(DInputHeadlessDeviceCount(DInputHeadlessMouse()), 1);
  // They read DirectInput as the devices they replaced did.
  DInputHeadlessKey(0x30, true);
  InputPollDevices();
  EXPECT_EQ(KeyEvents(g_pKeyboard->GetKeyEvents()), (std::vector<uint16_t>{0x8030}));
  EXPECT_EQ(GamePipeCreateDevice(8, nullptr), nullptr);
}

TEST_F(GamePipesDevicesTest, DemosRecordedWithAnySetOfDevicesPlayBack) {
  struct Set {
    bool keyboard, mouse;
  } const sets[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Set& recordedWith : sets) {
    UseDevices(recordedWith.keyboard, recordedWith.mouse);
    std::vector<Seen> recorded;
    for (int frame = 0; frame < 5; ++frame) {
      Give(frame);
      if (frame == 0)
        GamePipeStartRecord(m_Path.c_str());
      else
        ASSERT_TRUE(GamePipeStep());
      recorded.push_back(Observe());
    }
    GamePipeStop();
    DemoFile demo;
    ASSERT_TRUE(demo.Parse(test::ReadFile(m_Path))) << recordedWith.keyboard << recordedWith.mouse;
    for (const Set& playedWith : sets) {
      UseDevices(playedWith.keyboard, playedWith.mouse);
      GamePipePlayDemo(m_Path.c_str());
      for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(GamePipeIsPlaying()) << frame;
        // Each device that both runs have sees what the recording saw (keys from the second frame
        // on: the first carries none).
        const Seen seen = Observe();
        const std::string which = std::to_string(recordedWith.keyboard) + std::to_string(recordedWith.mouse) +
                                  " played " + std::to_string(playedWith.keyboard) +
                                  std::to_string(playedWith.mouse) + " frame " + std::to_string(frame);
        if (recordedWith.keyboard && playedWith.keyboard && frame > 0) {
          EXPECT_EQ(seen.keys, recorded[frame].keys) << which;
          EXPECT_EQ(seen.typed, recorded[frame].typed) << which;
        }
        if (recordedWith.mouse && playedWith.mouse) {
          EXPECT_EQ(seen.cursorX, recorded[frame].cursorX) << which;
          EXPECT_EQ(seen.x, recorded[frame].x) << which;
          EXPECT_EQ(seen.wheel, recorded[frame].wheel) << which;
          EXPECT_EQ(seen.buttons, recorded[frame].buttons) << which;
          EXPECT_EQ(seen.buttonEvents, recorded[frame].buttonEvents) << which;
        }
        if (frame < 4) GamePipeStep();
      }
      GamePipeStop();
    }
  }
}

// Damaged demo files: each ends the program with the reader's message, never reads out of bounds.
class GamePipesDeathTest : public GamePipesTest {
 protected:
  // A valid recording of a few frames with key events, as bytes.
  std::string RecordBytes() {
    Record({Quiet, [] { Key('A', true); }, [] { Key('A', false); }});
    return test::ReadFile(m_Path);
  }
  void PlayBytes(const std::string& bytes) {
    std::string path = test::ScratchDir() + "/damaged.dem";
    test::WriteFile(path, bytes);
    FileRegister(path.c_str());
    GamePipePlayDemo("damaged.dem");
    while (GamePipeIsPlaying() && GamePipeStep()) {
    }
  }
};

TEST_F(GamePipesDeathTest, DamagedFilesEndWithTheReadersMessage) {
  std::string good = RecordBytes();
  DemoFile demo;
  ASSERT_TRUE(demo.Parse(good));
  size_t framesAt = good.size() - demo.byteSize;
  const uint32_t generators = demo.At<uint32_t>(framesAt + 13);
  size_t header = 93 + 4 * generators;
  size_t secondFrame = framesAt + header + 28;
  size_t secondEvents = secondFrame + header;

  std::string badType = good;
  badType[secondEvents] = 9;
  EXPECT_EXIT(PlayBytes(badType), testing::ExitedWithCode(1), "Invalid event bytecode");
  badType[secondEvents] = 6;
  EXPECT_EXIT(PlayBytes(badType), testing::ExitedWithCode(1), "Invalid event bytecode");

  std::string zeroType = good;
  zeroType[secondEvents] = 0;
  EXPECT_EXIT(PlayBytes(zeroType), testing::ExitedWithCode(1), "Error event bytecode");

  // More events than the frames hold.
  std::string manyEvents = good;
  uint32_t huge = 0x40000000;
  std::memcpy(&manyEvents[secondFrame + 9], &huge, 4);
  EXPECT_EXIT(PlayBytes(manyEvents), testing::ExitedWithCode(1), "Error event bytecode");

  // A generator count that runs past the end.
  std::string manyGenerators = good;
  uint32_t all = 0xFFFFFFFF;
  std::memcpy(&manyGenerators[secondFrame + 13], &all, 4);
  EXPECT_EXIT(PlayBytes(manyGenerators), testing::ExitedWithCode(1), "Error event bytecode");

  // A frame count beyond the recorded frames.
  std::string moreFrames = good;
  uint32_t frames = 1000;
  std::memcpy(&moreFrames[framesAt - 8], &frames, 4);
  EXPECT_EXIT(PlayBytes(moreFrames), testing::ExitedWithCode(1), "Error event bytecode");

  // Cut anywhere in the frames, or in the byte size itself.
  EXPECT_EXIT(PlayBytes(good.substr(0, good.size() - 7)), testing::ExitedWithCode(1), "Error event bytecode");
  EXPECT_EXIT(PlayBytes(good.substr(0, framesAt - 6)), testing::ExitedWithCode(1), "Error event bytecode");

  // A wrong label is the stream's fatal error.
  std::string badLabel = good;
  badLabel[framesAt - 12] ^= 0x55;
  EXPECT_EXIT(PlayBytes(badLabel), testing::ExitedWithCode(1), "Label 'GameRecord' expected");
}

TEST_F(GamePipesTest, AFrameOfMoreThan1024KeyEventsKeepsTheFirst1024) {
  Record({Quiet, Quiet});
  DemoFile demo = Demo();
  const uint32_t generators = demo.At<uint32_t>(DemoFile::kRecord + 12 + 13);
  const size_t header = 93 + 4 * generators;
  // The second frame gets 1100 presses of the A key, which type 1100 characters.
  std::string frames = demo.frames;
  const size_t second = header + 28;
  const uint32_t count = 1100;
  std::memcpy(&frames[second + 9], &count, 4);
  std::string events;
  const uint16_t down = 0x801E;
  for (uint32_t i = 0; i < count; ++i) events += Event(1, &down, 2);
  frames.insert(second + header, events);
  std::string file = demo.bytes.substr(0, DemoFile::kRecord + 8);
  const uint32_t size = static_cast<uint32_t>(frames.size());
  file += std::string(reinterpret_cast<const char*>(&size), 4) + frames;
  ASSERT_TRUE(test::WriteFile(m_Path, file));
  std::vector<Seen> played = Play(2);
  EXPECT_EQ(played[1].keys.size(), 1024u);
  EXPECT_EQ(played[1].typed, std::string(1024, 'a'));
  EXPECT_EQ(g_pKeyboard->GetKeyEvents()[1024], 0);
}

TEST(GamePipeMouseTest, APlayedFrameGivesOneEventPerChangedButtonInButtonOrder) {
  GamePipeMouse_c mouse(nullptr);
  struct Frame {
    uint32_t mask;
    std::vector<uint32_t> events;
  } const frames[] = {
      {0b101, {1, 3}},
      {0b110, {9, 2}},
      {0b110 | (1u << 9), {}},  // only 8 buttons exist
      {0xFF, {1, 4, 5, 6, 7, 8}},
      {0, {9, 10, 11, 12, 13, 14, 15, 16}},
  };
  uint32_t previous = 0;
  for (const Frame& frame : frames) {
    EXPECT_EQ(mouse.RememberPrevious(), previous);
    mouse.SetButtons(frame.mask);
    mouse.BuildButtonEvents();
    EXPECT_EQ(ButtonEvents(mouse.GetButtonEvents()), frame.events) << frame.mask;
    previous = frame.mask & 0xFF;
    EXPECT_EQ(mouse.GetButtonMask(), previous);
  }
}
