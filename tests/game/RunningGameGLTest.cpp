// RunningGameGLTest.cpp -- the running game's own picture: the game program plays the scripted
// demo headless (the EGL device on Mesa's software renderer) on a copy of the media, with a fixed
// frame time so that every run draws the same frames, and keeps a frame after the demo figure
// has joined the party and the hero has cast the demo's spell. In that frame no drawn particle is
// a flat white square, as one drawn without its texture, or added to the scene with a texture
// whose colour does not fade with its alpha, is.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TestSupport.h"

namespace {

// The frame kept: the hero casts its spell at about frame 60 at this frame time, and the spell's
// particles are under way.
constexpr int kGrabFrame = 90;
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

// One run of the game for the tests: the media copied, the frame kept.
class RunningGameGL : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string root = test::ScratchDir() + "/running-game";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/run");
    std::filesystem::copy(MORQUIST_SOURCE_DIR "/media", root + "/media",
                          std::filesystem::copy_options::recursive);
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

}  // namespace
