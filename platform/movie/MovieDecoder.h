// MovieDecoder.h -- one movie file decoded through FFmpeg: frames by number as BGRA pictures, and
// the sound of its first audio track as 16-bit samples.
//
// The decoder reads through a Win32 stand-in file handle, from the handle's position at opening
// on (a movie may start inside a bigger file), so every movie reaches FFmpeg the same way. Frames
// are numbered from 0 in display order; a frame's number comes from its time stamp at the
// stream's frame rate, so a container's dropped frames repeat the frame before them. The frame
// count is the container's own, else the video packets are counted once at opening. Used by the
// movie-codec and the Video for Windows stand-ins; main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32/Win32Types.h"

enum MovieOpenResult_e {
  MOVIE_OPEN_OK,
  MOVIE_OPEN_FILE,        // the file cannot be opened or read
  MOVIE_OPEN_FORMAT,      // no container FFmpeg knows, no video stream, or a zero size or rate
  MOVIE_OPEN_NO_DECODER,  // a video stream whose codec has no decoder here
  MOVIE_OPEN_MEMORY,
};

struct MovieDecoderState_s;

class MovieDecoder_c {
 public:
  MovieDecoder_c();
  ~MovieDecoder_c();
  MovieDecoder_c(const MovieDecoder_c&) = delete;
  MovieDecoder_c& operator=(const MovieDecoder_c&) = delete;

  // Opens the movie read through the handle from its current position; the handle stays the
  // caller's and must outlive the decoder. With sound, the first audio track is decoded too.
  MovieOpenResult_e OpenHandle(HANDLE file, bool sound);
  // Opens the file by path (the Win32 stand-in's path rules); the decoder owns the handle.
  MovieOpenResult_e OpenPath(const char* path, bool sound);
  void Close();
  bool IsOpen() const;

  uint32_t GetWidth() const;
  uint32_t GetHeight() const;
  uint32_t GetFrameCount() const;
  // Frames per second as the fraction rate / scale, both above 0.
  uint32_t GetRate() const;
  uint32_t GetScale() const;
  // The four-character code of the video codec as a container would store it (0 for raw RGB).
  uint32_t GetCodecTag() const;
  // Whether the pictures carry an alpha plane of their own.
  bool HasAlpha() const;
  // The container's title of the video stream ("" when none).
  const char* GetTitle() const;

  // Decodes frame `frame` (0 to the frame count - 1) into the picture: BGRA, rows top first,
  // width * 4 bytes each; a picture without alpha has alpha 255. Moving on by one frame decodes
  // only that frame; any other move seeks to the key frame before. False when the frame
  // cannot be decoded (the picture then keeps what it held).
  bool DecodeFrame(uint32_t frame);
  const uint8_t* GetPicture() const;
  // The number of the frame the picture holds, -1 before the first decode.
  int64_t GetPictureFrame() const;

  // The sound track: sample rate and channels (0 without sound), and the interleaved 16-bit
  // samples decoded so far and not yet taken.
  uint32_t GetSoundRate() const;
  uint32_t GetSoundChannels() const;
  void TakeSound(std::vector<int16_t>* samples);

 private:
  MovieOpenResult_e Open(HANDLE file, bool ownsHandle, bool sound);
  MovieDecoderState_s* m_pState;
};
