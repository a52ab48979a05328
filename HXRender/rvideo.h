// rvideo.h -- video textures (movies and frame sequences that anything can bind) and AVI capture.
//
// Design: the texture loader makes a video texture by extension: ".bik" a RenderBinkTexture_c
// (the movie calls of platform/movie), ".avi" a RenderAviTexture_c (Video for Windows), ".ddv" a
// RenderDDVTexture_c (a text file listing frame textures under an "fps=" line). The two movie
// kinds share RenderVideoTexture_c: the decoder writes each new frame into the one of two
// dynamic textures that is not on screen and binding shows the other, so the device never waits
// on a texture in use. Frames advance when the texture is bound, and when it is created or its
// device objects are remade. A Bink movie paces itself by its own clock; an AVI movie and a frame
// sequence follow the render clock (RenderGetTime). The render module's update steps every live
// movie once per frame as well, so one not on screen keeps its pace. RenderAviWriter_c appends
// the back buffer to an AVI file once per frame. Lost device: the device textures go, the decoders
// keep their position; found again, the current frame is decoded into the new textures at once.
// Main thread only; the textures live as long as their references (the loader's cache hands them
// out).
#pragma once
#include <cstdint>
#include <vector>

#include "HXRender/rmode_textures.h"
#include "platform/movie/Bink.h"
#include "platform/vfw/Vfw.h"

class File_c;
class FileStored_c;

class RenderVideoTexture_c : public RenderTextureObject_c {
 public:
  RenderVideoTexture_c();
  // Releases the three textures and the staging buffer; the texture base releases the file.
  ~RenderVideoTexture_c() override;

  // Releases the system-memory and both dynamic textures.
  void DeviceLost() override;
  // Creates the missing textures, then decodes the frame of the moment into them.
  void DeviceFound() override;
  void Unload() override {}
  // Decodes when a frame is due, then shows the texture that holds the newest frame.
  void Bind(DWORD stage) override;
  IDirect3DBaseTexture9* GetBaseTexture() const override { return m_pTexture[m_iCurrent]; }

  virtual void SetLoop(bool on) { m_bLoop = on ? 1 : 0; }
  // True when the current frame is the last (frame count - 1).
  virtual bool IsAtEnd() const { return m_iCurrentFrame == m_iFrameCount - 1; }
  virtual void Pause(bool on) {}
  // Decodes the next frame when it is due, or at once when forced.
  virtual void Update(bool force) = 0;

  int GetCurrentFrame() const { return m_iCurrentFrame; }
  int GetFrameCount() const { return m_iFrameCount; }
  float GetFramesPerSecond() const { return m_fFramesPerSecond; }
  int GetCurrentBuffer() const { return m_iCurrent; }
  bool IsLooping() const { return m_bLoop != 0; }

 protected:
  // The movie's file, whose name the texture keeps as its own cache name: the file table may be
  // cleared while a movie plays (the file module stopping before the render module), and the
  // texture's release then reads no freed file record.
  void TakeFile(File_c* file);
  // The buffer the next frame goes to: the one not on screen.
  int TargetBuffer() const { return 1 - m_iCurrent < 0 ? 0 : (1 - m_iCurrent > 1 ? 1 : 1 - m_iCurrent); }

  IDirect3DTexture9* m_pTexture[2] = {nullptr, nullptr};
  IDirect3DTexture9* m_pSysTexture = nullptr;
  int32_t m_iCurrent = 0;
  double m_dLastUpdate = 0.0;
  uint8_t m_bLoop = 1;
  int32_t m_iCurrentFrame = 0;
  float m_fFramesPerSecond = 0.0f;
  int32_t m_iFrameCount = 0;

 private:
  friend void RenderVideoTexturesUpdate();
  // The list of live video textures, newest first.
  RenderVideoTexture_c* m_pNextLive = nullptr;
  RenderVideoTexture_c* m_pPrevLive = nullptr;
};

// Steps every live video texture as binding does: each decodes its next frame when one is due.
// The render module's update calls it once per frame.
void RenderVideoTexturesUpdate();

class RenderBinkTexture_c : public RenderVideoTexture_c {
 public:
  // Opens the file's movie through a stream of the file; without a movie the texture is not
  // usable (IsOpen false) and the loader gives none.
  explicit RenderBinkTexture_c(File_c* file);
  ~RenderBinkTexture_c() override;

  void Pause(bool on) override;
  void Update(bool force) override;
  bool IsOpen() const { return m_hBink != nullptr; }
  HBINK GetBink() const { return m_hBink; }

 private:
  HBINK m_hBink = nullptr;
  FileStored_c* m_pStream = nullptr;
  uint8_t* m_pStaging = nullptr;  // width x height x 4 bytes, made on first need
};

class RenderAviTexture_c : public RenderVideoTexture_c {
 public:
  // Every failure to open or describe the movie is fatal.
  explicit RenderAviTexture_c(File_c* file);
  ~RenderAviTexture_c() override;

  void Update(bool force) override;

 private:
  PAVIFILE m_pAviFile = nullptr;
  PAVISTREAM m_pStream = nullptr;
  PGETFRAME m_pFrames = nullptr;
};

// A frame sequence: ordinary textures shown in turn at the file's rate, always looping.
class RenderDDVTexture_c : public RenderTextureObject_c {
 public:
  RenderDDVTexture_c();
  ~RenderDDVTexture_c() override;

  void DeviceLost() override {}
  void DeviceFound() override {}
  // Releases every frame texture.
  void Unload() override;
  // Binds the frame of the moment: floor(render time x rate) modulo the frame count.
  void Bind(DWORD stage) override;
  uint32_t GetSize() override { return 0; }
  IDirect3DBaseTexture9* GetBaseTexture() const override;

  // Reads the frame list; true when at least one frame was loaded. The file is released.
  virtual bool LoadFile(File_c* file);
  const char* GetDescription() const { return "video texture, no real hw part"; }

  float GetFramesPerSecond() const { return m_fFramesPerSecond; }
  int GetFrameCount() const { return static_cast<int>(m_apFrames.size()); }
  RenderTextureObject_c* GetFrame(int index) const { return m_apFrames[index]; }
  // The frame Bind shows at the time.
  int FrameAt(double seconds) const;

 private:
  float m_fFramesPerSecond = 30.0f;
  std::vector<RenderTextureObject_c*> m_apFrames;  // one reference each
};

// What a frame-sequence file says, read within its length: the rate line's value (the last one
// counts; 0 when below 1 or absent) and the frame names (at most 255 characters each).
struct RenderDDVList_t {
  int32_t m_iFramesPerSecond = 0;
  bool m_bBadRate = false;  // a rate line whose value is below 1
  std::vector<std::vector<char>> m_aNames;
};
void RenderDDVParse(const uint8_t* text, uint32_t size, RenderDDVList_t* out);

// Ends the program with the message of a failed AVIFileOpen of the file (never returns).
[[noreturn]] void RenderAviOpenFailed(const char* name, HRESULT result);
// The system's text for a result code, in a buffer the next call overwrites.
const char* RenderSystemErrorText(HRESULT code);

// The loader's maker of a frame sequence: null (after releasing the object) without a frame.
RenderTextureObject_c* RenderCreateDDVTexture(File_c* file);
// Installs the loader's makers of the three video kinds and starts the AVI file library;
// RenderInit calls it, RenderVideoShutdown (from RenderShutdown) undoes it.
void RenderVideoStartup();
void RenderVideoShutdown();

// Records the back buffer into an AVI file, one frame per CaptureFrame; the file opens at the
// first frame. Codec 0 writes uncompressed frames ("DIB "), 1 to 8 go through the compressor of
// the codec's four-character code, and without one the writer stays silent.
class RenderAviWriter_c {
 public:
  RenderAviWriter_c(const char* fileName, uint32_t codec, uint32_t framesPerSecond, uint32_t quality,
                    uint32_t keyFrameInterval, uint32_t bitsPerSecond);
  virtual ~RenderAviWriter_c();
  RenderAviWriter_c(const RenderAviWriter_c&) = delete;
  RenderAviWriter_c& operator=(const RenderAviWriter_c&) = delete;

  void CaptureFrame();

  // For tests and the application: what the writer has.
  bool HasStream() const { return m_pStream != nullptr; }
  const RECT& GetCaptureRect() const { return m_rcCapture; }
  int GetCaptureWidth() const { return m_iCaptureWidth; }
  int GetCaptureHeight() const { return m_iCaptureHeight; }
  int GetRowSize() const { return m_iRowSize; }
  int GetFrameCounter() const { return m_iFrameCounter; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 private:
  struct CompressionRun_s;

  void Open();
  void Close();
  // Converts the capture surface's rows into the bottom-up 24-bit picture.
  bool ConvertSurface();
  bool StartCompression();
  void EndCompression();
  // The compressed frame: data, size and key-frame flag.
  bool Compress(void** data, LONG* size, bool* key);

  PAVIFILE m_pAviFile = nullptr;
  PAVISTREAM m_pStream = nullptr;
  int32_t m_iDisplayWidth = 0;
  int32_t m_iDisplayHeight = 0;
  RenderOffscreenSurface_c* m_pSurface = nullptr;
  RECT m_rcCapture{};
  HIC m_hCompressor = nullptr;
  int32_t m_iFrameCounter = 0;
  int32_t m_iCaptureWidth = 0;
  int32_t m_iCaptureHeight = 0;
  int32_t m_iRowSize = 0;
  BITMAPINFOHEADER m_InputFormat{};
  uint8_t* m_pPicture = nullptr;
  uint8_t* m_pStreamFormat = nullptr;
  LONG m_lStreamFormatSize = 0;
  CompressionRun_s* m_pRun = nullptr;
  int32_t m_iMicroSecPerFrame = 0;
  uint32_t m_uFramesPerSecond = 0;
  uint32_t m_uQuality = 0;
  uint32_t m_uKeyFrameInterval = 0;
  uint32_t m_uDataRate = 0;  // bytes per second
  uint32_t m_uCodec = 0;
  char m_szFileName[256] = {};
  // Where in the back buffer the capture rectangle starts.
  int32_t m_iSourceX = 0;
  int32_t m_iSourceY = 0;
};
