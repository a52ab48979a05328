// rvideo.cpp -- video textures: the shared double-buffered base, Bink and AVI movies.
#include "HXRender/rvideo.h"

#include <cmath>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rvideo_clock.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/Memory.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "core/String.h"
#include "platform/win32/Win32Error.h"

// Plays Bink and AVI movies into textures that are bound like any other. A derived constructor
// opens its decoder and stores size and rate, then calls DeviceFound, which creates the textures
// and forces the first Update. Later updates come from Bind and from RenderVideoTexturesUpdate,
// which walks a list of the live videos. Each update decodes into the buffer not shown and then
// makes it current. After DeviceLost the null texture pointers turn Update into a no-op until
// DeviceFound has run again.
static const char* const kRenderSourceName = "HXRender\\rvideo";

namespace {
// The texture's path: the file's folder followed by its name, or the name alone.
void VideoPath(File_c* file, String256_c& path) { file->GetFullPath(path); }

// Creates one of the movie's textures; out of video memory outside a recovery re-creates the
// device once (true: the caller stops, the re-creation has called DeviceFound again).
bool CreateVideoTexture(int width, int height, int mips, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, const char* callText) {
  // False means the caller goes on, not that the texture exists: a failed creation is reported and
  // leaves the pointer null, which the Update methods test for.
  HRESULT hr = g_pD3DDevice->CreateTexture(width, height, mips, usage, format, pool, texture, nullptr);
  if (hr == D3DERR_OUTOFVIDEOMEMORY && RenderRecoverFromLowMemory()) return true;
  if (hr != D3D_OK) RenderDXCallFailed(callText, kRenderSourceName, __LINE__, hr);
  return false;
}

void ReleaseTexture(IDirect3DTexture9*& texture) {
  if (texture) texture->Release();
  texture = nullptr;
}

// "cl_volume_master" (0..1) times 32768, truncated.
int32_t MasterVolume() { return FloatToInt(g_EngineSettings.m_fClVolumeMaster * 32768.0f); }
}  // namespace

// ---- Failures of Video for Windows -------------------------------------------------------------

const char* RenderSystemErrorText(HRESULT code) {
  static char text[1024];
  // Stays an empty string when the system has no text for the code.
  text[0] = 0;
  // No arguments are passed, so inserts such as %1 have to be left in the text unexpanded.
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 static_cast<DWORD>(code), 0, text, sizeof(text), nullptr);
  return text;
}

// The cases need no break because FatalError does not return. A new case has to end the program as
// well, since this function is declared noreturn.
void RenderAviOpenFailed(const char* name, HRESULT hr) {
  switch (hr) {
    case REGDB_E_CLASSNOTREG:
      FatalError("%s: no matching codec installed.", name);
    case AVIERR_BADFORMAT:
      FatalError("%s: file corrupt or format unrecognized.", name);
    case AVIERR_MEMORY:
      FatalError("%s: out of memory when trying to open file.", name);
    case AVIERR_FILEREAD:
      FatalError("%s: read error.", name);
    case AVIERR_FILEOPEN:
      FatalError("%s: open error.", name);
    default:
      FatalError("%s: open error (code=%08x, msg=%s).", name, static_cast<uint32_t>(hr),
                 RenderSystemErrorText(hr));
  }
}

// ---- The shared base ----------------------------------------------------------------------------

namespace {
// Head of a doubly linked list running through the objects themselves. Constructor and destructor
// maintain it, so a video is listed for exactly as long as it lives.
RenderVideoTexture_c* g_pFirstLiveVideo = nullptr;
}  // namespace

// Puts the object at the front. It is listed before its derived part has opened a movie, so Update
// has to cope with a missing decoder.
RenderVideoTexture_c::RenderVideoTexture_c() {
  // The decoders write level 0 only, so the textures have no further levels.
  m_iMipLevels = 1;
  m_pNextLive = g_pFirstLiveVideo;
  if (m_pNextLive) m_pNextLive->m_pPrevLive = this;
  g_pFirstLiveVideo = this;
}

void RenderVideoTexture_c::TakeFile(File_c* file) {
  m_pFile = file;
  StringCopyCut(m_szOwnName, file->GetName());
}

// The derived destructor has already closed the decoder. Without a previous entry this object is
// the head, so the head moves on to the next one.
RenderVideoTexture_c::~RenderVideoTexture_c() {
  RenderVideoTexture_c::DeviceLost();
  if (m_pPrevLive)
    m_pPrevLive->m_pNextLive = m_pNextLive;
  else
    g_pFirstLiveVideo = m_pNextLive;
  if (m_pNextLive) m_pNextLive->m_pPrevLive = m_pPrevLive;
}

// The next pointer is read after Update returns, so an Update must not destroy its own object.
void RenderVideoTexturesUpdate() {
  for (RenderVideoTexture_c* video = g_pFirstLiveVideo; video; video = video->m_pNextLive)
    video->Update(false);
}

void RenderVideoTexture_c::DeviceLost() {
  ReleaseTexture(m_pSysTexture);
  ReleaseTexture(m_pTexture[0]);
  ReleaseTexture(m_pTexture[1]);
}

// Creates only what is missing. A true result from CreateVideoTexture means a nested call has
// already done all of this, so the method returns at once.
void RenderVideoTexture_c::DeviceFound() {
  if (!g_pD3DDevice || m_iWidth <= 0 || m_iHeight <= 0) return;
  if (!m_pSysTexture &&
      CreateVideoTexture(m_iWidth, m_iHeight, m_iMipLevels, 0, m_eFormat, D3DPOOL_SYSTEMMEM, &m_pSysTexture,
                         "g_pD3DDevice->CreateTexture ( m_iWidth, m_iHeight, m_iMips, 0, m_iFormat, "
                         "D3DPOOL_SYSTEMMEM, &m_pSysTexture, NULL )"))
    return;
  if (!m_pTexture[0] &&
      CreateVideoTexture(
          m_iWidth, m_iHeight, m_iMipLevels, D3DUSAGE_DYNAMIC, m_eFormat, D3DPOOL_DEFAULT, &m_pTexture[0],
          "g_pD3DDevice->CreateTexture ( m_iWidth, m_iHeight, m_iMips, D3DUSAGE_DYNAMIC, m_iFormat, "
          "D3DPOOL_DEFAULT, &m_pTexture[0], NULL )"))
    return;
  if (!m_pTexture[1] &&
      CreateVideoTexture(
          m_iWidth, m_iHeight, m_iMipLevels, D3DUSAGE_DYNAMIC, m_eFormat, D3DPOOL_DEFAULT, &m_pTexture[1],
          "g_pD3DDevice->CreateTexture ( m_iWidth, m_iHeight, m_iMips, D3DUSAGE_DYNAMIC, m_iFormat, "
          "D3DPOOL_DEFAULT, &m_pTexture[1], NULL )"))
    return;
  // Restarts the AVI clock so the forced update shows the current frame again. Otherwise two
  // seconds without a device at 25 frames a second would jump 50 frames ahead.
  m_dLastUpdate = RenderGetTime();
  Update(true);
}

void RenderVideoTexture_c::Bind(DWORD stage) {
  Update(false);
  if (!g_pD3DDevice || stage >= RENDER_SAMPLER_STAGES) return;
  // One object shows two device textures in turn, so the texture is set on every bind, even when
  // the same video was bound to this stage before.
  RenderForgetTextureBinding(stage);
  DWORD bias;
  // The sampler state takes the bits of the float, not its value: a bias of 0.5 has to arrive as
  // 0x3F000000, while a cast would pass 0.
  std::memcpy(&bias, &m_fMipLodBias, sizeof(bias));
  RenderSetSamplerState(stage, D3DSAMP_MIPMAPLODBIAS, bias);
  DWORD iStream = stage;
  RENDER_DX(g_pD3DDevice->SetTexture(iStream, m_pTexture[m_iCurrent]));
}

// ---- Bink movies --------------------------------------------------------------------------------

RenderBinkTexture_c::RenderBinkTexture_c(File_c* file) {
  TakeFile(file);
  // The name decides whether the movie has alpha: "_alpha" anywhere in it, in lower case. This
  // comes before opening because the open flags depend on it.
  m_eFormat = std::strstr(file->GetName(), "_alpha") ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  m_bAlpha = m_eFormat == D3DFMT_A8R8G8B8 ? 1 : 0;
  m_pStream = FileOpenStream(file->GetName());
  // Both early returns leave m_hBink null, which IsOpen reports and MakeBinkTexture acts on.
  if (!m_pStream) return;
  // BINKFILEHANDLE makes BinkOpen take its first argument as an open file handle instead of a
  // name, hence the cast. The stream has to stay open while the movie plays.
  uint32_t flags = BINKFILEHANDLE | (m_eFormat == D3DFMT_A8R8G8B8 ? BINKALPHA : 0u);
  m_hBink = BinkOpen(static_cast<const char*>(m_pStream->GetHandle()), flags);
  if (!m_hBink) return;
  BinkSetVolume(m_hBink, BinkGetTrackID(m_hBink, 0), MasterVolume());
  m_iWidth = static_cast<int32_t>(m_hBink->Width);
  m_iHeight = static_cast<int32_t>(m_hBink->Height);
  m_iFrameCount = static_cast<int32_t>(m_hBink->Frames);
  // The rate comes as a fraction, so 30000 over 1001 gives about 29.97.
  m_fFramesPerSecond = static_cast<float>(m_hBink->FrameRate) / static_cast<float>(m_hBink->FrameRateDiv);
  m_iCurrentFrame = 0;
  DeviceFound();
}

// The movie reads through the stream's handle, so it is closed before the stream.
RenderBinkTexture_c::~RenderBinkTexture_c() {
  if (m_hBink) BinkClose(m_hBink);
  if (m_pStream) m_pStream->Close();
  MemFree(m_pStaging);
}

void RenderBinkTexture_c::Pause(bool on) {
  if (m_hBink) BinkPause(m_hBink, on ? 1 : 0);
}

void RenderBinkTexture_c::Update(bool force) {
  if (!m_hBink || !m_pTexture[0] || !m_pTexture[1]) return;
  // BinkWait is nonzero while the next frame is not yet due by Bink's own clock.
  if (!force && BinkWait(m_hBink)) return;
  // Without the loop flag the movie stops once its last frame is on screen; a forced update
  // (new device textures) decodes that frame again.
  if (!force && !m_bLoop && m_hBink->LastFrameNum >= m_hBink->Frames) return;
  int target = TargetBuffer();
  BinkDoFrame(m_hBink);
  D3DLOCKED_RECT locked;
  if (m_pTexture[target]->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE) == D3D_OK) {
    uint32_t flags = (m_eFormat == D3DFMT_A8R8G8B8 ? BINKSURFACE32A : BINKSURFACE32) | BINKCOPYALL;
    int rowBytes = m_iWidth * 4;
    // The texture's rows may be longer than the picture's. With a width of 100 a row has 400
    // bytes; at a pitch of 512 the picture goes through the staging buffer row by row and the
    // other 112 bytes are zeroed.
    if (locked.Pitch == rowBytes) {
      BinkCopyToBuffer(m_hBink, locked.pBits, locked.Pitch, m_iHeight, 0, 0, flags);
    } else if (locked.Pitch > rowBytes) {
      // Made once and kept until the destructor, which works because the movie's size does not
      // change after opening.
      if (!m_pStaging)
        m_pStaging = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(rowBytes) * m_iHeight));
      BinkCopyToBuffer(m_hBink, m_pStaging, rowBytes, m_iHeight, 0, 0, flags);
      for (int y = 0; y < m_iHeight; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        std::memcpy(row, m_pStaging + static_cast<size_t>(y) * rowBytes, rowBytes);
        std::memset(row + rowBytes, 0, locked.Pitch - rowBytes);
      }
    }
    m_pTexture[target]->UnlockRect(0);
  }
  m_iFrameCount = static_cast<int32_t>(m_hBink->Frames);
  // The frame on screen, counted from 0 as for AVI movies.
  m_iCurrentFrame = static_cast<int32_t>(m_hBink->LastFrameNum) - 1;
  m_iCurrent = target;
  // A movie that does not loop is not moved past its last frame, which stays on screen; a looping
  // one goes on.
  if (!(m_hBink->FrameNum >= m_hBink->Frames && !m_bLoop)) BinkNextFrame(m_hBink);
}

// ---- AVI movies ---------------------------------------------------------------------------------

RenderAviTexture_c::RenderAviTexture_c(File_c* file) {
  TakeFile(file);
  m_eFormat = D3DFMT_A8R8G8B8;
  m_bAlpha = 1;
  String256_c path;
  VideoPath(file, path);
  // Points into path, which has to outlive each use of name.
  const char* name = path.Get();
  HRESULT hr = AVIFileOpen(&m_pAviFile, name, OF_READ | OF_SHARE_DENY_WRITE, nullptr);
  if (hr != AVIERR_OK) RenderAviOpenFailed(name, hr);
  AVIFILEINFOA fileInfo{};
  hr = AVIFileInfo(m_pAviFile, &fileInfo, sizeof(fileInfo));
  if (hr != AVIERR_OK)
    FatalError("%s: AVIFileInfo() failed (code=%08x, msg=%s).", name, static_cast<uint32_t>(hr),
               RenderSystemErrorText(hr));
  m_iWidth = static_cast<int32_t>(fileInfo.dwWidth);
  m_iHeight = static_cast<int32_t>(fileInfo.dwHeight);
  AVIFileGetStream(m_pAviFile, &m_pStream, streamtypeVIDEO, 0);
  m_iFrameCount = static_cast<int32_t>(AVIStreamLength(m_pStream));
  AVISTREAMINFOA streamInfo{};
  hr = AVIStreamInfo(m_pStream, &streamInfo, sizeof(streamInfo));
  if (hr != AVIERR_OK)
    FatalError("%s: AVIStreamInfo() failed (code=%08x, msg=%s).", name, static_cast<uint32_t>(hr),
               RenderSystemErrorText(hr));
  // A movie without size, frames or rate is refused rather than divided by.
  if (m_iWidth <= 0 || m_iHeight <= 0 || m_iWidth > 16384 || m_iHeight > 16384 || m_iFrameCount <= 0 ||
      streamInfo.dwRate == 0 || streamInfo.dwScale == 0)
    FatalError("%s: file corrupt or format unrecognized.", name);
  // Frames per second are rate over scale: 30000 and 1001 give about 29.97.
  m_fFramesPerSecond = static_cast<float>(static_cast<double>(streamInfo.dwRate) / streamInfo.dwScale);
  // Asks the decoder for uncompressed 32-bit frames. The positive height means the rows come
  // bottom-up, which Update turns round.
  BITMAPINFOHEADER wanted{};
  wanted.biSize = sizeof(wanted);
  wanted.biWidth = m_iWidth;
  wanted.biHeight = m_iHeight;
  wanted.biPlanes = 1;
  wanted.biBitCount = 32;
  wanted.biCompression = BI_RGB;
  m_pFrames = AVIStreamGetFrameOpen(m_pStream, &wanted);
  if (!m_pFrames)
    FatalError(
        "%s: AVIStreamGetFrameOpen() failed (this means that system can't find matching decompressor).",
        name);
  m_iCurrentFrame = 0;
  DeviceFound();
}

// Closed in the reverse order of opening, as the frame decoder works on the stream and the stream
// belongs to the file.
RenderAviTexture_c::~RenderAviTexture_c() {
  if (m_pFrames) AVIStreamGetFrameClose(m_pFrames);
  if (m_pStream) AVIStreamRelease(m_pStream);
  if (m_pAviFile) AVIFileRelease(m_pAviFile);
}

void RenderAviTexture_c::Update(bool force) {
  if (!m_pFrames || !m_pSysTexture || !m_pTexture[0] || !m_pTexture[1]) return;
  double now = RenderGetTime();
  double elapsed = (now - m_dLastUpdate) * m_fFramesPerSecond;
  // Returns without touching m_dLastUpdate, so the time adds up over calls until a whole frame is
  // due.
  if (!force && elapsed < 1.0) return;
  // Late updates skip frames: 0.1 seconds at 25 a second is 2.5, so the movie moves on by 2.
  int64_t frame = DoubleToInt64(std::floor(elapsed)) + m_iCurrentFrame;
  if (m_bLoop) {
    // In a loop of 100 frames, 98 plus 5 gives 3. The remainder keeps the sign of a negative
    // number, so the count is added back then.
    frame %= m_iFrameCount;
    if (frame < 0) frame += m_iFrameCount;
  } else {
    // Without looping the position stays within the movie: 98 plus 5 of 100 frames ends at 99.
    frame = frame < 0 ? 0 : (frame > m_iFrameCount - 1 ? m_iFrameCount - 1 : frame);
  }
  m_dLastUpdate = now;
  m_iCurrentFrame = static_cast<int32_t>(frame);
  int iBuffer = TargetBuffer();
  const auto* dib = static_cast<const BITMAPINFOHEADER*>(AVIStreamGetFrame(m_pFrames, m_iCurrentFrame));
  // A frame the decoder cannot give leaves the picture as it was.
  if (!dib || dib->biBitCount != 32 || dib->biWidth != m_iWidth || dib->biHeight != m_iHeight) return;
  D3DLOCKED_RECT locked;
  // The whole level is locked with no flags, which marks all of it as changed; UpdateTexture
  // copies only changed parts.
  if (m_pSysTexture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return;
  // The pixels follow the header directly, since a 32-bit uncompressed picture has no colour
  // table.
  const uint8_t* pixels = reinterpret_cast<const uint8_t*>(dib) + dib->biSize;
  size_t rowBytes = static_cast<size_t>(m_iWidth) * 4;
  if (locked.Pitch >= static_cast<INT>(rowBytes)) {
    // Flips the picture: with a height of 240, texture row 0 gets source row 239.
    for (int y = 0; y < m_iHeight; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                  pixels + (m_iHeight - 1 - y) * rowBytes, rowBytes);
  }
  m_pSysTexture->UnlockRect(0);
  RENDER_DX(g_pD3DDevice->UpdateTexture(m_pSysTexture, m_pTexture[iBuffer]));
  // Reached only after the upload, so every early return above leaves the shown buffer in place.
  m_iCurrent = iBuffer;
}

// ---- The loader's makers ------------------------------------------------------------------------

namespace {
RenderTextureObject_c* MakeBinkTexture(File_c* file) {
  auto* texture = new RenderBinkTexture_c(file);
  if (texture->IsOpen()) return texture;
  // A file the movie calls cannot open gives no texture.
  texture->Release();
  return nullptr;
}

// Needs no check as for Bink: the constructor ends the program when the movie cannot be opened.
RenderTextureObject_c* MakeAviTexture(File_c* file) { return new RenderAviTexture_c(file); }
}  // namespace

void RenderVideoStartup() {
  // The library has to be started before any AVI call, so this precedes handing out the maker that
  // opens AVI files.
  AVIFileInit();
  RenderSetVideoTextureFactory(RENDER_VIDEO_BIK, MakeBinkTexture);
  RenderSetVideoTextureFactory(RENDER_VIDEO_AVI, MakeAviTexture);
  RenderSetVideoTextureFactory(RENDER_VIDEO_DDV, RenderCreateDDVTexture);
}

// The makers are removed first, so the loader cannot start an AVI movie once the library is let
// go.
void RenderVideoShutdown() {
  RenderSetVideoTextureFactory(RENDER_VIDEO_BIK, nullptr);
  RenderSetVideoTextureFactory(RENDER_VIDEO_AVI, nullptr);
  RenderSetVideoTextureFactory(RENDER_VIDEO_DDV, nullptr);
  AVIFileExit();
}
