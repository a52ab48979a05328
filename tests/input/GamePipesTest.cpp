// GamePipesTest.cpp -- demo recording and playback: frames, input, frame times, generator states,
// the ways a demo ends, and damaged demo files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/NamedRandomGenerators.h"
#include "core/Serialize.h"
#include "input/GamePipeDevices.h"
#include "input/GamePipes.h"
#include "input/ModuleInput.h"
#include "tests/TestSupport.h"

namespace {
// What the game saw in one frame, through the current devices and the pipe's clock.
struct Seen {
  std::vector<uint16_t> keys;
  uint32_t cursorX, cursorY, buttons;
  float axisX, axisY, wheel;
  uint32_t commonRandom, pathRand;
  bool operator==(const Seen&) const = default;
};

Seen Observe() {
  ModuleInput_c* input = GetModuleInput();
  Seen seen{};
  for (const uint16_t* key = input->GetCurrentKeyboard()->GetKeyEvents(); *key; ++key)
    seen.keys.push_back(*key);
  InputDeviceMouse_c* mouse = input->GetCurrentMouse();
  mouse->GetCursorPos(&seen.cursorX, &seen.cursorY);
  mouse->GetAxesXY(&seen.axisX, &seen.axisY);
  seen.wheel = mouse->GetAxisZ();
  seen.buttons = mouse->GetButtonMask();
  seen.commonRandom = g_CommonRandom.GetSeed();
  seen.pathRand = g_PathRand.GetSeed();
  return seen;
}

class GamePipesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetModuleInput()->Init());
    // The pipe's clock is the game's current time while the module is started.
    ASSERT_TRUE(GetModuleGamePipes()->Init());
    m_Path = test::ScratchDir() + "/record.dem";
  }
  void TearDown() override {
    GetModuleGamePipes()->Shutdown();
    GetModuleInput()->Shutdown();
  }
  GamePipeMouse_c* WindowMouse() { return GetModuleInput()->GetWindowMouse(); }
  GamePipeKeyboard_c* WindowKeyboard() { return GetModuleInput()->GetWindowKeyboard(); }

  std::string m_Path;
};

// The frames of a demo file, as the recorder laid them out.
struct DemoFile {
  uint32_t version = 0, frameCount = 0, byteSize = 0;
  std::string frames;
  bool Parse(const std::string& bytes) {
    // version, mouse label + 8 + 4096 + 4 + 24 + 8, keyboard label + 259, "GameRecord", count, size
    size_t at = 4 + 4 + 4140 + 4 + 259;
    if (bytes.size() < at + 12) return false;
    std::memcpy(&version, bytes.data(), 4);
    uint32_t label;
    std::memcpy(&label, bytes.data() + at, 4);
    if (label != LabelHash("GameRecord")) return false;
    std::memcpy(&frameCount, bytes.data() + at + 4, 4);
    std::memcpy(&byteSize, bytes.data() + at + 8, 4);
    frames = bytes.substr(at + 12);
    return frames.size() == byteSize;
  }
};
}  // namespace

TEST_F(GamePipesTest, ThreeQuietFramesRecordOneKeyFrameAndPlayBack) {
  GamePipeStartRecord(m_Path.c_str());
  ASSERT_TRUE(GamePipeIsRecording());
  EXPECT_TRUE(GamePipeStep());
  EXPECT_TRUE(GamePipeStep());
  EXPECT_EQ(GamePipeGetFramesRecorded(), 3u);
  GamePipeStop();
  EXPECT_FALSE(GamePipeIsRecording());

  DemoFile demo;
  ASSERT_TRUE(demo.Parse(test::ReadFile(m_Path)));
  EXPECT_EQ(demo.version, 0x00010000u);
  EXPECT_EQ(demo.frameCount, 3u);
  const uint32_t generators = 23;
  const size_t header = 93 + 4 * generators;
  // The key frame carries the four mouse values; the quiet frames nothing.
  size_t keyFrame = header + 9 + 9 + 5 + 5;
  ASSERT_EQ(demo.byteSize, keyFrame + 2 * header);
  uint8_t flag = demo.frames[8];
  uint32_t events, count;
  std::memcpy(&events, demo.frames.data() + 9, 4);
  std::memcpy(&count, demo.frames.data() + 13, 4);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(events, 4u);
  EXPECT_EQ(count, generators);
  EXPECT_EQ(demo.frames[header], 2);  // cursor first, then axes, buttons, wheel
  std::memcpy(&events, demo.frames.data() + keyFrame + 9, 4);
  EXPECT_EQ(events, 0u);
  EXPECT_EQ(demo.frames[keyFrame + 8], 0);

  // The demo is in the file table now, and plays back its frame times.
  double times[3];
  for (int i = 0; i < 3; ++i)
    std::memcpy(&times[i], demo.frames.data() + (i == 0 ? 0 : keyFrame + (i - 1) * header), 8);
  EXPECT_GT(times[0], 0.0);  // 1/30 s for the first recording of a process; later ones carry on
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
  struct Script {
    std::vector<uint16_t> keys;
    int x, y, button;
    float wheel;
  } script[] = {
      {{}, 10, 20, -1, 0},  {{0x801E}, 12, 20, 0, 0}, {{0x001E, 0x8039}, 12, 20, -1, 120},
      {{}, 40, 5, 1, -120}, {{0x0039}, 40, 5, -1, 0}, {{0x8002, 0x0002, 0x8003}, 0, 0, 2, 0},
  };
  std::vector<Seen> recorded;
  std::vector<double> recordedTimes;
  g_CommonRandom.SetSeed(7);
  for (size_t frame = 0; frame < std::size(script); ++frame) {
    const Script& s = script[frame];
    for (uint16_t key : s.keys) WindowKeyboard()->QueueKeyEvent(key);
    WindowMouse()->QueueCursor(s.x, s.y);
    if (s.button >= 0) WindowMouse()->QueueButton(s.button, true);
    if (s.wheel != 0) WindowMouse()->QueueWheel(s.wheel);
    double before = GamePipeGetTime();
    if (frame == 0)
      GamePipeStartRecord(m_Path.c_str());
    else
      ASSERT_TRUE(GamePipeStep());
    recordedTimes.push_back(GamePipeGetTime() - before);
    recorded.push_back(Observe());
    // The game draws numbers during the frame.
    g_CommonRandom.Next();
    g_PathRand.Next();
  }
  GamePipeStop();

  // The game's state has moved on since; playback forces it back frame by frame.
  g_CommonRandom.SetSeed(999);
  g_PathRand.SetSeed(12345);
  std::vector<Seen> played;
  std::vector<double> playedTimes;
  for (size_t frame = 0; frame < std::size(script); ++frame) {
    double before = GamePipeGetTime();
    if (frame == 0)
      GamePipePlayDemo(m_Path.c_str());
    else
      ASSERT_TRUE(GamePipeStep());
    ASSERT_TRUE(GamePipeIsPlaying());
    playedTimes.push_back(GamePipeGetTime() - before);
    played.push_back(Observe());
    g_CommonRandom.Next();
  }
  ASSERT_EQ(played.size(), recorded.size());
  for (size_t frame = 0; frame < recorded.size(); ++frame) {
    EXPECT_EQ(played[frame].keys, recorded[frame].keys) << frame;
    EXPECT_EQ(played[frame], recorded[frame]) << frame;
    // The first frames differ: its length was measured before the recording began.
    if (frame > 0) EXPECT_DOUBLE_EQ(playedTimes[frame], recordedTimes[frame]) << frame;
  }
  EXPECT_FALSE(GamePipeStep());
}

TEST_F(GamePipesTest, ADemoRecordedWithoutPipeDevicesStillPlaysBack) {
  // The current devices give the frames' input; the pipe devices, whose start states head the
  // demo, are absent while it is recorded and present when it plays.
  GamePipeDevicesForget();
  std::vector<Seen> recorded;
  for (int frame = 0; frame < 3; ++frame) {
    // The first frame carries no key events.
    if (frame > 0) WindowKeyboard()->QueueKeyEvent(static_cast<uint16_t>(frame == 1 ? 0x801E : 0x001E));
    WindowMouse()->QueueCursor(10 * frame, 20);
    WindowMouse()->QueueButton(0, frame == 1);
    if (frame == 0)
      GamePipeStartRecord(m_Path.c_str());
    else
      ASSERT_TRUE(GamePipeStep());
    recorded.push_back(Observe());
  }
  GamePipeStop();
  DemoFile demo;
  ASSERT_TRUE(demo.Parse(test::ReadFile(m_Path)));

  GamePipeDevicesCreate();
  for (size_t frame = 0; frame < recorded.size(); ++frame) {
    if (frame == 0)
      GamePipePlayDemo(m_Path.c_str());
    else
      ASSERT_TRUE(GamePipeStep());
    ASSERT_TRUE(GamePipeIsPlaying());
    Seen played = Observe();
    EXPECT_EQ(played.keys, recorded[frame].keys) << frame;
    EXPECT_EQ(played.cursorX, recorded[frame].cursorX) << frame;
    EXPECT_EQ(played.buttons, recorded[frame].buttons) << frame;
  }
}

TEST_F(GamePipesTest, TheCursorIsClampedToTheWindowBeforeItIsRecorded) {
  struct Case {
    int x, y;
    uint32_t cursorX, cursorY;
  } cases[] = {
      {-5, 20, 0, 20}, {5000, -300, 639, 0}, {0, 479, 0, 479}, {1, 478, 1, 478}, {639, 480, 639, 479},
  };
  GamePipeStartRecord(m_Path.c_str());
  int previousX = 0, previousY = 0;
  for (const Case& c : cases) {
    WindowMouse()->QueueCursor(c.x, c.y);
    ASSERT_TRUE(GamePipeStep());
    Seen seen = Observe();
    EXPECT_EQ(seen.cursorX, c.cursorX) << c.x;
    EXPECT_EQ(seen.cursorY, c.cursorY) << c.y;
    // The movement is the pointer's own.
    EXPECT_EQ(seen.axisX, static_cast<float>(c.x - previousX)) << c.x;
    EXPECT_EQ(seen.axisY, static_cast<float>(c.y - previousY)) << c.y;
    previousX = c.x;
    previousY = c.y;
  }
  GamePipeStop();
  GamePipePlayDemo(m_Path.c_str());
  for (const Case& c : cases) {
    ASSERT_TRUE(GamePipeStep());
    Seen seen = Observe();
    EXPECT_EQ(seen.cursorX, c.cursorX) << c.x;
    EXPECT_EQ(seen.cursorY, c.cursorY) << c.y;
  }
}

TEST_F(GamePipesTest, EscapeReleasedFirstStopsTheRecordingInThatFrame) {
  GamePipeStartRecord(m_Path.c_str());
  WindowKeyboard()->QueueKeyEvent(0x8001);
  EXPECT_TRUE(GamePipeStep());
  WindowKeyboard()->QueueKeyEvent(0x0001);
  WindowKeyboard()->QueueKeyEvent(0x801E);
  EXPECT_FALSE(GamePipeStep());
  EXPECT_FALSE(GamePipeIsRecording());
  EXPECT_TRUE(FileExists("record.dem"));
  DemoFile demo;
  ASSERT_TRUE(demo.Parse(test::ReadFile(m_Path)));
  EXPECT_EQ(demo.frameCount, 3u);
}

TEST_F(GamePipesTest, EscapeHeldStopsThePlaybackAtTheNextFrame) {
  GamePipeStartRecord(m_Path.c_str());
  for (int i = 0; i < 4; ++i) GamePipeStep();
  GamePipeStop();
  GamePipePlayDemo(m_Path.c_str());
  EXPECT_TRUE(GamePipeStep());
  GetModuleInput()->OnRealKeyEvent(0x8001);
  EXPECT_FALSE(GamePipeStep());
  EXPECT_FALSE(GamePipeIsPlaying());
  GetModuleInput()->OnRealKeyEvent(0x0001);
}

TEST_F(GamePipesTest, AMissingDemoPlaysNothing) {
  GamePipePlayDemo("no-such-demo.dem");
  EXPECT_FALSE(GamePipeIsPlaying());
  EXPECT_TRUE(GamePipeStep());
}

TEST_F(GamePipesTest, AFullRecordingBufferEndsTheRecordingWithoutOverrun) {
  GamePipeStartRecord(m_Path.c_str());
  int frames = 1;
  while (GamePipeIsRecording() && frames < 5000) {
    for (int i = 0; i < 500; ++i)
      WindowKeyboard()->QueueKeyEvent(static_cast<uint16_t>(0x8000 | (2 + i % 50)));
    GamePipeStep();
    ++frames;
  }
  EXPECT_FALSE(GamePipeIsRecording());
  DemoFile demo;
  ASSERT_TRUE(demo.Parse(test::ReadFile(m_Path)));
  EXPECT_LT(demo.byteSize, 2097152u);
  // What was kept plays back to its end.
  GamePipePlayDemo(m_Path.c_str());
  uint32_t played = 1;
  while (GamePipeStep()) ++played;
  EXPECT_EQ(played, demo.frameCount);
}

// Damaged demo files: each ends the program with the reader's message, never reads out of bounds.
class GamePipesDeathTest : public GamePipesTest {
 protected:
  // A valid recording of a few frames with key events, as bytes.
  std::string Record() {
    GamePipeStartRecord(m_Path.c_str());
    for (int i = 0; i < 3; ++i) {
      WindowKeyboard()->QueueKeyEvent(0x801E);
      GamePipeStep();
    }
    GamePipeStop();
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
  std::string good = Record();
  DemoFile demo;
  ASSERT_TRUE(demo.Parse(good));
  size_t framesAt = good.size() - demo.byteSize;
  size_t header = 93 + 4 * 23;
  size_t secondFrame = framesAt + header + 28;
  size_t secondEvents = secondFrame + header;

  std::string badType = good;
  badType[secondEvents] = 9;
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

TEST_F(GamePipesTest, ModuleNameDependenciesAndCommands) {
  ModuleGamePipes_c* module = GetModuleGamePipes();
  EXPECT_STREQ(module->GetName(), "ModuleGamePipes_c");
  std::vector<std::string> dependencies;
  for (Module_c** dependency = module->GetDependencies(); *dependency; ++dependency)
    dependencies.push_back((*dependency)->GetName());
  EXPECT_EQ(dependencies, (std::vector<std::string>{"ModuleTimer_c", "ModuleSerialize_c", "ModuleRandom_c",
                                                    "ModuleInput_c", "ModuleConsole_c"}));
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
}
