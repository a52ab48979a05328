// D3D9Device.h -- the stand-in's device: checks every call, keeps every state, owns the objects.
//
// One class serves both backends: it validates arguments as Direct3D 9 does, records the state
// that tests read back (State(), the recording of D3D9Control.h), accounts default-pool memory,
// plays device loss, and hands pixel work to its backend. Private to the platform layer and tests.
#pragma once
#include <functional>
#include <map>
#include <memory>

#include "platform/d3d9/D3D9Backend.h"
#include "platform/d3d9/D3D9Control.h"

class D3D9Direct3D_c;

#define D3D9_VERTEX_CONSTANTS 1024
#define D3D9_PIXEL_CONSTANTS 224

struct D3D9Stream_t {
  IDirect3DVertexBuffer9* pBuffer;
  UINT uOffset, uStride;
};

struct D3D9DeviceState_t {
  DWORD aRenderStates[D3D9_RENDERSTATE_COUNT];
  DWORD aStageStates[D3D9_MAX_STAGES][D3D9_STAGESTATE_COUNT];
  DWORD aSamplerStates[D3D9_MAX_SAMPLERS][D3D9_SAMPLERSTATE_COUNT];
  IDirect3DBaseTexture9* apTextures[D3D9_MAX_SAMPLERS];
  D3D9Stream_t aStreams[D3D9_MAX_STREAMS];
  IDirect3DIndexBuffer9* pIndices;
  IDirect3DVertexDeclaration9* pDeclaration;
  DWORD uFVF;
  IDirect3DVertexShader9* pVertexShader;
  IDirect3DPixelShader9* pPixelShader;
  float aVertexConstants[D3D9_VERTEX_CONSTANTS][4];
  float aPixelConstants[D3D9_PIXEL_CONSTANTS][4];
  D3DMATRIX mView, mProjection, mWorld;
  D3DMATRIX aTextureMatrices[D3D9_FIXED_STAGES];
  D3DVIEWPORT9 viewport;
  RECT scissor;
  IDirect3DSurface9* pRenderTarget;
  IDirect3DSurface9* pDepthStencil;
  bool bInScene;
  D3DGAMMARAMP gammaRamp;
};

// Parts of the state changed since the backend last looked.
enum D3D9Dirty_e : uint32_t {
  D3D9DIRTY_RENDERSTATES = 1u << 0,
  D3D9DIRTY_STAGES = 1u << 1,
  D3D9DIRTY_SAMPLERS = 1u << 2,
  D3D9DIRTY_TEXTURES = 1u << 3,
  D3D9DIRTY_STREAMS = 1u << 4,
  D3D9DIRTY_SHADERS = 1u << 5,
  D3D9DIRTY_VSCONSTANTS = 1u << 6,
  D3D9DIRTY_PSCONSTANTS = 1u << 7,
  D3D9DIRTY_TRANSFORMS = 1u << 8,
  D3D9DIRTY_VIEWPORT = 1u << 9,
  D3D9DIRTY_TARGETS = 1u << 10,
  D3D9DIRTY_ALL = 0xFFFFFFFFu
};

class D3D9Device_c : public IDirect3DDevice9 {
 public:
  D3D9Device_c(D3D9Direct3D_c* direct3D, std::unique_ptr<D3D9Backend_i> backend, bool nullBackend,
               const D3DPRESENT_PARAMETERS& parameters, const D3DDEVICE_CREATION_PARAMETERS& creation,
               const D3DCAPS9& caps, const D3DDISPLAYMODE& displayMode);
  // Makes the back buffer, front copy and depth buffer and starts the backend.
  HRESULT Init();

  ULONG AddRef() override { return ++m_uRefCount; }
  ULONG Release() override;

  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT EvictManagedResources() override { return D3D_OK; }
  HRESULT GetDirect3D(IDirect3D9** direct3D) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const RGNDATA* dirtyRegion) override;
  HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DCubeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
  HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                             DWORD quality, BOOL lockable, IDirect3DSurface9** surface,
                             HANDLE* shared) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE samples,
                                    DWORD quality, BOOL discard, IDirect3DSurface9** surface,
                                    HANDLE* shared) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, HANDLE* shared) override;
  HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const POINT* destPoint) override;
  HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override;
  HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) override;
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                      const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
  HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;

  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT SetScissorRect(const RECT* rect) override;
  HRESULT GetScissorRect(RECT* rect) override;

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                               UINT startIndex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                          UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                 UINT stride) override;

  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;
  HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader,
                             UINT tokenCount) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT GetVertexShader(IDirect3DVertexShader9** shader) override;
  HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
  HRESULT GetVertexShaderConstantF(UINT start, float* data, UINT count) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
  HRESULT GetIndices(IDirect3DIndexBuffer9** buffer) override;
  HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader, UINT tokenCount) override;
  HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
  HRESULT GetPixelShader(IDirect3DPixelShader9** shader) override;
  HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
  HRESULT GetPixelShaderConstantF(UINT start, float* data, UINT count) override;
  HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

  // ---- For the objects, the backends and tests ----
  const D3D9DeviceState_t& State() const { return m_State; }
  D3D9Recording_c& Recording() { return m_Recording; }
  D3D9Backend_i& Backend() { return *m_pBackend; }
  bool IsNull() const { return m_bNull; }
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return m_Parameters; }
  const D3DCAPS9& Caps() const { return m_Caps; }
  D3D9Surface_c* BackBuffer() const { return m_pBackBuffer; }
  D3D9Surface_c* FrontCopy() const { return m_pFrontCopy; }
  D3D9Surface_c* AutoDepthStencil() const { return m_pAutoDepth; }
  bool IsLost() const { return m_iLostPolls != kNotLost; }
  bool IsDestroying() const { return m_bDestroying; }
  HWND Window() const;

  // Default-pool memory: D3DERR_OUTOFVIDEOMEMORY when the budget is spent.
  HRESULT ReserveVideoMemory(uint64_t bytes);
  void FreeVideoMemory(uint64_t bytes);
  uint64_t VideoMemoryUsed() const { return m_uVideoUsed; }

  void Lose(int lostPolls);
  void LoseAtPresent(int lostPolls);

  void RegisterObject(D3D9ObjectBase_c* object);
  void UnregisterObject(D3D9ObjectBase_c* object);

  // Dirty bits and constant ranges, cleared by the backend once applied.
  uint32_t m_uDirty = D3D9DIRTY_ALL;
  UINT m_uVSConstLow = 0, m_uVSConstHigh = D3D9_VERTEX_CONSTANTS;
  UINT m_uPSConstLow = 0, m_uPSConstHigh = D3D9_PIXEL_CONSTANTS;
  std::function<void(const D3D9DrawRecord_t&)> m_DrawObserver;

  // The declaration the device makes for a fixed-function vertex format (device-owned).
  D3D9VertexDeclaration_c* DeclarationForFVF(DWORD fvf);

 private:
  ~D3D9Device_c() override;
  static constexpr int kNotLost = -2;
  static constexpr int kLostForever = -1;
  void SetDefaultStates();
  HRESULT DrawCommon(D3DPRIMITIVETYPE type, bool indexed, bool userPointer, INT baseVertex, UINT minIndex,
                     UINT numVertices, UINT start, UINT primitiveCount, const void* userVertices,
                     UINT userStride, const void* userIndices, D3DFORMAT userIndexFormat);
  template <class T>
  void Bind(T*& slot, T* object);
  // The declaration, a stream or the index buffer changed: what they allow a draw is worked out
  // again at the next draw.
  void StreamsChanged() {
    m_uDirty |= D3D9DIRTY_STREAMS;
    m_bStreamLimitsStale = true;
  }
  void UpdateStreamLimits();
  HRESULT CreateShaderCommon(bool pixel, const DWORD* function, UINT tokenCount, D3D9ShaderCore_t& core);

  ULONG m_uRefCount = 1;
  D3D9Direct3D_c* m_pDirect3D;
  std::unique_ptr<D3D9Backend_i> m_pBackend;
  bool m_bNull;
  bool m_bDestroying = false;
  D3DPRESENT_PARAMETERS m_Parameters;
  D3DDEVICE_CREATION_PARAMETERS m_Creation;
  D3DCAPS9 m_Caps;
  D3DDISPLAYMODE m_DisplayMode;
  D3D9DeviceState_t m_State;
  D3D9Recording_c m_Recording;
  D3D9Surface_c* m_pBackBuffer = nullptr;
  D3D9Surface_c* m_pFrontCopy = nullptr;
  D3D9Surface_c* m_pAutoDepth = nullptr;
  int m_iLostPolls = kNotLost;
  bool m_bLoseAtPresent = false;
  int m_iLoseAtPresentPolls = 0;
  uint64_t m_uVideoUsed = 0;
  uint64_t m_uVideoBudget = 0;
  D3D9ObjectBase_c* m_pObjects = nullptr;
  std::map<DWORD, D3D9VertexDeclaration_c*> m_FVFDeclarations;
  // What the bound declaration, streams and indices allow a draw (buffers never change size): a
  // stream the declaration reads is unbound; the highest vertex every stream holds (-1: none); the
  // number of indices.
  bool m_bStreamLimitsStale = true;
  bool m_bStreamMissing = false;
  int64_t m_iLastVertexLimit = -1;
  uint64_t m_uIndexLimit = 0;
};

// The stand-in device behind an interface pointer (every device is one).
inline D3D9Device_c* D3D9GetDevice(IDirect3DDevice9* device) { return static_cast<D3D9Device_c*>(device); }

// Checks the pending failures of a call kind: D3D_OK to go on, else the result to return. Every
// call asks, so without any failure pending the answer is one test.
extern bool g_bD3D9AnyFailure;
HRESULT D3D9InjectPending(D3D9Call_e call);
inline HRESULT D3D9Inject(D3D9Call_e call) { return g_bD3D9AnyFailure ? D3D9InjectPending(call) : D3D_OK; }

// Builds the elements of a fixed-function vertex format; false for formats the stand-in lacks.
bool D3D9DeclarationFromFVF(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* elements);
// Bytes of one vertex of a fixed-function format.
UINT D3D9FVFStride(DWORD fvf);
