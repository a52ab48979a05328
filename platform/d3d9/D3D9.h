// D3D9.h -- the Direct3D 9 interfaces of the stand-in: the Direct3D object, the device and its resources.
//
// The engine talks to these exactly as to Direct3D 9: COM-style reference counts (the creator holds
// the first reference; every resource holds one on its device), result codes instead of
// exceptions, row-vector matrices, a depth range of 0..1, the top-left pixel as origin and pixel
// centres on integer coordinates. Two backends sit behind them (see D3D9Control.h): a null device
// that keeps every state, resource and call in memory for tests, and an OpenGL 4.5 core device.
// Everything runs on the thread that created the device.
//
// Shader objects take the token-stream form of the engine: a version token, comment blocks
// (0x0000FFFE with the length in dwords in the upper bits), one of which carries the tag "GLSL"
// followed by GLSL 4.50 source written in Direct3D's register conventions, and the end token
// 0x0000FFFF. CreateVertexShader and CreatePixelShader take the stream's length in dwords as an
// optional last argument; a stream whose frame does not fit that length is refused with
// D3DERR_INVALIDCALL without reading past it.
#pragma once
#include "platform/d3d9/D3D9Caps.h"
#include "platform/d3d9/D3D9Types.h"

// The default of the shader creators' last argument: it says that no length was given, so calls in
// Direct3D's own two-argument form compile unchanged.
#define D3D9_TOKENCOUNT_UNKNOWN 0u

class IDirect3DDevice9;

// The counting base of every interface here. It has no QueryInterface and adds a virtual
// destructor, so its vtable is not laid out as COM's: callers must be compiled against this
// header.
class IUnknown {
 public:
  virtual ULONG AddRef() = 0;
  // Returns the count that is left. At 0 the caller must treat the object as gone and drop its
  // pointer.
  virtual ULONG Release() = 0;

 protected:
  // Protected, so that deleting through an interface pointer does not compile and holders have to
  // go through Release.
  virtual ~IUnknown() = default;
};

class IDirect3DResource9 : public IUnknown {
 public:
  // Like the other getters that hand out an interface, this adds a reference which the caller has
  // to release; forgetting it keeps the device alive.
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  virtual D3DRESOURCETYPE GetType() = 0;
  // Returns the priority that was set before. It matters to managed resources, where it weighs
  // which ones leave video memory first.
  virtual DWORD SetPriority(DWORD priority) = 0;
  virtual DWORD GetPriority() = 0;
  virtual void PreLoad() = 0;
};

class IDirect3DSurface9 : public IDirect3DResource9 {
 public:
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // Rows lie Pitch bytes apart, which may be more than the width times the pixel size: a row of
  // 100 four-byte pixels fills 400 bytes, but the next may start later. A null rect locks the
  // whole surface, and the pointer is good only until UnlockRect.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
 public:
  // Names the most detailed level that may be used, 0 being the full size, and returns the one set
  // before. It applies to managed textures.
  virtual DWORD SetLOD(DWORD lod) = 0;
  virtual DWORD GetLOD() = 0;
  virtual DWORD GetLevelCount() = 0;
  virtual HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) = 0;
  virtual D3DTEXTUREFILTERTYPE GetAutoGenFilterType() = 0;
  // Rebuilds the lower levels from the top one, with the filter set by SetAutoGenFilterType, for
  // textures created with automatic mipmap generation.
  virtual void GenerateMipSubLevels() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
 public:
  // Each level halves the one above it, never going below 1: for a 256 by 64 texture, level 3 is
  // 32 by 8 and level 7 is 2 by 1.
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  // The surface is the level itself and not a copy, so drawing or writing to it changes the
  // texture. It comes with a reference to release.
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
  // Widens the region that the next upload or UpdateTexture copies; null marks the whole texture.
  // It is needed after writes that were locked with D3DLOCK_NO_DIRTY_UPDATE.
  virtual HRESULT AddDirtyRect(const RECT* rect) = 0;
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
 public:
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) = 0;
  // Face and level together name what is locked, so UnlockRect must be given the same pair.
  virtual HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                           DWORD flags) = 0;
  virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) = 0;
};

class IDirect3DVolumeTexture9 : public IDirect3DBaseTexture9 {
 public:
  virtual HRESULT GetLevelDesc(UINT level, D3DVOLUME_DESC* desc) = 0;
  // Two pitches apply: the texel at x, y, z lies at z times SlicePitch plus y times RowPitch plus
  // x times the texel size, counted from the locked pointer.
  virtual HRESULT LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags) = 0;
  virtual HRESULT UnlockBox(UINT level) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
 public:
  // Offset and size are in bytes, and both 0 lock the whole buffer. The pointer returned already
  // includes the offset. On dynamic buffers D3DLOCK_DISCARD gives up the old contents, while
  // D3DLOCK_NOOVERWRITE promises to leave alone what pending draws still read.
  virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer9 : public IDirect3DResource9 {
 public:
  virtual HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

// Shaders, declarations and queries derive from IUnknown and not from the resource interface, so
// they have no priority and no PreLoad.
class IDirect3DVertexShader9 : public IUnknown {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  // The token stream as created; with null data only its size in bytes.
  virtual HRESULT GetFunction(void* data, UINT* sizeInBytes) = 0;
};

class IDirect3DPixelShader9 : public IUnknown {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  virtual HRESULT GetFunction(void* data, UINT* sizeInBytes) = 0;
};

class IDirect3DVertexDeclaration9 : public IUnknown {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  // The elements including the end element; with null elements only their count.
  virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) = 0;
};

class IDirect3DQuery9 : public IUnknown {
 public:
  virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
  virtual D3DQUERYTYPE GetType() = 0;
  virtual DWORD GetDataSize() = 0;
  // D3DISSUE_BEGIN opens a measured span and D3DISSUE_END closes it; an event query takes the end
  // alone. Results are asked for after the end, and a loop that polls GetData should pass
  // D3DGETDATA_FLUSH so that the queued commands get sent.
  virtual HRESULT Issue(DWORD flags) = 0;
  // D3D_OK with the result, S_FALSE while the graphics card has not got there yet.
  virtual HRESULT GetData(void* data, DWORD size, DWORD flags) = 0;
};

class IDirect3D9 : public IUnknown {
 public:
  virtual UINT GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) = 0;
  virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
  // Mode runs from 0 to GetAdapterModeCount minus 1 for the same format.
  virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                    D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
  // On success qualityLevels receives a count, so the quality passed at creation runs from 0 to
  // that count minus 1.
  virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                             BOOL windowed, D3DMULTISAMPLE_TYPE samples,
                                             DWORD* qualityLevels) = 0;
  virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
  // The parameters are read and written: a windowed device given a back buffer width or height of
  // 0 takes the window's and stores it there.
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) = 0;
};

class IDirect3DDevice9 : public IUnknown {
 public:
  // Tells whether the device can draw: D3D_OK, D3DERR_DEVICELOST while it cannot be restored, or
  // D3DERR_DEVICENOTRESET once it could be.
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  virtual HRESULT EvictManagedResources() = 0;
  virtual HRESULT GetDirect3D(IDirect3D9** direct3D) = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
  virtual HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) = 0;
  // The engine never resets a device in place; the stand-in refuses it.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
  // Belongs after EndScene, not inside a scene. Unless the swap effect is a copying one, the back
  // buffer's contents must not be relied on afterwards.
  virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                          const RGNDATA* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface9** surface) = 0;
  virtual void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) = 0;
  virtual void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) = 0;

  // Levels 0 asks for the whole chain down to 1 by 1, which makes 9 levels for 256 by 256; 1 gives
  // the top level alone.
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) = 0;
  virtual HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                      D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                      HANDLE* shared) = 0;
  virtual HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DCubeTexture9** texture, HANDLE* shared) = 0;
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** buffer, HANDLE* shared) = 0;
  // The length is in bytes, not indices: 300 indices of 16 bits need 600.
  virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer9** buffer, HANDLE* shared) = 0;
  virtual HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                     DWORD quality, BOOL lockable, IDirect3DSurface9** surface,
                                     HANDLE* shared) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE samples, DWORD quality, BOOL discard,
                                            IDirect3DSurface9** surface, HANDLE* shared) = 0;
  virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                              IDirect3DSurface9** surface, HANDLE* shared) = 0;
  // Copies from a system-memory surface to a default-pool one of the same format, without scaling;
  // destPoint places the upper left corner.
  virtual HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                const POINT* destPoint) = 0;
  virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) = 0;
  // The way to read rendered pixels back: dest is a system-memory surface of the target's size and
  // format. The call waits for the graphics card to finish, so it is costly within a frame.
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) = 0;
  virtual HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) = 0;
  virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                              const RECT* destRect, D3DTEXTUREFILTERTYPE filter) = 0;
  virtual HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) = 0;

  // Setting index 0 also resets the viewport to the whole new target, so a smaller viewport has to
  // be set after it. Null switches off a higher index but is not accepted for 0.
  virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
  virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;
  virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // Count 0 with null rects clears the whole viewport, not the whole target. Flags choose which of
  // colour, depth and stencil are touched.
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;
  // With row vectors a position is multiplied by world, then view, then projection, so combined
  // matrices are built in that order from left to right.
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
  // Every value travels as a DWORD. States that hold a float take its bits, not a converted
  // number: 1.0f is passed as 0x3F800000.
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  // Null empties the stage. A bound texture is kept alive by the device, so it is not freed until
  // it is unbound, even if its owner has released it.
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
  virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) = 0;
  virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
  // Has an effect only while the render state D3DRS_SCISSORTESTENABLE is on.
  virtual HRESULT SetScissorRect(const RECT* rect) = 0;
  virtual HRESULT GetScissorRect(RECT* rect) = 0;

  // Counts primitives, not vertices: 10 triangles read 30 vertices as a list but 12 as a strip.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
  // baseVertex is added to each index, so index 5 with base 100 reads vertex 105. minIndex and
  // numVertices describe the range of indices used, before the base is added.
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                       UINT startIndex, UINT primitiveCount) = 0;
  // The vertices are taken from the caller's memory during the call, which may then be reused.
  // Stream 0 is left unset, so a later buffered draw must set its source again; the indexed form
  // clears the index buffer too.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                  UINT stride) = 0;
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                         UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                         const void* vertices, UINT stride) = 0;

  // The array carries no count: it must finish with the D3DDECL_END element.
  virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                          IDirect3DVertexDeclaration9** declaration) = 0;
  virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
  virtual HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) = 0;
  // An FVF code and a vertex declaration describe the same thing, so the one set last replaces the
  // other.
  virtual HRESULT SetFVF(DWORD fvf) = 0;
  virtual HRESULT GetFVF(DWORD* fvf) = 0;
  virtual HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader,
                                     UINT tokenCount = D3D9_TOKENCOUNT_UNKNOWN) = 0;
  // Null goes back to the fixed-function pipeline, where the matrices of SetTransform apply.
  virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
  virtual HRESULT GetVertexShader(IDirect3DVertexShader9** shader) = 0;
  // Start and count are in registers of four floats: start 10 with count 4 reads 16 floats and
  // fills c10 to c13, enough for one matrix.
  virtual HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) = 0;
  virtual HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT count) = 0;
  // Offset and stride are in bytes, and the stride must match the vertex layout in use.
  virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) = 0;
  virtual HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset,
                                  UINT* stride) = 0;
  virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
  virtual HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) = 0;
  virtual HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader,
                                    UINT tokenCount = D3D9_TOKENCOUNT_UNKNOWN) = 0;
  virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
  virtual HRESULT GetPixelShader(IDirect3DPixelShader9** shader) = 0;
  // Pixel shader constants are a separate set of registers, so a value both shaders need has to be
  // set twice.
  virtual HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) = 0;
  virtual HRESULT GetPixelShaderConstantF(UINT start, float* data, UINT count) = 0;
  // A null query creates nothing and just tells by the result whether the type is supported.
  virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) = 0;
};

using LPDIRECT3D9 = IDirect3D9*;
using LPDIRECT3DDEVICE9 = IDirect3DDevice9*;
using LPDIRECT3DTEXTURE9 = IDirect3DTexture9*;
using LPDIRECT3DSURFACE9 = IDirect3DSurface9*;
using LPDIRECT3DCUBETEXTURE9 = IDirect3DCubeTexture9*;
using LPDIRECT3DVOLUMETEXTURE9 = IDirect3DVolumeTexture9*;
using LPDIRECT3DVERTEXBUFFER9 = IDirect3DVertexBuffer9*;
using LPDIRECT3DINDEXBUFFER9 = IDirect3DIndexBuffer9*;
using LPDIRECT3DVERTEXSHADER9 = IDirect3DVertexShader9*;
using LPDIRECT3DPIXELSHADER9 = IDirect3DPixelShader9*;
using LPDIRECT3DVERTEXDECLARATION9 = IDirect3DVertexDeclaration9*;
using LPDIRECT3DQUERY9 = IDirect3DQuery9*;
using LPDIRECT3DBASETEXTURE9 = IDirect3DBaseTexture9*;

// Creates the Direct3D object of the backend chosen with D3D9SetBackend; null for a wrong SDK version
// or when the backend cannot start (or a test told it to fail).
IDirect3D9* Direct3DCreate9(UINT sdkVersion);
