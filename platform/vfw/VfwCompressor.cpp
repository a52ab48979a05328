// VfwCompressor.cpp -- the video compression manager over FFmpeg's encoders.
#include <algorithm>
#include <cstring>

#include "platform/movie/MovieFFmpeg.h"
#include "platform/vfw/Vfw.h"

// Serves the video compression manager's calls with FFmpeg encoders, one compressor handle per
// opened codec. ICOpen picks the encoder from a four-character code; ICSendMessage then routes
// each message to the helper that does the work. Settings from ICM_COMPRESS_FRAMES_INFO are only
// stored, and take effect when an encoder is next opened, so they must come before
// ICM_COMPRESS_BEGIN. Begin builds the encoder, frame, packet and scaler that every ICM_COMPRESS
// uses, and end or ICClose frees them. Queries about support and format open an encoder for a
// moment and leave a running compression alone.
struct HIC__ {
  DWORD fccHandler = 0;
  const AVCodec* pCodec = nullptr;
  AVCodecContext* pEncoder = nullptr;
  SwsContext* pScale = nullptr;
  AVFrame* pFrame = nullptr;
  AVPacket* pPacket = nullptr;
  BITMAPINFOHEADER input{};
  LONG lQuality = -1;  // 0 to 10000, -1 for the compressor's default
  LONG lDataRate = 0;  // bytes per frame, 0 for none
  LONG lKeyRate = 0;
  DWORD dwRate = 0, dwScale = 0;
};

namespace {
// Several codes can lead to one codec, which is why the handle also keeps the code it was asked
// for. Null when the code is unknown or FFmpeg was built without that encoder.
const AVCodec* EncoderFor(DWORD handler) {
  // FFmpeg expects a list of tables ended by a null.
  const AVCodecTag* tables[] = {avformat_get_riff_video_tags(), nullptr};
  AVCodecID id = av_codec_get_id(tables, handler);
  if (id == AV_CODEC_ID_NONE) return nullptr;
  return avcodec_find_encoder(id);
}

// Only positive heights pass, so top-down DIBs are refused and Compress may rely on bottom-up
// rows. The limit of 16384 a side keeps the 32-bit biSizeImage in range: 16384 * 16384 * 3 is
// 805306368.
bool IsRgbInput(const BITMAPINFOHEADER* format) {
  return format && format->biSize >= sizeof(BITMAPINFOHEADER) && format->biCompression == BI_RGB &&
         (format->biBitCount == 24 || format->biBitCount == 32) && format->biPlanes == 1 &&
         format->biWidth > 0 && format->biHeight > 0 && format->biWidth <= 16384 && format->biHeight <= 16384;
}

AVPixelFormat InputPixelFormat(const BITMAPINFOHEADER& format) {
  return format.biBitCount == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
}

AVPixelFormat EncoderPixelFormat(const AVCodec* codec, AVPixelFormat source) {
  // Motion JPEG gets full-range 4:2:0 whatever the input; OpenEncoder sets the matching colour
  // range.
  if (codec->id == AV_CODEC_ID_MJPEG) return AV_PIX_FMT_YUVJ420P;
  if (!codec->pix_fmts) return source;
  // An encoder that takes the input's own format spares the picture a colour conversion; otherwise
  // FFmpeg picks the format that loses least.
  for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
    if (*f == source) return source;
  return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, 1, nullptr);
}

bool IsLossy(const AVCodec* codec) {
  const AVCodecDescriptor* d = avcodec_descriptor_get(codec->id);
  return d && (d->props & AV_CODEC_PROP_LOSSY);
}

bool IsIntraOnly(const AVCodec* codec) {
  const AVCodecDescriptor* d = avcodec_descriptor_get(codec->id);
  return d && (d->props & AV_CODEC_PROP_INTRA_ONLY);
}

// An encoder for the input picture with the settings given so far; null when it cannot open.
AVCodecContext* OpenEncoder(HIC__* c, const BITMAPINFOHEADER& input) {
  MovieQuietFFmpegLog();
  AVCodecContext* e = avcodec_alloc_context3(c->pCodec);
  if (!e) return nullptr;
  e->width = input.biWidth;
  e->height = input.biHeight;
  e->pix_fmt = EncoderPixelFormat(c->pCodec, InputPixelFormat(input));
  if (e->pix_fmt == AV_PIX_FMT_YUVJ420P) e->color_range = AVCOL_RANGE_JPEG;
  AVRational rate{25, 1};
  // The limit of 100000 is wide enough to recover broadcast rates exactly: 30000 over 1001 comes
  // back as 30000/1001, not as a rounded 29.97.
  if (c->dwRate && c->dwScale) rate = av_d2q(static_cast<double>(c->dwRate) / c->dwScale, 100000);
  // One tick per frame, so Compress can use the frame number as the timestamp.
  e->time_base = av_inv_q(rate);
  e->framerate = rate;
  // One thread and no B-frames keep the encoder from holding pictures back: Compress hopes for a
  // packet right after each frame.
  e->thread_count = 1;
  e->max_b_frames = 0;
  e->gop_size = c->lKeyRate > 0 ? c->lKeyRate : 600;
  // A data rate wins over a quality, and lossless codecs ignore both. With neither, the encoder's
  // own default stands.
  if (IsLossy(c->pCodec)) {
    if (c->lDataRate > 0) {
      // Bytes per frame become bits per second: 10000 bytes at 25 frames a second give 10000 * 8 *
      // 25 = 2000000.
      e->bit_rate = static_cast<int64_t>(c->lDataRate) * 8 * rate.num / rate.den;
    } else if (c->lQuality >= 0) {
      e->flags |= AV_CODEC_FLAG_QSCALE;
      // Maps quality onto the quantiser scale, where smaller is better: 10000 gives 1, 5000 gives
      // 16 and 0 gives 31.
      e->global_quality = FF_QP2LAMBDA * (31 - std::clamp<LONG>(c->lQuality, 0, 10000) * 30 / 10000);
    }
  }
  if (avcodec_open2(e, c->pCodec, nullptr) < 0) {
    avcodec_free_context(&e);
    return nullptr;
  }
  return e;
}

// Opening a real encoder is the test, as a codec may refuse a size or rate that looks fine in the
// header.
LRESULT CompressQuery(HIC__* c, const BITMAPINFOHEADER* input) {
  if (!IsRgbInput(input)) return ICERR_BADFORMAT;
  AVCodecContext* e = OpenEncoder(c, *input);
  if (!e) return ICERR_BADFORMAT;
  avcodec_free_context(&e);
  return ICERR_OK;
}

// Without an output it returns the bytes the format needs; with one it fills it and returns
// ICERR_OK. Callers ask for the size first, because the codec's extra data follows the 40-byte
// header and its length is known only once an encoder is open.
LRESULT CompressGetFormat(HIC__* c, const BITMAPINFOHEADER* input, BITMAPINFOHEADER* output) {
  if (!IsRgbInput(input)) return ICERR_BADFORMAT;
  AVCodecContext* e = OpenEncoder(c, *input);
  if (!e) return ICERR_BADFORMAT;
  LRESULT size = static_cast<LRESULT>(sizeof(BITMAPINFOHEADER)) + std::max(e->extradata_size, 0);
  if (output) {
    BITMAPINFOHEADER format{};
    format.biSize = static_cast<DWORD>(size);
    format.biWidth = input->biWidth;
    format.biHeight = input->biHeight;
    format.biPlanes = 1;
    format.biBitCount = input->biBitCount;
    // The code the caller opened with, not the codec's usual one, so the file names the compressor
    // that was asked for.
    format.biCompression = c->fccHandler;
    format.biSizeImage = static_cast<DWORD>(input->biWidth) * input->biHeight * 3;
    std::memcpy(output, &format, sizeof(format));
    if (e->extradata_size > 0) std::memcpy(output + 1, e->extradata, e->extradata_size);
    size = ICERR_OK;
  }
  avcodec_free_context(&e);
  return size;
}

// The most a compressed frame of the input may take.
LRESULT CompressGetSize(const BITMAPINFOHEADER* input) {
  if (!IsRgbInput(input)) return ICERR_BADFORMAT;
  // A generous bound that Compress also enforces: 640 by 480 gives 640 * 480 * 8 + 65536 = 2523136
  // bytes.
  return static_cast<LRESULT>(input->biWidth) * input->biHeight * 8 + 65536;
}

// Works on a half-built or already ended compressor, since FFmpeg's free functions accept null.
// The stored settings survive for the next begin.
void EndCompress(HIC__* c) {
  avcodec_free_context(&c->pEncoder);
  sws_freeContext(c->pScale);
  // sws_freeContext gets the pointer by value and cannot clear it, unlike the other three.
  c->pScale = nullptr;
  av_frame_free(&c->pFrame);
  av_packet_free(&c->pPacket);
}

LRESULT BeginCompress(HIC__* c, const BITMAPINFOHEADER* input) {
  // A second begin without an end frees the first encoder here.
  EndCompress(c);
  if (!IsRgbInput(input)) return ICERR_BADFORMAT;
  // Kept so that Compress can refuse a picture of another size or depth, which the scaler was not
  // built for.
  c->input = *input;
  c->pEncoder = OpenEncoder(c, *input);
  c->pFrame = av_frame_alloc();
  c->pPacket = av_packet_alloc();
  if (!c->pEncoder || !c->pFrame || !c->pPacket) {
    EndCompress(c);
    return ICERR_BADFORMAT;
  }
  c->pFrame->format = c->pEncoder->pix_fmt;
  c->pFrame->width = input->biWidth;
  c->pFrame->height = input->biHeight;
  c->pFrame->color_range = c->pEncoder->color_range;
  if (av_frame_get_buffer(c->pFrame, 0) < 0) {
    EndCompress(c);
    return ICERR_MEMORY;
  }
  c->pScale = sws_getContext(input->biWidth, input->biHeight, InputPixelFormat(*input), input->biWidth,
                             input->biHeight, c->pEncoder->pix_fmt,
                             SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
  if (!c->pScale) {
    EndCompress(c);
    return ICERR_BADFORMAT;
  }
  return ICERR_OK;
}

LRESULT Compress(HIC__* c, const ICCOMPRESS* p) {
  if (!c->pEncoder || !p->lpbiInput || !p->lpbiOutput || !p->lpInput || !p->lpOutput) return ICERR_BADPARAM;
  const BITMAPINFOHEADER& in = *p->lpbiInput;
  if (in.biWidth != c->input.biWidth || in.biHeight != c->input.biHeight ||
      in.biBitCount != c->input.biBitCount)
    return ICERR_BADFORMAT;
  // The encoder may still hold a reference to the last picture's buffer; this gives the frame a
  // new one in that case, so scaling does not overwrite it.
  if (av_frame_make_writable(c->pFrame) < 0) return ICERR_MEMORY;
  // The DIB's rows run bottom-up and each is padded to four bytes: start at the last one and
  // step backwards.
  int pitch = (in.biWidth * in.biBitCount / 8 + 3) & ~3;
  // For 5 by 4 pixels at 24 bits, 15 bytes pad to a pitch of 16, so the top row starts at byte 48
  // and the scaler steps down through 32 and 16 to 0.
  const uint8_t* last =
      static_cast<const uint8_t*>(p->lpInput) + static_cast<size_t>(pitch) * (in.biHeight - 1);
  const uint8_t* planes[4] = {last, nullptr, nullptr, nullptr};
  int pitches[4] = {-pitch, 0, 0, 0};
  sws_scale(c->pScale, planes, pitches, 0, in.biHeight, c->pFrame->data, c->pFrame->linesize);
  bool key = (p->dwFlags & ICCOMPRESS_KEYFRAME) || p->lFrameNum == 0;
  // Forces a key frame when asked; otherwise the encoder chooses, guided by its group length.
  c->pFrame->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  c->pFrame->key_frame = key ? 1 : 0;
  c->pFrame->pts = p->lFrameNum;
  // In fixed-quality mode encoders may read the quantiser from each frame, not only from the
  // context.
  if (c->pEncoder->flags & AV_CODEC_FLAG_QSCALE) c->pFrame->quality = c->pEncoder->global_quality;
  if (avcodec_send_frame(c->pEncoder, c->pFrame) < 0) return ICERR_ERROR;
  int result = avcodec_receive_packet(c->pEncoder, c->pPacket);
  DWORD size = 0;
  bool keyOut = false;
  if (result == 0) {
    // The caller's buffer is sized by CompressGetSize, so a larger packet is dropped before the
    // copy.
    if (c->pPacket->size > CompressGetSize(&c->input)) {
      av_packet_unref(c->pPacket);
      return ICERR_BADSIZE;
    }
    size = static_cast<DWORD>(c->pPacket->size);
    std::memcpy(p->lpOutput, c->pPacket->data, size);
    keyOut = (c->pPacket->flags & AV_PKT_FLAG_KEY) != 0;
    av_packet_unref(c->pPacket);
  } else if (result != AVERROR(EAGAIN)) {
    return ICERR_ERROR;
  }
  p->lpbiOutput->biSizeImage = size;
  if (p->lpdwFlags) *p->lpdwFlags = keyOut ? AVIIF_KEYFRAME : 0;
  if (p->lpckid) *p->lpckid = mmioFOURCC('0', '0', 'd', 'c');
  return ICERR_OK;
}

// Widens byte by byte, cuts the name to fit and always ends it with a zero. A null name becomes an
// empty string.
void CopyName(char16_t* to, size_t size, const char* from) {
  size_t i = 0;
  for (; from && from[i] && i + 1 < size; ++i) to[i] = static_cast<unsigned char>(from[i]);
  to[i] = 0;
}
}  // namespace

HIC ICOpen(DWORD type, DWORD handler, UINT mode) {
  // Needs the compress bit: a mode of ICMODE_DECOMPRESS or ICMODE_QUERY alone gets null.
  if (type != ICTYPE_VIDEO || !(mode & ICMODE_COMPRESS)) return nullptr;
  const AVCodec* codec = EncoderFor(handler);
  if (!codec) return nullptr;
  auto* c = new HIC__;
  c->fccHandler = handler;
  c->pCodec = codec;
  return c;
}

HIC ICLocate(DWORD type, DWORD handler, BITMAPINFOHEADER* input, BITMAPINFOHEADER* output, WORD mode) {
  HIC c = ICOpen(type, handler, mode);
  if (!c) return nullptr;
  // The code alone is not enough here: the encoder must also open for this input, or the handle is
  // closed again.
  if (CompressQuery(c, input) != ICERR_OK) {
    ICClose(c);
    return nullptr;
  }
  return c;
}

LRESULT ICClose(HIC compressor) {
  if (!compressor) return ICERR_BADPARAM;
  EndCompress(compressor);
  delete compressor;
  return ICERR_OK;
}

LRESULT ICGetInfo(HIC compressor, ICINFO* info, DWORD size) {
  if (!compressor || !info) return 0;
  ICINFO full{};
  full.dwSize = sizeof(ICINFO);
  full.fccType = ICTYPE_VIDEO;
  full.fccHandler = compressor->fccHandler;
  if (IsLossy(compressor->pCodec)) full.dwFlags |= VIDCF_QUALITY | VIDCF_CRUNCH;
  // Codecs that use earlier frames are marked as keeping those frames themselves, so callers need
  // not pass the previous picture.
  if (!IsIntraOnly(compressor->pCodec)) full.dwFlags |= VIDCF_TEMPORAL | VIDCF_FASTTEMPORALC;
  full.dwVersion = 1;
  full.dwVersionICM = 0x0104;
  CopyName(full.szName, 16, compressor->pCodec->name);
  CopyName(full.szDescription, 128, compressor->pCodec->long_name);
  CopyName(full.szDriver, 128, "ffmpeg");
  // A smaller caller's buffer gets just the start of the record, though dwSize still gives the
  // full length.
  size = std::min<DWORD>(size, sizeof(ICINFO));
  std::memcpy(info, &full, size);
  return size;
}

LRESULT ICSendMessage(HIC c, UINT message, DWORD_PTR param1, DWORD_PTR param2) {
  if (!c) return ICERR_BADPARAM;
  auto* first = reinterpret_cast<BITMAPINFOHEADER*>(param1);
  auto* second = reinterpret_cast<BITMAPINFOHEADER*>(param2);
  switch (message) {
    case ICM_GETSTATE:
      return 0;  // no state to save
    case ICM_SETSTATE:
      return 0;
    case ICM_GETINFO:
      return ICGetInfo(c, reinterpret_cast<ICINFO*>(param1), static_cast<DWORD>(param2));
    case ICM_COMPRESS_QUERY:
      return CompressQuery(c, first);
    case ICM_COMPRESS_GET_FORMAT:
      return CompressGetFormat(c, first, second);
    case ICM_COMPRESS_GET_SIZE:
      return CompressGetSize(first);
    case ICM_COMPRESS_FRAMES_INFO: {
      auto* info = reinterpret_cast<ICCOMPRESSFRAMES*>(param1);
      if (!info) return ICERR_BADPARAM;
      // A compression already begun keeps its old settings.
      c->lQuality = info->lQuality;
      c->lDataRate = info->lDataRate;
      c->lKeyRate = info->lKeyRate;
      c->dwRate = info->dwRate;
      c->dwScale = info->dwScale;
      return ICERR_OK;
    }
    case ICM_COMPRESS_BEGIN:
      return BeginCompress(c, first);
    case ICM_COMPRESS:
      return Compress(c, reinterpret_cast<ICCOMPRESS*>(param1));
    case ICM_COMPRESS_END:
      EndCompress(c);
      return ICERR_OK;
    default:
      return ICERR_UNSUPPORTED;
  }
}

DWORD ICCompress(HIC compressor, DWORD flags, BITMAPINFOHEADER* outputFormat, void* output,
                 BITMAPINFOHEADER* inputFormat, void* input, DWORD* chunkId, DWORD* outputFlags,
                 LONG frameNumber, DWORD frameSize, DWORD quality, BITMAPINFOHEADER* previousFormat,
                 void* previous) {
  ICCOMPRESS p{flags,       outputFormat, output,    inputFormat, input,          chunkId,
               outputFlags, frameNumber,  frameSize, quality,     previousFormat, previous};
  // The record may live on the stack because the message is handled before this returns. Errors
  // come back as unsigned values: ICERR_ERROR, -100, becomes 0xFFFFFF9C, so compare after the same
  // cast.
  return static_cast<DWORD>(
      ICSendMessage(compressor, ICM_COMPRESS, reinterpret_cast<DWORD_PTR>(&p), sizeof(p)));
}

DWORD ICDecompress(HIC decompressor, DWORD flags, BITMAPINFOHEADER* format, void* data,
                   BITMAPINFOHEADER* outputFormat, void* output) {
  return static_cast<DWORD>(ICERR_UNSUPPORTED);
}

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
  // The sign is set aside so that halves round away from zero: 7 * 3 / 2 gives (21 + 1) / 2 = 11,
  // and -7 * 3 / 2 gives -11.
  bool negative = (product < 0) != (denominator < 0);
  int64_t magnitude = (product < 0 ? -product : product) + half;
  int64_t result = magnitude / (denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
  if (negative) result = -result;
  if (result > INT32_MAX || result < INT32_MIN) return -1;
  return static_cast<int32_t>(result);
}
