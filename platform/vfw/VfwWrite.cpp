// VfwWrite.cpp -- AVI files written through FFmpeg's AVI muxer into a temporary file.
#include <algorithm>
#include <cstring>

#include "platform/movie/MovieFFmpeg.h"
#include "platform/vfw/VfwObjects.h"
#include "platform/win32/Win32File.h"

namespace {
// Writes an AVI through FFmpeg's muxer into a temporary file beside the target and moves it into
// place only if every step succeeded. The order is open, create the streams, set each format,
// write samples, close. The header is held back until the first write or the close, and from then
// on streams and formats are fixed. Muxer output reaches the file handle through the two I/O
// callbacks, whose errors show up in pIo->error. Once bFailed is set it stays set, and closing
// then discards the temporary file.
constexpr int kIoBufferSize = 256 * 1024;
// The stream headers lie within the file's first bytes, ahead of the reserved index space.
constexpr DWORD kHeaderScan = 1u << 20;

// FFmpeg's output callback. A short write counts as a failure too, since the muxer has no way to
// resume a partly written buffer.
int WritePacket(void* opaque, uint8_t* buffer, int size) {
  auto* file = static_cast<IAVIFile*>(opaque);
  DWORD written = 0;
  if (!WriteFile(file->hFile, buffer, static_cast<DWORD>(size), &written, nullptr) ||
      written != static_cast<DWORD>(size))
    return AVERROR(EIO);
  return size;
}

// FFmpeg's seek callback, which the muxer needs to go back and fill in sizes and counts.
int64_t SeekFile(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<IAVIFile*>(opaque);
  LARGE_INTEGER distance, position;
  // A size query answers without moving the file pointer.
  if (whence & AVSEEK_SIZE) {
    LARGE_INTEGER size;
    return GetFileSizeEx(file->hFile, &size) ? size.QuadPart : -1;
  }
  whence &= ~AVSEEK_FORCE;
  distance.QuadPart = offset;
  DWORD method = whence == SEEK_CUR ? FILE_CURRENT : whence == SEEK_END ? FILE_END : FILE_BEGIN;
  // An unknown whence has fallen through to FILE_BEGIN above, so it is refused before the pointer
  // moves.
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  if (!SetFilePointerEx(file->hFile, distance, &position, method)) return -1;
  return position.QuadPart;
}

// Writes the header once and then keeps answering true. A stream without a format gives false but
// does not mark the file failed, so a later call can still succeed; an error from the muxer is
// final.
bool WriteHeader(IAVIFile* file) {
  if (file->bHeaderWritten) return true;
  if (file->bFailed || file->streams.empty()) return false;
  for (const IAVIStream* stream : file->streams)
    if (!stream->bFormatSet) return false;
  AVDictionary* options = nullptr;
  // The pictures arrive as DIB rows, bottom-up: store them so, and say so in the header.
  av_dict_set(&options, "flipped_raw_rgb", "1", 0);
  int result = avformat_write_header(file->pMux, &options);
  // The muxer leaves entries it did not use in the dictionary, so it is freed whatever the result.
  av_dict_free(&options);
  if (result < 0) {
    file->bFailed = true;
    return false;
  }
  file->bHeaderWritten = true;
  return true;
}

// The muxer names raw pictures' handler by their codec tag (0); the stream's own handler
// ("DIB ") goes into each stream header once the file is complete.
void WriteHandlers(IAVIFile* file) {
  LARGE_INTEGER zero, size;
  zero.QuadPart = 0;
  if (!GetFileSizeEx(file->hFile, &size) || !SetFilePointerEx(file->hFile, zero, nullptr, FILE_BEGIN)) return;
  // Reads only the start of the file, or all of it when it is shorter than kHeaderScan.
  DWORD length = static_cast<DWORD>(std::min<LONGLONG>(size.QuadPart, kHeaderScan));
  std::vector<uint8_t> head(length);
  DWORD read = 0;
  if (!ReadFile(file->hFile, head.data(), length, &read, nullptr)) return;
  size_t next = 0;
  for (const IAVIStream* stream : file->streams) {
    // Each search starts behind the previous match, so the nth "strh" chunk is paired with the nth
    // stream in creation order.
    size_t at = next;
    while (at + 16 <= read && std::memcmp(&head[at], "strh", 4) != 0) ++at;
    if (at + 16 > read) return;
    next = at + 4;
    DWORD handler;
    // The handler lies 12 bytes into the chunk, after the id, the size and the stream type. The
    // search keeps 16 bytes in reach so that this read stays inside the buffer.
    std::memcpy(&handler, &head[at + 12], 4);
    if (stream->info.fccType != streamtypeVIDEO || handler == stream->info.fccHandler ||
        !stream->info.fccHandler)
      continue;
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(at + 12);
    DWORD written = 0;
    if (SetFilePointerEx(file->hFile, offset, nullptr, FILE_BEGIN))
      WriteFile(file->hFile, &stream->info.fccHandler, 4, &written, nullptr);
  }
}
}  // namespace

HRESULT VfwOpenWrite(IAVIFile* file) {
  MovieQuietFFmpegLog();
  file->temporary = file->path + ".tmp";
  // Read access is needed because WriteHandlers reads the headers back. The share mode of 0 keeps
  // other opens out until the handle is closed.
  file->hFile = CreateFileA(file->temporary.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file->hFile == INVALID_HANDLE_VALUE) return AVIERR_FILEOPEN;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  file->pIo =
      buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, file, nullptr, WritePacket, SeekFile) : nullptr;
  // Without an I/O context nothing has taken over the buffer, so it is freed here.
  if (!file->pIo) av_free(buffer);
  if (!file->pIo || avformat_alloc_output_context2(&file->pMux, av_guess_format("avi", nullptr, nullptr),
                                                   nullptr, nullptr) < 0) {
    // Makes VfwCloseWrite skip the trailer and delete the temporary file while it frees whatever
    // was allocated.
    file->bFailed = true;
    VfwCloseWrite(file);
    return AVIERR_MEMORY;
  }
  file->pMux->pb = file->pIo;
  // Tells FFmpeg that the I/O context belongs to the caller, which is why VfwCloseWrite frees it
  // separately.
  file->pMux->flags |= AVFMT_FLAG_CUSTOM_IO;
  return AVIERR_OK;
}

// Finishes the file if it can, then frees everything in order: the muxer, its I/O context, the
// handle. Members are reset as they go, so a second call finds nothing to do.
void VfwCloseWrite(IAVIFile* file) {
  bool finished = false;
  // WriteHeader may be called for the first time here, so a file with formatted streams but no
  // samples still becomes a valid AVI. A file without streams is discarded.
  if (file->pMux && !file->bFailed && WriteHeader(file)) {
    finished = av_write_trailer(file->pMux) >= 0;
    // Pushes out the bytes still buffered, so that a late write error is seen by the check that
    // follows.
    avio_flush(file->pIo);
    finished = finished && !file->pIo->error;
  }
  if (file->pMux) {
    avformat_free_context(file->pMux);
    file->pMux = nullptr;
  }
  if (file->pIo) {
    // Freed through the context because FFmpeg may have replaced the buffer passed at opening, and
    // avio_context_free does not free it.
    av_freep(&file->pIo->buffer);
    avio_context_free(&file->pIo);
  }
  if (file->hFile != INVALID_HANDLE_VALUE) {
    // Runs after the muxer is gone, because it moves the file pointer the muxer relied on.
    if (finished) WriteHandlers(file);
    // The flush stands first so that it runs even for an unfinished file.
    finished = FlushFileBuffers(file->hFile) && finished;
    CloseHandle(file->hFile);
    file->hFile = INVALID_HANDLE_VALUE;
    // The handle had to be closed before the move. An existing target is replaced only by a
    // finished file; if that move fails, the temporary file goes and the target stays.
    if (!finished || !MoveFileExA(file->temporary.c_str(), file->path.c_str(), MOVEFILE_REPLACE_EXISTING))
      DeleteFileA(file->temporary.c_str());
  }
}

HRESULT VfwCreateStream(IAVIFile* file, const AVISTREAMINFOA& info, IAVIStream** out) {
  if (file->bHeaderWritten) return AVIERR_UNSUPPORTED;
  if (info.fccType != streamtypeVIDEO && info.fccType != streamtypeAUDIO) return AVIERR_UNSUPPORTED;
  if (info.dwRate == 0 || info.dwScale == 0) return AVIERR_BADPARAM;
  AVStream* st = avformat_new_stream(file->pMux, nullptr);
  if (!st) return AVIERR_MEMORY;
  auto* stream = new IAVIStream;
  stream->pFile = file;
  stream->info = info;
  // The name comes from the caller's structure and may lack a terminator, which the title below
  // relies on.
  stream->info.szName[sizeof(stream->info.szName) - 1] = 0;
  // The caller's length is ignored; VfwWrite counts what really arrives.
  stream->info.dwLength = 0;
  stream->pStream = st;
  // One position lasts scale over rate seconds, 1001/30000 for 29.97 frames a second. Both are
  // capped because a DWORD can exceed the int fields.
  st->time_base = AVRational{static_cast<int>(std::min<DWORD>(info.dwScale, INT32_MAX)),
                             static_cast<int>(std::min<DWORD>(info.dwRate, INT32_MAX))};
  stream->iTimeNum = st->time_base.num;
  stream->iTimeDen = st->time_base.den;
  if (stream->info.szName[0]) av_dict_set(&st->metadata, "title", stream->info.szName, 0);
  file->streams.push_back(stream);
  *out = stream;
  return AVIERR_OK;
}

HRESULT VfwSetFormat(IAVIStream* stream, const void* format, LONG size) {
  // A format can be set once per stream, and not after the header has gone out.
  if (stream->bFormatSet || stream->pFile->bHeaderWritten) return AVIERR_UNSUPPORTED;
  AVCodecParameters* par = stream->pStream->codecpar;
  if (stream->info.fccType == streamtypeVIDEO) {
    if (size < static_cast<LONG>(sizeof(BITMAPINFOHEADER))) return AVIERR_BADSIZE;
    BITMAPINFOHEADER header;
    std::memcpy(&header, format, sizeof(header));
    LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biWidth <= 0 || height <= 0 || header.biWidth > 16384 || height > 16384)
      return AVIERR_BADFORMAT;
    par->codec_type = AVMEDIA_TYPE_VIDEO;
    par->width = header.biWidth;
    par->height = height;
    par->bits_per_coded_sample = header.biBitCount;
    if (header.biCompression == BI_RGB) {
      if (header.biBitCount != 24 && header.biBitCount != 32) return AVIERR_BADFORMAT;
      par->codec_id = AV_CODEC_ID_RAWVIDEO;
      par->codec_tag = 0;
      par->format = header.biBitCount == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
    } else {
      const AVCodecTag* tables[] = {avformat_get_riff_video_tags(), nullptr};
      par->codec_id = av_codec_get_id(tables, header.biCompression);
      if (par->codec_id == AV_CODEC_ID_NONE) return AVIERR_BADFORMAT;
      par->codec_tag = header.biCompression;
    }
    // Bytes after the basic header go along as codec data, limited by both the given size and
    // biSize: with a 40-byte header, size 68 and biSize 56 give 16. Zero or less means there are
    // none.
    LONG extra = std::min<LONG>(size, static_cast<LONG>(header.biSize)) - static_cast<LONG>(sizeof(header));
    if (extra > 0) {
      // FFmpeg expects zeroed padding behind codec data, because its readers may run past the end.
      par->extradata = static_cast<uint8_t*>(av_mallocz(extra + AV_INPUT_BUFFER_PADDING_SIZE));
      if (!par->extradata) return AVIERR_MEMORY;
      std::memcpy(par->extradata, static_cast<const uint8_t*>(format) + sizeof(header), extra);
      par->extradata_size = extra;
    }
    // The frame rate is the inverse of the frame duration: 1001/30000 becomes 30000/1001.
    stream->pStream->avg_frame_rate = av_inv_q(stream->pStream->time_base);
  } else {
    // Two bytes less are accepted for the plain PCM form without cbSize, which then stays zero.
    if (size < static_cast<LONG>(sizeof(WAVEFORMATEX)) - 2) return AVIERR_BADSIZE;
    WAVEFORMATEX wave{};
    std::memcpy(&wave, format, std::min<size_t>(static_cast<size_t>(size), sizeof(wave)));
    if (wave.wFormatTag != WAVE_FORMAT_PCM || (wave.wBitsPerSample != 8 && wave.wBitsPerSample != 16) ||
        wave.nChannels == 0 || wave.nChannels > 8 || wave.nSamplesPerSec == 0)
      return AVIERR_BADFORMAT;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = wave.wBitsPerSample == 8 ? AV_CODEC_ID_PCM_U8 : AV_CODEC_ID_PCM_S16LE;
    par->codec_tag = WAVE_FORMAT_PCM;
    par->sample_rate = static_cast<int>(wave.nSamplesPerSec);
    av_channel_layout_default(&par->ch_layout, wave.nChannels);
    par->bits_per_coded_sample = wave.wBitsPerSample;
    // Bytes for one sample of all channels: 16-bit stereo gives 4, and at 44100 Hz a bit rate of
    // 1411200.
    par->block_align = wave.nChannels * wave.wBitsPerSample / 8;
    par->bit_rate = static_cast<int64_t>(par->block_align) * 8 * wave.nSamplesPerSec;
    // Sound positions count samples, so the scale and rate given at creation are replaced by one
    // tick per sample.
    stream->pStream->time_base = AVRational{1, static_cast<int>(wave.nSamplesPerSec)};
    stream->iTimeNum = 1;
    stream->iTimeDen = static_cast<int>(wave.nSamplesPerSec);
  }
  stream->bFormatSet = true;
  return AVIERR_OK;
}

// Positions must not go back, but they may leave gaps. If the first write is at 10 and the next
// video frame at 12, iNext becomes 13, the length 3 and the second frame's time 2.
HRESULT VfwWrite(IAVIStream* stream, LONG start, LONG samples, const void* buffer, LONG size, DWORD flags) {
  IAVIFile* file = stream->pFile;
  if (!stream->bFormatSet) return AVIERR_BADFORMAT;
  if (start < stream->iNext) return AVIERR_BADPARAM;
  if (!WriteHeader(file)) return AVIERR_FILEWRITE;
  if (stream->iFirst < 0) stream->iFirst = start;
  AVCodecParameters* par = stream->pStream->codecpar;
  bool video = par->codec_type == AVMEDIA_TYPE_VIDEO;
  if (!video && par->block_align > 0 && size % par->block_align != 0) return AVIERR_BADSIZE;
  // A video call is one frame whatever samples says. Sound is counted from its bytes: 4096 at a
  // block of 4 are 1024 samples.
  LONG count = video ? 1 : (par->block_align > 0 ? size / par->block_align : samples);
  // Advances by at least 1, so an empty sound write also uses up its position.
  stream->iNext = start + std::max<LONG>(count, 1);
  stream->info.dwLength = static_cast<DWORD>(stream->iNext - stream->iFirst);
  if (size == 0) return AVIERR_OK;  // a dropped frame: the gap stays
  AVPacket* packet = av_packet_alloc();
  if (!packet || av_new_packet(packet, size) < 0) {
    av_packet_free(&packet);
    return AVIERR_MEMORY;
  }
  std::memcpy(packet->data, buffer, size);
  packet->stream_index = stream->pStream->index;
  packet->pts = packet->dts = start - stream->iFirst;
  packet->duration = count;
  // The muxer may have chosen its own time base at the header.
  av_packet_rescale_ts(packet, AVRational{stream->iTimeNum, stream->iTimeDen}, stream->pStream->time_base);
  // Uncompressed pictures and sound stand alone, whatever the caller's flag says.
  if ((flags & AVIIF_KEYFRAME) || par->codec_id == AV_CODEC_ID_RAWVIDEO || !video)
    packet->flags |= AV_PKT_FLAG_KEY;
  int result = av_interleaved_write_frame(file->pMux, packet);
  // The muxer has taken over the data, even on failure; only the packet structure is freed here.
  av_packet_free(&packet);
  if (result < 0 || file->pIo->error) {
    // One failed write spoils the whole file: closing will delete the temporary file and leave the
    // target as it was.
    file->bFailed = true;
    return AVIERR_FILEWRITE;
  }
  return AVIERR_OK;
}
