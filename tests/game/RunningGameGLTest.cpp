// RunningGameGLTest.cpp -- the running game's own picture: the game program plays the scripted
// demo headless (the EGL device on Mesa's software renderer) on a copy of the media, with a fixed
// frame time so that every run draws the same frames, and keeps a frame after the demo figure
// has joined the party and the hero has cast the demo's spell. In that frame no drawn particle is
// a flat white square, as one drawn without its texture, or added to the scene with a texture
// whose colour does not fade with its alpha, is; every text of the options frame reads against
// what lies behind it; and the frame matches its reference image.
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

// A text of the options frame: its name and its box, as screen fractions.
struct TextBox_t {
  std::string m_sName;
  float m_afBox[4] = {};
};

// The boxes of the texts the options frame's description places (every kind of text widget).
std::vector<TextBox_t> TextBoxes(const std::string& description) {
  static const std::set<std::string> kTexts = {"simple_text", "menu_text",  "trigger_text",
                                               "list_text",   "text_input", "scroll_text"};
  std::vector<TextBox_t> boxes;
  std::istringstream lines(description);
  std::string line, kind;
  TextBox_t box;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "frame_object_begin") {
      words >> kind;
      box = TextBox_t();
    } else if (command == "frame_object_name") {
      words >> box.m_sName;
    } else if (command == "frame_object_position") {
      for (float& v : box.m_afBox) words >> v;
    } else if (command == "frame_object_end" && kTexts.count(kind)) {
      boxes.push_back(box);
    }
  }
  return boxes;
}

// The relative luminance of a colour, as the contrast ratio of readable text counts it.
double Luminance(uint32_t argb) {
  double l = 0.0;
  const double weights[3] = {0.2126, 0.7152, 0.0722};
  for (int c = 0; c < 3; ++c) {
    const double v = static_cast<double>((argb >> (16 - 8 * c)) & 0xFFu) / 255.0;
    l += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  return l;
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

TEST_F(RunningGameGL, TheFrameAfterTheSpellMatchesItsReference) {
  // The landscape with its lake and the shore's foam, the demo's house, the hero with the party's
  // camera on it, the options frame with its sparks. The characters' brains pace themselves by the
  // real clock, so the hero and the villagers may stand a few pixels apart from run to run: a few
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

TEST_F(RunningGameGL, TheOptionsFrameTextsReadAgainstWhatIsBehindThem) {
  // In each text's box the most of the pixels are what lies behind the text (the panel, or the
  // button under its label); the text's own colour is the pixel that stands out most from them.
  // Readable text has a contrast ratio of at least 4.5 to 1.
  const std::vector<TextBox_t> boxes =
      TextBoxes(test::ReadFile(MORQUIST_SOURCE_DIR "/media/ui/demo_options.ui"));
  ASSERT_GE(boxes.size(), 8u);
  for (const TextBox_t& box : boxes) {
    std::vector<double> luminances;
    const int x0 = static_cast<int>(box.m_afBox[0] * s_iWidth),
              y0 = static_cast<int>(box.m_afBox[1] * s_iHeight);
    const int x1 = static_cast<int>(box.m_afBox[2] * s_iWidth),
              y1 = static_cast<int>(box.m_afBox[3] * s_iHeight);
    for (int y = std::max(y0, 0); y < std::min(y1, s_iHeight); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, s_iWidth); ++x)
        luminances.push_back(Luminance(s_Pixels[static_cast<size_t>(y) * s_iWidth + x]));
    ASSERT_FALSE(luminances.empty()) << box.m_sName;
    std::nth_element(luminances.begin(), luminances.begin() + luminances.size() / 2, luminances.end());
    const double behind = luminances[luminances.size() / 2];
    double text = behind;
    for (double l : luminances)
      if (std::fabs(l - behind) > std::fabs(text - behind)) text = l;
    const double ratio = (std::max(text, behind) + 0.05) / (std::min(text, behind) + 0.05);
    EXPECT_GE(ratio, 4.5) << box.m_sName << ": text " << text << " on " << behind;
  }
}

}  // namespace
