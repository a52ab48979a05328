// VideoTextureTest.cpp -- video textures on the null device: Bink movies frame by frame at their
// rate, looping and ending, "_alpha" movies, AVI movies on the render clock, rebuilding after a
// device loss, frame sequences and files that are no movie.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FMVServices.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rvideo.h"
#include "HXRender/rvideo_clock.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "platform/movie/BinkSound.h"
#include "platform/win32/Win32Time.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MovieMedia.h"
#include "tools/TextureMedia.h"

namespace {

// The hooked clock counts in billionths of a second. SetUp does not set it back, so time only
// moves forward from one test to the next.
ULONGLONG g_uNow = 5000000000ull;
ULONGLONG TestClock() { return g_uNow; }
// Adding 0.5 rounds to the nearest unit, because 0.09 * 1e9 may land just under 90000000 and the
// cast would drop a unit. The argument must not be negative, as the result is unsigned.
void Advance(double seconds) { g_uNow += static_cast<ULONGLONG>(seconds * 1e9 + 0.5); }

std::vector<std::string> g_Warnings;
void OnWarning(const char* text) { g_Warnings.push_back(text); }

// A test first writes its movies, pictures and lists, then calls Start, and only then loads
// textures. Each texture it gets must be released before the test ends.
class VideoTextureTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    Win32SetClockHook(TestClock);
    BinkResetSoundSystem();
    FileSystemClear();
    g_Warnings.clear();
    // The counter gives each test its own directory (video1, video2 and so on), so a file such as
    // red.dds left by one test is not found by another.
    static int serial = 0;
    m_root = test::ScratchDir() + "/video" + std::to_string(++serial);
    SetMediaRootOverride(m_root.c_str());
  }
  // The render device goes first, while the clock hook and the media are still in place. The
  // global hooks it may use are taken away after that.
  void TearDown() override {
    test::RenderNullTest::TearDown();
    FileSystemClear();
    SetMediaRootOverride(nullptr);
    Win32SetClockHook(nullptr);
    BinkResetSoundSystem();
  }
  // The file goes into "movies/", yet the tests load it by its bare name. The helpers return void
  // because the ASSERT macros leave the function with a plain return.
  void Movie(MovieMediaSpec_t spec) {
    std::string path = m_root + "/movies/" + spec.pszName;
    ASSERT_TRUE(test::WriteFile(path, ""));
    ASSERT_TRUE(MovieMediaWrite(spec, path.c_str()));
  }
  void Picture(const char* name, uint32_t colour) {
    TextureMediaSpec_t spec;
    spec.pszName = name;
    spec.uColourA = colour;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TextureMediaBuild(spec, &bytes));
    ASSERT_TRUE(test::WriteFile(m_root + "/frames/" + name, std::string(bytes.begin(), bytes.end())));
  }
  // Unlike Movie and Picture, this writes relative to the root, so a caller that wants the movie
  // folder puts "movies/" into the name.
  void Text(const char* name, const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_root + "/" + name, text));
  }
  // The search path is added after the files are written. A test that writes a file later has to
  // add the path again before it can load that file.
  void Start() {
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), true, false));
    ASSERT_TRUE(RenderInit());
    g_WarningCallbacks.Add(OnWarning);
  }
  // Four frames at 10 per second give 0.1 seconds a frame and 0.4 seconds for the whole movie. The
  // time steps in the tests are chosen against these numbers.
  static MovieMediaSpec_t Spec(const char* name, FOURCC codec = mmioFOURCC('F', 'F', 'V', '1')) {
    MovieMediaSpec_t spec;
    spec.pszName = name;
    spec.uCodec = codec;
    spec.uWidth = 16;
    spec.uHeight = 8;
    spec.uFrames = 4;
    spec.uRate = 10;
    return spec;
  }
  // The texel of the texture on screen, as ARGB.
  static uint32_t Shown(RenderVideoTexture_c* video, int x, int y) {
    auto* texture = static_cast<IDirect3DTexture9*>(video->GetBaseTexture());
    // The odd value makes the comparison fail instead of crashing when there is no texture or no
    // lock. An opaque texel has 0xFF in its top byte, so it can't equal a value that begins with
    // 0xDE.
    if (!texture) return 0xDEADBEEFu;
    D3DLOCKED_RECT locked;
    if (texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return 0xDEADBEEFu;
    uint32_t texel;
    // Rows are Pitch bytes apart, which may be more than the width times 4. Texel (2, 3) lies at 3
    // * Pitch + 8.
    std::memcpy(&texel, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
    texture->UnlockRect(0);
    return texel;
  }
  static void ExpectShows(RenderVideoTexture_c* video, const MovieMediaSpec_t& spec, uint32_t frame,
                          bool alpha) {
    // Every third row is enough: with a height of 8 these are rows 0, 3 and 6, each over its full
    // width. Every texel read locks the texture anew.
    for (int y = 0; y < static_cast<int>(spec.uHeight); y += 3)
      for (int x = 0; x < static_cast<int>(spec.uWidth); ++x) {
        // Without alpha the expected texel is made opaque, so the comparison also requires 0xFF in
        // the top byte of the texture, even in the format that has no alpha channel.
        uint32_t want = MovieMediaTexel(spec, frame, x, y) | (alpha ? 0 : 0xFF000000u);
        ASSERT_EQ(Shown(video, x, y), want) << "frame " << frame << " at " << x << "," << y;
      }
  }
  // The result is null both when the load fails and when the name gives a texture of another
  // class, so callers check it before use.
  static RenderVideoTexture_c* Load(const char* name) {
    return dynamic_cast<RenderVideoTexture_c*>(RenderTextureLoad(name, false, D3DPOOL_MANAGED));
  }

  std::string m_root;
};

TEST_F(VideoTextureTest, BinkMoviesPlayFrameByFrameAtTheirRateAndLoop) {
  MovieMediaSpec_t spec = Spec("loop.bik");
  Movie(spec);
  Start();
  RenderVideoTexture_c* video = Load("loop.bik");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->GetFormat(), D3DFMT_X8R8G8B8);
  EXPECT_EQ(video->GetWidth(), 16);
  EXPECT_EQ(video->GetFrameCount(), 4);
  EXPECT_FLOAT_EQ(video->GetFramesPerSecond(), 10.0f);
  ExpectShows(video, spec, 0, false);  // the first frame is decoded at creation
  // Bound again before the next frame is due: nothing is decoded.
  int first = video->GetCurrentBuffer();
  // The clock has not moved since the load, so this bind finds the first frame still current. The
  // next one, at 0.09 seconds, is still short of the 0.1 at which frame 1 is due.
  video->Bind(0);
  Advance(0.09);
  video->Bind(0);
  EXPECT_EQ(video->GetCurrentBuffer(), first);
  ExpectShows(video, spec, 0, false);
  // This brings the clock to the very border of frame 1. Step 1 then adds 0.0001, so that no check
  // depends on how a time exactly on the border is rounded.
  Advance(0.01);
  // Steps 1 to 6 show frames 1, 2, 3, 0, 1 and 2. Going past step 3 is what proves the loop.
  for (uint32_t step = 1; step <= 6; ++step) {
    Advance(step == 1 ? 0.0001 : 0.1);
    int buffer = video->GetCurrentBuffer();
    video->Bind(0);
    video->Bind(1);  // twice in one frame: one decode
    EXPECT_NE(video->GetCurrentBuffer(), buffer) << "the new frame goes to the other texture";
    ExpectShows(video, spec, step % 4, false);
  }
  // Release returns the references left; zero shows that binding and decoding kept none.
  EXPECT_EQ(video->Release(), 0);
}

TEST_F(VideoTextureTest, ANonLoopingMovieStopsOnItsLastFrameAndSurvivesADeviceLoss) {
  MovieMediaSpec_t spec = Spec("once.bik");
  Movie(spec);
  Start();
  RenderVideoTexture_c* video = Load("once.bik");
  ASSERT_NE(video, nullptr);
  video->SetLoop(false);
  // Eight steps of 0.1001 seconds are about twice the length of the movie. A looping one would
  // have wrapped by now, while this one has to stay on frame 3.
  for (int i = 0; i < 8; ++i) {
    Advance(0.1001);
    video->Bind(0);
  }
  EXPECT_TRUE(video->IsAtEnd());
  {
    SCOPED_TRACE("at the end");
    ExpectShows(video, spec, 3, false);
  }
  // A new device: the textures are made again and show the frame of the moment at once.
  RenderRecreateDevice();
  // There is no Bind between the new device and these checks, so the picture must come back from
  // the rebuilding itself.
  ASSERT_NE(video->GetBaseTexture(), nullptr);
  ExpectShows(video, spec, 3, false);
  EXPECT_TRUE(video->IsAtEnd());
  video->Release();
}

TEST_F(VideoTextureTest, AlphaNamesDecodeIntoTexturesWithTheirAlphaPlane) {
  MovieMediaSpec_t spec = Spec("fade_alpha.bik");
  spec.bAlpha = true;
  Movie(spec);
  // The same picture is stored once more with codec 0, so both ways of storing the frames have to
  // give the same texels and alpha.
  MovieMediaSpec_t raw = spec;
  raw.pszName = "raw_alpha.bik";
  raw.uCodec = 0;
  Movie(raw);
  Start();
  for (const MovieMediaSpec_t* s : {&spec, &raw}) {
    RenderVideoTexture_c* video = Load(s->pszName);
    ASSERT_NE(video, nullptr) << s->pszName;
    EXPECT_EQ(video->GetFormat(), D3DFMT_A8R8G8B8);
    EXPECT_TRUE(video->HasAlpha());
    ExpectShows(video, *s, 0, true);
    // Two fixed values, clear at the right edge and solid at the left, show that the alpha plane
    // really varies. ExpectShows alone compares only with what the movie builder computes.
    EXPECT_EQ(Shown(video, 15, 0) >> 24, 0u);
    EXPECT_EQ(Shown(video, 0, 0) >> 24, 255u);
    video->Release();
  }
}

TEST_F(VideoTextureTest, AMovieHandsItsSoundToTheOutputAtTheMasterVolume) {
  MovieMediaSpec_t spec = Spec("voiced.bik");
  spec.uSoundRate = 8000;
  Movie(spec);
  // The volume is set before the movie is loaded, so it is already in force when the sound of the
  // first frame is handed over.
  g_EngineSettings.m_fClVolumeMaster = 0.25f;
  Start();
  RenderVideoTexture_c* video = Load("voiced.bik");
  ASSERT_NE(video, nullptr);
  for (int i = 0; i < 3; ++i) {
    Advance(0.1001);
    video->Bind(0);
  }
  BinkNullSoundOutput_c* output = BinkGetNullSoundOutput();
  // At 8000 samples and 10 frames a second, a movie frame carries 800 samples. One frame is
  // decoded at creation and three by the binds, which makes 3200.
  EXPECT_EQ(output->m_uFrames, 4u * 800u);  // four frames' worth
  // 8192 is 0.25 * 32768, the master volume on Bink's integer scale.
  EXPECT_EQ(output->m_iLastVolume, 8192);
  video->Release();
  EXPECT_EQ(output->m_uTracksOpen, 0u);
  // The engine settings are global and outlast this test, so the quarter volume must not stay for
  // the tests after it.
  g_EngineSettings.m_fClVolumeMaster = 0.5f;
}

TEST_F(VideoTextureTest, AviMoviesFollowTheRenderClockAndWrap) {
  MovieMediaSpec_t spec = Spec("clip.avi", 0);
  spec.uFrames = 5;
  Movie(spec);
  Start();
  RenderVideoTexture_c* video = Load("clip.avi");
  ASSERT_NE(video, nullptr);
  // An AVI movie gets the format with alpha even though its name has no "_alpha"; its texels are
  // still expected to be opaque.
  EXPECT_EQ(video->GetFormat(), D3DFMT_A8R8G8B8);
  ExpectShows(video, spec, 0, false);
  // Loading has already uploaded the first frame, so later uploads are counted from here.
  int uploads = Count(D3D9CALL_UpdateTexture);
  RenderModuleUpdate(0.05);  // half a frame: nothing
  video->Bind(0);
  EXPECT_EQ(Count(D3D9CALL_UpdateTexture), uploads);
  // Together with the 0.05 before, 0.11 seconds have passed, which is just over one frame. The
  // second bind finds nothing new and must not upload again.
  RenderModuleUpdate(0.06);
  video->Bind(0);
  video->Bind(0);
  EXPECT_EQ(video->GetCurrentFrame(), 1);
  EXPECT_EQ(Count(D3D9CALL_UpdateTexture), uploads + 1);
  ExpectShows(video, spec, 1, false);
  // 2.5 frames later: two frames on, the half dropped; then past the end it wraps.
  RenderModuleUpdate(0.25);
  video->Bind(0);
  EXPECT_EQ(video->GetCurrentFrame(), 3);
  // At 10 frames a second, 0.31 seconds are three whole frames: 3 + 3 = 6, and 6 modulo 5 frames
  // is 1.
  RenderModuleUpdate(0.31);
  video->Bind(0);
  EXPECT_EQ(video->GetCurrentFrame(), 1);
  ExpectShows(video, spec, 1, false);
  video->SetLoop(false);
  // Ten seconds are 100 frames. Without looping, the position stops at the last index, 4, instead
  // of wrapping.
  RenderModuleUpdate(10.0);
  video->Bind(0);
  EXPECT_EQ(video->GetCurrentFrame(), 4);
  EXPECT_TRUE(video->IsAtEnd());
  RenderRecreateDevice();
  ExpectShows(video, spec, 4, false);
  video->Release();
}

TEST_F(VideoTextureTest, AMovieNotBoundKeepsItsPaceThroughTheRenderModule) {
  // The update steps every live movie by the clock it had before adding the frame's time.
  MovieMediaSpec_t spec = Spec("aside.avi", 0);
  spec.uFrames = 5;
  Movie(spec);
  Start();
  RenderVideoTexture_c* video = Load("aside.avi");
  ASSERT_NE(video, nullptr);
  // The movie is stepped before the 0.25 seconds are added to the clock, so it still sees no time
  // passed and stays on frame 0.
  RenderModuleUpdate(0.25);
  EXPECT_EQ(video->GetCurrentFrame(), 0);
  // An update of no length is enough to let the movie see the earlier 0.25 seconds. That is 2.5
  // frames, so it moves to frame 2 without any bind.
  RenderModuleUpdate(0.0);
  EXPECT_EQ(video->GetCurrentFrame(), 2);
  ExpectShows(video, spec, 2, false);
  video->Release();
  RenderModuleUpdate(0.5);  // a released movie is off the list
}

TEST_F(VideoTextureTest, BinkFilesThatAreNoMovieGiveNoTexture) {
  // Three kinds of failure are covered: a file with the wrong content, a file of no length and a
  // name without a file. None of them ends the program, unlike a broken AVI file.
  Text("movies/garbage.bik", "this is not a movie");
  Text("movies/empty.bik", "");
  Start();
  EXPECT_EQ(RenderTextureLoad("garbage.bik", false, D3DPOOL_MANAGED), nullptr);
  EXPECT_EQ(RenderTextureLoad("empty.bik", false, D3DPOOL_MANAGED), nullptr);
  EXPECT_EQ(RenderTextureLoad("missing.bik", false, D3DPOOL_MANAGED), nullptr);
  // A failed load must leave no entry in the cache under its name.
  EXPECT_EQ(RenderTextureCacheFind("garbage.bik"), nullptr);
}

using VideoTextureDeathTest = VideoTextureTest;

// GoogleTest runs suites whose names end in "DeathTest" before the others, which is why the
// fixture has this second name.
TEST_F(VideoTextureDeathTest, AviFilesThatCannotBeOpenedAreFatal) {
  // The RIFF and AVI marks stand at their proper places, but the size is four dots and nothing
  // follows LIST.
  Text("movies/broken.avi", "RIFF....AVI LIST");
  Start();
  // The load runs in a child process that has to exit with code 1, so the test itself goes on. The
  // text is a pattern matched against the child's error output.
  EXPECT_EXIT(RenderTextureLoad("broken.avi", false, D3DPOOL_MANAGED), testing::ExitedWithCode(1),
              "broken.avi: file corrupt or format unrecognized.");
}

TEST_F(VideoTextureTest, FrameSequencesShowTheFrameOfTheMoment) {
  Picture("red.dds", 0xFFFF0000u);
  Picture("green.dds", 0xFF00FF00u);
  Picture("blue.dds", 0xFF0000FFu);
  // The list mixes both line endings, has a space before the rate and an empty line, and its last
  // name ends without a line break. Three frames must come out of it.
  Text("seq.ddv", "fps= 12\r\nred.dds\r\n\r\ngreen.dds\nblue.dds");
  Text("slow.ddv", "fps=0\nred.dds\nnothing.dds\n");
  // The list has a good rate but no frame that can be loaded, so no texture is made.
  Text("none.ddv", "fps=5\nnothing.dds\nalso-nothing.dds");
  Start();
  auto* seq = dynamic_cast<RenderDDVTexture_c*>(RenderTextureLoad("seq.ddv", false, D3DPOOL_MANAGED));
  ASSERT_NE(seq, nullptr);
  EXPECT_FLOAT_EQ(seq->GetFramesPerSecond(), 12.0f);
  ASSERT_EQ(seq->GetFrameCount(), 3);
  EXPECT_STREQ(seq->GetDescription(), "video texture, no real hw part");
  double start = RenderGetTime();
  for (double t : {0.0, 0.05, 0.09, 0.17, 0.25, 0.26, 1.0}) {
    // The update takes a time step, not a time, so the step is the distance from the present clock
    // to start + t. The times in the list must therefore not go down.
    RenderModuleUpdate(start + t - RenderGetTime());
    seq->Bind(0);
    // The frame follows from the render clock itself, not from the time since loading. At a clock
    // of 0.17 it is floor(2.04) = 2, and at 0.26 it is floor(3.12) = 3, which wraps to 0.
    int frame = static_cast<int>(std::floor(RenderGetTime() * 12.0)) % 3;
    EXPECT_EQ(RenderGetBoundTexture(0), seq->GetFrame(frame)) << t;
  }
  EXPECT_TRUE(g_Warnings.empty());

  auto* slow = dynamic_cast<RenderDDVTexture_c*>(RenderTextureLoad("slow.ddv", false, D3DPOOL_MANAGED));
  ASSERT_NE(slow, nullptr);
  EXPECT_FLOAT_EQ(slow->GetFramesPerSecond(), 30.0f);
  EXPECT_EQ(slow->GetFrameCount(), 1);
  // The order counts here: the rate is complained about first, then the missing frame. The
  // sequence survives both, with one frame at 30 per second.
  ASSERT_EQ(g_Warnings.size(), 2u);
  EXPECT_EQ(g_Warnings[0], "RenderDDVTexture_c::LoadFile(): bad fps (ddv=slow.ddv), setting 30.0");
  EXPECT_EQ(g_Warnings[1],
            "RenderDDVTexture_c::LoadFile(): failed to lock texture 'nothing.dds' (ddv='slow.ddv')");

  EXPECT_EQ(RenderTextureLoad("none.ddv", false, D3DPOOL_MANAGED), nullptr);
  seq->Release();
  slow->Release();
}

TEST_F(VideoTextureTest, ASequenceLoadsNoOtherSequenceAsAFrame) {
  // One that lists itself, two that list each other: each keeps its ordinary frames.
  Picture("red.dds", 0xFFFF0000u);
  Picture("green.dds", 0xFF00FF00u);
  Text("self.ddv", "fps=10\nself.ddv\nred.dds\n");
  Text("a.ddv", "fps=10\nb.ddv\nred.dds\n");
  // The name in capitals shows that a sequence is recognised whatever the case of its extension.
  Text("b.ddv", "fps=10\ngreen.dds\nA.DDV\n");
  Start();
  struct Case_t {
    const char* name;
    const char* warning;
  } cases[] = {
      {"self.ddv",
       "RenderDDVTexture_c::LoadFile(): frame 'self.ddv' is a frame sequence, skipped (ddv='self.ddv')"},
      {"a.ddv", "RenderDDVTexture_c::LoadFile(): frame 'b.ddv' is a frame sequence, skipped (ddv='a.ddv')"},
      {"b.ddv", "RenderDDVTexture_c::LoadFile(): frame 'A.DDV' is a frame sequence, skipped (ddv='b.ddv')"},
  };
  std::vector<RenderDDVTexture_c*> loaded;
  for (const Case_t& c : cases) {
    // Cleared for every case, so that the comparison below sees only the warnings of this one
    // load.
    g_Warnings.clear();
    auto* sequence = dynamic_cast<RenderDDVTexture_c*>(RenderTextureLoad(c.name, false, D3DPOOL_MANAGED));
    ASSERT_NE(sequence, nullptr) << c.name;
    EXPECT_EQ(sequence->GetFrameCount(), 1) << c.name;
    EXPECT_EQ(g_Warnings, std::vector<std::string>{c.warning});
    loaded.push_back(sequence);
  }
  // A sequence already loaded is no frame either.
  Text("again.ddv", "a.ddv\ngreen.dds\n");
  // The file was written after Start, so the search path is added once more to have it found.
  FileAddSearchPath(m_root.c_str(), true, false);
  g_Warnings.clear();
  auto* again = dynamic_cast<RenderDDVTexture_c*>(RenderTextureLoad("again.ddv", false, D3DPOOL_MANAGED));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetFrameCount(), 1);
  // Only the listed sequence brings a warning. A list without an "fps=" line is accepted silently.
  EXPECT_EQ(g_Warnings.size(), 1u);
  again->Release();
  for (RenderDDVTexture_c* sequence : loaded) sequence->Release();
}

// With "foo.dds" and "foo.ddv" both loaded, the listed name "foo.ddv" resolves to the picture's
// file but the load finds the sequence cached under that name: the object returned is checked,
// and the sequence is no frame.
TEST_F(VideoTextureTest, ASequenceCachedUnderAListedNameIsNoFrame) {
  Picture("green.dds", 0xFF00FF00u);
  Text("foo.ddv", "fps=10\ngreen.dds\n");
  Start();
  // The sequence is loaded before the picture of its base joins the media (after that, its name
  // resolves to the picture's file).
  auto* inner = dynamic_cast<RenderDDVTexture_c*>(RenderTextureLoad("foo.ddv", false, D3DPOOL_MANAGED));
  // The picture is written only now, after the sequence is in the cache; it shares the base name
  // "foo" with it.
  Picture("foo.dds", 0xFFFF0000u);
  Text("outer.ddv", "fps=10\nfoo.ddv\ngreen.dds\n");
  FileAddSearchPath(m_root.c_str(), true, false);
  RenderTextureObject_c* picture = RenderTextureLoad("foo.dds", false, D3DPOOL_MANAGED);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(picture, nullptr);
  g_Warnings.clear();
  auto* outer = dynamic_cast<RenderDDVTexture_c*>(RenderTextureLoad("outer.ddv", false, D3DPOOL_MANAGED));
  ASSERT_NE(outer, nullptr);
  // Of the two listed names only green.dds counts. Two frames would mean that the cached sequence
  // had been taken as a picture.
  EXPECT_EQ(outer->GetFrameCount(), 1);
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"RenderDDVTexture_c::LoadFile(): frame 'foo.ddv' is a frame "
                                                 "sequence, skipped (ddv='outer.ddv')"});
  outer->Release();
  inner->Release();
  picture->Release();
}

// The parser works on plain bytes, so this test needs neither the fixture nor a device.
TEST(VideoTextureList, TheFrameListIsReadWithinItsLength) {
  struct Case_t {
    std::string text;
    // A rate of 0 stands both for a list without a rate line and for one whose rate is no use;
    // bBadRate tells the two apart. A number too large for an int gives 2147483647.
    int iRate;
    bool bBadRate;
    // A name is cut at 255 characters, as the case of 300 letters shows.
    std::vector<std::string> names;
  } cases[] = {
      {"fps=12\nred.dds\r\n\r\nblue.dds", 12, false, {"red.dds", "blue.dds"}},
      {"fps=   7 frames a second\n", 7, false, {}},
      {"fps=0\n", 0, true, {}},
      {"fps=x\na", 0, true, {"a"}},
      {"fps=", 0, false, {"fps="}},  // four characters left: a name
      {"fps=99999999999999\n", 2147483647, false, {}},
      {"\r\n\n\r", 0, false, {}},
      {std::string(300, 'n'), 0, false, {std::string(255, 'n')}},
  };
  for (const Case_t& c : cases) {
    RenderDDVList_t list;
    // The parser gets the length without the terminating zero, so it has to stop by the count.
    RenderDDVParse(reinterpret_cast<const uint8_t*>(c.text.data()), static_cast<uint32_t>(c.text.size()),
                   &list);
    EXPECT_EQ(list.m_iFramesPerSecond, c.iRate) << c.text;
    EXPECT_EQ(list.m_bBadRate, c.bBadRate) << c.text;
    ASSERT_EQ(list.m_aNames.size(), c.names.size()) << c.text;
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_STREQ(list.m_aNames[i].data(), c.names[i].c_str());
  }
}

}  // namespace
