// RenderCaptureTest.cpp -- screenshots as 24-bit BMP files and scaled copies of the back buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HXRender/rmode.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_capture.h"
#include "HXRender/rmode_states.h"
#include "core/CallbackLists.h"
#include "core/Memory.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Window.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

// Checks screenshots and back buffer copies by their pixels: a frame is painted red and blue with
// the split at a known column, captured, and compared on both sides of the split. ReadBmp takes
// the written file apart independently of the renderer, using U32 and U16 for the little-endian
// fields, and turns its rows over into a Bmp_t. RenderInit has to come before DrawSplitFrame,
// which sizes its two halves by the current video mode.
uint32_t U32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}
uint16_t U16(const std::string& bytes, size_t at) {
  // The bytes go through uint8_t because a plain char may be signed, and one of 0x80 or more would
  // then spread ones over the higher bits.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// A BMP file's size and pixels (0x00RRGGBB), the top row first.
struct Bmp_t {
  int width = 0, height = 0;
  uint32_t fileSize = 0, imageSize = 0, offset = 0;
  std::vector<uint32_t> pixels;
  // Does no range check: x and y must lie inside the picture.
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadBmp(const std::string& path, Bmp_t* bmp) {
  std::string bytes = test::ReadFile(path);
  // 54 bytes are the 14 of the file header and the 40 of the info header, so the fixed offsets
  // read below are all present.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  bmp->fileSize = U32(bytes, 2);
  bmp->offset = U32(bytes, 10);
  // Accepts just the plain form: a 40-byte info header, one plane, 24 bits a pixel, no
  // compression.
  if (U32(bytes, 14) != 40 || U16(bytes, 26) != 1 || U16(bytes, 28) != 24 || U32(bytes, 30) != 0)
    return false;
  bmp->width = static_cast<int>(U32(bytes, 18));
  bmp->height = static_cast<int>(U32(bytes, 22));
  bmp->imageSize = U32(bytes, 34);
  // Rows are filled up to a multiple of four bytes: 1022 pixels take 3066 and become 3068, while
  // 1024 pixels take 3072 and stay.
  const size_t row = (static_cast<size_t>(bmp->width) * 3 + 3) & ~size_t(3);
  // The length must match exactly, which also keeps the pixel loop inside the bytes.
  if (bytes.size() != 54 + row * bmp->height) return false;
  bmp->pixels.resize(static_cast<size_t>(bmp->width) * bmp->height);
  for (int y = 0; y < bmp->height; ++y) {
    // The file holds the bottom row first: with 600 rows, y 0 is read from stored row 599.
    const size_t from = 54 + row * (bmp->height - 1 - y);
    for (int x = 0; x < bmp->width; ++x) {
      const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + from + x * 3);
      // A pixel is stored as blue, green, red, so the bytes 00 00 FF become 0xFF0000.
      bmp->pixels[static_cast<size_t>(y) * bmp->width + x] = p[0] | p[1] << 8 | p[2] << 16;
    }
  }
  return true;
}

class RenderCaptureTest : public test::RenderNullTest {
 protected:
  // Clears the back buffer: red left of x, blue from x on; then presents.
  static void DrawSplitFrame(int x) {
    const RenderVideoMode_t* mode = RenderGetVideoMode();
    D3DVIEWPORT9 left = {0, 0, static_cast<DWORD>(x), static_cast<DWORD>(mode->m_iHeight), 0.0f, 1.0f};
    D3DVIEWPORT9 right = {static_cast<DWORD>(x),
                          0,
                          static_cast<DWORD>(mode->m_iWidth - x),
                          static_cast<DWORD>(mode->m_iHeight),
                          0.0f,
                          1.0f};
    // A clear is confined to the viewport, which is how two clears make two halves without drawing
    // anything.
    RenderSetViewport(&left);
    RenderClear(D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    RenderSetViewport(&right);
    RenderClear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    RenderSetViewport(nullptr);
    RenderPresent(nullptr);
  }
  static std::string Path(const char* name) { return test::ScratchDir() + "/" + name; }
};

TEST_F(RenderCaptureTest, FullScreenShotIsTheWholeDisplay) {
  ASSERT_TRUE(RenderInit());
  DrawSplitFrame(300);
  const std::string path = Path("shot_0001.bmp");
  ASSERT_TRUE(RenderSaveScreenshot(path.c_str(), false));
  Bmp_t bmp;
  ASSERT_TRUE(ReadBmp(path, &bmp));
  EXPECT_EQ(bmp.width, 1024);
  EXPECT_EQ(bmp.height, 768);
  EXPECT_EQ(bmp.offset, 54u);
  // 3072 bytes a row is already a multiple of four, so no padding counts here; the next test
  // covers that.
  EXPECT_EQ(bmp.imageSize, 1024u * 3 * 768);
  EXPECT_EQ(bmp.fileSize, bmp.imageSize + 54);
  EXPECT_EQ(bmp.At(0, 0), 0xFF0000u);
  EXPECT_EQ(bmp.At(299, 767), 0xFF0000u);
  EXPECT_EQ(bmp.At(300, 0), 0x0000FFu);
  EXPECT_EQ(bmp.At(1023, 767), 0x0000FFu);
}

TEST_F(RenderCaptureTest, RowsArePaddedAndTheSizesCountThePadding) {
  g_EngineSettings.m_bRFullscreen = 0;
  // A window is needed for this width, as a full-screen picture 1024 pixels wide has no padding.
  RenderSetPresetMode({1022, 600, 1});
  ASSERT_TRUE(RenderInit());
  DrawSplitFrame(10);
  BITMAPINFOHEADER header;
  uint8_t* pixels = nullptr;
  ASSERT_TRUE(RenderCaptureFrontBuffer(&header, &pixels));
  EXPECT_EQ(header.biSize, 40u);
  EXPECT_EQ(header.biWidth, 1022);
  EXPECT_EQ(header.biHeight, 600);
  EXPECT_EQ(header.biPlanes, 1);
  EXPECT_EQ(header.biBitCount, 24);
  EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(header.biSizeImage, 3068u * 600);  // 3066 bytes of pixels and 2 of padding a row
  // The last row of the picture comes first; each row ends in two zero bytes.
  EXPECT_EQ(pixels[0], 0x00);
  EXPECT_EQ(pixels[2], 0xFF);
  EXPECT_EQ(pixels[3066], 0);
  EXPECT_EQ(pixels[3067], 0);
  EXPECT_EQ(pixels[3068 + 30], 0xFF);  // blue byte of pixel 10 of the next row
  // A successful capture hands the pixel block to the caller, who frees it with MemFree.
  MemFree(pixels);

  const std::string path = Path("padded.bmp");
  ASSERT_TRUE(RenderSaveScreenshot(path.c_str(), false));
  Bmp_t bmp;
  ASSERT_TRUE(ReadBmp(path, &bmp));
  EXPECT_EQ(bmp.imageSize, 3068u * 600);
  EXPECT_EQ(bmp.fileSize, 3068u * 600 + 54);
  EXPECT_EQ(bmp.At(9, 599), 0xFF0000u);
  EXPECT_EQ(bmp.At(10, 599), 0x0000FFu);
}

TEST_F(RenderCaptureTest, WindowHangingOffTheScreenGivesItsVisiblePartOnly) {
  g_EngineSettings.m_bRFullscreen = 0;
  RenderSetPresetMode({640, 480, 1});
  ASSERT_TRUE(RenderInit());
  DrawSplitFrame(200);
  // The window moves after the frame was shown. Of its 640 columns the first 100 are now off the
  // display, which leaves 540, and the split at column 200 turns up at 100.
  SetWindowPos(g_hWnd, nullptr, -100, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const std::string path = Path("off_left.bmp");
  ASSERT_TRUE(RenderSaveScreenshot(path.c_str(), false));
  Bmp_t bmp;
  ASSERT_TRUE(ReadBmp(path, &bmp));
  EXPECT_EQ(bmp.width, 540);
  EXPECT_EQ(bmp.height, 480);
  EXPECT_EQ(bmp.At(0, 0), 0xFF0000u);   // client column 100
  EXPECT_EQ(bmp.At(99, 0), 0xFF0000u);  // client column 199
  EXPECT_EQ(bmp.At(100, 0), 0x0000FFu);
  // Wholly off the display: nothing to capture, and no file.
  SetWindowPos(g_hWnd, nullptr, -2000, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const std::string gone = Path("gone.bmp");
  // The window spans -2000 to -1360, left of the display.
  EXPECT_FALSE(RenderSaveScreenshot(gone.c_str(), false));
  EXPECT_TRUE(test::ReadFile(gone).empty());
  // Here it lies below the display instead: the top edge at 900 is past the last of 768 rows.
  SetWindowPos(g_hWnd, nullptr, 100, 900, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  BITMAPINFOHEADER header;
  uint8_t* pixels = nullptr;
  EXPECT_FALSE(RenderCaptureFrontBuffer(&header, &pixels));
}

// The frame callback takes no arguments, so the path and the results pass through these globals.
std::string g_sInnerPath;
bool g_bInnerResult = false;
int g_iFrames = 0;
void RepaintFrame() {
  ++g_iFrames;
  g_bInnerResult = RenderSaveScreenshot(g_sInnerPath.c_str(), true);
}

TEST_F(RenderCaptureTest, RepaintRunsTheFrameListAndAScreenshotFromInsideReturnsAtOnce) {
  ASSERT_TRUE(RenderInit());
  DrawSplitFrame(1);
  g_sInnerPath = Path("inner.bmp");
  g_FrameCallbacks.Add(RepaintFrame);
  const std::string path = Path("outer.bmp");
  ASSERT_TRUE(RenderSaveScreenshot(path.c_str(), true));
  // The inner screenshot also asks for a repaint; had it run the frame list again, the callback
  // would have called itself without end. It reports success but writes no file.
  EXPECT_EQ(g_iFrames, 1);
  EXPECT_TRUE(g_bInnerResult);
  EXPECT_TRUE(test::ReadFile(g_sInnerPath).empty());
  Bmp_t bmp;
  EXPECT_TRUE(ReadBmp(path, &bmp));
}

// RenderInit is left out on purpose, so there is no device and each of the three entry points must
// return false.
TEST_F(RenderCaptureTest, NoDeviceNoCapture) {
  BITMAPINFOHEADER header;
  uint8_t* pixels = nullptr;
  EXPECT_FALSE(RenderCaptureFrontBuffer(&header, &pixels));
  EXPECT_FALSE(RenderSaveScreenshot(Path("none.bmp").c_str(), false));
  uint32_t buffer[4];
  EXPECT_FALSE(RenderCopyBackBuffer(buffer, 2, 2));
}

TEST_F(RenderCaptureTest, BackBufferCopyIsScaled) {
  ASSERT_TRUE(RenderInit());
  // Left half red, right half blue, not presented: the copy reads the back buffer.
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  D3DVIEWPORT9 left = {0, 0, 512, static_cast<DWORD>(mode->m_iHeight), 0.0f, 1.0f};
  RenderClear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
  RenderSetViewport(&left);
  RenderClear(D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  RenderSetViewport(nullptr);
  // The filler matches neither colour, so a pixel the copy missed would show.
  std::vector<uint32_t> thumbnail(64 * 48, 0x12345678);
  ASSERT_TRUE(RenderCopyBackBuffer(thumbnail.data(), 64, 48));
  EXPECT_EQ(thumbnail[0] & 0xFFFFFF, 0xFF0000u);
  // Each thumbnail column stands for 1024 / 64 = 16 columns: 31 covers 496 to 511, the last red
  // ones, and 32 starts at 512. The mask leaves the top byte out of the comparison.
  EXPECT_EQ(thumbnail[31] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(thumbnail[32] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(thumbnail[64 * 48 - 1] & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
