// VfwFile.cpp -- AVIFile handles and reading: file and stream information and the frame reader.
#include <algorithm>
#include <cstring>

#include "platform/vfw/VfwObjects.h"

namespace {
// Turns the AVIFile, AVIStream and GetFrame calls into work on reference-counted objects. Opening
// a file picks reading or writing from the mode bits. Reading wraps the decoder's movie in one
// video stream, and a frame reader decodes a position and copies the picture into its own
// bottom-up DIB. Writing calls are checked here for arguments and mode, then passed to the Vfw
// functions declared in VfwObjects.h. References on a stream or frame reader are paired with one
// on the file, and ReleaseFile does the teardown when the file's count runs out.
int g_iInitCount = 0;

// strncpy leaves no terminator when the text fills the space, so the last byte is always set: size
// 4 and "movie" give "mov". The size must be at least 1.
void CopyText(char* to, size_t size, const char* from) {
  std::strncpy(to, from, size - 1);
  to[size - 1] = 0;
}

// Drops one reference and tears the file down with the last one. Writing is finished first because
// VfwCloseWrite still walks the streams deleted below. A stream's own count is not consulted here:
// every stream reference handed out also holds one on the file, so none is left by then.
void ReleaseFile(IAVIFile* file) {
  if (--file->iRefs > 0) return;
  if (file->bWrite) VfwCloseWrite(file);
  file->decoder.Close();
  for (IAVIStream* stream : file->streams) delete stream;
  delete file;
}
}  // namespace

void AVIFileInit() { ++g_iInitCount; }

void AVIFileExit() {
  if (g_iInitCount > 0) --g_iInitCount;
}

HRESULT AVIFileOpenA(PAVIFILE* out, const char* path, UINT mode, CLSID* handler) {
  if (!out) return AVIERR_BADPARAM;
  *out = nullptr;
  if (!path || !*path) return AVIERR_FILEOPEN;
  auto* file = new IAVIFile;
  file->path = path;
  // Any of these bits selects writing, so a file opened with OF_READWRITE goes to the writer and
  // cannot be read through this handle.
  file->bWrite = (mode & (OF_CREATE | OF_WRITE | OF_READWRITE)) != 0;
  HRESULT result = file->bWrite ? VfwOpenWrite(file) : VfwOpenRead(file);
  if (result != AVIERR_OK) {
    file->bWrite = false;  // nothing to finish
    // The count is still the initial 1, so this deletes the object; the cleared flag keeps
    // ReleaseFile from calling VfwCloseWrite.
    ReleaseFile(file);
    return result;
  }
  *out = file;
  return AVIERR_OK;
}

// Translates the decoder's open result into an AVIFile error code and builds the stream only on
// success, so a failed open leaves the stream list empty.
HRESULT VfwOpenRead(IAVIFile* file) {
  switch (file->decoder.OpenPath(file->path.c_str(), false)) {
    case MOVIE_OPEN_OK:
      break;
    case MOVIE_OPEN_FILE:
      return AVIERR_FILEOPEN;
    case MOVIE_OPEN_NO_DECODER:
      return REGDB_E_CLASSNOTREG;
    case MOVIE_OPEN_MEMORY:
      return AVIERR_MEMORY;
    default:
      return AVIERR_BADFORMAT;
  }
  const MovieDecoder_c& d = file->decoder;
  auto* stream = new IAVIStream;
  stream->pFile = file;
  stream->iRefs = 0;  // the file's own; AVIFileGetStream hands out references
  AVISTREAMINFOA& info = stream->info;
  info.fccType = streamtypeVIDEO;
  // A codec tag of 0 is reported as "DIB ", the handler for uncompressed pictures.
  info.fccHandler = d.GetCodecTag() ? d.GetCodecTag() : mmioFOURCC('D', 'I', 'B', ' ');
  // Rate divided by scale is the frame rate: 30000 over 1001 is about 29.97 frames a second.
  info.dwScale = d.GetScale();
  info.dwRate = d.GetRate();
  info.dwLength = d.GetFrameCount();
  info.dwQuality = 0xFFFFFFFFu;
  // Room for one picture at four bytes a pixel: 640 by 480 gives 1228800.
  info.dwSuggestedBufferSize = d.GetWidth() * d.GetHeight() * 4;
  info.rcFrame = RECT{0, 0, static_cast<LONG>(d.GetWidth()), static_cast<LONG>(d.GetHeight())};
  CopyText(info.szName, sizeof(info.szName), d.GetTitle());
  file->streams.push_back(stream);
  return AVIERR_OK;
}

// The picture size, rate and length come from the first video stream; without one they stay zero.
HRESULT AVIFileInfoA(PAVIFILE file, AVIFILEINFOA* info, LONG size) {
  if (!file || !info || size <= 0) return AVIERR_BADPARAM;
  AVIFILEINFOA full{};
  full.dwStreams = static_cast<DWORD>(file->streams.size());
  for (const IAVIStream* stream : file->streams) {
    if (stream->info.fccType != streamtypeVIDEO) continue;
    full.dwWidth = static_cast<DWORD>(stream->info.rcFrame.right - stream->info.rcFrame.left);
    full.dwHeight = static_cast<DWORD>(stream->info.rcFrame.bottom - stream->info.rcFrame.top);
    full.dwScale = stream->info.dwScale;
    full.dwRate = stream->info.dwRate;
    full.dwLength = stream->info.dwLength;
    full.dwSuggestedBufferSize = stream->info.dwSuggestedBufferSize;
    break;
  }
  CopyText(full.szFileType, sizeof(full.szFileType), "AVI");
  // Copies no more than the caller's size, so a shorter structure gets only the leading fields.
  std::memcpy(info, &full, std::min<size_t>(static_cast<size_t>(size), sizeof(full)));
  return AVIERR_OK;
}

// lParam is an index among the streams of the wanted type, and type 0 matches every stream. With
// video, audio, audio and an audio request for index 1, the first audio stream raises seen to 1
// and the second is returned. An index beyond the matches, or a negative one, gives AVIERR_NODATA.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* out, DWORD type, LONG lParam) {
  if (!out) return AVIERR_BADPARAM;
  *out = nullptr;
  if (!file) return AVIERR_BADHANDLE;
  LONG seen = 0;
  for (IAVIStream* stream : file->streams) {
    if (type && stream->info.fccType != type) continue;
    if (seen++ != lParam) continue;
    ++stream->iRefs;
    ++file->iRefs;
    *out = stream;
    return AVIERR_OK;
  }
  return AVIERR_NODATA;
}

HRESULT AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* out, AVISTREAMINFOA* info) {
  if (!out) return AVIERR_BADPARAM;
  *out = nullptr;
  if (!file || !info) return AVIERR_BADPARAM;
  if (!file->bWrite) return AVIERR_READONLY;
  IAVIStream* stream = nullptr;
  HRESULT result = VfwCreateStream(file, *info, &stream);
  if (result != AVIERR_OK) return result;
  // Only the file's count rises here: a stream made for writing starts with a count of 1, which is
  // the caller's.
  ++file->iRefs;
  *out = stream;
  return AVIERR_OK;
}

ULONG AVIFileRelease(PAVIFILE file) {
  if (!file) return 0;
  // Worked out before the release, which may delete the file.
  int left = file->iRefs - 1;
  ReleaseFile(file);
  return static_cast<ULONG>(left < 0 ? 0 : left);
}

HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size) {
  if (!stream || !info || size <= 0) return AVIERR_BADPARAM;
  std::memcpy(info, &stream->info, std::min<size_t>(static_cast<size_t>(size), sizeof(stream->info)));
  return AVIERR_OK;
}

LONG AVIStreamStart(PAVISTREAM stream) { return stream ? static_cast<LONG>(stream->info.dwStart) : -1; }

LONG AVIStreamLength(PAVISTREAM stream) { return stream ? static_cast<LONG>(stream->info.dwLength) : -1; }

HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, void* format, LONG size) {
  // The format holds for the whole stream, so only position 0 is accepted.
  if (!stream || !format || size <= 0 || position != 0) return AVIERR_BADPARAM;
  if (!stream->pFile->bWrite) return AVIERR_READONLY;
  return VfwSetFormat(stream, format, size);
}

HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, void* buffer, LONG bufferSize,
                       DWORD flags, LONG* samplesWritten, LONG* bytesWritten) {
  // Cleared before any check, so a failed call reports nothing written.
  if (samplesWritten) *samplesWritten = 0;
  if (bytesWritten) *bytesWritten = 0;
  // A null buffer is accepted with size 0, which VfwWrite takes as a dropped frame.
  if (!stream || start < 0 || samples < 0 || bufferSize < 0 || (bufferSize > 0 && !buffer))
    return AVIERR_BADPARAM;
  if (!stream->pFile->bWrite) return AVIERR_READONLY;
  HRESULT result = VfwWrite(stream, start, samples, buffer, bufferSize, flags);
  if (result == AVIERR_OK) {
    if (samplesWritten) *samplesWritten = samples;
    if (bytesWritten) *bytesWritten = bufferSize;
  }
  return result;
}

ULONG AVIStreamRelease(PAVISTREAM stream) {
  if (!stream) return 0;
  // Taken before ReleaseFile, which may delete this stream together with its file.
  int left = stream->iRefs > 0 ? --stream->iRefs : 0;
  // The stream object lives as long as its file; the reference it held on the file goes now.
  ReleaseFile(stream->pFile);
  return static_cast<ULONG>(left);
}

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted) {
  if (!stream || stream->pFile->bWrite || stream->info.fccType != streamtypeVIDEO) return nullptr;
  const MovieDecoder_c& d = stream->pFile->decoder;
  WORD bits = 32;
  if (wanted) {
    if (wanted->biCompression != BI_RGB || (wanted->biBitCount != 24 && wanted->biBitCount != 32))
      return nullptr;
    // The picture is neither scaled nor flipped to order: the size must match exactly, and a
    // negative (top-down) height is refused.
    if (wanted->biWidth != static_cast<LONG>(d.GetWidth()) ||
        wanted->biHeight != static_cast<LONG>(d.GetHeight()))
      return nullptr;
    bits = wanted->biBitCount;
  }
  auto* frames = new IGetFrame;
  frames->pStream = stream;
  frames->wBitCount = bits;
  // The reader holds both counts, so it keeps working after the caller has released the stream and
  // the file.
  ++stream->iRefs;
  ++stream->pFile->iRefs;
  // DIB rows are padded to four bytes: a width of 5 at 24 bits has 15 bytes of pixels and a pitch
  // of 16.
  size_t pitch = (static_cast<size_t>(d.GetWidth()) * bits / 8 + 3) & ~static_cast<size_t>(3);
  frames->dib.assign(sizeof(BITMAPINFOHEADER) + pitch * d.GetHeight(), 0);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = static_cast<LONG>(d.GetWidth());
  header.biHeight = static_cast<LONG>(d.GetHeight());
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(pitch * d.GetHeight());
  std::memcpy(frames->dib.data(), &header, sizeof(header));
  return frames;
}

// Returns a pointer to the header inside the reader's own buffer. The next call overwrites the
// same memory and AVIStreamGetFrameClose frees it, so a caller that needs the picture longer must
// copy it.
void* AVIStreamGetFrame(PGETFRAME frames, LONG position) {
  if (!frames || position < 0) return nullptr;
  MovieDecoder_c& d = frames->pStream->pFile->decoder;
  if (!d.DecodeFrame(static_cast<uint32_t>(position))) return nullptr;
  uint32_t width = d.GetWidth(), height = d.GetHeight();
  size_t bytes = frames->wBitCount / 8;
  // Must agree with the pitch AVIStreamGetFrameOpen used to size the buffer.
  size_t pitch = (width * bytes + 3) & ~static_cast<size_t>(3);
  const uint8_t* picture = d.GetPicture();
  uint8_t* rows = frames->dib.data() + sizeof(BITMAPINFOHEADER);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* from = picture + static_cast<size_t>(y) * width * 4;
    // The decoder's rows run top-down and the DIB's bottom-up: at height 480, row 0 lands in row
    // 479.
    uint8_t* to = rows + (height - 1 - y) * pitch;
    if (bytes == 4) {
      std::memcpy(to, from, static_cast<size_t>(width) * 4);
    } else {
      // Keeps the first three bytes of each four-byte pixel and drops the fourth.
      for (uint32_t x = 0; x < width; ++x) std::memcpy(to + x * 3, from + x * 4, 3);
    }
  }
  return frames->dib.data();
}

HRESULT AVIStreamGetFrameClose(PGETFRAME frames) {
  if (!frames) return AVIERR_BADHANDLE;
  // Gives back both references taken at opening; it comes first because the stream pointer is read
  // from the reader.
  AVIStreamRelease(frames->pStream);
  delete frames;
  return AVIERR_OK;
}
