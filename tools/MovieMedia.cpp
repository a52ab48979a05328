// MovieMedia.cpp -- writes the generated movies through the Video for Windows stand-in.
#include "tools/MovieMedia.h"

#include <cmath>
#include <cstring>

namespace {
// Computes a test picture and a tone from a frame or sample number and writes them as an AVI file,
// compressed or plain. MovieMediaWrite asks FramePicture for each frame, which takes its pixels
// from MovieMediaTexel and so from HalfColour; the sound comes from MovieMediaSample. As nothing
// is random, a caller can work out again what a frame held before compression. The colours wrap at
// 256 and the right half is the inverse of the left: frame 0 has 20, 60, 100 on the left and 235,
// 195, 155 on the right.
uint32_t HalfColour(uint32_t frame, bool right) {
  uint32_t r = (frame * 37 + 20) & 0xFF, g = (frame * 91 + 60) & 0xFF, b = (frame * 53 + 100) & 0xFF;
  if (right) r = 255 - r, g = 255 - g, b = 255 - b;
  return (r << 16) | (g << 8) | b;
}

// A DIB of the frame: rows bottom-up, each padded to four bytes.
std::vector<uint8_t> FramePicture(const MovieMediaSpec_t& spec, uint32_t frame, WORD bits) {
  size_t bytes = bits / 8;
  // Three pixels of 24 bits take 9 bytes and are padded to 12. MovieMediaWrite computes
  // biSizeImage by the same rule, so the two must change together.
  size_t pitch = (spec.uWidth * bytes + 3) & ~static_cast<size_t>(3);
  std::vector<uint8_t> picture(pitch * spec.uHeight, 0);
  for (uint32_t y = 0; y < spec.uHeight; ++y) {
    uint8_t* row = picture.data() + (spec.uHeight - 1 - y) * pitch;
    for (uint32_t x = 0; x < spec.uWidth; ++x) {
      uint32_t texel = MovieMediaTexel(spec, frame, x, y);
      uint8_t bgra[4] = {static_cast<uint8_t>(texel), static_cast<uint8_t>(texel >> 8),
                         static_cast<uint8_t>(texel >> 16), static_cast<uint8_t>(texel >> 24)};
      // Blue comes first in memory; at 24 bits the copy takes three bytes and leaves the alpha
      // out.
      std::memcpy(row + x * bytes, bgra, bytes);
    }
  }
  return picture;
}

// Owns the handles of one write, so each early return of MovieMediaWrite gives back just what was
// opened by then. Compression ends before the compressor is closed, and the streams are released
// before their file.
struct Writer_t {
  PAVIFILE pFile = nullptr;
  PAVISTREAM pVideo = nullptr;
  PAVISTREAM pSound = nullptr;
  HIC hCompressor = nullptr;
  bool bStarted = false;
  ~Writer_t() {
    if (bStarted) ICSendMessage(hCompressor, ICM_COMPRESS_END, 0, 0);
    if (hCompressor) ICClose(hCompressor);
    if (pSound) AVIStreamRelease(pSound);
    if (pVideo) AVIStreamRelease(pVideo);
    if (pFile) AVIFileRelease(pFile);
  }
};
}  // namespace

uint32_t MovieMediaTexel(const MovieMediaSpec_t& spec, uint32_t frame, uint32_t x, uint32_t y) {
  uint32_t colour = HalfColour(frame, x >= spec.uWidth / 2);
  uint32_t alpha = 255;
  // Alpha falls from 255 in the first column to 0 in the last; at width 128 column 64 gets 255 -
  // 128 = 127. A width of 1 would divide by zero, so it stays opaque.
  if (spec.bAlpha && spec.uWidth > 1) alpha = 255 - x * 255 / (spec.uWidth - 1);
  return (alpha << 24) | colour;
}

int16_t MovieMediaSample(const MovieMediaSpec_t& spec, uint64_t index) {
  double t = static_cast<double>(index) / spec.uSoundRate;
  // A 440 Hz sine at half of the 16-bit range: at 22050 samples a second, sample 12 is 16347, near
  // the crest. The sound rate must not be 0 here.
  return static_cast<int16_t>(std::lround(16383.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t)));
}

bool MovieMediaWrite(const MovieMediaSpec_t& spec, const char* path) {
  // A zero codec or sound rate is allowed and means plain pictures or no sound track. The values
  // tested here must not be zero, uRate also because it divides in the sound timing.
  if (!spec.uWidth || !spec.uHeight || !spec.uFrames || !spec.uRate || !spec.uScale) return false;
  WORD bits = spec.bAlpha ? 32 : 24;
  BITMAPINFOHEADER input{};
  input.biSize = sizeof(input);
  input.biWidth = static_cast<LONG>(spec.uWidth);
  input.biHeight = static_cast<LONG>(spec.uHeight);
  input.biPlanes = 1;
  input.biBitCount = bits;
  input.biCompression = BI_RGB;
  input.biSizeImage = static_cast<DWORD>(((spec.uWidth * bits / 8 + 3) & ~3u) * spec.uHeight);

  Writer_t w;
  std::vector<uint8_t> format(reinterpret_cast<uint8_t*>(&input), reinterpret_cast<uint8_t*>(&input + 1));
  std::vector<uint8_t> output;
  if (spec.uCodec) {
    w.hCompressor = ICLocate(ICTYPE_VIDEO, spec.uCodec, &input, nullptr, ICMODE_COMPRESS);
    if (!w.hCompressor) return false;
    // Without a target the message returns the size of the format, which can be larger than the
    // bare header; the second call fills the buffer.
    LRESULT size =
        ICSendMessage(w.hCompressor, ICM_COMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&input), 0);
    if (size < static_cast<LRESULT>(sizeof(BITMAPINFOHEADER))) return false;
    format.assign(static_cast<size_t>(size), 0);
    if (ICSendMessage(w.hCompressor, ICM_COMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&input),
                      reinterpret_cast<DWORD_PTR>(format.data())) != ICERR_OK)
      return false;
    LRESULT most = ICSendMessage(w.hCompressor, ICM_COMPRESS_GET_SIZE, reinterpret_cast<DWORD_PTR>(&input),
                                 reinterpret_cast<DWORD_PTR>(format.data()));
    if (most <= 0) return false;
    output.assign(static_cast<size_t>(most), 0);
    ICCOMPRESSFRAMES frames{};
    frames.lQuality = ICQUALITY_HIGH;
    frames.lFrameCount = static_cast<LONG>(spec.uFrames);
    frames.dwRate = spec.uRate;
    frames.dwScale = spec.uScale;
    ICSendMessage(w.hCompressor, ICM_COMPRESS_FRAMES_INFO, reinterpret_cast<DWORD_PTR>(&frames),
                  sizeof(frames));
    if (ICSendMessage(w.hCompressor, ICM_COMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(&input),
                      reinterpret_cast<DWORD_PTR>(format.data())) != ICERR_OK)
      return false;
    w.bStarted = true;
  }

  if (AVIFileOpen(&w.pFile, path, OF_WRITE | OF_CREATE, nullptr) != AVIERR_OK) return false;
  AVISTREAMINFOA info{};
  info.fccType = streamtypeVIDEO;
  info.fccHandler = spec.uCodec ? spec.uCodec : mmioFOURCC('D', 'I', 'B', ' ');
  info.dwScale = spec.uScale;
  info.dwRate = spec.uRate;
  info.dwQuality = 0xFFFFFFFFu;
  info.rcFrame = RECT{0, 0, input.biWidth, input.biHeight};
  std::strcpy(info.szName, "generated");
  if (AVIFileCreateStream(w.pFile, &w.pVideo, &info) != AVIERR_OK ||
      AVIStreamSetFormat(w.pVideo, 0, format.data(), static_cast<LONG>(format.size())) != AVIERR_OK)
    return false;
  if (spec.uSoundRate) {
    WAVEFORMATEX wave{WAVE_FORMAT_PCM, 1, spec.uSoundRate, spec.uSoundRate * 2, 2, 16, 0};
    AVISTREAMINFOA sound{};
    sound.fccType = streamtypeAUDIO;
    // One stream sample is one 16-bit value, so the positions and counts of the sound writes below
    // are in samples, not bytes.
    sound.dwScale = 1;
    sound.dwRate = spec.uSoundRate;
    sound.dwSampleSize = 2;
    if (AVIFileCreateStream(w.pFile, &w.pSound, &sound) != AVIERR_OK ||
        AVIStreamSetFormat(w.pSound, 0, &wave, sizeof(wave)) != AVIERR_OK)
      return false;
  }

  uint64_t written = 0;
  for (uint32_t f = 0; f < spec.uFrames; ++f) {
    std::vector<uint8_t> picture = FramePicture(spec, f, bits);
    void* data = picture.data();
    LONG size = static_cast<LONG>(picture.size());
    DWORD flags = AVIIF_KEYFRAME;
    if (spec.uCodec) {
      auto* out = reinterpret_cast<BITMAPINFOHEADER*>(format.data());
      DWORD outFlags = 0;
      // Only frame 0 is asked to be a key frame; the compressor reports in outFlags what it made
      // and in biSizeImage how many bytes of the output buffer count.
      if (ICCompress(w.hCompressor, f == 0 ? ICCOMPRESS_KEYFRAME : 0, out, output.data(), &input,
                     picture.data(), nullptr, &outFlags, static_cast<LONG>(f), 0, ICQUALITY_HIGH, nullptr,
                     nullptr) != static_cast<DWORD>(ICERR_OK))
        return false;
      data = output.data();
      size = static_cast<LONG>(out->biSizeImage);
      flags = outFlags;
    }
    if (AVIStreamWrite(w.pVideo, static_cast<LONG>(f), 1, data, size, flags, nullptr, nullptr) != AVIERR_OK)
      return false;
    if (w.pSound) {
      // The sound up to the end of this frame.
      uint64_t until = (static_cast<uint64_t>(f) + 1) * spec.uSoundRate * spec.uScale / spec.uRate;
      std::vector<int16_t> samples;
      // Counted from the start of the movie, the target does not drift through rounding: at 22050
      // samples a second, rate 24 and scale 1 it is 918 after the first frame and 1837 after the
      // second, so these frames get 918 and 919 samples.
      for (; written < until; ++written) samples.push_back(MovieMediaSample(spec, written));
      if (!samples.empty() && AVIStreamWrite(w.pSound, static_cast<LONG>(written - samples.size()),
                                             static_cast<LONG>(samples.size()), samples.data(),
                                             static_cast<LONG>(samples.size() * 2), AVIIF_KEYFRAME, nullptr,
                                             nullptr) != AVIERR_OK)
        return false;
    }
  }
  return true;
}

std::vector<MovieMediaSpec_t> MovieMediaDemoSet() {
  std::vector<MovieMediaSpec_t> set;
  MovieMediaSpec_t intro;
  intro.pszName = "intro1.bik";
  intro.uCodec = mmioFOURCC('M', 'J', 'P', 'G');
  intro.uWidth = 128;
  intro.uHeight = 72;
  intro.uFrames = 48;
  intro.uRate = 24;
  intro.uSoundRate = 22050;
  set.push_back(intro);
  // The short clips of the game's end and of its start: a second of pictures each, no sound, so
  // that the demo plays through them in a few frames.
  for (const char* name : {"outro1.bik", "credits1.bik", "gameintro1.bik"}) {
    // A fresh spec for each clip, so the sound rate of the intro does not carry over.
    MovieMediaSpec_t clip;
    clip.pszName = name;
    clip.uCodec = mmioFOURCC('M', 'J', 'P', 'G');
    clip.uWidth = 64;
    clip.uHeight = 36;
    clip.uFrames = 10;
    clip.uRate = 10;
    set.push_back(clip);
  }
  return set;
}
