// rmode_textures.h -- textures and render targets: files, pixels in memory, dynamic textures,
// targets and depth buffers (the device's own two among them), cube and volume textures, and
// off-screen system-memory surfaces.
//
// Every family is a render object that keeps what it needs to rebuild itself on a new device:
// file textures their File_c, memory textures a copy of their pixels, targets and dynamic
// textures their parameters. Constructors build the device part at once; DeviceLost leaves a
// shell and DeviceFound rebuilds it (nothing while it exists). Targets and depth buffers are
// restored before every other object (priority -1). Each texture has a small id unique among the
// living ones (1 to 2047; 0 means none was free). The layer remembers the texture bound on each
// of the 16 sampler stages, so binding it again costs nothing; a destroyed texture is unbound
// from every stage that holds it. Out of video memory, textures move to the managed pool for
// good (g_bRenderLowMem), while targets, which must live in the default pool, re-create the
// device once. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/rmode_objects.h"
#include "platform/d3d9/D3D9.h"

class File_c;

constexpr int RENDER_TEXTURE_IDS = 2048;
constexpr int RENDER_SAMPLER_STAGES = 16;
constexpr int RENDER_NAME_SIZE = 64;  // 63 characters

// What every texture shares.
class RenderTextureObject_c : public RenderObject_c {
 public:
  RenderTextureObject_c();
  // Gives the id back, unbinds the texture from every stage that holds it, and takes its name
  // out of the texture name cache.
  ~RenderTextureObject_c() override;

  // Sets MIPMAPLODBIAS and the texture on the stage, unless the stage holds this object already.
  virtual void Bind(DWORD stage);
  // Bytes of texture memory.
  virtual uint32_t GetSize();
  // The Direct3D texture, null while lost (and for targets without one).
  virtual IDirect3DBaseTexture9* GetBaseTexture() const = 0;

  int GetId() const { return m_iId; }
  File_c* GetFile() const { return m_pFile; }
  int GetWidth() const { return m_iWidth; }
  int GetHeight() const { return m_iHeight; }
  int GetDepth() const { return m_iDepth; }
  D3DFORMAT GetFormat() const { return m_eFormat; }
  int GetMipLevels() const { return m_iMipLevels; }
  int GetSkippedLevels() const { return m_iSkippedLevels; }
  uint32_t GetFileSize() const { return m_uFileSize; }
  float GetMipLodBias() const { return m_fMipLodBias; }
  int GetQualityGroup() const { return m_iQualityGroup; }
  int GetCutLow() const { return m_iCutLow; }
  bool HasAlpha() const { return m_bAlpha != 0; }
  // The name the texture is cached under (its file's name, or its own for a generated one).
  const char* GetCacheName() const;

 protected:
  // The shared size rule: the levels' texels times the format's bytes.
  uint32_t TextureBytes(int width, int height, int levels, D3DFORMAT format) const;
  // Sends the texture to the stage and records it; a null texture records nothing.
  void BindTexture(DWORD stage, IDirect3DBaseTexture9* texture);

  int32_t m_iId = 0;
  File_c* m_pFile = nullptr;
  float m_fMipLodBias = 0.0f;
  int32_t m_iWidth = 0;
  int32_t m_iHeight = 0;
  int32_t m_iDepth = 1;
  D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
  int32_t m_iMipLevels = 0;
  uint32_t m_uFileSize = 0;
  int32_t m_iSkippedLevels = 0;
  uint8_t m_bAlpha = 0;
  int32_t m_iQualityGroup = 3;
  int32_t m_iCutLow = 0;
  char m_szOwnName[RENDER_NAME_SIZE] = {};  // generated textures cached under a name of their own
};

// A two-dimensional texture from a file or from A8R8G8B8 pixels in memory.
class RenderTexture_c : public RenderTextureObject_c {
 public:
  // From a file: takes the texture list's record of the file's base name (or, for a name
  // starting "dxt_", of the name without it), waits for a usable device and builds itself.
  RenderTexture_c(File_c* file, D3DPOOL pool);
  // From memory: see RenderCreateTexture.
  RenderTexture_c(int width, int height, D3DFORMAT format, const uint32_t* pixels, D3DPOOL pool, DWORD filter,
                  int mipLevels);
  ~RenderTexture_c() override;

  void DeviceLost() override;
  void DeviceFound() override;
  IDirect3DBaseTexture9* GetBaseTexture() const override { return m_pTexture; }

  IDirect3DTexture9* GetTexture() const { return m_pTexture; }
  // The level-0 surface, fetched on first use (null while lost).
  IDirect3DSurface9* GetSurface();
  // The file's name, or "" for a texture without a file.
  const char* GetName() const;
  // The file's name without folder and extension, or "".
  void GetBaseName(char* out, int capacity) const;
  bool HasPixels() const { return m_pPixels != nullptr; }
  D3DPOOL GetPool() const { return m_ePool; }

 private:
  void FoundFromMemory();
  void FoundFromFile();
  // A texture made without pixels: created again empty, of the same size, levels and pool.
  void FoundEmpty();

  IDirect3DTexture9* m_pTexture = nullptr;
  IDirect3DSurface9* m_pSurface = nullptr;
  uint32_t* m_pPixels = nullptr;  // A8R8G8B8, width x height
  DWORD m_uFilter = 3;            // D3DX_FILTER_LINEAR
  D3DPOOL m_ePool = D3DPOOL_MANAGED;
};

// A texture the processor writes every frame: usage dynamic, default pool, rows at the level's
// own pitch.
class RenderDynamicTexture_c : public RenderTextureObject_c {
 public:
  RenderDynamicTexture_c(int width, int height, D3DFORMAT format, int mipLevels);
  ~RenderDynamicTexture_c() override;

  void DeviceLost() override;
  void DeviceFound() override;
  IDirect3DBaseTexture9* GetBaseTexture() const override { return m_pTexture; }

  // Locks the whole level (D3DLOCK_NOSYSLOCK) and returns its bits; the pitch goes to pitch
  // when given. Null while the device is away or another level is locked.
  virtual void* LockRect(int level, int* pitch = nullptr);
  virtual void UnlockRect();
  // Width x height of the level (0 for a level it does not have).
  virtual int GetLevelDesc(int level);

  IDirect3DTexture9* GetTexture() const { return m_pTexture; }
  int GetLockedLevel() const { return m_iLockedLevel; }

 private:
  IDirect3DTexture9* m_pTexture = nullptr;
  int32_t m_iLockedLevel = -1;
};

// A render target or depth buffer: of a fixed size, or following the screen by two scale factors.
class RenderTarget_c : public RenderTextureObject_c {
 public:
  RenderTarget_c();
  // A target made by RenderCreateRenderTarget or RenderCreateScreenRenderTarget.
  RenderTarget_c(int width, int height, float widthScale, float heightScale, D3DFORMAT format, DWORD usage,
                 bool multisampled);
  // Clears the current colour and depth targets when they are this object.
  ~RenderTarget_c() override;

  void DeviceLost() override;
  void DeviceFound() override;
  // Targets without a texture (the default buffers, a depth target off shading path 0) set no
  // texture and record nothing.
  void Bind(DWORD stage) override;
  IDirect3DBaseTexture9* GetBaseTexture() const override { return m_pTexture; }

  // The own render surface, else the level-0 (or depth) surface.
  IDirect3DSurface9* GetSurface() const { return m_pRenderSurface ? m_pRenderSurface : m_pSurface; }
  IDirect3DSurface9* GetRenderSurface() const { return m_pRenderSurface; }
  IDirect3DSurface9* GetFetchedSurface() const { return m_pSurface; }
  IDirect3DTexture9* GetTexture() const { return m_pTexture; }
  // Fetches the level-0 surface of the texture when the target has no own surface.
  void AcquireSurface();
  // Gives the fetched level-0 surface back.
  void ReleaseSurface();
  // Copies the own render surface into level 0 of the texture (linear filter); nothing without one.
  void ResolveToTexture();

  DWORD GetUsage() const { return m_uUsage; }
  bool IsDepth() const { return (m_uUsage & D3DUSAGE_DEPTHSTENCIL) != 0; }
  bool FollowsScreen() const { return m_fWidthScale > 0.0f; }

 protected:
  // Width, height and format from the surface's description; one level.
  void ReadSurfaceDesc();
  // Out of video memory while building: re-creates the device once (true when it did).
  bool RecoverFromLowMemory();

  IDirect3DTexture9* m_pTexture = nullptr;
  IDirect3DSurface9* m_pRenderSurface = nullptr;
  IDirect3DSurface9* m_pSurface = nullptr;
  DWORD m_uUsage = D3DUSAGE_RENDERTARGET;
  float m_fWidthScale = -1.0f;
  float m_fHeightScale = -1.0f;
  uint8_t m_bMultisampled = 0;
};

// The device's render target 0.
class RenderDefaultColorBuffer_c : public RenderTarget_c {
 public:
  RenderDefaultColorBuffer_c() { DeviceFound(); }
  void DeviceFound() override;
};

// The device's automatic depth-stencil surface.
class RenderDefaultZBuffer_c : public RenderTarget_c {
 public:
  RenderDefaultZBuffer_c() { DeviceFound(); }
  void DeviceFound() override;
};

// The depth buffer of the supersampled screen target: the mode's size times r_fsaa_h_sample and
// the smaller of the two sample factors.
class RenderZBufferFSAA_c : public RenderTarget_c {
 public:
  RenderZBufferFSAA_c() { DeviceFound(); }
  void DeviceFound() override;
};

// A cube texture from a file, or the generated normalization cube map.
class RenderCubeMap_c : public RenderTextureObject_c {
 public:
  explicit RenderCubeMap_c(File_c* file);
  // The generated normalization map of the edge (2 or more).
  explicit RenderCubeMap_c(int edge);
  ~RenderCubeMap_c() override;

  void DeviceLost() override;
  void DeviceFound() override;
  uint32_t GetSize() override;
  IDirect3DBaseTexture9* GetBaseTexture() const override { return m_pTexture; }

  IDirect3DCubeTexture9* GetTexture() const { return m_pTexture; }
  bool IsGenerated() const { return m_bGenerated != 0; }
  const char* GetName() const { return m_szName; }

 private:
  void Generate();

  IDirect3DCubeTexture9* m_pTexture = nullptr;
  uint8_t m_bGenerated = 0;
  char m_szName[RENDER_NAME_SIZE] = {};
};

// A volume texture from a file.
class RenderVolumeTexture_c : public RenderTextureObject_c {
 public:
  explicit RenderVolumeTexture_c(File_c* file);
  ~RenderVolumeTexture_c() override;

  void DeviceLost() override;
  void DeviceFound() override;
  uint32_t GetSize() override;
  IDirect3DBaseTexture9* GetBaseTexture() const override { return m_pTexture; }

  IDirect3DVolumeTexture9* GetTexture() const { return m_pTexture; }
  const char* GetName() const { return m_szName; }

 private:
  IDirect3DVolumeTexture9* m_pTexture = nullptr;
  char m_szName[RENDER_NAME_SIZE] = {};
};

// A plain system-memory surface (not a texture): render targets are read back through one.
class RenderOffscreenSurface_c : public RenderObject_c {
 public:
  RenderOffscreenSurface_c(int width, int height, D3DFORMAT format);
  ~RenderOffscreenSurface_c() override;

  void DeviceLost() override;
  void DeviceFound() override;

  IDirect3DSurface9* GetSurface() const { return m_pSurface; }
  int GetWidth() const { return m_iWidth; }
  int GetHeight() const { return m_iHeight; }
  D3DFORMAT GetFormat() const { return m_eFormat; }

 private:
  int32_t m_iWidth;
  int32_t m_iHeight;
  D3DFORMAT m_eFormat;
  IDirect3DSurface9* m_pSurface = nullptr;
};

// ---- Construction (one reference each, or null) -------------------------------------------------
// With pixels (A8R8G8B8) the object keeps a copy, lives in the managed pool whatever was asked,
// and is built once the device can be used; without, the texture is created at once in the pool
// (managed under g_bRenderLowMem). Formats other than A8R8G8B8 and X8R8G8B8 are converted.
RenderTexture_c* RenderCreateTexture(int width, int height, D3DFORMAT format, const uint32_t* pixels,
                                     D3DPOOL pool, DWORD filter, int mipLevels);
RenderDynamicTexture_c* RenderCreateDynamicTexture(int width, int height, D3DFORMAT format, int mipLevels);
RenderTarget_c* RenderCreateRenderTarget(int width, int height, D3DFORMAT format, bool depth, bool autoMips);
RenderTarget_c* RenderCreateScreenRenderTarget(float widthScale, float heightScale, D3DFORMAT format,
                                               bool multisampled);
RenderOffscreenSurface_c* RenderCreateOffscreenSurface(int width, int height, D3DFORMAT format);
// The shared normalization cube map: a "normalization-map.dds" of the media, else the one in the
// texture name cache, else a new generated one of the edge. Null for an edge below 2.
RenderCubeMap_c* RenderGetNormalizationMap(int edge);

// Made by RenderInit, dropped by the final release of all objects.
void RenderCreateDefaultBuffers();
// With a reference added; the caller releases it.
RenderTarget_c* RenderGetDefaultColorBuffer();
RenderTarget_c* RenderGetDefaultZBuffer();
RenderTarget_c* RenderGetFSAAZBuffer();
// The same without a reference, for the device layer's own use.
RenderTarget_c* RenderDefaultColorBufferObject();
RenderTarget_c* RenderDefaultZBufferObject();
// Drops the layer's reference of the supersampling depth buffer and forgets it.
void RenderDropFSAAZBuffer();

// Once set, buffers and textures that would go to the default pool go to the managed pool.
extern uint8_t g_bRenderLowMem;
// Set with g_bRenderLowMem and by a target's recovery; the video options read and clear it.
bool RenderGetLowMemNotice();
void RenderClearLowMemNotice();
void RenderSetLowMemNotice();
// Out of video memory in the default pool: the low-memory switch and the notice go on.
void RenderSetLowMemory();
// The pool a resource that may move goes to: the managed pool under g_bRenderLowMem.
D3DPOOL RenderMovablePool(D3DPOOL pool);

// The texture object last bound on the stage (null for none or a stage past 15).
RenderTextureObject_c* RenderGetBoundTexture(DWORD stage);
// Forgets the texture of every stage; after a device re-creation.
void RenderForgetTextureBindings();
// Forgets the texture of one stage (whoever set the stage's texture outside the table).
void RenderForgetTextureBinding(DWORD stage);
// Out of video memory while building a default-pool resource: unless a recovery runs already,
// re-creates the device once with the recovering flag set and sets the low-memory notice; true
// when it did (the re-creation has rebuilt every object).
bool RenderRecoverFromLowMemory();
// How many texture ids are in use.
int RenderGetTextureIdCount();
