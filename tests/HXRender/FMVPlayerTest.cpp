// FMVPlayerTest.cpp -- full-screen movies on the null device: played to their end, subtitles at
// their frames, skipping after the minimum time, the skip keys, the aspect of the movie's
// rectangle, pausing, and movies that cannot be played.
#include <string>
#include <vector>

#include "HXRender/FMVPlayer.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode_capture.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rvideo.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Memory.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Messages.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/movie/BinkSound.h"
#include "platform/sound/FSound.h"
#include "platform/win32/Win32Time.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MovieMedia.h"
#include "ui/FontText.h"

namespace {

ULONGLONG g_uNow = 9000000000ull;
ULONGLONG TestClock() { return g_uNow; }
void Advance(double seconds) { g_uNow += static_cast<ULONGLONG>(seconds * 1e9 + 0.5); }

struct Drawn_t {
  int iFrame;
  std::string text, font;
  uint32_t uColor, uJustification;
  float fLeft, fTop, fRight;
};
std::vector<Drawn_t> g_Drawn;
void OnText(const char* font, float left, float top, float right, float bottom, uint32_t color,
            const char* text, uint32_t justification, float kerning, float lineSpacing) {
  g_Drawn.push_back({FMVGetMovie() ? FMVGetMovie()->GetCurrentFrame() : -1, text, font, color, justification,
                     left, top, right});
}

int g_iEnded = 0;
void OnEnd() { ++g_iEnded; }
int g_iAsked = 0;
bool NeverKeepPlaying() {
  ++g_iAsked;
  return false;
}

class FMVPlayerTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    Win32SetClockHook(TestClock);
    BinkResetSoundSystem();
    FileSystemClear();
    g_Drawn.clear();
    g_iEnded = g_iAsked = 0;
    static int serial = 0;
    m_root = test::ScratchDir() + "/fmv" + std::to_string(++serial);
    SetMediaRootOverride(m_root.c_str());
    FontSetLoaded("subtitle", &m_Font);
    FontSetTextObserver(OnText);
  }
  void TearDown() override {
    FontSetTextObserver(nullptr);
    FontSetLoaded("subtitle", nullptr);
    DrawShutdown();
    test::RenderNullTest::TearDown();
    g_ActivateCallbacks.Clear();
    FileSystemClear();
    SetMediaRootOverride(nullptr);
    Win32SetClockHook(nullptr);
    BinkResetSoundSystem();
  }
  void Movie(const char* name, uint32_t frames, uint32_t width = 32, uint32_t height = 18) {
    MovieMediaSpec_t spec;
    spec.pszName = name;
    spec.uCodec = mmioFOURCC('M', 'J', 'P', 'G');
    spec.uWidth = width;
    spec.uHeight = height;
    spec.uFrames = frames;
    spec.uRate = 10;
    std::string path = m_root + "/movies/" + name;
    ASSERT_TRUE(test::WriteFile(path, ""));
    ASSERT_TRUE(MovieMediaWrite(spec, path.c_str()));
  }
  void Text(const char* name, const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_root + "/" + name, text));
  }
  void Start() {
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), true, false));
    ASSERT_TRUE(RenderInit());
    DrawInit();  // as the render module's start does
  }
  // Runs frames of the frame list a tenth of a second apart until the movie ends; the count.
  static int PlayToTheEnd(int limit = 100) {
    int frames = 0;
    while (FMVGetMovie() && frames < limit) {
      g_FrameCallbacks.Run();
      Advance(0.1001);
      ++frames;
    }
    return frames;
  }

  std::string m_root;
  Font_c m_Font;
};

TEST_F(FMVPlayerTest, AMoviePlaysToItsEndAndEverythingIsPutBack) {
  Movie("intro1.bik", 6);
  Start();
  SetWarningMessageBoxes(true);
  ASSERT_TRUE(ScenePlayFMV("intro1.bik", nullptr, nullptr, 1.0f, OnEnd));
  EXPECT_FALSE(GetWarningMessageBoxes());
  ASSERT_NE(g_FrameCallbacks.GetHead(), nullptr);
  EXPECT_EQ(g_FrameCallbacks.GetHead()->m_pFunction, FMVRenderFrame);
  EXPECT_FALSE(ScenePlayFMV("intro1.bik", nullptr, nullptr, 0.0f, nullptr)) << "one movie at a time";
  int before = Count(D3D9CALL_Present);
  int frames = PlayToTheEnd();
  EXPECT_EQ(frames, 6);  // the first frame shows at once, then one a tenth of a second
  EXPECT_EQ(Count(D3D9CALL_Present) - before, 6);
  EXPECT_EQ(g_iEnded, 1);
  EXPECT_TRUE(GetWarningMessageBoxes());
  EXPECT_TRUE(g_FrameCallbacks.IsEmpty());
  EXPECT_TRUE(g_ActivateCallbacks.IsEmpty());
  EXPECT_EQ(RenderTextureCacheFind("intro1.bik"), nullptr) << "the movie's texture was released";
  // Every frame: black, then one textured rectangle of two triangles.
  const auto& draws = Recording().Draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().eType, D3DPT_TRIANGLELIST);
  EXPECT_EQ(draws.back().uPrimitiveCount, 2u);
  EXPECT_NE(draws.back().pTextures[0], nullptr);
  EXPECT_EQ(draws.back().uFVF, 322u);
  EXPECT_EQ(Recording().Calls(D3D9CALL_Clear).back().b, 0xFF000000u);
  // Movie frames keep going by the engine clock: the render clock moved too.
  SetWarningMessageBoxes(false);
}

// The file system may be cleared before the render module stops while a movie plays (the file
// module's stop ahead of it): the render stop then ends the movie without its end call and
// without reading the file records the clear freed (ASan).
TEST_F(FMVPlayerTest, ARenderStopAfterTheFilesWereClearedEndsAPlayingMovie) {
  Movie("cleared.bik", 30);
  Text("cleared.csv", "start;end;text\n0;29;\"a line\"\n");
  Start();
  ASSERT_TRUE(ScenePlayFMV("cleared.bik", "cleared.csv", nullptr, 0.0f, OnEnd));
  g_FrameCallbacks.Run();
  FileSystemClear();
  // The render module's stop.
  DrawShutdown();
  RenderShutdown();
  EXPECT_EQ(FMVGetMovie(), nullptr);
  EXPECT_EQ(g_iEnded, 0);
  EXPECT_TRUE(g_FrameCallbacks.IsEmpty());
  EXPECT_EQ(RenderTextureCacheFind("cleared.bik"), nullptr);
}

TEST_F(FMVPlayerTest, SubtitlesShowOnTheirFramesWithTheirStyle) {
  Movie("talk.bik", 10);
  Text("talk.csv",
       "@head;start;end;text;x;y;w;color;align;valign;font\n"
       "one;2;4;Hello;0.1;0.8;0.5;FF8000;center;bottom;subtitle\n"
       "two;3;3;Too late;;;;;;;\n"
       "three;6;7;World;;;;#00FF00;middle;;\n");
  Start();
  ASSERT_TRUE(ScenePlayFMV("talk.bik", "talk.csv", nullptr, 0.0f, nullptr));
  PlayToTheEnd();
  std::vector<std::pair<int, std::string>> seen;
  for (const Drawn_t& d : g_Drawn) seen.emplace_back(d.iFrame, d.text);
  std::vector<std::pair<int, std::string>> expected = {
      {2, "Hello"}, {3, "Hello"}, {4, "Hello"}, {6, "World"}, {7, "World"}};
  EXPECT_EQ(seen, expected);
  ASSERT_EQ(g_Drawn.size(), 5u);
  EXPECT_EQ(g_Drawn[0].uColor, 0xFFFF8000u);
  EXPECT_EQ(g_Drawn[0].uJustification, 8u | 1u | 16u);
  EXPECT_FLOAT_EQ(g_Drawn[0].fLeft, 0.1f);
  EXPECT_FLOAT_EQ(g_Drawn[0].fRight, 0.6f);
  EXPECT_FLOAT_EQ(g_Drawn[0].fTop, 0.8f);
  EXPECT_EQ(g_Drawn[0].font, "subtitle");
  // "#00FF00" and "middle" keep what the row before set; a missing x keeps its x.
  EXPECT_EQ(g_Drawn[3].uColor, 0xFFFF8000u);
  EXPECT_EQ(g_Drawn[3].uJustification, 8u | 1u | 16u);
  EXPECT_FLOAT_EQ(g_Drawn[3].fLeft, 0.1f);
}

TEST_F(FMVPlayerTest, ASubtitleTableThatCannotBeReadLeavesTheMovieWithout) {
  Movie("quiet.bik", 4);
  Text("empty.csv", "");
  Start();
  ASSERT_TRUE(ScenePlayFMV("quiet.bik", "missing.csv", nullptr, 0.0f, OnEnd));
  EXPECT_EQ(PlayToTheEnd(), 4);
  ASSERT_TRUE(ScenePlayFMV("quiet.bik", "empty.csv", nullptr, 0.0f, OnEnd));
  EXPECT_EQ(PlayToTheEnd(), 4);
  EXPECT_TRUE(g_Drawn.empty());
  EXPECT_EQ(g_iEnded, 2);
}

TEST_F(FMVPlayerTest, ASkipIsTakenOnlyOnceTheMinimumTimeHasRunDown) {
  Movie("long.bik", 40);
  Start();
  ASSERT_TRUE(ScenePlayFMV("long.bik", nullptr, NeverKeepPlaying, 0.25f, OnEnd));
  // The first frame counts 0.001 s (no time has passed), each later one 0.1001 s: 0.25 s have
  // run down in the fourth.
  EXPECT_EQ(PlayToTheEnd(), 4);
  EXPECT_EQ(g_iAsked, 4);
  EXPECT_EQ(g_iEnded, 1);
}

TEST_F(FMVPlayerTest, EscapeReleasedOrAMouseButtonDownAsksForASkip) {
  // The game's input: the message keyboard and mouse, fed by the main window's messages.
  InputSetMessageMode(true);
  ASSERT_TRUE(GetModuleInput()->Init());
  auto key = [](UINT virtualKey, bool down) {
    Win32HeadlessKey(virtualKey, down);
    g_KeyMessageCallbacks.Run({down ? UINT(WM_KEYDOWN) : UINT(WM_KEYUP), virtualKey, 0});
  };
  EXPECT_TRUE(FMVNoSkipKey());
  key(VK_ESCAPE, true);  // Escape down, 0x8001
  EXPECT_TRUE(FMVNoSkipKey());
  key(VK_SPACE, false);  // Space up, 0x0039: the clip player's key, not this test's
  EXPECT_TRUE(FMVNoSkipKey());
  key(VK_ESCAPE, false);  // Escape up, 0x0001
  EXPECT_FALSE(FMVNoSkipKey());
  EXPECT_TRUE(FMVNoSkipKey()) << "the release was last frame's";
  g_MouseMessageCallbacks.Run({WM_RBUTTONDOWN, MK_RBUTTON, 0});
  EXPECT_FALSE(FMVNoSkipKey());
  g_MouseMessageCallbacks.Run({WM_RBUTTONUP, 0, 0});
  EXPECT_TRUE(FMVNoSkipKey());
  GetModuleInput()->Shutdown();
  InputSetMessageMode(false);
}

TEST_F(FMVPlayerTest, TheMovieKeepsItsAspectInsideTheScreen) {
  struct Case_t {
    float fMovie, fScreen, fX, fY;
  } cases[] = {
      {16.0f / 9.0f, 4.0f / 3.0f, 1.0f, 0.75f},  // letterbox
      {4.0f / 3.0f, 16.0f / 9.0f, 0.75f, 1.0f},  // pillarbox
      {4.0f / 3.0f, 4.0f / 3.0f, 1.0f, 1.0f},
  };
  for (const Case_t& c : cases) {
    float x, y;
    FMVMovieExtents(c.fMovie, c.fScreen, &x, &y);
    EXPECT_NEAR(x, c.fX, 1e-5f);
    EXPECT_NEAR(y, c.fY, 1e-5f);
  }
}

TEST_F(FMVPlayerTest, LosingFocusPausesTheMovie) {
  Movie("pause.bik", 5);
  Start();
  ASSERT_TRUE(ScenePlayFMV("pause.bik", nullptr, nullptr, 0.0f, nullptr));
  auto* bink = dynamic_cast<RenderBinkTexture_c*>(FMVGetMovie());
  ASSERT_NE(bink, nullptr);
  g_ActivateCallbacks.Run(false);
  EXPECT_NE(bink->GetBink()->Paused, 0u);
  Advance(5.0);
  g_FrameCallbacks.Run();
  EXPECT_EQ(bink->GetCurrentFrame(), 0) << "paused: the clock stands";
  g_ActivateCallbacks.Run(true);
  EXPECT_EQ(bink->GetBink()->Paused, 0u);
  PlayToTheEnd();
}

TEST_F(FMVPlayerTest, AMissingOrBrokenMovieIsNotPlayedAndTheGameGoesOn) {
  Text("movies/broken.bik", "no movie in here");
  Start();
  SetWarningMessageBoxes(true);
  EXPECT_FALSE(ScenePlayFMV("missing.bik", nullptr, nullptr, 0.0f, OnEnd));
  EXPECT_FALSE(ScenePlayFMV("broken.bik", nullptr, nullptr, 0.0f, OnEnd));
  EXPECT_TRUE(g_FrameCallbacks.IsEmpty());
  EXPECT_TRUE(GetWarningMessageBoxes());
  EXPECT_EQ(g_iEnded, 0);
  SetWarningMessageBoxes(false);
}

TEST_F(FMVPlayerTest, TheFirstMovieRoutesBinkSoundToTheSoundLibraryOutput) {
  struct Output_c : BinkSoundOutput_i {
    void* OpenTrack(uint32_t, uint32_t) override { return this; }
    void WriteTrack(void*, const int16_t*, uint32_t frames, int32_t) override { m_uFrames += frames; }
    void PauseTrack(void*, bool) override {}
    void CloseTrack(void*) override {}
    uint64_t m_uFrames = 0;
  } output;
  MovieMediaSpec_t spec;
  spec.pszName = "voiced.bik";
  spec.uFrames = 3;
  spec.uSoundRate = 8000;
  ASSERT_TRUE(test::WriteFile(m_root + "/voiced.bik", ""));
  ASSERT_TRUE(MovieMediaWrite(spec, (m_root + "/voiced.bik").c_str()));
  Start();
  FMVForgetSoundRouting();
  FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND);
  FSOUND_SetOutputHandle(&output);
  ASSERT_TRUE(ScenePlayFMV("voiced.bik", nullptr, nullptr, 0.0f, nullptr));
  PlayToTheEnd();
  EXPECT_GT(output.m_uFrames, 0u);
  FSOUND_SetOutputHandle(nullptr);
  FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
}

}  // namespace

namespace {

// On the OpenGL device (off-screen on Mesa): the presented frame holds the movie between black
// bars.
class FMVPlayerGLTest : public FMVPlayerTest {
 protected:
  void SetUp() override {
    FMVPlayerTest::SetUp();
    D3D9SetBackend(D3D9_BACKEND_GL);
  }
  void TearDown() override {
    FMVPlayerTest::TearDown();
    D3D9SetBackend(D3D9_BACKEND_NULL);
  }
};

TEST_F(FMVPlayerGLTest, AWideMovieOnAFourByThreeWindowIsLetterboxed) {
  MovieMediaSpec_t spec;
  spec.pszName = "wide.bik";
  spec.uCodec = mmioFOURCC('F', 'F', 'V', '1');
  spec.uWidth = 32;
  spec.uHeight = 18;
  spec.uFrames = 3;
  ASSERT_TRUE(test::WriteFile(m_root + "/wide.bik", ""));
  ASSERT_TRUE(MovieMediaWrite(spec, (m_root + "/wide.bik").c_str()));
  g_EngineSettings.m_bRFullscreen = 0;  // the screen counts as 4:3
  RenderSetPresetMode({64, 48, 1});
  Start();
  ASSERT_TRUE(ScenePlayFMV("wide.bik", nullptr, nullptr, 0.0f, nullptr));
  g_FrameCallbacks.Run();
  BITMAPINFOHEADER header;
  uint8_t* pixels = nullptr;
  ASSERT_TRUE(RenderCaptureFrontBuffer(&header, &pixels));
  ASSERT_EQ(header.biWidth, 64);
  ASSERT_EQ(header.biHeight, 48);
  auto at = [&](int x, int y) {
    const uint8_t* p = pixels + static_cast<size_t>(header.biHeight - 1 - y) * ((64 * 3 + 3) & ~3) + x * 3;
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
  };
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (d > 2 || d < -2) return false;
    }
    return true;
  };
  // 16:9 in 4:3: the movie fills the width and the middle three quarters of the height.
  for (int x : {4, 32, 60}) {
    EXPECT_EQ(at(x, 2), 0u) << x;
    EXPECT_EQ(at(x, 45), 0u) << x;
  }
  for (int y : {10, 24, 37}) {
    EXPECT_TRUE(near(at(6, y), MovieMediaTexel(spec, 0, 0, 0) & 0xFFFFFFu)) << std::hex << at(6, y);
    EXPECT_TRUE(near(at(58, y), MovieMediaTexel(spec, 0, 31, 0) & 0xFFFFFFu)) << std::hex << at(58, y);
  }
  MemFree(pixels);
  PlayToTheEnd();
}

}  // namespace
