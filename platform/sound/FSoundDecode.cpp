// FSoundDecode.cpp -- samples from file bytes: Ogg Vorbis through libvorbisfile, RIFF WAVE through
// SDL2's reader (PCM of 8 to 32 bits, float, both ADPCM kinds, A-law and mu-law), into 16-bit PCM.
#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <vector>

#include "platform/sound/FSoundLocal.h"

namespace fsound {
namespace {

// Past this many decoded bytes a file is taken for broken: no sample of the game comes near it.
constexpr size_t kMaxPcmBytes = size_t(256) << 20;

struct MemoryReader_t {
  const uint8_t* data;
  size_t size;
  size_t position;
};

size_t MemoryRead(void* buffer, size_t size, size_t count, void* source) {
  auto* reader = static_cast<MemoryReader_t*>(source);
  size_t want = size * count;
  size_t left = reader->size - reader->position;
  if (want > left) want = left;
  std::memcpy(buffer, reader->data + reader->position, want);
  reader->position += want;
  return size ? want / size : 0;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader_t*>(source);
  ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(reader->position)
                     : whence == SEEK_END ? static_cast<ogg_int64_t>(reader->size)
                                          : 0;
  ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
  reader->position = static_cast<size_t>(target);
  return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryReader_t*>(source)->position); }

// Interleaved 16-bit frames of any channel count into the layer's one or two channels.
bool StorePcm(const int16_t* frames, size_t count, int channels, int rate, bool mono, FSoundPcm_t* out) {
  if (channels < 1 || rate < 1 || count == 0 || count > 0xFFFFFFFFu) return false;
  int outChannels = mono || channels == 1 ? 1 : 2;
  size_t bytes = count * static_cast<size_t>(outChannels) * sizeof(int16_t);
  if (bytes > kMaxPcmBytes) return false;
  auto* data = static_cast<int16_t*>(Alloc(bytes));
  if (!data) return false;
  for (size_t f = 0; f < count; ++f) {
    const int16_t* in = frames + f * channels;
    if (outChannels == 1) {
      int32_t sum = 0;
      for (int c = 0; c < channels; ++c) sum += in[c];
      data[f] = static_cast<int16_t>(sum / channels);
    } else if (channels == 2) {
      data[f * 2] = in[0];
      data[f * 2 + 1] = in[1];
    } else {
      // More than two channels: the even ones to the left, the odd ones to the right.
      int32_t sum[2] = {0, 0};
      int n[2] = {0, 0};
      for (int c = 0; c < channels; ++c) {
        sum[c & 1] += in[c];
        ++n[c & 1];
      }
      data[f * 2] = static_cast<int16_t>(sum[0] / n[0]);
      data[f * 2 + 1] = static_cast<int16_t>(sum[1] / n[1]);
    }
  }
  out->m_pData = data;
  out->m_uFrames = static_cast<uint32_t>(count);
  out->m_iChannels = outChannels;
  out->m_iRate = rate;
  return true;
}

bool DecodeOgg(const uint8_t* data, size_t size, bool mono, FSoundPcm_t* out) {
  MemoryReader_t reader = {data, size, 0};
  ov_callbacks callbacks = {MemoryRead, MemorySeek, nullptr, MemoryTell};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return false;
  vorbis_info* info = ov_info(&file, -1);
  bool ok = false;
  if (info && info->channels > 0 && info->channels <= 255 && info->rate > 0 && info->rate <= 1000000) {
    int channels = info->channels;
    int rate = static_cast<int>(info->rate);
    std::vector<int16_t> pcm;
    char buffer[16384];
    int section = 0;
    ok = true;
    for (;;) {
      long got = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &section);
      if (got == OV_HOLE) continue;
      if (got < 0) {
        ok = false;
        break;
      }
      if (got == 0) break;
      // A chained stream may change its layout; this layer keeps the first section's.
      vorbis_info* now = ov_info(&file, section);
      if (!now || now->channels != channels) {
        ok = false;
        break;
      }
      size_t values = static_cast<size_t>(got) / sizeof(int16_t);
      if ((pcm.size() + values) * sizeof(int16_t) > kMaxPcmBytes) {
        ok = false;
        break;
      }
      size_t old = pcm.size();
      pcm.resize(old + values);
      std::memcpy(pcm.data() + old, buffer, values * sizeof(int16_t));
    }
    ok = ok && StorePcm(pcm.data(), pcm.size() / channels, channels, rate, mono, out);
  }
  ov_clear(&file);
  return ok;
}

uint32_t Read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

void Write32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// SDL's reader allocates what a chunk header claims before it reads: a copy of the file whose
// sizes claim no more than the file holds. A "data" chunk that runs past the end is cut to what
// is there (a cut-off file still plays); any other chunk that does is a broken file.
bool BoundWavSizes(const uint8_t* data, size_t size, std::vector<uint8_t>* copy) {
  copy->assign(data, data + size);
  uint8_t* bytes = copy->data();
  Write32(bytes + 4, static_cast<uint32_t>(size - 8));
  size_t at = 12;
  while (at + 8 <= size) {
    uint32_t length = Read32(bytes + at + 4);
    size_t left = size - at - 8;
    if (length > left) {
      if (std::memcmp(bytes + at, "data", 4) != 0) return false;
      Write32(bytes + at + 4, static_cast<uint32_t>(left));
      return true;
    }
    at += 8 + length + (length & 1);
  }
  return true;
}

bool DecodeWav(const uint8_t* data, size_t size, bool mono, FSoundPcm_t* out) {
  if (size > 0x7FFFFFFF) return false;
  std::vector<uint8_t> bounded;
  if (!BoundWavSizes(data, size, &bounded)) return false;
  SDL_RWops* ops = SDL_RWFromConstMem(bounded.data(), static_cast<int>(size));
  if (!ops) return false;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(ops, 1, &spec, &buffer, &length)) return false;
  bool ok = false;
  SDL_AudioCVT cvt;
  if (spec.channels > 0 && spec.freq > 0 &&
      SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, spec.channels,
                        spec.freq) >= 0) {
    size_t bytes = static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1);
    if (bytes <= kMaxPcmBytes * 2 && length > 0) {
      std::vector<Uint8> work(bytes);
      std::memcpy(work.data(), buffer, length);
      cvt.buf = work.data();
      cvt.len = static_cast<int>(length);
      if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
        size_t frames = converted / (sizeof(int16_t) * spec.channels);
        ok = StorePcm(reinterpret_cast<const int16_t*>(work.data()), frames, spec.channels, spec.freq, mono,
                      out);
      }
    }
  }
  SDL_FreeWAV(buffer);
  return ok;
}

}  // namespace

bool DecodeSample(const uint8_t* data, size_t size, bool mono, FSoundPcm_t* out) {
  *out = FSoundPcm_t();
  if (!data || size < 12) return false;
  if (std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(data, size, mono, out);
  if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return DecodeWav(data, size, mono, out);
  return false;
}

void FreePcm(FSoundPcm_t* pcm) {
  Free(pcm->m_pData);
  *pcm = FSoundPcm_t();
}

ALenum PcmFormat(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

}  // namespace fsound
