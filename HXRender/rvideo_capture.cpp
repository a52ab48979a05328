// rvideo_capture.cpp -- AVI capture: the back buffer appended to an AVI file once per frame.
#include <algorithm>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_display.h"
#include "HXRender/rvideo.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Window.h"

// Copies the back buffer into an AVI file, one sample per CaptureFrame call after the first. The
// first call runs Open, which fixes the capture rectangle, creates the file and stream and, for
// codecs other than 0, starts a compression run. Each later call reads the render target back into
// m_pSurface, turns it into a bottom-up 24-bit picture in m_pPicture, compresses it if there is a
// run, and writes the result. A null m_pStream means that nothing is being captured, and frames
// are then ignored. Close ends the run before it lets go of the compressor, the buffers, the
// stream and the file.
static const char* const kRenderSourceName = "HXRender\\rvideo";

namespace {
// Number of entries in kCodecCodes; Open checks the codec index against it.
constexpr uint32_t kCodecs = 9;
// Indexed by the codec number given to the constructor. Entry 0 has to stay the uncompressed one,
// because Open and the compression setup test for m_uCodec != 0.
const FOURCC kCodecCodes[kCodecs] = {
    mmioFOURCC('D', 'I', 'B', ' '), mmioFOURCC('I', 'V', '5', '0'), mmioFOURCC('D', 'I', 'V', '3'),
    mmioFOURCC('D', 'I', 'V', '4'), mmioFOURCC('D', 'I', 'V', 'X'), mmioFOURCC('M', 'J', 'P', 'G'),
    mmioFOURCC('P', 'I', 'M', 'J'), mmioFOURCC('M', 'P', '4', '3'), mmioFOURCC('P', 'V', 'W', '2'),
};

// Blue, green and red of one pixel of the target's format; false for a format this capture
// cannot read.
bool PixelReader(D3DFORMAT format, int* bytes) {
  // Has to agree with ReadBgr: a format accepted here without a case of its own there is read by
  // the default branch, which takes the first three bytes as B, G, R.
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A2R10G10B10:
      *bytes = 4;
      return true;
    case D3DFMT_R8G8B8:
      *bytes = 3;
      return true;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      *bytes = 2;
      return true;
    default:
      return false;
  }
}

// Writes exactly three bytes to bgr. It reports no error for an unknown format, so callers check
// the format with PixelReader first.
void ReadBgr(D3DFORMAT format, const uint8_t* p, uint8_t* bgr) {
  switch (format) {
    case D3DFMT_A2R10G10B10: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      // Each channel has 10 bits, blue lowest; the shifts drop the two low bits of each, so 1023
      // becomes 255 and 512 becomes 128.
      bgr[0] = static_cast<uint8_t>((v >> 2) & 0xFF);
      bgr[1] = static_cast<uint8_t>((v >> 12) & 0xFF);
      bgr[2] = static_cast<uint8_t>((v >> 22) & 0xFF);
      return;
    }
    case D3DFMT_R5G6B5: {
      uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
      uint32_t b = v & 31, g = (v >> 5) & 63, r = v >> 11;
      // The top bits are repeated in the low ones so that the full range is reached: a 5-bit 31
      // gives 248 | 7 = 255, where a plain shift would stop at 248. Green has 6 bits and repeats
      // its top two.
      bgr[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
      bgr[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
      bgr[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
      return;
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
      // Bit 15, alpha or unused, is masked off, so both 1555 formats read alike.
      uint32_t b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
      bgr[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
      bgr[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
      bgr[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
      return;
    }
    default:
      std::memcpy(bgr, p, 3);
      return;  // B, G, R first in 8-bit formats
  }
}
}  // namespace

// The sequential compression of one capture (the steps of Video for Windows' sequence calls).
struct RenderAviWriter_c::CompressionRun_s {
  ICINFO info{};
  BITMAPINFOHEADER* pOutputFormat = nullptr;  // the writer's stream format
  uint8_t* pOutput = nullptr;
  // The last frame as the codec decodes it, the base for the next delta frame. Stays null when the
  // codec needs none passed in.
  uint8_t* pPrevious = nullptr;
  uint8_t* pState = nullptr;
  LONG lStateSize = 0;
  LONG lQuality = 0;
  LONG lDataRatePerFrame = 0;
  LONG lKeyRate = 0;
  // Starts at 1 so that the first decrement in Compress reaches 0 and makes the first frame a key
  // frame.
  LONG lKeyCountdown = 1;
  LONG lFrame = 0;
  // Bytes the frames so far have left unused of their data rate; negative when they took more.
  LONG lSurplus = 0;
  bool bStarted = false;
  bool bDecompressing = false;
};

// Only stores the settings; the file is created by the first CaptureFrame. 30 frames a second give
// 33333 microseconds a frame, and the data rate is kept in bytes, so 800000 bits a second become
// 100000.
RenderAviWriter_c::RenderAviWriter_c(const char* fileName, uint32_t codec, uint32_t framesPerSecond,
                                     uint32_t quality, uint32_t keyFrameInterval, uint32_t bitsPerSecond) {
  std::strncpy(m_szFileName, fileName ? fileName : "", sizeof(m_szFileName) - 1);
  m_uCodec = codec;
  m_uFramesPerSecond = framesPerSecond;
  // A rate of 0 would divide by zero: it stands for 1 frame a second.
  m_iMicroSecPerFrame = static_cast<int32_t>(1000000 / (framesPerSecond ? framesPerSecond : 1));
  m_uQuality = quality;
  m_uKeyFrameInterval = keyFrameInterval;
  m_uDataRate = bitsPerSecond / 8;
}

RenderAviWriter_c::~RenderAviWriter_c() {
  Close();
  if (m_pSurface) m_pSurface->Release();
  m_pSurface = nullptr;
}

// The run goes first, since ending it sends messages to m_hCompressor and its output format points
// into m_pStreamFormat. The stream is released before its file. m_pSurface is left alone: while it
// is set, CaptureFrame does not call Open again, so a failed capture is not retried every frame.
void RenderAviWriter_c::Close() {
  EndCompression();
  delete m_pRun;
  m_pRun = nullptr;
  if (m_hCompressor) ICClose(m_hCompressor);
  m_hCompressor = nullptr;
  MemFree(m_pStreamFormat);
  m_pStreamFormat = nullptr;
  MemFree(m_pPicture);
  m_pPicture = nullptr;
  if (m_pStream) AVIStreamRelease(m_pStream);
  m_pStream = nullptr;
  if (m_pAviFile) AVIFileRelease(m_pAviFile);
  m_pAviFile = nullptr;
}

// Returning early leaves m_pStream null, which turns the capture off. m_pSurface is created ahead
// of the first such return.
void RenderAviWriter_c::Open() {
  if (m_uCodec >= kCodecs) FatalError("RenderAviWriter_c: invalid codec");
  D3DDEVICE_CREATION_PARAMETERS dcp{};
  RENDER_DX(g_pD3DDevice->GetCreationParameters(&dcp));
  D3DDISPLAYMODE tDM{};
  RENDER_DX(g_pD3D->GetAdapterDisplayMode(dcp.AdapterOrdinal, &tDM));
  m_iDisplayWidth = static_cast<int32_t>(tDM.Width);
  m_iDisplayHeight = static_cast<int32_t>(tDM.Height);

  // In full screen the client area is taken to be the whole display; in a window it is the
  // window's client rectangle in screen coordinates.
  RECT client{0, 0, m_iDisplayWidth, m_iDisplayHeight};
  m_rcCapture = client;
  if (RenderGetCurrentModeRecord()->m_bWindowed && g_hWnd) {
    RECT area{};
    GetClientRect(g_hWnd, &area);
    POINT topLeft{area.left, area.top}, bottomRight{area.right, area.bottom};
    ClientToScreen(g_hWnd, &topLeft);
    ClientToScreen(g_hWnd, &bottomRight);
    client = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    m_rcCapture =
        RECT{std::max<LONG>(client.left, 0), std::max<LONG>(client.top, 0),
             std::min<LONG>(client.right, m_iDisplayWidth), std::min<LONG>(client.bottom, m_iDisplayHeight)};
  }

  IDirect3DSurface9* pRenderTarget = nullptr;
  RENDER_DX(g_pD3DDevice->GetRenderTarget(0, &pRenderTarget));
  D3DSURFACE_DESC TargetDesc{};
  HRESULT hr = pRenderTarget->GetDesc(&TargetDesc);
  // GetRenderTarget added a reference; it is given back before the result is checked, so the
  // failure path holds none.
  pRenderTarget->Release();
  if (hr != D3D_OK)
    RenderDXCallFailed("pRenderTarget->GetDesc ( &TargetDesc )", kRenderSourceName, __LINE__, hr);
  // The visible part of the client area, in back-buffer pixels, clipped to the back buffer.
  m_iSourceX = m_rcCapture.left - client.left;
  m_iSourceY = m_rcCapture.top - client.top;
  // For a client area from x = -100 to 700 and a back buffer 800 wide, the capture starts at
  // screen x 0, m_iSourceX is 100 and the width is min(700, 800 - 100) = 700.
  m_iCaptureWidth = std::min<int32_t>(m_rcCapture.right - m_rcCapture.left,
                                      static_cast<int32_t>(TargetDesc.Width) - m_iSourceX);
  m_iCaptureHeight = std::min<int32_t>(m_rcCapture.bottom - m_rcCapture.top,
                                       static_cast<int32_t>(TargetDesc.Height) - m_iSourceY);
  // The read-back copy is the back buffer's size, which the device's copy requires.
  m_pSurface = RenderCreateOffscreenSurface(static_cast<int>(TargetDesc.Width),
                                            static_cast<int>(TargetDesc.Height), TargetDesc.Format);
  int pixelBytes = 0;
  // A window wholly off the display gives a size of 0 or less, and ends the capture here before a
  // file is created.
  if (m_iCaptureWidth <= 0 || m_iCaptureHeight <= 0 || !PixelReader(TargetDesc.Format, &pixelBytes)) return;
  // DIB rows are padded to a multiple of 4 bytes: 101 pixels take 303 bytes and a row of 304.
  m_iRowSize = (m_iCaptureWidth * 3 + 3) & ~3;
  m_InputFormat = BITMAPINFOHEADER{};
  m_InputFormat.biSize = sizeof(BITMAPINFOHEADER);
  m_InputFormat.biWidth = m_iCaptureWidth;
  // A positive height declares a bottom-up picture, the row order ConvertSurface writes.
  m_InputFormat.biHeight = m_iCaptureHeight;
  m_InputFormat.biPlanes = 1;
  m_InputFormat.biBitCount = 24;
  m_InputFormat.biCompression = BI_RGB;
  m_InputFormat.biSizeImage = static_cast<DWORD>(m_iCaptureWidth) * m_iCaptureHeight * 3;
  m_pPicture = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(m_iRowSize) * m_iCaptureHeight + 4));

  hr = AVIFileOpen(&m_pAviFile, m_szFileName, OF_WRITE | OF_CREATE, nullptr);
  if (hr != AVIERR_OK) RenderAviOpenFailed(m_szFileName, hr);

  AVISTREAMINFOA header{};
  header.fccType = streamtypeVIDEO;
  header.fccHandler = kCodecCodes[m_uCodec];
  header.dwScale = 1;
  header.dwRate = m_uFramesPerSecond;
  header.dwLength = 0x0FFFFFFF;
  header.dwQuality = 0xFFFFFFFFu;
  header.rcFrame = RECT{0, 0, m_iCaptureWidth, m_iCaptureHeight};
  std::strcpy(header.szName, "QRNvideo");

  if (m_uCodec != 0) {
    m_hCompressor = ICLocate(ICTYPE_VIDEO, kCodecCodes[m_uCodec], &m_InputFormat, nullptr, ICMODE_COMPRESS);
    if (!m_hCompressor) return;
    // Asked twice: with no output buffer the codec returns the size of its format, then it fills
    // the buffer allocated to that size.
    LRESULT size =
        ICSendMessage(m_hCompressor, ICM_COMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&m_InputFormat), 0);
    // The format is later read as a BITMAPINFOHEADER, so anything shorter is refused.
    if (size < static_cast<LRESULT>(sizeof(BITMAPINFOHEADER))) return;
    m_pStreamFormat = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
    std::memset(m_pStreamFormat, 0, static_cast<size_t>(size));
    m_lStreamFormatSize = static_cast<LONG>(size);
    if (ICSendMessage(m_hCompressor, ICM_COMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(&m_InputFormat),
                      reinterpret_cast<DWORD_PTR>(m_pStreamFormat)) != ICERR_OK)
      return;
  } else {
    m_lStreamFormatSize = sizeof(BITMAPINFOHEADER);
    m_pStreamFormat = static_cast<uint8_t*>(MemAlloc(sizeof(BITMAPINFOHEADER)));
    std::memcpy(m_pStreamFormat, &m_InputFormat, sizeof(BITMAPINFOHEADER));
  }

  // The format has to be set before the first sample is written. On failure Close clears
  // m_pStream, and later frames are ignored.
  if (AVIFileCreateStream(m_pAviFile, &m_pStream, &header) != AVIERR_OK ||
      AVIStreamSetFormat(m_pStream, 0, m_pStreamFormat, m_lStreamFormatSize) != AVIERR_OK) {
    Close();
    return;
  }
  m_iFrameCounter = 0;
  // Codec 0 leaves m_pRun null, which is how CaptureFrame knows to write the picture as it is.
  if (m_uCodec != 0) {
    m_pRun = new CompressionRun_s;
    if (!StartCompression()) Close();
  }
}

// Prepares the buffers and settings, then begins compression. False means that the codec gave no
// usable output size; Open then closes everything.
bool RenderAviWriter_c::StartCompression() {
  CompressionRun_s* run = m_pRun;
  if (ICGetInfo(m_hCompressor, &run->info, sizeof(run->info)) == 0)
    FatalError("Unable to retrieve video compressor information.");
  run->pOutputFormat = reinterpret_cast<BITMAPINFOHEADER*>(m_pStreamFormat);
  run->lQuality = (run->info.dwFlags & VIDCF_QUALITY) ? static_cast<LONG>(m_uQuality) : 0;
  // Delta frames need the previous picture, unless the codec reports that it keeps its own copy.
  bool temporal = (run->info.dwFlags & VIDCF_TEMPORAL) && !(run->info.dwFlags & VIDCF_FASTTEMPORALC);
  if (temporal) run->pPrevious = static_cast<uint8_t*>(MemAlloc(m_InputFormat.biSizeImage + 4));
  LRESULT outputSize =
      ICSendMessage(m_hCompressor, ICM_COMPRESS_GET_SIZE, reinterpret_cast<DWORD_PTR>(&m_InputFormat),
                    reinterpret_cast<DWORD_PTR>(run->pOutputFormat));
  if (outputSize <= 0) return false;
  run->pOutput = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(outputSize)));
  run->lStateSize = static_cast<LONG>(ICSendMessage(m_hCompressor, ICM_GETSTATE, 0, 0));
  // The copy of the codec's state taken here is put back by EndCompression.
  if (run->lStateSize > 0) {
    run->pState = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(run->lStateSize)));
    ICSendMessage(m_hCompressor, ICM_GETSTATE, reinterpret_cast<DWORD_PTR>(run->pState), run->lStateSize);
    ICSendMessage(m_hCompressor, ICM_SETSTATE, reinterpret_cast<DWORD_PTR>(run->pState), run->lStateSize);
  }
  // Bytes per frame, or 0 for no limit when the codec cannot aim at a size. 100000 bytes a second
  // at 33333 microseconds a frame give 3333.
  run->lDataRatePerFrame = (run->info.dwFlags & VIDCF_CRUNCH)
                               ? MulDiv(static_cast<int32_t>(m_uDataRate), m_iMicroSecPerFrame, 1000000)
                               : 0;
  run->lKeyRate = static_cast<LONG>(m_uKeyFrameInterval);
  ICCOMPRESSFRAMES frames{};
  frames.lpbiOutput = run->pOutputFormat;
  frames.lpbiInput = &m_InputFormat;
  frames.lStartFrame = 0;
  frames.lFrameCount = 0x0FFFFFFF;
  frames.lQuality = run->lQuality;
  frames.lDataRate = run->lDataRatePerFrame;
  frames.lKeyRate = run->lKeyRate;
  // Rate over scale is the frame rate: 1000000 / 33333 is about 30.
  frames.dwRate = 1000000;
  frames.dwScale = static_cast<DWORD>(m_iMicroSecPerFrame);
  ICSendMessage(m_hCompressor, ICM_COMPRESS_FRAMES_INFO, reinterpret_cast<DWORD_PTR>(&frames),
                sizeof(frames));

  LRESULT result =
      ICSendMessage(m_hCompressor, ICM_COMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(&m_InputFormat),
                    reinterpret_cast<DWORD_PTR>(run->pOutputFormat));
  if (result != ICERR_OK) FatalError("Unable to start video compression %i", static_cast<int>(result));
  // Set only once the codec has accepted the start, so that EndCompression ends just what was
  // begun.
  run->bStarted = true;
  if (run->pPrevious) {
    result =
        ICSendMessage(m_hCompressor, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(run->pOutputFormat),
                      reinterpret_cast<DWORD_PTR>(&m_InputFormat));
    if (result != ICERR_OK) {
      ICSendMessage(m_hCompressor, ICM_COMPRESS_END, 0, 0);
      run->bStarted = false;
      FatalError("Unable to start video compression %i", static_cast<int>(result));
    }
    run->bDecompressing = true;
  }
  run->lFrame = 0;
  return true;
}

// Does nothing without a run. The run object itself stays, for Close to delete.
void RenderAviWriter_c::EndCompression() {
  CompressionRun_s* run = m_pRun;
  if (!run) return;
  if (run->bDecompressing) ICSendMessage(m_hCompressor, ICM_DECOMPRESS_END, 0, 0);
  if (run->bStarted) ICSendMessage(m_hCompressor, ICM_COMPRESS_END, 0, 0);
  if (run->pState)
    ICSendMessage(m_hCompressor, ICM_SETSTATE, reinterpret_cast<DWORD_PTR>(run->pState), run->lStateSize);
  run->bDecompressing = run->bStarted = false;
  MemFree(run->pOutput);
  MemFree(run->pPrevious);
  MemFree(run->pState);
  run->pOutput = run->pPrevious = run->pState = nullptr;
}

// Hands back a pointer into the run's own output buffer, which the next call overwrites, so the
// caller has to write the data out first.
bool RenderAviWriter_c::Compress(void** data, LONG* size, bool* key) {
  CompressionRun_s* run = m_pRun;
  if (!run->bStarted) return false;
  bool keyFrame;
  if (run->lKeyRate > 0) {
    // With a key rate of 3, frames 0, 3 and 6 are requested as key frames. With a rate of 0 only
    // frame 0 is.
    keyFrame = --run->lKeyCountdown <= 0;
    if (keyFrame) run->lKeyCountdown = run->lKeyRate;
  } else {
    keyFrame = run->lFrame == 0;
  }
  DWORD target = 0xFFFFFF;
  if (run->lDataRatePerFrame > 0) {
    // A quarter of the surplus is spent on or saved from this frame, but the target never drops
    // below half the rate. At 3333 bytes, a surplus of 4000 gives 4333; one of -20000 would give
    // -1667 and is raised to 1666.
    LONG wanted = run->lDataRatePerFrame + run->lSurplus / 4;
    target = static_cast<DWORD>(std::max<LONG>(wanted, run->lDataRatePerFrame / 2));
  }
  DWORD flags = 0;
  // A key frame stands alone, so it gets no previous picture.
  DWORD result = ICCompress(m_hCompressor, keyFrame ? ICCOMPRESS_KEYFRAME : 0, run->pOutputFormat,
                            run->pOutput, &m_InputFormat, m_pPicture, nullptr, &flags, run->lFrame, target,
                            static_cast<DWORD>(run->lQuality), keyFrame ? nullptr : &m_InputFormat,
                            keyFrame ? nullptr : run->pPrevious);
  ++run->lFrame;
  if (result != static_cast<DWORD>(ICERR_OK)) FatalError("ICCompress() failed: %i", static_cast<int>(result));
  bool nextIsKey = run->lKeyRate > 0 ? run->lKeyCountdown - 1 <= 0 : false;
  if (!nextIsKey && run->pPrevious)
    ICDecompress(m_hCompressor, 0, run->pOutputFormat, run->pOutput, &m_InputFormat, run->pPrevious);
  // ICCompress stores the compressed size in the output header, which is m_pStreamFormat itself.
  LONG compressed = static_cast<LONG>(run->pOutputFormat->biSizeImage);
  run->lSurplus += run->lDataRatePerFrame - compressed;
  *key = (flags & AVIIF_KEYFRAME) != 0;
  // A key frame the codec chose by itself restarts the count: at a rate of 3, one at frame 1 moves
  // the next requested key frame from 3 to 4.
  if (*key && run->lKeyRate > 0) run->lKeyCountdown = run->lKeyRate;
  *data = run->pOutput;
  *size = compressed;
  return true;
}

// Fills m_pPicture, whose size Open fixed. The capture rectangle has to lie within the surface,
// which CaptureFrame checks beforehand.
bool RenderAviWriter_c::ConvertSurface() {
  IDirect3DSurface9* surface = m_pSurface ? m_pSurface->GetSurface() : nullptr;
  if (!surface) return false;
  D3DFORMAT format = m_pSurface->GetFormat();
  int pixelBytes = 0;
  // Checked again for each frame, because the back buffer's format can change after Open; an
  // unreadable one drops the frame before anything is locked.
  if (!PixelReader(format, &pixelBytes)) return false;
  D3DLOCKED_RECT LockedRect;
  HRESULT hr = surface->LockRect(&LockedRect, nullptr, D3DLOCK_READONLY);
  if (hr != D3D_OK)
    RenderDXCallFailed("pSurface->GetSurface ()->LockRect( &LockedRect, NULL, D3DLOCK_READONLY )",
                       kRenderSourceName, __LINE__, hr);
  // Bottom-up: the picture's first row is the capture's last.
  for (int y = 0; y < m_iCaptureHeight; ++y) {
    // Rows are stepped by Pitch, which may be larger than the width in bytes. With a source row of
    // 0 and a height of 600, y = 0 reads surface row 599.
    const uint8_t* from = static_cast<const uint8_t*>(LockedRect.pBits) +
                          static_cast<size_t>(m_iSourceY + m_iCaptureHeight - 1 - y) * LockedRect.Pitch +
                          static_cast<size_t>(m_iSourceX) * pixelBytes;
    uint8_t* to = m_pPicture + static_cast<size_t>(y) * m_iRowSize;
    for (int x = 0; x < m_iCaptureWidth; ++x) ReadBgr(format, from + x * pixelBytes, to + x * 3);
    // Clears the padding, so that no leftover bytes reach the codec or the file.
    std::memset(to + m_iCaptureWidth * 3, 0, m_iRowSize - m_iCaptureWidth * 3);
  }
  surface->UnlockRect();
  return true;
}

void RenderAviWriter_c::CaptureFrame() {
  if (!g_pD3DDevice) return;
  if (!m_pSurface) Open();
  if (!m_pStream) return;
  // The first call only counts, so the first sample is written at position 2.
  if (++m_iFrameCounter == 1) return;
  LONG position = m_iFrameCounter;

  IDirect3DSurface9* pRenderTarget = nullptr;
  RENDER_DX(g_pD3DDevice->GetRenderTarget(0, &pRenderTarget));
  D3DSURFACE_DESC desc{};
  HRESULT hr = pRenderTarget->GetDesc(&desc);
  if (hr != D3D_OK) {
    pRenderTarget->Release();
    RenderDXCallFailed("pRenderTarget->GetDesc ( &desc )", kRenderSourceName, __LINE__, hr);
  }
  // A back buffer of another size or format than at the start (a new video mode) gets a read-back
  // copy of its own; the capture keeps its size and takes what still fits.
  if (!m_pSurface->GetSurface() || static_cast<UINT>(m_pSurface->GetWidth()) != desc.Width ||
      static_cast<UINT>(m_pSurface->GetHeight()) != desc.Height || m_pSurface->GetFormat() != desc.Format) {
    m_pSurface->Release();
    m_pSurface = RenderCreateOffscreenSurface(static_cast<int>(desc.Width), static_cast<int>(desc.Height),
                                              desc.Format);
  }
  // Such a frame is dropped, but its position is already used up, so later frames keep their place
  // in time.
  if (m_iSourceX + m_iCaptureWidth > static_cast<int>(desc.Width) ||
      m_iSourceY + m_iCaptureHeight > static_cast<int>(desc.Height) || !m_pSurface->GetSurface()) {
    pRenderTarget->Release();
    return;
  }
  hr = g_pD3DDevice->GetRenderTargetData(pRenderTarget, m_pSurface->GetSurface());
  pRenderTarget->Release();
  if (hr != D3D_OK)
    RenderDXCallFailed("g_pD3DDevice->GetRenderTargetData ( pRenderTarget, pSurface->GetSurface () )",
                       kRenderSourceName, __LINE__, hr);
  if (!ConvertSurface()) return;

  // The raw picture is the default; Compress replaces the pointer and size when there is a run.
  void* data = m_pPicture;
  LONG size = m_iRowSize * m_iCaptureHeight;
  bool key = false;
  if (m_pRun && !Compress(&data, &size, &key)) return;
  AVIStreamWrite(m_pStream, position, 1, data, size, key ? AVIIF_KEYFRAME : 0, nullptr, nullptr);
}
