// BinkTest.cpp -- the movie-codec stand-in: movies opened by path and by file handle, frames
// decoded and copied, the movie's own clock, pausing, sound to the null output, bad files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/movie/Bink.h"
#include "platform/movie/BinkSound.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Time.h"
#include "tests/TestSupport.h"
#include "tools/MovieMedia.h"

namespace {

// Writes small movies to the scratch directory, plays them through the Bink calls and compares the
// copied pixels with what MovieMediaTexel gives for the same frame. Time comes from g_uNow, which
// moves only when a test calls Advance, so pacing is checked without waiting. The fixture installs
// that clock and resets the sound system before each test and undoes both afterwards, because both
// are global. Make and Lossless supply the files, and ExpectFrame settles whether the right frame
// was decoded.
ULONGLONG g_uNow = 1000000000ull;
ULONGLONG TestClock() { return g_uNow; }
// The clock counts nanoseconds, so 0.099 s adds 99000000. Adding 0.5 rounds to the nearest count,
// where the cast alone would cut off.
void Advance(double seconds) { g_uNow += static_cast<ULONGLONG>(seconds * 1e9 + 0.5); }

class Bink : public testing::Test {
 protected:
  void SetUp() override {
    Win32SetClockHook(TestClock);
    BinkResetSoundSystem();
  }
  void TearDown() override {
    // One test gives the movies a clock of its own. Taking it away here also covers that test
    // stopping early at a failed assertion.
    BinkSetClock(nullptr);
    Win32SetClockHook(nullptr);
    BinkResetSoundSystem();
  }

  // A failed write is only an EXPECT, since ASSERT cannot be used in a function that returns a
  // value. The path comes back either way.
  static std::string Make(const MovieMediaSpec_t& spec) {
    std::string path = test::ScratchDir() + "/" + spec.pszName;
    EXPECT_TRUE(MovieMediaWrite(spec, path.c_str()));
    return path;
  }
  // FFV1 loses nothing, so texels can be compared exactly. Five frames at 10 a second give the 0.1
  // s steps and the half second of sound that the tests below count on.
  static MovieMediaSpec_t Lossless(const char* name) {
    MovieMediaSpec_t spec;
    spec.pszName = name;
    spec.uCodec = mmioFOURCC('F', 'F', 'V', '1');
    spec.uWidth = 20;
    spec.uHeight = 6;
    spec.uFrames = 5;
    spec.uRate = 10;
    return spec;
  }
  // The frame is counted from 0 here, while the Bink calls count from 1. A failed ASSERT leaves
  // this helper only; the calling test runs on.
  static void ExpectFrame(HBINK bink, const MovieMediaSpec_t& spec, uint32_t frame, uint32_t surface) {
    std::vector<uint32_t> buffer(spec.uWidth * spec.uHeight);
    ASSERT_EQ(
        BinkCopyToBuffer(bink, buffer.data(), spec.uWidth * 4, spec.uHeight, 0, 0, surface | BINKCOPYALL), 0);
    for (uint32_t y = 0; y < spec.uHeight; ++y)
      for (uint32_t x = 0; x < spec.uWidth; ++x) {
        uint32_t want = MovieMediaTexel(spec, frame, x, y);
        if (surface == BINKSURFACE32) want |= 0xFF000000u;
        ASSERT_EQ(buffer[y * spec.uWidth + x], want) << "frame " << frame << " at " << x << "," << y;
      }
  }
};

TEST_F(Bink, PlaysFrameByFrameAndWrapsFromTheLastToTheFirst) {
  MovieMediaSpec_t spec = Lossless("frames.bik");
  HBINK bink = BinkOpen(Make(spec).c_str(), 0);
  ASSERT_NE(bink, nullptr) << BinkGetError();
  EXPECT_EQ(bink->Width, 20u);
  EXPECT_EQ(bink->Height, 6u);
  EXPECT_EQ(bink->Frames, 5u);
  EXPECT_EQ(bink->FrameRate / bink->FrameRateDiv, 10u);
  EXPECT_EQ(bink->FrameNum, 1u);
  // Steps 0 to 6 show frames 0, 1, 2, 3, 4, 0, 1, so the sixth step crosses the end of the movie.
  for (uint32_t step = 0; step < 7; ++step) {
    uint32_t frame = step % 5;
    EXPECT_EQ(bink->FrameNum, frame + 1);
    ASSERT_EQ(BinkDoFrame(bink), 0);
    ExpectFrame(bink, spec, frame, BINKSURFACE32);
    BinkNextFrame(bink);
  }
  // Going to a frame makes it the next one decoded.
  BinkGoto(bink, 4, 0);
  ASSERT_EQ(BinkDoFrame(bink), 0);
  ExpectFrame(bink, spec, 3, BINKSURFACE32);
  BinkClose(bink);
}

TEST_F(Bink, OpensFromAFileHandleAtItsPosition) {
  MovieMediaSpec_t spec = Lossless("inside.bik");
  std::string movie = test::ReadFile(Make(spec));
  std::string path = test::ScratchDir() + "/bundle.bin";
  // The movie lies between 1000 bytes of one filler and 100 of another, so it opens only if
  // reading starts at the handle's position, and its end is not the end of the file.
  ASSERT_TRUE(test::WriteFile(path, std::string(1000, 'x') + movie + std::string(100, 'y')));
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_EQ(SetFilePointer(file, 1000, nullptr, FILE_BEGIN), 1000u);
  // With BINKFILEHANDLE the name argument carries the handle itself, hence the cast.
  HBINK bink = BinkOpen(reinterpret_cast<const char*>(file), BINKFILEHANDLE);
  ASSERT_NE(bink, nullptr) << BinkGetError();
  BinkGoto(bink, 3, 0);
  ASSERT_EQ(BinkDoFrame(bink), 0);
  ExpectFrame(bink, spec, 2, BINKSURFACE32);
  BinkClose(bink);
  CloseHandle(file);
}

TEST_F(Bink, AlphaSurfacesKeepTheMovieAlphaAndOthersGetOpaque) {
  MovieMediaSpec_t spec = Lossless("fade_alpha.bik");
  spec.bAlpha = true;
  HBINK bink = BinkOpen(Make(spec).c_str(), BINKALPHA);
  ASSERT_NE(bink, nullptr);
  ASSERT_EQ(BinkDoFrame(bink), 0);
  ExpectFrame(bink, spec, 0, BINKSURFACE32A);
  // The same decoded frame is copied a second time, with no decoding between: copying does not use
  // it up.
  ExpectFrame(bink, spec, 0, BINKSURFACE32);
  BinkClose(bink);
  // Uncompressed 32-bit pictures carry alpha too.
  spec.pszName = "raw_alpha.bik";
  spec.uCodec = 0;
  bink = BinkOpen(Make(spec).c_str(), BINKALPHA);
  ASSERT_NE(bink, nullptr);
  BinkGoto(bink, 2, 0);
  ASSERT_EQ(BinkDoFrame(bink), 0);
  ExpectFrame(bink, spec, 1, BINKSURFACE32A);
  BinkClose(bink);
}

TEST_F(Bink, CopiesIntoWiderAndSmallerBuffersWithinTheirBounds) {
  MovieMediaSpec_t spec = Lossless("copy.bik");
  HBINK bink = BinkOpen(Make(spec).c_str(), 0);
  ASSERT_NE(bink, nullptr);
  ASSERT_EQ(BinkDoFrame(bink), 0);
  // A pitch wider than the movie leaves the rest of each row alone.
  std::vector<uint32_t> wide(32 * 6, 0x12345678u);
  ASSERT_EQ(BinkCopyToBuffer(bink, wide.data(), 32 * 4, 6, 0, 0, BINKSURFACE32), 0);
  // Texel (19, 5) is the movie's last. The next one in the row is past its width of 20 and must
  // keep the fill value.
  EXPECT_EQ(wide[5 * 32 + 19], MovieMediaTexel(spec, 0, 19, 5));
  EXPECT_EQ(wide[5 * 32 + 20], 0x12345678u);
  // A buffer smaller than the movie, and an offset, take only what fits.
  std::vector<uint32_t> small(8 * 3 + 1, 0xAAAAAAAAu);
  // The buffer is 8 x 3 with one guard word behind it. With the offset (2, 1), texel (0, 0) lands
  // at (2, 1), and the buffer's last place, (7, 2), gets texel (5, 1).
  ASSERT_EQ(BinkCopyToBuffer(bink, small.data(), 8 * 4, 3, 2, 1, BINKSURFACE32), 0);
  EXPECT_EQ(small[0], 0xAAAAAAAAu);
  EXPECT_EQ(small[1 * 8 + 2], MovieMediaTexel(spec, 0, 0, 0));
  EXPECT_EQ(small[2 * 8 + 7], MovieMediaTexel(spec, 0, 5, 1));
  EXPECT_EQ(small[8 * 3], 0xAAAAAAAAu);
  // An offset of 8 is the whole width of the buffer: nothing fits, and that still counts as
  // success.
  EXPECT_EQ(BinkCopyToBuffer(bink, small.data(), 8 * 4, 3, 8, 0, BINKSURFACE32), 0);
  EXPECT_NE(BinkCopyToBuffer(bink, small.data(), 8 * 4, 3, 0, 0, 1), 0);
  BinkClose(bink);
}

TEST_F(Bink, PacesItselfByItsOwnClockAndStopsItWhilePaused) {
  MovieMediaSpec_t spec = Lossless("paced.bik");
  HBINK bink = BinkOpen(Make(spec).c_str(), 0);
  ASSERT_NE(bink, nullptr);
  EXPECT_EQ(BinkWait(bink), 0);  // frame 1 is due at once
  BinkDoFrame(bink);
  BinkNextFrame(bink);
  EXPECT_NE(BinkWait(bink), 0);
  // Frame 2 is due 0.1 s after the first: at 0.099 it must wait, and at 0.101 it may be shown.
  Advance(0.099);
  EXPECT_NE(BinkWait(bink), 0);
  Advance(0.002);
  EXPECT_EQ(BinkWait(bink), 0);
  // Paused, the clock stands: a second later frame 3 is still 0.1 s away.
  BinkDoFrame(bink);
  BinkNextFrame(bink);
  EXPECT_EQ(BinkPause(bink, 1), 1);
  Advance(1.0);
  EXPECT_NE(BinkWait(bink), 0);
  EXPECT_EQ(BinkPause(bink, 0), 0);
  EXPECT_NE(BinkWait(bink), 0);
  // Without the paused second the movie's clock goes from 0.101 to 0.201, past the 0.2 at which
  // frame 3 is due.
  Advance(0.1);
  EXPECT_EQ(BinkWait(bink), 0);
  BinkClose(bink);
}

TEST_F(Bink, AGivenClockPacesTheMoviesInPlaceOfTheCounter) {
  static double s_dClock = 50.0;
  BinkSetClock([] { return s_dClock; });
  MovieMediaSpec_t spec = Lossless("clocked.bik");
  HBINK bink = BinkOpen(Make(spec).c_str(), 0);
  ASSERT_NE(bink, nullptr);
  BinkDoFrame(bink);
  BinkNextFrame(bink);
  Advance(10.0);  // the counter runs on; the given clock stands
  EXPECT_NE(BinkWait(bink), 0);
  s_dClock += 0.1;
  EXPECT_EQ(BinkWait(bink), 0);
  BinkClose(bink);
}

TEST_F(Bink, HandsItsSoundToTheChosenOutputAtItsVolume) {
  MovieMediaSpec_t spec = Lossless("tone.bik");
  spec.uSoundRate = 8000;
  HBINK bink = BinkOpen(Make(spec).c_str(), 0);
  ASSERT_NE(bink, nullptr);
  BinkNullSoundOutput_c* null = BinkGetNullSoundOutput();
  EXPECT_EQ(null->m_uTracksOpen, 1u);
  EXPECT_EQ(null->m_uLastRate, 8000u);
  EXPECT_EQ(null->m_uLastChannels, 1u);
  BinkSetVolume(bink, BinkGetTrackID(bink, 0), 16384);
  for (uint32_t f = 0; f < spec.uFrames; ++f) {
    BinkDoFrame(bink);
    BinkNextFrame(bink);
  }
  // 8000 samples a second over 5 frames at 10 a second make 4000.
  EXPECT_EQ(null->m_uFrames, 8000u * 5 / 10);  // half a second of sound
  EXPECT_EQ(null->m_iLastVolume, 16384);
  BinkClose(bink);
  EXPECT_EQ(null->m_uTracksOpen, 0u);

  // A chosen output takes the tracks of movies opened afterwards.
  struct Counting_c : BinkSoundOutput_i {
    // The output gives itself as the track, which is enough because its other calls ignore the
    // handle.
    void* OpenTrack(uint32_t, uint32_t) override { return this; }
    void WriteTrack(void*, const int16_t* samples, uint32_t frames, int32_t) override {
      // Magnitudes are added, because a tone swings to both sides of zero and a plain sum could
      // cancel out.
      for (uint32_t i = 0; i < frames; ++i) sum += samples[i] < 0 ? -samples[i] : samples[i];
      m_uFrames += frames;
    }
    void PauseTrack(void*, bool paused) override { m_bPaused = paused; }
    void CloseTrack(void*) override { m_bClosed = true; }
    uint64_t m_uFrames = 0, sum = 0;
    bool m_bPaused = false, m_bClosed = false;
  } output;
  EXPECT_EQ(BinkSetSoundSystem(BinkOpenDirectSound, 0), 0);  // no object: no change
  ASSERT_NE(BinkSetSoundSystem(BinkOpenDirectSound, reinterpret_cast<uintptr_t>(&output)), 0);
  bink = BinkOpen(test::ScratchDir().append("/tone.bik").c_str(), 0);
  ASSERT_NE(bink, nullptr);
  BinkDoFrame(bink);
  BinkPause(bink, 1);
  EXPECT_TRUE(output.m_bPaused);
  BinkClose(bink);
  EXPECT_TRUE(output.m_bClosed);
  // One decoded frame hands over its own tenth of a second: 8000 / 10 = 800.
  EXPECT_EQ(output.m_uFrames, 800u);
  EXPECT_GT(output.sum, 800u * 5000u);  // the tone, not silence
}

TEST_F(Bink, FilesThatAreNoMovieGiveNoMovie) {
  EXPECT_EQ(BinkOpen((test::ScratchDir() + "/missing.bik").c_str(), 0), nullptr);
  EXPECT_STRNE(BinkGetError(), "");
  EXPECT_EQ(BinkOpen(nullptr, 0), nullptr);
  EXPECT_EQ(BinkOpen(static_cast<const char*>(INVALID_HANDLE_VALUE), BINKFILEHANDLE), nullptr);
  std::string valid = test::ReadFile(Make(Lossless("whole.bik")));
  // Nothing at all, text behind a movie-like start, a real movie cut off at 200 bytes, and zeros.
  for (const std::string& bytes : {std::string(), std::string("BIKi garbage that is no container"),
                                   valid.substr(0, 200), std::string(4096, '\0')}) {
    std::string path = test::ScratchDir() + "/bad.bik";
    ASSERT_TRUE(test::WriteFile(path, bytes));
    HBINK bink = BinkOpen(path.c_str(), 0);
    EXPECT_EQ(bink, nullptr) << bytes.size();
    // Closes the null that a refused file gives, so closing no movie has to be allowed.
    BinkClose(bink);
  }
}

}  // namespace
