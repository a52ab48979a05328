// RunningGameGLTest.cpp -- the running game's own picture: the game program plays the scripted
// demo headless (the EGL device on Mesa's software renderer) on a copy of the media, with a fixed
// frame time so that every run draws the same frames, and keeps a frame after the demo figure
// has joined the party and the hero has cast the demo's spell. In that frame no drawn particle is
// a flat white square, as one drawn without its texture, or added to the scene with a texture
// whose colour does not fade with its alpha, is; and the frame matches its reference image. The
// game reaches play through the menus' road: the main menu's new game, the loading screen and its
// click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/TestSupport.h"

namespace {

// The frame kept: the hero casts its spell at about frame 60 at this frame time, and the party's
// camera looks at it.
constexpr int kGrabFrame = 100;
constexpr const char* kFrameTime = "0.05";

bool ReadPpm(const std::string& path, std::vector<uint32_t>* argb, int* width, int* height) {
  const std::string bytes = test::ReadFile(path);
  unsigned w = 0, h = 0, maxValue = 0;
  int consumed = 0;
  if (std::sscanf(bytes.c_str(), "P6 %u %u %u%n", &w, &h, &maxValue, &consumed) != 3 || maxValue != 255)
    return false;
  const size_t offset = static_cast<size_t>(consumed) + 1;
  if (w == 0 || h == 0 || bytes.size() < offset + static_cast<size_t>(w) * h * 3) return false;
  argb->resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < argb->size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset + i * 3);
    (*argb)[i] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// The top left corners of the 8 x 8 blocks of pure white pixels.
std::vector<std::pair<int, int>> WhiteBlocks(const std::vector<uint32_t>& argb, int width, int height) {
  std::vector<std::pair<int, int>> blocks;
  for (int y = 0; y + 8 <= height; y += 4)
    for (int x = 0; x + 8 <= width; x += 4) {
      bool white = true;
      for (int dy = 0; dy < 8 && white; ++dy)
        for (int dx = 0; dx < 8 && white; ++dx)
          white = (argb[static_cast<size_t>(y + dy) * width + x + dx] & 0xFFFFFFu) == 0xFFFFFFu;
      if (white) blocks.emplace_back(x, y);
    }
  return blocks;
}

// The reference holds the frame at a quarter of its width and height, each of its pixels the mean
// of a 4 x 4 block: small enough to keep under tests/, and the blocks' means ride over the single
// pixels where the software renderer's rounding may differ.
constexpr int kShrink = 4;
constexpr int kTolerance = 8;  // as the world's golden images
constexpr const char* kReference = "game/reference/running_game_frame.ppm";

std::vector<uint32_t> Shrunk(const std::vector<uint32_t>& argb, int width, int height) {
  const int w = width / kShrink, h = height / kShrink;
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t sum[3] = {};
      for (int dy = 0; dy < kShrink; ++dy)
        for (int dx = 0; dx < kShrink; ++dx) {
          const uint32_t p = argb[static_cast<size_t>(y * kShrink + dy) * width + x * kShrink + dx];
          for (int c = 0; c < 3; ++c) sum[c] += (p >> (16 - 8 * c)) & 0xFFu;
        }
      constexpr uint32_t n = kShrink * kShrink;
      out[static_cast<size_t>(y) * w + x] =
          0xFF000000u | ((sum[0] + n / 2) / n) << 16 | ((sum[1] + n / 2) / n) << 8 | (sum[2] + n / 2) / n;
    }
  return out;
}

// One run of the game for the tests: the media copied, the frame kept.
class RunningGameGL : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string root = test::ScratchDir() + "/running-game";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/run");
    std::filesystem::copy(MORQUIST_SOURCE_DIR "/media", root + "/media",
                          std::filesystem::copy_options::recursive);
    // The intro's movie plays by the real clock, which the fixed frame time does not hold: without
    // it the menus show at once and the road to play takes the same frames in every run.
    std::filesystem::remove(root + "/media/video/intro1.bik");
    const std::string grab = root + "/frame.ppm";
    std::string output;
    // This run is about the frame's pixels; the leak check of the same executable's exit is
    // DemoGameInExecutable's. The leak checker's stop-the-world tracer can crash at exit while the
    // software renderer's threads wind down on a loaded machine, which would fail this run for
    // nothing it tests.
    const char* const lsan = std::getenv("LSAN_OPTIONS");
    const std::string kept = lsan ? lsan : "";
    setenv("LSAN_OPTIONS", (kept.empty() ? std::string("detect_leaks=0") : kept + ":detect_leaks=0").c_str(),
           1);
    s_iExitCode = test::RunProcess(
        {std::string(MORQUIST_BINARY_DIR) + "/morquist", "--media", root + "/media", "--headless", "--frames",
         std::to_string(kGrabFrame), "--frame-time", kFrameTime, "--grab", std::to_string(kGrabFrame), grab},
        280, &output);
    if (lsan)
      setenv("LSAN_OPTIONS", kept.c_str(), 1);
    else
      unsetenv("LSAN_OPTIONS");
    s_sOutput = output;
    s_bGrabbed = ReadPpm(grab, &s_Pixels, &s_iWidth, &s_iHeight);
  }
  void SetUp() override {
    ASSERT_EQ(s_iExitCode, 0) << s_sOutput;
    ASSERT_TRUE(s_bGrabbed) << s_sOutput;
  }
  static int s_iExitCode;
  static std::string s_sOutput;
  static bool s_bGrabbed;
  static std::vector<uint32_t> s_Pixels;
  static int s_iWidth, s_iHeight;
};
int RunningGameGL::s_iExitCode = -1;
std::string RunningGameGL::s_sOutput;
bool RunningGameGL::s_bGrabbed = false;
std::vector<uint32_t> RunningGameGL::s_Pixels;
int RunningGameGL::s_iWidth = 0;
int RunningGameGL::s_iHeight = 0;

TEST_F(RunningGameGL, NoDrawnParticleIsAFlatWhiteSquare) {
  // The frame is kept after the spell, with the spell's particles under way.
  EXPECT_NE(s_sOutput.find("demo: the hero casts "), std::string::npos) << s_sOutput;
  const auto blocks = WhiteBlocks(s_Pixels, s_iWidth, s_iHeight);
  EXPECT_TRUE(blocks.empty()) << blocks.size() << " blocks of 8 x 8 pure white pixels, the first at "
                              << blocks[0].first << ", " << blocks[0].second;
}

TEST_F(RunningGameGL, TheFrameAfterTheSpellMatchesItsReference) {
  // The landscape with its lake and the shore's foam, the demo's house, the hero with the party's
  // camera on it, the options frame with its sparks, the play screen's HUD (belt, panels, the
  // minimap with its markers in its frame, and the clock). The characters' brains pace themselves
  // by the real clock, so the hero and the villagers may stand a few pixels apart from run to run: a few
  // of the reference's pixels may differ, no more. A reference that is missing is written as
  // "running_game_frame.actual.ppm": look at it, then keep it as the reference.
  EXPECT_NE(s_sOutput.find("demo: the hero casts "), std::string::npos) << s_sOutput;
  const int w = s_iWidth / kShrink, h = s_iHeight / kShrink;
  const std::vector<uint32_t> frame = Shrunk(s_Pixels, s_iWidth, s_iHeight);
  std::vector<uint32_t> reference;
  int rw = 0, rh = 0;
  const std::string path = test::DataPath(kReference);
  const std::string actual = path.substr(0, path.size() - 4) + ".actual.ppm";
  const bool read = ReadPpm(path, &reference, &rw, &rh) && rw == w && rh == h;
  if (!read) test::WritePPM(actual, frame, w, h);
  ASSERT_TRUE(read) << "no reference of that size at " << path << "; the frame is written to " << actual;
  int differing = 0;
  for (size_t i = 0; i < frame.size(); ++i)
    for (int shift = 0; shift <= 16; shift += 8)
      if (std::abs(static_cast<int>((frame[i] >> shift) & 0xFFu) -
                   static_cast<int>((reference[i] >> shift) & 0xFFu)) > kTolerance) {
        ++differing;
        break;
      }
  constexpr int kMostDiffering = 160;  // of 49152, about the hero's and the villagers' boxes
  if (differing > kMostDiffering) test::WritePPM(actual, frame, w, h);
  EXPECT_LE(differing, kMostDiffering)
      << "pixels differ from " << path << "; the frame is written to " << actual;
}

}  // namespace
