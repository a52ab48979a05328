// Vfw.h -- the Video for Windows stand-in: AVI files (AVIFile) and the video compression manager.
//
// Reading: AVIFileOpen opens any movie FFmpeg can probe; the first video stream's frames come
// out of AVIStreamGetFrame as packed bottom-up DIBs (the 40-byte header, then the pixels) in the
// bit depth asked for at AVIStreamGetFrameOpen (24 or 32; 32 carries the movie's alpha, else 255).
// Writing: AVIFileOpen with OF_CREATE writes a real AVI through FFmpeg's AVI muxer, which goes on
// as OpenDML (AVI 2.0) past 1 GB. The file is written under a temporary name beside it and takes
// its own name when AVIFileRelease closes it. Streams are video ("vids": BI_RGB pictures stored as
// given, rows bottom-up, or a compressor's four-character code) and PCM sound ("auds"); all of
// them are created and given their formats before the first AVIStreamWrite. A write past the
// next position leaves dropped frames, which players show as the frame before.
// Compressors: ICLocate and ICOpen find FFmpeg's encoder for a four-character code as AVI files
// name it (MJPG, DIVX, DIV3, MP43, FFV1, ...); a code with no encoder here is not found. The
// compressors keep their own reference frames (fast temporal compression), so nobody has to
// hand them the previous frame. Main thread only.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Gdi.h"
#include "platform/win32/Win32Types.h"

#ifndef mmioFOURCC
#define mmioFOURCC(a, b, c, d)                                                                        \
  (static_cast<DWORD>(static_cast<uint8_t>(a)) | (static_cast<DWORD>(static_cast<uint8_t>(b)) << 8) | \
   (static_cast<DWORD>(static_cast<uint8_t>(c)) << 16) |                                              \
   (static_cast<DWORD>(static_cast<uint8_t>(d)) << 24))
#endif
using FOURCC = DWORD;

#define streamtypeVIDEO mmioFOURCC('v', 'i', 'd', 's')
#define streamtypeAUDIO mmioFOURCC('a', 'u', 'd', 's')
#define ICTYPE_VIDEO mmioFOURCC('v', 'i', 'd', 'c')

// ---- Result codes ------------------------------------------------------------------------------
#define S_OK static_cast<HRESULT>(0)
#define MAKE_AVIERR(error) static_cast<HRESULT>(0x80040000u | (0x4000u + (error)))
#define AVIERR_OK 0
#define AVIERR_UNSUPPORTED MAKE_AVIERR(101)
#define AVIERR_BADFORMAT MAKE_AVIERR(102)
#define AVIERR_MEMORY MAKE_AVIERR(103)
#define AVIERR_INTERNAL MAKE_AVIERR(104)
#define AVIERR_BADFLAGS MAKE_AVIERR(105)
#define AVIERR_BADPARAM MAKE_AVIERR(106)
#define AVIERR_BADSIZE MAKE_AVIERR(107)
#define AVIERR_BADHANDLE MAKE_AVIERR(108)
#define AVIERR_FILEREAD MAKE_AVIERR(109)
#define AVIERR_FILEWRITE MAKE_AVIERR(110)
#define AVIERR_FILEOPEN MAKE_AVIERR(111)
#define AVIERR_COMPRESSOR MAKE_AVIERR(112)
#define AVIERR_NOCOMPRESSOR MAKE_AVIERR(113)
#define AVIERR_READONLY MAKE_AVIERR(114)
#define AVIERR_NODATA MAKE_AVIERR(115)
#define AVIERR_BUFFERTOOSMALL MAKE_AVIERR(116)
#define AVIERR_CANTCOMPRESS MAKE_AVIERR(117)
#define AVIERR_ERROR MAKE_AVIERR(199)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154u)

// ---- Records -----------------------------------------------------------------------------------
#pragma pack(push, 2)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)
#define WAVE_FORMAT_PCM 1

struct AVIFILEINFOA {
  DWORD dwMaxBytesPerSec;
  DWORD dwFlags;
  DWORD dwCaps;
  DWORD dwStreams;
  DWORD dwSuggestedBufferSize;
  DWORD dwWidth;
  DWORD dwHeight;
  DWORD dwScale;
  DWORD dwRate;
  DWORD dwLength;
  DWORD dwEditCount;
  char szFileType[64];
};
using AVIFILEINFO = AVIFILEINFOA;

struct AVISTREAMINFOA {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwFlags;
  DWORD dwCaps;
  WORD wPriority;
  WORD wLanguage;
  DWORD dwScale;
  DWORD dwRate;
  DWORD dwStart;
  DWORD dwLength;
  DWORD dwInitialFrames;
  DWORD dwSuggestedBufferSize;
  DWORD dwQuality;
  DWORD dwSampleSize;
  RECT rcFrame;
  DWORD dwEditCount;
  DWORD dwFormatChangeCount;
  char szName[64];
};
using AVISTREAMINFO = AVISTREAMINFOA;

static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(WAVEFORMATEX) == 18);
static_assert(sizeof(AVIFILEINFOA) == 108);
static_assert(sizeof(AVISTREAMINFOA) == 140);

// ---- AVIFile -----------------------------------------------------------------------------------
struct IAVIFile;
struct IAVIStream;
struct IGetFrame;
using PAVIFILE = IAVIFile*;
using PAVISTREAM = IAVIStream*;
using PGETFRAME = IGetFrame*;
struct CLSID;

#define OF_READ 0x00000000u
#define OF_WRITE 0x00000001u
#define OF_READWRITE 0x00000002u
#define OF_SHARE_DENY_WRITE 0x00000020u
#define OF_CREATE 0x00001000u

#define AVIIF_KEYFRAME 0x00000010u

// Counts the users of the library; AVIFileExit undoes one AVIFileInit.
void AVIFileInit();
void AVIFileExit();

// Read: the file must exist and hold a movie (REGDB_E_CLASSNOTREG: no decoder for its video;
// AVIERR_BADFORMAT: no movie, or a zero size, rate or frame count; AVIERR_FILEOPEN: cannot be
// opened; AVIERR_FILEREAD: cannot be read). OF_CREATE: a new file to write.
HRESULT AVIFileOpenA(PAVIFILE* file, const char* path, UINT mode, CLSID* handler);
#define AVIFileOpen AVIFileOpenA
HRESULT AVIFileInfoA(PAVIFILE file, AVIFILEINFOA* info, LONG size);
#define AVIFileInfo AVIFileInfoA
// Gives the file's lParam-th stream of the type (0: any type); AVIERR_NODATA when none.
HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG lParam);
HRESULT AVIFileCreateStreamA(PAVIFILE file, PAVISTREAM* stream, AVISTREAMINFOA* info);
#define AVIFileCreateStream AVIFileCreateStreamA
// Drops a reference; the last one closes the file (a written file is finished and renamed).
ULONG AVIFileRelease(PAVIFILE file);

HRESULT AVIStreamInfoA(PAVISTREAM stream, AVISTREAMINFOA* info, LONG size);
#define AVIStreamInfo AVIStreamInfoA
LONG AVIStreamStart(PAVISTREAM stream);
LONG AVIStreamLength(PAVISTREAM stream);
// A new stream's format: a BITMAPINFOHEADER (and the codec's extra data after it) for video, a
// WAVEFORMATEX for sound. Position 0 only.
HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, void* format, LONG size);
HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, void* buffer, LONG bufferSize,
                       DWORD flags, LONG* samplesWritten, LONG* bytesWritten);
ULONG AVIStreamRelease(PAVISTREAM stream);

// A frame reader of a video stream in the asked format (uncompressed, the stream's size, 24 or
// 32 bits, one plane; null asks for 32 bits); null when the stream cannot be decoded so.
PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, BITMAPINFOHEADER* wanted);
// The packed DIB of frame `position` (valid until the next call on the reader); null outside the
// stream or when the frame cannot be decoded.
void* AVIStreamGetFrame(PGETFRAME frames, LONG position);
HRESULT AVIStreamGetFrameClose(PGETFRAME frames);

// ---- Video compression manager -----------------------------------------------------------------
struct HIC__;
using HIC = HIC__*;

#define ICMODE_COMPRESS 1
#define ICMODE_DECOMPRESS 2
#define ICMODE_QUERY 4

#define ICERR_OK 0
#define ICERR_UNSUPPORTED (-1)
#define ICERR_BADFORMAT (-2)
#define ICERR_MEMORY (-3)
#define ICERR_INTERNAL (-4)
#define ICERR_BADFLAGS (-5)
#define ICERR_BADPARAM (-6)
#define ICERR_BADSIZE (-7)
#define ICERR_ERROR (-100)

#define ICM_USER 0x4000
#define ICM_RESERVED 0x5000
#define ICM_GETSTATE (ICM_RESERVED + 0)
#define ICM_SETSTATE (ICM_RESERVED + 1)
#define ICM_GETINFO (ICM_RESERVED + 2)
#define ICM_COMPRESS_GET_FORMAT (ICM_USER + 4)
#define ICM_COMPRESS_GET_SIZE (ICM_USER + 5)
#define ICM_COMPRESS_QUERY (ICM_USER + 6)
#define ICM_COMPRESS_BEGIN (ICM_USER + 7)
#define ICM_COMPRESS (ICM_USER + 8)
#define ICM_COMPRESS_END (ICM_USER + 9)
#define ICM_DECOMPRESS_GET_FORMAT (ICM_USER + 10)
#define ICM_DECOMPRESS_QUERY (ICM_USER + 11)
#define ICM_DECOMPRESS_BEGIN (ICM_USER + 12)
#define ICM_DECOMPRESS (ICM_USER + 13)
#define ICM_DECOMPRESS_END (ICM_USER + 14)
#define ICM_COMPRESS_FRAMES_INFO (ICM_USER + 70)

#define VIDCF_QUALITY 0x0001
#define VIDCF_CRUNCH 0x0002
#define VIDCF_TEMPORAL 0x0004
#define VIDCF_COMPRESSFRAMES 0x0008
#define VIDCF_FASTTEMPORALC 0x0020

#define ICCOMPRESS_KEYFRAME 0x00000001u
#define ICQUALITY_HIGH 10000

struct ICINFO {
  DWORD dwSize;
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwFlags;
  DWORD dwVersion;
  DWORD dwVersionICM;
  char16_t szName[16];
  char16_t szDescription[128];
  char16_t szDriver[128];
};

struct ICCOMPRESSFRAMES {
  DWORD dwFlags;
  BITMAPINFOHEADER* lpbiOutput;
  LPARAM lOutput;
  BITMAPINFOHEADER* lpbiInput;
  LPARAM lInput;
  LONG lStartFrame;
  LONG lFrameCount;
  LONG lQuality;
  LONG lDataRate;
  LONG lKeyRate;
  DWORD dwRate;
  DWORD dwScale;
  DWORD dwOverheadPerFrame;
  DWORD dwReserved2;
  LONG (*GetData)(LPARAM lInput, LONG lFrame, void* lpBits, LONG len);
  LONG (*PutData)(LPARAM lOutput, LONG lFrame, void* lpBits, LONG len);
};

struct ICCOMPRESS {
  DWORD dwFlags;
  BITMAPINFOHEADER* lpbiOutput;
  void* lpOutput;
  BITMAPINFOHEADER* lpbiInput;
  void* lpInput;
  DWORD* lpckid;
  DWORD* lpdwFlags;
  LONG lFrameNum;
  DWORD dwFrameSize;
  DWORD dwQuality;
  BITMAPINFOHEADER* lpbiPrev;
  void* lpPrev;
};

// The compressor or decompressor of the code that takes the input format (and gives the output
// format, when one is named); null when none here does.
HIC ICLocate(DWORD type, DWORD handler, BITMAPINFOHEADER* input, BITMAPINFOHEADER* output, WORD mode);
HIC ICOpen(DWORD type, DWORD handler, UINT mode);
LRESULT ICClose(HIC compressor);
LRESULT ICSendMessage(HIC compressor, UINT message, DWORD_PTR param1, DWORD_PTR param2);
// Copies up to size bytes of the compressor's description; the bytes copied, 0 on failure.
LRESULT ICGetInfo(HIC compressor, ICINFO* info, DWORD size);
// Compresses one picture (bottom-up, the input format) into output; the output format's
// biSizeImage takes the compressed size and *outputFlags AVIIF_KEYFRAME for a key frame.
// A frame number of 0 or ICCOMPRESS_KEYFRAME makes a key frame.
DWORD ICCompress(HIC compressor, DWORD flags, BITMAPINFOHEADER* outputFormat, void* output,
                 BITMAPINFOHEADER* inputFormat, void* input, DWORD* chunkId, DWORD* outputFlags,
                 LONG frameNumber, DWORD frameSize, DWORD quality, BITMAPINFOHEADER* previousFormat,
                 void* previous);
// The compressors here need no decompression of their own frames: ICERR_UNSUPPORTED.
DWORD ICDecompress(HIC decompressor, DWORD flags, BITMAPINFOHEADER* format, void* data,
                   BITMAPINFOHEADER* outputFormat, void* output);

// number * numerator / denominator in 64 bits, rounded to nearest; -1 for a zero denominator
// or a result beyond 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
