// Bink.cpp -- the movie-codec calls over the FFmpeg movie decoder, with each movie's own clock.
#include "platform/movie/Bink.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/movie/BinkSound.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/win32/Win32Time.h"

// Plays movies for a caller that drives them step by step: BinkOpen sets up the decoder and starts
// the clock, then BinkWait, BinkDoFrame, BinkCopyToBuffer and BinkNextFrame repeat for each frame.
// Timing rests on dStart: a frame's due time is computed from it, and pausing, looping and jumping
// shift it instead of keeping a second position. Sound that comes out of the decoder goes to the
// track opened with the movie. The error text and the clock function are shared by all movies.
struct BinkMovie_s {
  MovieDecoder_c decoder;
  double dStart = 0.0;     // clock time at which frame 1 was due
  double dPausedAt = 0.0;  // clock time the pause began
  // Not owned. Kept from the opening on, so choosing another sound system later does not move this
  // movie's track.
  BinkSoundOutput_i* pOutput = nullptr;
  void* pTrack = nullptr;
  int32_t iVolume = 32768;
  std::vector<int16_t> sound;
};

namespace {
const char* g_pszError = "";

double (*g_pfnClock)() = nullptr;

double ClockSeconds() {
  if (g_pfnClock) return g_pfnClock();
  LARGE_INTEGER count, frequency;
  // The frequency test guards the division; 5,000,000 counts at 10 MHz give 0.5 seconds.
  if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 || !QueryPerformanceCounter(&count))
    return timeGetTime() / 1000.0;
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double FrameSeconds(const BINK* bink) { return static_cast<double>(bink->FrameRateDiv) / bink->FrameRate; }
}  // namespace

const char* BinkGetError() { return g_pszError; }

void BinkSetClock(double (*clock)()) { g_pfnClock = clock; }

HBINK BinkOpen(const char* name, uint32_t flags) {
  auto* movie = new BinkMovie_s;
  MovieOpenResult_e result;
  if (flags & BINKFILEHANDLE)
    result = movie->decoder.OpenHandle(reinterpret_cast<HANDLE>(const_cast<char*>(name)), true);
  else
    result = name ? movie->decoder.OpenPath(name, true) : MOVIE_OPEN_FILE;
  if (result != MOVIE_OPEN_OK) {
    g_pszError = result == MOVIE_OPEN_FILE         ? "The file could not be opened."
                 : result == MOVIE_OPEN_NO_DECODER ? "No decoder for the movie's codec."
                 : result == MOVIE_OPEN_MEMORY     ? "Out of memory."
                                                   : "The file is not a movie.";
    delete movie;
    return nullptr;
  }
  auto* bink = new BINK{};
  bink->m_pMovie = movie;
  bink->Width = movie->decoder.GetWidth();
  bink->Height = movie->decoder.GetHeight();
  bink->Frames = movie->decoder.GetFrameCount();
  bink->FrameRate = movie->decoder.GetRate();
  bink->FrameRateDiv = movie->decoder.GetScale();
  bink->FrameNum = 1;
  bink->OpenFlags = flags;
  movie->dStart = ClockSeconds();
  if (movie->decoder.GetSoundChannels()) {
    movie->pOutput = BinkGetSoundOutput();
    // Stays null for a refused track, as it does for a silent movie; the other calls test pTrack
    // before they touch pOutput.
    movie->pTrack =
        movie->pOutput->OpenTrack(movie->decoder.GetSoundRate(), movie->decoder.GetSoundChannels());
  }
  g_pszError = "";
  return bink;
}

void BinkClose(HBINK bink) {
  if (!bink) return;
  BinkMovie_s* movie = bink->m_pMovie;
  if (movie->pTrack) movie->pOutput->CloseTrack(movie->pTrack);
  delete movie;
  delete bink;
}

int32_t BinkDoFrame(HBINK bink) {
  if (!bink) return -1;
  BinkMovie_s* movie = bink->m_pMovie;
  uint32_t frame = std::clamp<uint32_t>(bink->FrameNum, 1, bink->Frames);
  bool decoded = movie->decoder.DecodeFrame(frame - 1);
  // Set even when decoding fails; the sound below is passed on in that case too.
  bink->LastFrameNum = frame;
  movie->decoder.TakeSound(&movie->sound);
  if (movie->pTrack && !movie->sound.empty()) {
    // Values to sample frames: 3528 values in stereo are 1764 frames. A track exists only if the
    // channel count was nonzero, so this cannot divide by zero.
    uint32_t frames = static_cast<uint32_t>(movie->sound.size() / movie->decoder.GetSoundChannels());
    movie->pOutput->WriteTrack(movie->pTrack, movie->sound.data(), frames, movie->iVolume);
  }
  return decoded ? 0 : -1;
}

void BinkNextFrame(HBINK bink) {
  if (!bink) return;
  if (bink->FrameNum >= bink->Frames) {
    // Back to the first frame: the clock starts again from the end of the last one.
    bink->FrameNum = 1;
    // With 100 frames at 25 per second this adds 4 seconds, the time at which a frame 101 would be
    // due.
    bink->m_pMovie->dStart += bink->Frames * FrameSeconds(bink);
  } else {
    ++bink->FrameNum;
  }
}

int32_t BinkWait(HBINK bink) {
  if (!bink) return 1;
  if (bink->Paused) return 1;
  double due = bink->m_pMovie->dStart + (bink->FrameNum - 1) * FrameSeconds(bink);
  return ClockSeconds() < due ? 1 : 0;
}

void BinkGoto(HBINK bink, uint32_t frame, int32_t flags) {
  if (!bink) return;
  bink->FrameNum = std::clamp<uint32_t>(frame, 1, bink->Frames);
  // Frame 26 at 25 per second, with the clock at 10, gives dStart 9. While paused, the pause time
  // stands for now, since BinkPause later adds the paused time: resuming at 15 moves dStart to 14,
  // and the frame is due at once.
  double now = bink->Paused ? bink->m_pMovie->dPausedAt : ClockSeconds();
  bink->m_pMovie->dStart = now - (bink->FrameNum - 1) * FrameSeconds(bink);
}

int32_t BinkCopyToBuffer(HBINK bink, void* dest, int32_t destPitch, uint32_t destHeight, uint32_t destX,
                         uint32_t destY, uint32_t flags) {
  if (!bink || !dest || destPitch <= 0) return -1;
  const uint8_t* picture = bink->m_pMovie->decoder.GetPicture();
  if (!picture) return -1;
  uint32_t surface = flags & BINKSURFACEMASK;
  if (surface != BINKSURFACE32 && surface != BINKSURFACE32A) return -1;
  uint32_t columns = static_cast<uint32_t>(destPitch) / 4;
  // Nothing visible counts as success. The test also keeps the unsigned subtractions below from
  // wrapping.
  if (destX >= columns || destY >= destHeight) return 0;
  uint32_t width = std::min(bink->Width, columns - destX);
  uint32_t rows = std::min(bink->Height, destHeight - destY);
  bool alpha = surface == BINKSURFACE32A;
  for (uint32_t y = 0; y < rows; ++y) {
    // The decoder's rows are packed at Width * 4 bytes, so only the destination has a pitch.
    const uint8_t* from = picture + static_cast<size_t>(y) * bink->Width * 4;
    uint8_t* to = static_cast<uint8_t*>(dest) + static_cast<size_t>(destY + y) * destPitch + destX * 4;
    std::memcpy(to, from, static_cast<size_t>(width) * 4);
    if (!alpha)
      for (uint32_t x = 0; x < width; ++x) to[x * 4 + 3] = 0xFF;
  }
  return 0;
}

int32_t BinkPause(HBINK bink, int32_t pause) {
  if (!bink) return 0;
  BinkMovie_s* movie = bink->m_pMovie;
  if (pause && !bink->Paused) {
    movie->dPausedAt = ClockSeconds();
    bink->Paused = 1;
  } else if (!pause && bink->Paused) {
    movie->dStart += ClockSeconds() - movie->dPausedAt;
    bink->Paused = 0;
  } else {
    // A repeated call changes nothing: a second pause must not overwrite dPausedAt, or the time
    // already paused would be lost to the clock.
    return static_cast<int32_t>(bink->Paused);
  }
  if (movie->pTrack) movie->pOutput->PauseTrack(movie->pTrack, bink->Paused != 0);
  return static_cast<int32_t>(bink->Paused);
}

uint32_t BinkGetTrackID(HBINK bink, uint32_t which) { return which; }

void BinkSetVolume(HBINK bink, uint32_t trackId, int32_t volume) {
  if (!bink || trackId != 0) return;
  // Takes effect with the next WriteTrack, which carries the volume along with the samples.
  bink->m_pMovie->iVolume = volume < 0 ? 0 : volume;
}
