// MovieDecoder.cpp -- one movie file decoded through FFmpeg, read through a Win32 file handle.
#include "platform/movie/MovieDecoder.h"

#include <cstring>
#include <deque>
#include <string>

#include "platform/movie/MovieFFmpeg.h"
#include "platform/win32/Win32File.h"

namespace {
// Turns a movie file into BGRA pictures by frame number and into 16-bit sound. Open hooks FFmpeg's
// reads and seeks to a Win32 handle, finds the streams and sizes the picture buffer; DecodeFrame
// then goes forward through NextPicture, after a SeekTo if needed, converts what it gets and reads
// sound up to the end of that frame. Sound collects in the state until TakeSound removes it. Both
// streams are read from one file position, so reading for one also meets packets of the other. All
// of this works on one MovieDecoderState_s, which Close frees.
constexpr int kIoBufferSize = 64 * 1024;
// A move further ahead than this seeks instead of decoding every frame on the way.
constexpr int64_t kDecodeAheadLimit = 48;
}  // namespace

void MovieQuietFFmpegLog() {
  static bool quiet = false;
  if (quiet) return;
  quiet = true;
  av_log_set_level(AV_LOG_FATAL);
}

struct MovieDecoderState_s {
  HANDLE hFile = INVALID_HANDLE_VALUE;
  bool bOwnsHandle = false;
  int64_t iBase = 0;  // the handle's position at opening: the movie's byte 0
  AVIOContext* pIo = nullptr;
  AVFormatContext* pFormat = nullptr;
  AVCodecContext* pVideo = nullptr;
  AVCodecContext* pAudio = nullptr;
  int iVideoStream = -1;
  int iAudioStream = -1;
  // The packet and pFrame are scratch shared by video and audio decoding, so a picture must be
  // converted or moved out before sound is decoded.
  AVPacket* pPacket = nullptr;
  AVFrame* pFrame = nullptr;
  AVFrame* pPending = nullptr;  // decoded ahead of the frame asked for
  int64_t iPendingFrame = -1;
  bool bReadEnd = false;  // the file has no more packets
  bool bDrained = false;  // the decoder was told the packets ended
  SwsContext* pScale = nullptr;
  uint32_t uWidth = 0, uHeight = 0, uFrames = 0, uRate = 0, uScale = 0, uTag = 0;
  bool bAlpha = false;
  std::string title;
  AVRational frameRate{0, 1};
  int64_t iStartTime = 0;  // in the video stream's time base
  // Rows of uWidth * 4 bytes in B, G, R, A order, without padding. Callers get a pointer into it,
  // so it keeps its size after Open.
  std::vector<uint8_t> picture;
  // Number of the frame the picture stands for, -1 for none; it can differ from the decoded
  // picture's own number when a frame is missing.
  int64_t iPictureFrame = -1;
  int64_t iLastDecoded = -1;
  std::vector<int16_t> sound;
  uint32_t uSoundRate = 0, uSoundChannels = 0;
  double dSoundRead = 0.0;           // seconds of sound read from the file so far
  std::deque<AVPacket*> videoAhead;  // video packets read while reading sound ahead
};

namespace {
int ReadPacket(void* opaque, uint8_t* buffer, int size) {
  auto* s = static_cast<MovieDecoderState_s*>(opaque);
  DWORD read = 0;
  if (!ReadFile(s->hFile, buffer, static_cast<DWORD>(size), &read, nullptr)) return AVERROR(EIO);
  // A successful read of 0 bytes is the end of the file, which FFmpeg wants as an error code and
  // not as 0.
  return read == 0 ? AVERROR_EOF : static_cast<int>(read);
}

// Offsets are relative to iBase: for a movie that starts at byte 1000 of its file, offset 24 from
// the start moves the handle to 1024 and returns 24.
int64_t SeekHandle(void* opaque, int64_t offset, int whence) {
  auto* s = static_cast<MovieDecoderState_s*>(opaque);
  LARGE_INTEGER distance, position;
  if (whence & AVSEEK_SIZE) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(s->hFile, &size)) return -1;
    return size.QuadPart - s->iBase;
  }
  whence &= ~AVSEEK_FORCE;
  DWORD method = FILE_BEGIN;
  if (whence == SEEK_SET) {
    distance.QuadPart = s->iBase + offset;
  } else if (whence == SEEK_CUR) {
    distance.QuadPart = offset;
    method = FILE_CURRENT;
  } else if (whence == SEEK_END) {
    distance.QuadPart = offset;
    method = FILE_END;
  } else {
    return -1;
  }
  if (!SetFilePointerEx(s->hFile, distance, &position, method)) return -1;
  return position.QuadPart - s->iBase;
}

// Interleaved 16-bit samples from a decoded audio frame of any of FFmpeg's sample layouts.
void AppendSamples(const AVFrame* frame, std::vector<int16_t>* out) {
  int channels = frame->ch_layout.nb_channels;
  int count = frame->nb_samples;
  auto format = static_cast<AVSampleFormat>(frame->format);
  bool planar = av_sample_fmt_is_planar(format);
  AVSampleFormat packed = av_get_packed_sample_fmt(format);
  size_t first = out->size();
  out->resize(first + static_cast<size_t>(count) * channels);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Planar formats keep a plane per channel, indexed by i alone; packed ones share plane 0,
      // where sample 3 of channel 1 in stereo is at 7. extended_data also covers layouts with more
      // channels than data has entries.
      const uint8_t* data = planar ? frame->extended_data[c] : frame->extended_data[0];
      size_t index = planar ? static_cast<size_t>(i) : static_cast<size_t>(i) * channels + c;
      double v = 0.0;
      switch (packed) {
        case AV_SAMPLE_FMT_U8:
          v = (data[index] - 128) / 128.0;
          break;
        case AV_SAMPLE_FMT_S16:
          v = reinterpret_cast<const int16_t*>(data)[index] / 32768.0;
          break;
        case AV_SAMPLE_FMT_S32:
          v = reinterpret_cast<const int32_t*>(data)[index] / 2147483648.0;
          break;
        case AV_SAMPLE_FMT_FLT:
          v = reinterpret_cast<const float*>(data)[index];
          break;
        case AV_SAMPLE_FMT_DBL:
          v = reinterpret_cast<const double*>(data)[index];
          break;
        default:
          break;
      }
      if (!(v > -1.0)) v = -1.0;  // also NaN
      // The top is one step below 1.0, because 1.0 * 32768 does not fit an int16_t; 16-bit input
      // comes back unchanged.
      if (v > 32767.0 / 32768.0) v = 32767.0 / 32768.0;
      (*out)[first + static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(v * 32768.0);
    }
  }
}

void DecodeAudioPacket(MovieDecoderState_s* s, const AVPacket* packet) {
  if (!s->pAudio) return;
  if (packet->pts != AV_NOPTS_VALUE) {
    const AVStream* stream = s->pFormat->streams[s->iAudioStream];
    int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // The end of this packet: pts 48000 and duration 1024 in units of 1/48000 give about 1.021
    // seconds. Set before decoding, so a packet the decoder rejects still moves ReadSoundUntil on.
    s->dSoundRead = (packet->pts - start + packet->duration) * av_q2d(stream->time_base);
  }
  if (avcodec_send_packet(s->pAudio, packet) < 0) return;
  while (avcodec_receive_frame(s->pAudio, s->pFrame) == 0) {
    AppendSamples(s->pFrame, &s->sound);
    av_frame_unref(s->pFrame);
  }
}

AVCodecContext* OpenDecoder(const AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  context->thread_count = 1;
  if (avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
      avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

// The frame number of a decoded picture from its time stamp, else the one after the last.
int64_t FrameNumber(MovieDecoderState_s* s, const AVFrame* frame) {
  int64_t stamp = frame->best_effort_timestamp;
  if (stamp == AV_NOPTS_VALUE) return s->iLastDecoded + 1;
  const AVStream* stream = s->pFormat->streams[s->iVideoStream];
  // Converts the stamp to whole frame times, rounded to nearest because stamps are often rounded
  // themselves: at 30 frames per second, 33 ms is 0.99 frames and must become 1, not 0.
  int64_t number = av_rescale_q_rnd(stamp - s->iStartTime, stream->time_base, av_inv_q(s->frameRate),
                                    static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
  return number < 0 ? 0 : number;
}

// The next picture in display order into s->pFrame; false at the end of the movie.
bool NextPicture(MovieDecoderState_s* s) {
  for (;;) {
    // The decoder is asked before it is fed. EAGAIN means it needs a packet, so the send below has
    // room; one packet may give no picture or several.
    int result = avcodec_receive_frame(s->pVideo, s->pFrame);
    if (result == 0) return true;
    if (result != AVERROR(EAGAIN)) return false;
    if (s->bReadEnd) {
      if (s->bDrained) return false;
      s->bDrained = true;
      // A null packet starts draining, which releases pictures the decoder still holds back. It is
      // sent once; after the last of them the decoder reports the end.
      avcodec_send_packet(s->pVideo, nullptr);
      continue;
    }
    if (!s->videoAhead.empty()) {
      AVPacket* ahead = s->videoAhead.front();
      s->videoAhead.pop_front();
      av_packet_move_ref(s->pPacket, ahead);
      av_packet_free(&ahead);
    } else if (av_read_frame(s->pFormat, s->pPacket) < 0) {
      s->bReadEnd = true;
      continue;
    }
    if (s->pPacket->stream_index == s->iVideoStream && s->pPacket->size > 0) {
      // A damaged packet is dropped; the next key frame decodes again.
      avcodec_send_packet(s->pVideo, s->pPacket);
    } else if (s->pPacket->stream_index == s->iAudioStream) {
      // Sound met on the way to a picture is decoded now, since reading on will not give this
      // packet again. pFrame is free for it, as no picture is held here.
      DecodeAudioPacket(s, s->pPacket);
    }
    av_packet_unref(s->pPacket);
  }
}

// Reads on until the sound up to the given time is decoded, keeping the video packets on the way.
void ReadSoundUntil(MovieDecoderState_s* s, double seconds) {
  while (s->pAudio && !s->bReadEnd && s->dSoundRead < seconds) {
    if (av_read_frame(s->pFormat, s->pPacket) < 0) {
      s->bReadEnd = true;
      break;
    }
    if (s->pPacket->stream_index == s->iAudioStream) {
      DecodeAudioPacket(s, s->pPacket);
    } else if (s->pPacket->stream_index == s->iVideoStream) {
      AVPacket* keep = av_packet_alloc();
      if (keep) {
        av_packet_move_ref(keep, s->pPacket);
        s->videoAhead.push_back(keep);
      }
    }
    av_packet_unref(s->pPacket);
  }
}

void DropVideoAhead(MovieDecoderState_s* s) {
  // av_packet_free clears only the loop's copy of the pointer, so the queue must be emptied after
  // it.
  for (AVPacket* packet : s->videoAhead) av_packet_free(&packet);
  s->videoAhead.clear();
}

bool ConvertPicture(MovieDecoderState_s* s, const AVFrame* frame) {
  // The picture buffer was sized at opening; a picture of another size could overrun it, so it is
  // refused.
  if (frame->width != static_cast<int>(s->uWidth) || frame->height != static_cast<int>(s->uHeight))
    return false;
  auto format = static_cast<AVPixelFormat>(frame->format);
  bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
  // The JPEG formats are the plain ones at full range; naming the range keeps the scaler quiet.
  if (format == AV_PIX_FMT_YUVJ420P) format = AV_PIX_FMT_YUV420P, fullRange = true;
  if (format == AV_PIX_FMT_YUVJ422P) format = AV_PIX_FMT_YUV422P, fullRange = true;
  if (format == AV_PIX_FMT_YUVJ444P) format = AV_PIX_FMT_YUV444P, fullRange = true;
  s->pScale = sws_getCachedContext(
      s->pScale, frame->width, frame->height, format, frame->width, frame->height, AV_PIX_FMT_BGRA,
      SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  if (!s->pScale) return false;
  const int* table = sws_getCoefficients(SWS_CS_DEFAULT);
  // The range is no part of what the cached scaler is matched on, so it is set for each picture.
  // The output is full range; 0, 1 << 16 and 1 << 16 leave brightness, contrast and saturation
  // neutral.
  sws_setColorspaceDetails(s->pScale, table, fullRange ? 1 : 0, table, 1, 0, 1 << 16, 1 << 16);
  uint8_t* planes[4] = {s->picture.data(), nullptr, nullptr, nullptr};
  int pitches[4] = {static_cast<int>(s->uWidth) * 4, 0, 0, 0};
  sws_scale(s->pScale, frame->data, frame->linesize, 0, frame->height, planes, pitches);
  if (!s->bAlpha) {
    for (size_t i = 3; i < s->picture.size(); i += 4) s->picture[i] = 0xFF;
  }
  return true;
}

bool SeekTo(MovieDecoderState_s* s, int64_t frame) {
  const AVStream* stream = s->pFormat->streams[s->iVideoStream];
  // Frame 50 at 25 per second is stamp 25600 in a 1/12800 time base, plus the stream's start.
  int64_t stamp = s->iStartTime + av_rescale_q(frame, av_inv_q(s->frameRate), stream->time_base);
  // The target is also the upper limit, so the file lands on a point at or before the frame and
  // DecodeFrame decodes up to it. If that fails, the stream's start is tried.
  if (avformat_seek_file(s->pFormat, s->iVideoStream, INT64_MIN, stamp, stamp, 0) < 0 &&
      avformat_seek_file(s->pFormat, s->iVideoStream, INT64_MIN, s->iStartTime, s->iStartTime, 0) < 0)
    return false;
  // Whatever came from the old position must go: decoder references, queued packets, sound not yet
  // taken and the pending picture. Flushing also lets a drained decoder accept packets again.
  avcodec_flush_buffers(s->pVideo);
  if (s->pAudio) avcodec_flush_buffers(s->pAudio);
  DropVideoAhead(s);
  s->sound.clear();
  s->dSoundRead = frame * av_q2d(av_inv_q(s->frameRate));
  av_frame_unref(s->pPending);
  s->iPendingFrame = -1;
  s->bReadEnd = s->bDrained = false;
  s->iLastDecoded = -1;
  return true;
}

// Reads the file through, then returns to the start. Open calls this before anything is decoded,
// so no decoder needs flushing.
uint32_t CountVideoPackets(MovieDecoderState_s* s) {
  uint32_t count = 0;
  while (av_read_frame(s->pFormat, s->pPacket) >= 0) {
    if (s->pPacket->stream_index == s->iVideoStream) ++count;
    av_packet_unref(s->pPacket);
  }
  avformat_seek_file(s->pFormat, s->iVideoStream, INT64_MIN, s->iStartTime, s->iStartTime, 0);
  return count;
}
}  // namespace

MovieDecoder_c::MovieDecoder_c() : m_pState(nullptr) {}

MovieDecoder_c::~MovieDecoder_c() { Close(); }

bool MovieDecoder_c::IsOpen() const { return m_pState != nullptr; }

void MovieDecoder_c::Close() {
  MovieDecoderState_s* s = m_pState;
  if (!s) return;
  m_pState = nullptr;
  DropVideoAhead(s);
  sws_freeContext(s->pScale);
  av_frame_free(&s->pFrame);
  av_frame_free(&s->pPending);
  av_packet_free(&s->pPacket);
  avcodec_free_context(&s->pVideo);
  avcodec_free_context(&s->pAudio);
  // The custom I/O must outlive the format context that uses it, and the handle must outlive both.
  avformat_close_input(&s->pFormat);
  if (s->pIo) {
    // FFmpeg may have replaced the buffer given to it, so the one now in the context is freed;
    // avio_context_free leaves it alone.
    av_freep(&s->pIo->buffer);
    avio_context_free(&s->pIo);
  }
  if (s->bOwnsHandle && s->hFile != INVALID_HANDLE_VALUE) CloseHandle(s->hFile);
  delete s;
}

MovieOpenResult_e MovieDecoder_c::OpenPath(const char* path, bool sound) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return MOVIE_OPEN_FILE;
  return Open(file, true, sound);
}

MovieOpenResult_e MovieDecoder_c::OpenHandle(HANDLE file, bool sound) {
  if (file == INVALID_HANDLE_VALUE || !file) return MOVIE_OPEN_FILE;
  return Open(file, false, sound);
}

// From the point where m_pState is set, each failure goes through Close, which frees what exists
// so far and closes the handle only if it is owned.
MovieOpenResult_e MovieDecoder_c::Open(HANDLE file, bool ownsHandle, bool sound) {
  Close();
  MovieQuietFFmpegLog();
  auto* s = new MovieDecoderState_s;
  m_pState = s;
  s->hFile = file;
  s->bOwnsHandle = ownsHandle;
  LARGE_INTEGER zero, position;
  zero.QuadPart = 0;
  if (!SetFilePointerEx(file, zero, &position, FILE_CURRENT)) {
    Close();
    return MOVIE_OPEN_FILE;
  }
  s->iBase = position.QuadPart;

  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  s->pIo =
      buffer ? avio_alloc_context(buffer, kIoBufferSize, 0, s, ReadPacket, nullptr, SeekHandle) : nullptr;
  s->pFormat = avformat_alloc_context();
  s->pPacket = av_packet_alloc();
  s->pFrame = av_frame_alloc();
  s->pPending = av_frame_alloc();
  if (!s->pIo) av_free(buffer);
  if (!s->pIo || !s->pFormat || !s->pPacket || !s->pFrame || !s->pPending) {
    Close();
    return MOVIE_OPEN_MEMORY;
  }
  s->pFormat->pb = s->pIo;
  s->pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (avformat_open_input(&s->pFormat, nullptr, nullptr, nullptr) < 0) {
    // avformat_open_input frees the context on failure.
    s->pFormat = nullptr;
    Close();
    return MOVIE_OPEN_FORMAT;
  }
  if (avformat_find_stream_info(s->pFormat, nullptr) < 0) {
    Close();
    return MOVIE_OPEN_FORMAT;
  }
  s->iVideoStream = av_find_best_stream(s->pFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s->iVideoStream < 0) {
    Close();
    return MOVIE_OPEN_FORMAT;
  }
  AVStream* video = s->pFormat->streams[s->iVideoStream];
  AVRational rate = video->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = video->r_frame_rate;
  // The side limit keeps the pitch at 65536 bytes and the picture at 1 GiB at most.
  if (rate.num <= 0 || rate.den <= 0 || video->codecpar->width <= 0 || video->codecpar->height <= 0 ||
      video->codecpar->width > 16384 || video->codecpar->height > 16384) {
    Close();
    return MOVIE_OPEN_FORMAT;
  }
  av_reduce(&rate.num, &rate.den, rate.num, rate.den, INT32_MAX);
  s->frameRate = rate;
  s->uRate = static_cast<uint32_t>(rate.num);
  s->uScale = static_cast<uint32_t>(rate.den);
  s->uWidth = static_cast<uint32_t>(video->codecpar->width);
  s->uHeight = static_cast<uint32_t>(video->codecpar->height);
  s->uTag = video->codecpar->codec_tag;
  s->iStartTime = video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time;
  if (const AVDictionaryEntry* title = av_dict_get(video->metadata, "title", nullptr, 0))
    s->title = title->value;
  s->pVideo = OpenDecoder(video);
  if (!s->pVideo) {
    Close();
    return MOVIE_OPEN_NO_DECODER;
  }
  const AVPixFmtDescriptor* described = av_pix_fmt_desc_get(s->pVideo->pix_fmt);
  s->bAlpha = described && (described->flags & AV_PIX_FMT_FLAG_ALPHA);
  // The container's own count is used if it has one that fits; otherwise the packets are counted,
  // at the cost of reading the file through.
  s->uFrames = video->nb_frames > 0 && video->nb_frames <= UINT32_MAX
                   ? static_cast<uint32_t>(video->nb_frames)
                   : CountVideoPackets(s);
  if (s->uFrames == 0) {
    Close();
    return MOVIE_OPEN_FORMAT;
  }
  s->picture.assign(static_cast<size_t>(s->uWidth) * s->uHeight * 4, 0);
  if (sound) {
    s->iAudioStream = av_find_best_stream(s->pFormat, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (s->iAudioStream >= 0) {
      s->pAudio = OpenDecoder(s->pFormat->streams[s->iAudioStream]);
      if (s->pAudio && s->pAudio->sample_rate > 0 && s->pAudio->ch_layout.nb_channels > 0) {
        s->uSoundRate = static_cast<uint32_t>(s->pAudio->sample_rate);
        s->uSoundChannels = static_cast<uint32_t>(s->pAudio->ch_layout.nb_channels);
      } else {
        // A track that cannot be decoded does not fail the opening. With stream -1 its packets are
        // skipped, and the channel count stays 0, which BinkOpen takes as a silent movie.
        avcodec_free_context(&s->pAudio);
        s->iAudioStream = -1;
      }
    }
  }
  return MOVIE_OPEN_OK;
}

uint32_t MovieDecoder_c::GetWidth() const { return m_pState ? m_pState->uWidth : 0; }
uint32_t MovieDecoder_c::GetHeight() const { return m_pState ? m_pState->uHeight : 0; }
uint32_t MovieDecoder_c::GetFrameCount() const { return m_pState ? m_pState->uFrames : 0; }
uint32_t MovieDecoder_c::GetRate() const { return m_pState ? m_pState->uRate : 0; }
uint32_t MovieDecoder_c::GetScale() const { return m_pState ? m_pState->uScale : 0; }
uint32_t MovieDecoder_c::GetCodecTag() const { return m_pState ? m_pState->uTag : 0; }
bool MovieDecoder_c::HasAlpha() const { return m_pState && m_pState->bAlpha; }
const char* MovieDecoder_c::GetTitle() const { return m_pState ? m_pState->title.c_str() : ""; }
const uint8_t* MovieDecoder_c::GetPicture() const { return m_pState ? m_pState->picture.data() : nullptr; }
int64_t MovieDecoder_c::GetPictureFrame() const { return m_pState ? m_pState->iPictureFrame : -1; }
uint32_t MovieDecoder_c::GetSoundRate() const { return m_pState ? m_pState->uSoundRate : 0; }
uint32_t MovieDecoder_c::GetSoundChannels() const { return m_pState ? m_pState->uSoundChannels : 0; }

void MovieDecoder_c::TakeSound(std::vector<int16_t>* samples) {
  samples->clear();
  // Swapping hands over the samples without a copy and leaves the decoder the caller's emptied
  // buffer.
  if (m_pState) samples->swap(m_pState->sound);
}

bool MovieDecoder_c::DecodeFrame(uint32_t frame) {
  MovieDecoderState_s* s = m_pState;
  if (!s || frame >= s->uFrames) return false;
  int64_t target = frame;
  // Asking again for the frame shown decodes nothing and reads no more sound.
  if (target == s->iPictureFrame) return true;
  // The last frame already passed: with frame 12 pending it is 11, so asking for 12 takes the
  // pending picture without a seek.
  int64_t position = s->iPendingFrame >= 0 ? s->iPendingFrame - 1 : s->iLastDecoded;
  // Seeks to go back, to skip far, or if pictures were decoded but none is held. Right after
  // opening the position is -1, so frame 47 is reached by decoding and frame 48 by a seek.
  if (target < s->iPictureFrame || target <= position || target > position + kDecodeAheadLimit ||
      (s->iPictureFrame < 0 && position >= 0)) {
    if (!SeekTo(s, target)) return false;
    s->iPictureFrame = -1;
  }
  // Whether the picture holds the frame before the next one decoded.
  bool converted = s->iPictureFrame >= 0;
  for (;;) {
    int64_t number;
    if (s->iPendingFrame >= 0) {
      av_frame_unref(s->pFrame);
      av_frame_move_ref(s->pFrame, s->pPending);
      number = s->iPendingFrame;
      s->iPendingFrame = -1;
    } else {
      if (!NextPicture(s)) break;
      number = FrameNumber(s, s->pFrame);
      s->iLastDecoded = number;
    }
    if (number > target && converted) {
      // The frame asked for was dropped by the container: the one before it stands for it.
      av_frame_move_ref(s->pPending, s->pFrame);
      s->iPendingFrame = number;
      break;
    }
    // Pictures before the target are converted too, since the last of them must stand in if the
    // target is missing.
    bool ok = ConvertPicture(s, s->pFrame);
    av_frame_unref(s->pFrame);
    if (!ok) return false;
    converted = true;
    s->iPictureFrame = number;
    if (number >= target) break;
  }
  if (!converted || s->iPictureFrame < 0) return false;
  // The picture stands for the frame asked for (the last one shown when the movie ends early).
  s->iPictureFrame = target;
  // Up to the end of this frame: frame 0 at 25 per second asks for 0.04 seconds. It comes last
  // because it decodes into pFrame, which is empty by now.
  ReadSoundUntil(s, (target + 1) * av_q2d(av_inv_q(s->frameRate)));
  return true;
}
