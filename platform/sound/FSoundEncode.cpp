// FSoundEncode.cpp -- Ogg Vorbis and RIFF WAVE writers.
#include "platform/sound/FSoundEncode.h"

#include <vorbis/vorbisenc.h>

#include <cstring>

namespace {

// Encodes interleaved 16-bit frames held in memory and leaves a whole file image in the caller's
// vector, which both encoders clear first. The Ogg path turns samples into blocks, blocks into
// packets and packets into pages, and each page is copied out at once because its pointers lead
// into memory the Ogg stream reuses. The WAVE path needs no library: a header sized from the frame
// count, then the samples, low byte first on any machine.
void AppendPage(const ogg_page& page, std::vector<uint8_t>* out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<uint8_t>* out, uint16_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

// The four letters of a chunk's tag.
void PutTag(std::vector<uint8_t>* out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

bool FSoundEncodeOgg(const int16_t* pcm, uint32_t frames, int channels, int rate, float quality,
                     std::vector<uint8_t>* out) {
  if (!out || channels < 1 || channels > 2 || rate < 1) return false;
  out->clear();
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x4d51);
  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing forces the headers out though they don't fill a page, so audio starts on a fresh
  // page, as Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) AppendPage(page, out);

  constexpr uint32_t kChunk = 1024;
  uint32_t done = 0;
  bool end = false;
  while (!end) {
    uint32_t count = frames - done < kChunk ? frames - done : kChunk;
    // 2500 frames go in as 1024, 1024 and 452; the count of 0 after them tells the encoder that
    // the input is over.
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      // The encoder takes one float array per channel, so frames are split and scaled here: 16384
      // becomes 0.5.
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (uint32_t f = 0; f < count; ++f)
        for (int c = 0; c < channels; ++c) buffer[c][f] = pcm[(done + f) * channels + c] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          AppendPage(page, out);
          // The last page carries the end mark, and only that ends the outer loop.
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

bool FSoundEncodeWav(const int16_t* pcm, uint32_t frames, int channels, int rate, std::vector<uint8_t>* out) {
  if (!out || channels < 1 || channels > 2 || rate < 1) return false;
  uint32_t bytes = frames * static_cast<uint32_t>(channels) * 2;
  out->clear();
  PutTag(out, "RIFF");
  // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the data
  // header make 36.
  Put32(out, 36 + bytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
  Put32(out, static_cast<uint32_t>(rate) * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, bytes);
  for (uint32_t i = 0; i < frames * static_cast<uint32_t>(channels); ++i)
    Put16(out, static_cast<uint16_t>(pcm[i]));
  return true;
}
