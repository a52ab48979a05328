// Bink.h -- the movie-codec calls of the video textures and full-screen movies.
//
// A ".bik" movie is whatever FFmpeg can probe: any container, any codec it decodes (the
// project's own movies are MJPEG, FFV1 or raw pictures in AVI). A movie opened with BINKALPHA
// keeps its alpha plane. Frame numbers are 1-based: FrameNum is the frame BinkDoFrame decodes
// next, and BinkNextFrame moves on, from the last frame back to the first. Each movie paces
// itself by its own clock (the Win32 stand-in's performance counter): frame n is due (n - 1)
// frame times after the movie started, less the time spent paused; BinkWait says whether the
// current frame is not yet due. Sound goes to the sound output chosen by BinkSetSoundSystem (see
// BinkSound.h); with none chosen it goes to a null output that counts the samples.
#pragma once
#include <cstdint>

#define BINKSURFACE32 3
#define BINKSURFACE32A 5
#define BINKSURFACEMASK 15
#define BINKCOPYALL 0x80000000u
#define BINKALPHA 0x00100000u
#define BINKFILEHANDLE 0x00800000u

struct BinkMovie_s;

struct BINK {
  uint32_t Width;
  uint32_t Height;
  uint32_t Frames;        // frames in the movie, at least 1
  uint32_t FrameNum;      // 1-based number of the frame decoded next
  uint32_t LastFrameNum;  // 1-based number of the frame decoded last, 0 before the first
  uint32_t FrameRate;     // frames per second = FrameRate / FrameRateDiv, both above 0
  uint32_t FrameRateDiv;
  uint32_t Paused;
  uint32_t OpenFlags;
  BinkMovie_s* m_pMovie;  // the stand-in's own state
};
using HBINK = BINK*;

class BinkSoundOutput_i;
// Opens the sound system named by its parameter (see BinkSound.h).
using BINKSNDSYSOPEN = BinkSoundOutput_i* (*)(uintptr_t param);

// Opens a movie by path, or with BINKFILEHANDLE from the Win32 stand-in file handle passed in
// place of the name (read from the handle's current position; the caller keeps and closes the
// handle after BinkClose). Null when the file cannot be read, is no movie FFmpeg decodes, or
// has no frames or a zero rate; BinkGetError then says why.
HBINK BinkOpen(const char* name, uint32_t flags);
void BinkClose(HBINK bink);
const char* BinkGetError();

// Decodes frame FrameNum and hands the sound read so far to the output. 0 when done.
int32_t BinkDoFrame(HBINK bink);
void BinkNextFrame(HBINK bink);
// Nonzero while the frame FrameNum is not yet due (always while paused).
int32_t BinkWait(HBINK bink);
// Makes frame (1-based) the next one, due at once.
void BinkGoto(HBINK bink, uint32_t frame, int32_t flags);
// Copies the frame decoded last into a 32-bit buffer at (x, y): BINKSURFACE32 gives B, G, R and
// 255, BINKSURFACE32A B, G, R and the movie's alpha. Rows and columns beyond the buffer's height
// or pitch are left out. 0 on success.
int32_t BinkCopyToBuffer(HBINK bink, void* dest, int32_t destPitch, uint32_t destHeight, uint32_t destX,
                         uint32_t destY, uint32_t flags);
// Nonzero pauses the movie's clock and its sound, zero resumes; returns the paused state.
int32_t BinkPause(HBINK bink, int32_t pause);
// The stand-in's own: the clock, in seconds, that every movie paces itself by from now on; null
// goes back to the performance counter. A run at a fixed frame time gives one that follows its
// frames, so that its movies show the same frame at the same frame of every run.
void BinkSetClock(double (*clock)());

// Sound tracks: the id of the movie's which-th track (only track 0 plays).
uint32_t BinkGetTrackID(HBINK bink, uint32_t which);
// Volume 0 (silent) to 32768 (as recorded); larger values amplify.
void BinkSetVolume(HBINK bink, uint32_t trackId, int32_t volume);
// Chooses the output of every movie opened afterwards. Nonzero on success; an open that gives
// no output leaves the choice as it was.
int32_t BinkSetSoundSystem(BINKSNDSYSOPEN open, uintptr_t param);
// The sound system over the sound library's output object: param is that object.
BinkSoundOutput_i* BinkOpenDirectSound(uintptr_t param);
