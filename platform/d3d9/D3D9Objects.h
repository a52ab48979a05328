// D3D9Objects.h -- the stand-in's resource objects: surfaces, textures, buffers, shaders, declarations,
// queries.
//
// Each object holds one reference on its device and keeps what both backends need: its
// description, the bytes of lockable memory, and the backend's own object names. Surfaces of a
// texture share the texture's reference count, as in Direct3D. Private to the platform layer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

class D3D9Device_c;
class D3D9TextureCore_c;

// What the device knows of each of its objects: it drops their backend parts when it goes first.
class D3D9ObjectBase_c {
 public:
  virtual ~D3D9ObjectBase_c() = default;
  // Frees the backend's part of the object; the object stays, without a device.
  virtual void ReleaseBackend() = 0;
  // The device goes first: free the backend part and forget the device.
  virtual void Orphan() {
    ReleaseBackend();
    m_pDevice = nullptr;
  }
  D3D9Device_c* m_pDevice = nullptr;
  D3D9ObjectBase_c* m_pNextObject = nullptr;
  D3D9ObjectBase_c* m_pPrevObject = nullptr;
};

// Reference counting and the device reference of every object.
// How an object hangs on its device: an application's object holds a device reference; the
// device's own objects (back buffer, declarations of fixed-function formats) do not; the levels
// of a texture belong to the texture alone.
enum D3D9Ownership_e { D3D9OWNED_BY_APPLICATION, D3D9OWNED_BY_DEVICE, D3D9OWNED_BY_CONTAINER };

template <class Interface>
class D3D9Com_T : public Interface, public D3D9ObjectBase_c {
 public:
  explicit D3D9Com_T(D3D9Device_c* device, D3D9Ownership_e ownership = D3D9OWNED_BY_APPLICATION);
  D3D9Com_T(const D3D9Com_T&) = delete;
  D3D9Com_T& operator=(const D3D9Com_T&) = delete;
  ULONG AddRef() override { return ++m_uRefCount; }
  ULONG Release() override {
    ULONG count = --m_uRefCount;
    if (count == 0) delete this;
    return count;
  }
  HRESULT GetDevice(IDirect3DDevice9** device);
  D3D9Device_c* Device() const { return m_pDevice; }
  ULONG RefCount() const { return m_uRefCount; }
  void ReleaseBackend() override {}

 protected:
  ~D3D9Com_T() override;
  ULONG m_uRefCount = 1;
  D3D9Ownership_e m_eOwnership;
};

// A lockable block: a level of a texture, a surface or a buffer.
struct D3D9Lock_t {
  bool bLocked = false;
  DWORD uFlags = 0;
  RECT rect = {};  // locked rectangle; for boxes the front and back are in box
  D3DBOX box = {};
  UINT uOffset = 0, uSize = 0;  // buffers
};

class D3D9Surface_c : public D3D9Com_T<IDirect3DSurface9> {
 public:
  D3D9Surface_c(D3D9Device_c* device, const D3DSURFACE_DESC& desc, bool lockable,
                D3D9Ownership_e ownership = D3D9OWNED_BY_APPLICATION);
  // A level (and face) of a texture; shares the texture's count.
  D3D9Surface_c(D3D9Device_c* device, D3D9TextureCore_c* texture, IDirect3DBaseTexture9* container,
                const D3DSURFACE_DESC& desc, UINT level, UINT face);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  // The surface's bytes, allocated (zeroed) on first use.
  uint8_t* Bytes();
  bool HasBytes() const { return !m_Bytes.empty(); }
  UINT Pitch() const;

  D3DSURFACE_DESC m_Desc;
  D3D9TextureCore_c* m_pTexture = nullptr;  // owner when a level of a texture
  IDirect3DBaseTexture9* m_pContainer = nullptr;
  UINT m_uLevel = 0, m_uFace = 0;
  bool m_bLockable = false;
  bool m_bBackBuffer = false;
  D3D9Lock_t m_Lock;
  std::vector<uint8_t> m_Bytes;
  uint64_t m_uVideoBytes = 0;
  uint32_t m_uGLRenderbuffer = 0;  // a stand-alone target or depth surface
  uint32_t m_uGLTexture = 0;       // a back buffer or front copy kept as a texture
  void ReleaseBackend() override;
  // Deletes a level surface with its texture.
  void DeleteLevel() { delete this; }

 private:
  ~D3D9Surface_c() override;
};

// What every texture kind shares; the levels of 2D and cube textures are surfaces.
class D3D9TextureCore_c {
 public:
  virtual ~D3D9TextureCore_c() = default;
  D3DRESOURCETYPE m_eType = D3DRTYPE_TEXTURE;
  D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
  DWORD m_uUsage = 0;
  D3DPOOL m_ePool = D3DPOOL_MANAGED;
  UINT m_uWidth = 0, m_uHeight = 0, m_uDepth = 1, m_uLevels = 1;
  UINT m_uFaces = 1;
  D3DTEXTUREFILTERTYPE m_eAutoGenFilter = D3DTEXF_LINEAR;
  DWORD m_uLOD = 0;
  bool m_bMipsDirty = false;
  uint64_t m_uVideoBytes = 0;
  uint32_t m_uGLTexture = 0;
  std::vector<D3D9Surface_c*> m_Surfaces;  // face * levels + level (2D and cube)
  // Volume levels: bytes and lock state per level.
  std::vector<std::vector<uint8_t>> m_VolumeBytes;
  std::vector<D3D9Lock_t> m_VolumeLocks;

  D3D9Surface_c* Surface(UINT face, UINT level) const {
    return face < m_uFaces && level < m_uLevels ? m_Surfaces[face * m_uLevels + level] : nullptr;
  }
  IDirect3DBaseTexture9* m_pInterface = nullptr;
};

D3D9TextureCore_c* D3D9GetTextureCore(IDirect3DBaseTexture9* texture);

class D3D9Texture_c : public D3D9Com_T<IDirect3DTexture9>, public D3D9TextureCore_c {
 public:
  explicit D3D9Texture_c(D3D9Device_c* device);
  void ReleaseBackend() override;
  void Orphan() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  DWORD SetLOD(DWORD lod) override;
  DWORD GetLOD() override { return m_uLOD; }
  DWORD GetLevelCount() override { return m_uLevels; }
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return m_eAutoGenFilter; }
  void GenerateMipSubLevels() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  HRESULT AddDirtyRect(const RECT*) override { return D3D_OK; }

 private:
  ~D3D9Texture_c() override;
};

class D3D9CubeTexture_c : public D3D9Com_T<IDirect3DCubeTexture9>, public D3D9TextureCore_c {
 public:
  explicit D3D9CubeTexture_c(D3D9Device_c* device);
  void ReleaseBackend() override;
  void Orphan() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  DWORD SetLOD(DWORD lod) override;
  DWORD GetLOD() override { return m_uLOD; }
  DWORD GetLevelCount() override { return m_uLevels; }
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return m_eAutoGenFilter; }
  void GenerateMipSubLevels() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                   DWORD flags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;

 private:
  ~D3D9CubeTexture_c() override;
};

class D3D9VolumeTexture_c : public D3D9Com_T<IDirect3DVolumeTexture9>, public D3D9TextureCore_c {
 public:
  explicit D3D9VolumeTexture_c(D3D9Device_c* device);
  void ReleaseBackend() override;
  void Orphan() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VOLUMETEXTURE; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  DWORD SetLOD(DWORD lod) override;
  DWORD GetLOD() override { return m_uLOD; }
  DWORD GetLevelCount() override { return m_uLevels; }
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return m_eAutoGenFilter; }
  void GenerateMipSubLevels() override {}
  HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) override;
  HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) override;
  HRESULT UnlockBox(UINT level) override;

 private:
  ~D3D9VolumeTexture_c() override;
};

// Vertex and index buffers keep all their bytes; the GL backend mirrors them in a buffer object.
struct D3D9BufferCore_t {
  bool bIndex = false;
  DWORD uUsage = 0;
  D3DPOOL ePool = D3DPOOL_DEFAULT;
  DWORD uFVF = 0;
  D3DFORMAT eFormat = D3DFMT_VERTEXDATA;
  std::vector<uint8_t> bytes;
  D3D9Lock_t lock;
  uint64_t uVideoBytes = 0;
  uint32_t uGLBuffer = 0;
};

class D3D9VertexBuffer_c : public D3D9Com_T<IDirect3DVertexBuffer9> {
 public:
  explicit D3D9VertexBuffer_c(D3D9Device_c* device) : D3D9Com_T(device) {}
  void ReleaseBackend() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
  D3D9BufferCore_t m_Core;

 private:
  ~D3D9VertexBuffer_c() override;
};

class D3D9IndexBuffer_c : public D3D9Com_T<IDirect3DIndexBuffer9> {
 public:
  explicit D3D9IndexBuffer_c(D3D9Device_c* device) : D3D9Com_T(device) {}
  void ReleaseBackend() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  DWORD SetPriority(DWORD) override { return 0; }
  DWORD GetPriority() override { return 0; }
  void PreLoad() override {}
  HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
  D3D9BufferCore_t m_Core;

 private:
  ~D3D9IndexBuffer_c() override;
};

// A shader: its checked token stream and the GLSL source of its comment block.
struct D3D9ShaderCore_t {
  bool bPixel = false;
  DWORD uVersion = 0;
  std::vector<DWORD> tokens;
  std::string source;
  uint32_t uGLProgram = 0;  // owned by the process-wide program cache
  bool bCompileTried = false;
  bool bCompiled = false;
  std::string log;
  // Vertex inputs of a compiled vertex program: attribute location, usage and usage index.
  struct Input_t {
    int iLocation;
    BYTE uUsage, uUsageIndex;
  };
  std::vector<Input_t> inputs;
};

class D3D9VertexShader_c : public D3D9Com_T<IDirect3DVertexShader9> {
 public:
  explicit D3D9VertexShader_c(D3D9Device_c* device) : D3D9Com_T(device) {}
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  HRESULT GetFunction(void* data, UINT* size) override;
  D3D9ShaderCore_t m_Core;

 private:
  ~D3D9VertexShader_c() override = default;
};

class D3D9PixelShader_c : public D3D9Com_T<IDirect3DPixelShader9> {
 public:
  explicit D3D9PixelShader_c(D3D9Device_c* device) : D3D9Com_T(device) {}
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  HRESULT GetFunction(void* data, UINT* size) override;
  D3D9ShaderCore_t m_Core;

 private:
  ~D3D9PixelShader_c() override = default;
};

class D3D9VertexDeclaration_c : public D3D9Com_T<IDirect3DVertexDeclaration9> {
 public:
  explicit D3D9VertexDeclaration_c(D3D9Device_c* device, D3D9Ownership_e ownership = D3D9OWNED_BY_APPLICATION)
      : D3D9Com_T(device, ownership) {}
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
  std::vector<D3DVERTEXELEMENT9> m_Elements;  // with the end element
  DWORD m_uFVF = 0;                           // the format it was made for, 0 for an application one

 private:
  ~D3D9VertexDeclaration_c() override = default;
};

class D3D9Query_c : public D3D9Com_T<IDirect3DQuery9> {
 public:
  D3D9Query_c(D3D9Device_c* device, D3DQUERYTYPE type) : D3D9Com_T(device), m_eType(type) {}
  void ReleaseBackend() override;
  HRESULT GetDevice(IDirect3DDevice9** device) override { return D3D9Com_T::GetDevice(device); }
  D3DQUERYTYPE GetType() override { return m_eType; }
  DWORD GetDataSize() override;
  HRESULT Issue(DWORD flags) override;
  HRESULT GetData(void* data, DWORD size, DWORD flags) override;
  D3DQUERYTYPE m_eType;
  bool m_bIssued = false;
  int m_iPendingPolls = 0;  // null backend
  void* m_pGLSync = nullptr;
  uint32_t m_uGLQuery = 0;
  DWORD m_uResult = 0;  // samples passed, for occlusion queries

 private:
  ~D3D9Query_c() override;
};
