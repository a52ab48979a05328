// AviCaptureTest.cpp -- AVI capture on the null device: 60 captures give 59 frames that decode
// back to the same pixels, the visible part of a window off the screen's edge, compressors,
// missing compressors, a device loss while capturing and the codec check.
#include <cstring>
#include <memory>
#include <string>

#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rvideo.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Window.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

// Each run uses captures 1 to 30, where no channel wraps and each step changes all three, so a
// frame that slips by one fails an exact comparison. Capture 1 gives 0xFF04FC07, capture 2 gives
// 0xFF08F90E.
uint32_t CaptureColor(int capture) {
  return 0xFF000000u | (static_cast<uint32_t>((capture * 4) & 0xFF) << 16) |
         (static_cast<uint32_t>((255 - capture * 3) & 0xFF) << 8) | static_cast<uint32_t>((capture * 7) & 0xFF);
}

class AviCaptureTest : public test::RenderNullTest {
 protected:
  static std::string Path(const char* name) { return test::ScratchDir() + "/" + name; }
  // Captures count frames, each a clear of its own colour (capture 1 first).
  static void Capture(RenderAviWriter_c* writer, int count, int loseAt = 0) {
    for (int capture = 1; capture <= count; ++capture) {
      // The device is recreated between frames, never inside one. Captures start at 1, so the
      // default of 0 means no loss.
      if (capture == loseAt) RenderRecreateDevice();
      RenderBeginFrame();
      RenderClear(D3DCLEAR_TARGET, CaptureColor(capture), 1.0f, 0);
      // The capture sits between the clear and the present, while the target still holds this
      // frame's colour.
      writer->CaptureFrame();
      RenderPresent(nullptr);
    }
  }
  // Owns its three handles, so it is passed by pointer; a copy would release them twice. Null
  // handles are skipped, which lets a partly opened movie be destroyed.
  struct Movie_t {
    PAVIFILE pFile = nullptr;
    PAVISTREAM pStream = nullptr;
    PGETFRAME pFrames = nullptr;
    AVISTREAMINFOA info{};
    ~Movie_t() {
      // Released in reverse order of opening: the frame decoder uses the stream, and the stream
      // belongs to the file.
      if (pFrames) AVIStreamGetFrameClose(pFrames);
      if (pStream) AVIStreamRelease(pStream);
      if (pFile) AVIFileRelease(pFile);
    }
    // 0x00RRGGBB of a frame's texel, the top row first.
    uint32_t At(LONG frame, int x, int y) {
      auto* dib = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(pFrames, frame));
      // The nonzero top byte can never equal an expected colour masked to 24 bits.
      if (!dib) return 0xDEADBEEFu;
      // The rows are stored bottom-up with four bytes a pixel, directly after the header. With a
      // height of 32, y = 31 is the first row in memory and y = 0 the last.
      const uint8_t* p = reinterpret_cast<const uint8_t*>(dib + 1) +
                         static_cast<size_t>(dib->biHeight - 1 - y) * dib->biWidth * 4 + x * 4;
      return p[0] | p[1] << 8 | p[2] << 16;
    }
  };
  // Returns void because ASSERT macros need it; the movie keeps whatever was opened before a
  // failure.
  static void Open(const std::string& path, Movie_t* movie) {
    ASSERT_EQ(AVIFileOpen(&movie->pFile, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(movie->pFile, &movie->pStream, streamtypeVIDEO, 0), AVIERR_OK);
    ASSERT_EQ(AVIStreamInfo(movie->pStream, &movie->info, sizeof(movie->info)), AVIERR_OK);
    // No format is requested, yet At counts on four bytes a pixel.
    movie->pFrames = AVIStreamGetFrameOpen(movie->pStream, nullptr);
    ASSERT_NE(movie->pFrames, nullptr);
  }
};

TEST_F(AviCaptureTest, SixtyCapturesGiveFiftyNineFramesWithTheSamePixels) {
  ASSERT_TRUE(RenderInit());
  const RenderVideoMode_t* mode = RenderGetVideoMode();
  std::string path = Path("capture.avi");
  {
    // The second argument selects the codec, here 0 for uncompressed frames, and the third is the
    // frame rate. The block destroys the writer before the file is read back.
    RenderAviWriter_c writer(path.c_str(), 0, 30, 100, 60, 1336000);
    Capture(&writer, 30);
    EXPECT_EQ(writer.GetCaptureWidth(), mode->m_iWidth);
    EXPECT_EQ(writer.GetCaptureHeight(), mode->m_iHeight);
    // A device loss on the way: capturing goes on.
    Capture(&writer, 30, 10);
    // The counter covers both runs and is not reset by the recreated device.
    EXPECT_EQ(writer.GetFrameCounter(), 60);
  }
  Movie_t movie;
  Open(path, &movie);
  EXPECT_EQ(AVIStreamLength(movie.pStream), 59);
  EXPECT_EQ(movie.info.fccHandler, mmioFOURCC('D', 'I', 'B', ' '));
  EXPECT_STREQ(movie.info.szName, "QRNvideo");
  EXPECT_EQ(movie.info.dwRate / movie.info.dwScale, 30u);
  // The first capture only counts; frame 0 is capture 2 of the first run.
  for (LONG frame = 0; frame < 59; ++frame) {
    // Frame 28 is capture 30, the last of the first run; frame 29 is capture 31, which is colour 1
    // of the second run.
    int capture = frame + 2;
    int inRun = capture <= 30 ? capture : capture - 30;
    uint32_t want = CaptureColor(inRun) & 0xFFFFFFu;
    ASSERT_EQ(movie.At(frame, 0, 0), want) << frame;
    ASSERT_EQ(movie.At(frame, mode->m_iWidth - 1, mode->m_iHeight - 1), want) << frame;
  }
}

TEST_F(AviCaptureTest, AWindowOffTheScreenEdgeCapturesItsVisiblePart) {
  // Windowed mode and its size are set before RenderInit creates the window.
  g_EngineSettings.m_bRFullscreen = 0;
  RenderSetPresetMode({640, 480, 1});
  ASSERT_TRUE(RenderInit());
  SetWindowPos(g_hWnd, nullptr, 1024 - 301, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(g_hWnd, &client);
  POINT origin{0, 0};
  // The client area may start right of the window's own left edge because of the border, so the
  // visible width is measured from here.
  ClientToScreen(g_hWnd, &origin);
  std::string path = Path("window.avi");
  {
    RenderAviWriter_c writer(path.c_str(), 0, 30, 100, 60, 1336000);
    Capture(&writer, 3);
    int visible = 1024 - origin.x;
    EXPECT_EQ(writer.GetCaptureWidth(), visible);
    EXPECT_EQ(writer.GetCaptureHeight(), client.bottom);
    // Three bytes a pixel, rounded up to a multiple of four: a width of 301 needs 903 bytes and
    // gets 904.
    EXPECT_EQ(writer.GetRowSize(), (visible * 3 + 3) & ~3);
    EXPECT_EQ(writer.GetCaptureRect().right, 1024);
  }
  Movie_t movie;
  Open(path, &movie);
  EXPECT_EQ(AVIStreamLength(movie.pStream), 2);
  EXPECT_EQ(movie.At(1, 0, 0), CaptureColor(3) & 0xFFFFFFu);
}

TEST_F(AviCaptureTest, CompressorsWriteTheirCodeAndMissingOnesLeaveTheWriterSilent) {
  ASSERT_TRUE(RenderInit());
  std::string path = Path("mjpg.avi");
  {
    RenderAviWriter_c writer(path.c_str(), 5, 30, 100, 4, 1336000);
    Capture(&writer, 12);
    EXPECT_TRUE(writer.HasStream());
  }
  {
    Movie_t movie;
    Open(path, &movie);
    EXPECT_EQ(movie.info.fccHandler, mmioFOURCC('M', 'J', 'P', 'G'));
    EXPECT_EQ(AVIStreamLength(movie.pStream), 11);
    // Frame 5 is capture 7, by the same shift of two. The codec is lossy, so each channel may
    // differ by 6.
    uint32_t got = movie.At(5, 8, 8), want = CaptureColor(7) & 0xFFFFFFu;
    for (int shift = 0; shift < 24; shift += 8) {
      int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
      EXPECT_LE(d < 0 ? -d : d, 6) << std::hex << got << " " << want;
    }
  }
  // No encoder here for Indeo: no stream, no file, nothing fatal.
  std::string silent = Path("indeo.avi");
  {
    RenderAviWriter_c writer(silent.c_str(), 1, 30, 100, 60, 1336000);
    Capture(&writer, 3);
    EXPECT_FALSE(writer.HasStream());
  }
  // Read after the writer is gone, so closing it must not create the file either.
  EXPECT_TRUE(test::ReadFile(silent).empty());
}

// The GL device clears targets of every format; read back in their own format.
class AviCaptureGLTest : public AviCaptureTest {
 protected:
  void SetUp() override {
    AviCaptureTest::SetUp();
    D3D9SetBackend(D3D9_BACKEND_GL);
  }
  void TearDown() override {
    // The base class tears down while the GL backend is still selected; the null one is then
    // restored for later tests.
    AviCaptureTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }
};

TEST_F(AviCaptureGLTest, ASixteenBitTargetSmallerThanTheScreenIsClippedAndReadInItsFormat) {
  ASSERT_TRUE(RenderInit());
  RenderTarget_c* target = RenderCreateRenderTarget(64, 32, D3DFMT_R5G6B5, false, false);
  ASSERT_NE(target, nullptr);
  RenderSetRenderTarget(target, nullptr);
  std::string path = Path("small.avi");
  {
    RenderAviWriter_c writer(path.c_str(), 0, 30, 100, 60, 1336000);
    // Channels are either 0 or full, so they survive the trip through 5 and 6 bits exactly. Red is
    // the first capture and only counts, leaving green as frame 0 and blue as frame 1.
    for (uint32_t color : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}) {
      RenderClear(D3DCLEAR_TARGET, color, 1.0f, 0);
      writer.CaptureFrame();
    }
    EXPECT_EQ(writer.GetCaptureWidth(), 64);  // the screen is wider: the target's width
    EXPECT_EQ(writer.GetCaptureHeight(), 32);
  }
  Movie_t movie;
  Open(path, &movie);
  EXPECT_EQ(AVIStreamLength(movie.pStream), 2);
  EXPECT_EQ(movie.At(0, 63, 31), 0x00FF00u);
  EXPECT_EQ(movie.At(1, 0, 0), 0x0000FFu);
  // The default buffers are bound again first, so the target is no longer current when released.
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  target->Release();
}

using AviCaptureDeathTest = AviCaptureTest;

TEST_F(AviCaptureDeathTest, ACodecPastTheTableIsFatal) {
  ASSERT_TRUE(RenderInit());
  // The constructor accepts the bad codec; the check comes with the first capture, which
  // EXPECT_EXIT runs in a child process.
  RenderAviWriter_c writer(Path("bad.avi").c_str(), 9, 30, 100, 60, 1336000);
  EXPECT_EXIT(writer.CaptureFrame(), testing::ExitedWithCode(1), "RenderAviWriter_c: invalid codec");
}

TEST_F(AviCaptureDeathTest, AFileThatCannotBeOpenedIsFatal) {
  ASSERT_TRUE(RenderInit());
  // The file is likewise opened only by the first capture, so a bad path passes the constructor.
  RenderAviWriter_c writer(Path("no/such/folder/capture.avi").c_str(), 0, 30, 100, 60, 1336000);
  EXPECT_EXIT(writer.CaptureFrame(), testing::ExitedWithCode(1), "capture.avi: open error.");
}

}  // namespace
