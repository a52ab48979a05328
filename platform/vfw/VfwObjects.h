// VfwObjects.h -- the objects behind the Video for Windows stand-in's file, stream and frame
// reader handles (private to platform/vfw).
//
// A stream holds a reference on its file, a frame reader one on its stream, so the handles may
// be released in any order; the file's last reference closes it.
#pragma once
#include <string>
#include <vector>

#include "platform/movie/MovieDecoder.h"
#include "platform/vfw/Vfw.h"

struct AVFormatContext;
struct AVIOContext;
struct AVStream;

struct IAVIFile {
  int iRefs = 1;
  bool bWrite = false;
  std::string path;
  std::vector<IAVIStream*> streams;

  // Reading: the movie and its one video stream object.
  MovieDecoder_c decoder;

  // Writing: FFmpeg's muxer over the temporary file, renamed to the path at closing.
  std::string temporary;
  HANDLE hFile = INVALID_HANDLE_VALUE;
  AVIOContext* pIo = nullptr;
  AVFormatContext* pMux = nullptr;
  bool bHeaderWritten = false;
  bool bFailed = false;  // a write failed: the file is not finished and the old one stays
};

struct IAVIStream {
  int iRefs = 1;
  IAVIFile* pFile = nullptr;
  AVISTREAMINFOA info{};
  // Writing.
  AVStream* pStream = nullptr;
  bool bFormatSet = false;
  int64_t iFirst = -1;             // the position of the first write: time 0 of the stream
  int64_t iNext = 0;               // the lowest position the next write may have
  int iTimeNum = 1, iTimeDen = 1;  // a position's length in seconds, as the caller counts
};

struct IGetFrame {
  IAVIStream* pStream = nullptr;
  WORD wBitCount = 32;
  std::vector<uint8_t> dib;  // the header, then the rows bottom-up
};

// Reading and writing halves of the file calls.
HRESULT VfwOpenRead(IAVIFile* file);
HRESULT VfwOpenWrite(IAVIFile* file);
void VfwCloseWrite(IAVIFile* file);
HRESULT VfwCreateStream(IAVIFile* file, const AVISTREAMINFOA& info, IAVIStream** stream);
HRESULT VfwSetFormat(IAVIStream* stream, const void* format, LONG size);
HRESULT VfwWrite(IAVIStream* stream, LONG start, LONG samples, const void* buffer, LONG size, DWORD flags);
