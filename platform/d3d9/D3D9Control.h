// D3D9Control.h -- choosing the Direct3D 9 backend, steering the null device, and reading what a device did.
//
// Only the platform layer, tests and tools include this: the engine sees D3D9.h alone. The null
// backend reports the adapter, modes and caps of D3D9NullConfig() and can be told to fail calls,
// to run out of video memory and to lose its device. Failures and losses work on both backends.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

struct SDL_Window;

enum D3D9Backend_e { D3D9_BACKEND_NULL, D3D9_BACKEND_GL };

// The backend Direct3DCreate9 makes from now on (the program starts with the GL backend).
void D3D9SetBackend(D3D9Backend_e backend);
D3D9Backend_e D3D9GetBackend();

// How the GL backend finds the SDL window behind a window handle; a null handle asks for the
// application's main window. The default asks the Win32 stand-in (its SDL windows are made with
// SDL_WINDOW_OPENGL); a null resolver restores it. When the answer is null the GL backend draws
// off-screen through EGL.
using D3D9WindowResolver_t = SDL_Window* (*)(HWND window);
void D3D9SetWindowResolver(D3D9WindowResolver_t resolver);

// ---- Calls, for failure injection and the recording ---------------------------------------------
#define D3D9_CALL_LIST(X)                                                                                 \
  X(Direct3DCreate9)                                                                                      \
  X(CreateDevice)                                                                                         \
  X(TestCooperativeLevel)                                                                                 \
  X(Present)                                                                                              \
  X(GetBackBuffer)                                                                                        \
  X(SetGammaRamp)                                                                                         \
  X(CreateTexture) X(CreateVolumeTexture) X(CreateCubeTexture) X(CreateVertexBuffer) X(CreateIndexBuffer) \
      X(CreateRenderTarget) X(CreateDepthStencilSurface) X(CreateOffscreenPlainSurface) X(UpdateSurface)  \
          X(UpdateTexture) X(GetRenderTargetData) X(GetFrontBufferData) X(StretchRect) X(ColorFill)       \
              X(SetRenderTarget) X(SetDepthStencilSurface) X(BeginScene) X(EndScene) X(Clear)             \
                  X(SetTransform) X(SetViewport) X(SetRenderState) X(SetTexture) X(SetTextureStageState)  \
                      X(SetSamplerState) X(SetScissorRect) X(DrawPrimitive) X(DrawIndexedPrimitive)       \
                          X(DrawPrimitiveUP) X(DrawIndexedPrimitiveUP) X(CreateVertexDeclaration)         \
                              X(SetVertexDeclaration) X(SetFVF) X(CreateVertexShader) X(SetVertexShader)  \
                                  X(SetVertexShaderConstantF) X(SetStreamSource) X(SetIndices)            \
                                      X(CreatePixelShader) X(SetPixelShader) X(SetPixelShaderConstantF)   \
                                          X(CreateQuery) X(QueryIssue) X(QueryGetData) X(LockRect)        \
                                              X(UnlockRect) X(LockBox) X(UnlockBox) X(LockBuffer)         \
                                                  X(UnlockBuffer) X(GenerateMipSubLevels)

enum D3D9Call_e {
#define D3D9_CALL_ENUM(name) D3D9CALL_##name,
  D3D9_CALL_LIST(D3D9_CALL_ENUM)
#undef D3D9_CALL_ENUM
      D3D9CALL_COUNT
};
const char* D3D9CallName(D3D9Call_e call);

// The next `count` calls of the kind return `result` and do nothing else (after `skip` calls
// that pass). Creation calls leave no object. Both backends honour it.
void D3D9FailNext(D3D9Call_e call, HRESULT result, int count = 1, int skip = 0);
// Forgets every pending failure.
void D3D9ClearFailures();

// ---- Device loss -------------------------------------------------------------------------------
// Loses the device now: TestCooperativeLevel answers D3DERR_DEVICELOST `lostPolls` times, then
// D3DERR_DEVICENOTRESET (never while `lostPolls` is negative). Drawing, state and lock calls keep
// answering D3D_OK; Present answers D3DERR_DEVICELOST.
void D3D9LoseDevice(IDirect3DDevice9* device, int lostPolls = 0);
// The device's next Present answers D3DERR_DEVICELOST and loses it as above.
void D3D9LoseAtPresent(IDirect3DDevice9* device, int lostPolls = 0);

// ---- The null backend --------------------------------------------------------------------------
struct D3D9NullConfig_s {
  D3DCAPS9 caps;
  D3DADAPTER_IDENTIFIER9 identifier;
  D3DDISPLAYMODE desktop;
  std::vector<D3DDISPLAYMODE> modes;       // the adapter's modes (X8R8G8B8), in the order reported
  std::vector<D3DFORMAT> depthFormats;     // usable on the HAL device
  std::vector<D3DFORMAT> refDepthFormats;  // usable on the reference device
  bool bMultisample4 = true;               // 4-sample multisampling on every format
  uint64_t uVideoMemory = 256ull << 20;    // bytes of default-pool memory
  int iQueryLatency = 0;                   // GetData answers S_FALSE this often per issued query
  bool bRecordCalls = true;                // keep a log of calls beside the counts
};
// The configuration every null Direct3D object and device reads; tests change it freely.
D3D9NullConfig_s& D3D9NullConfig();
// Restores the defaults: shader model 3.0, 1024 x 768 desktop, the usual mode list, D24S8 to D16.
void D3D9NullResetConfig();
// Caps of a card with the given shader versions (D3DVS_VERSION / D3DPS_VERSION; 0 for none).
D3DCAPS9 D3D9CapsForShaderModel(DWORD vertexShaderVersion, DWORD pixelShaderVersion);

// ---- What a device did -------------------------------------------------------------------------
struct D3D9CallRecord_t {
  D3D9Call_e eCall;
  // The main arguments: states (state, value) or (stage, state, value); draws (type, start,
  // count); Clear (flags, colour, rect count, the viewport as x | y << 16); Present (0).
  uint64_t a, b, c, d;
};

struct D3D9DrawRecord_t {
  D3DPRIMITIVETYPE eType;
  bool bIndexed;
  bool bUserPointer;
  INT iBaseVertex;
  UINT uMinIndex, uNumVertices;
  UINT uStart;  // first vertex, or first index when indexed
  UINT uPrimitiveCount;
  DWORD uFVF;
  IDirect3DVertexDeclaration9* pDeclaration;
  IDirect3DVertexShader9* pVertexShader;
  IDirect3DPixelShader9* pPixelShader;
  IDirect3DVertexBuffer9* pStream0;
  UINT uStream0Offset, uStream0Stride;
  IDirect3DIndexBuffer9* pIndices;
  IDirect3DBaseTexture9* pTextures[8];
};

class D3D9Recording_c {
 public:
  void Reset();
  int Count(D3D9Call_e call) const { return m_aCounts[call]; }
  const std::vector<D3D9CallRecord_t>& Log() const { return m_Log; }
  const std::vector<D3D9DrawRecord_t>& Draws() const { return m_Draws; }
  // Records of one call kind, in order.
  std::vector<D3D9CallRecord_t> Calls(D3D9Call_e call) const;

  // Every call is counted; the log, when kept, costs only the devices that keep it.
  void Add(D3D9Call_e call, uint64_t a = 0, uint64_t b = 0, uint64_t c = 0, uint64_t d = 0) {
    ++m_aCounts[call];
    if (m_bLog) AddToLog(call, a, b, c, d);
  }
  void AddDraw(const D3D9DrawRecord_t& draw) {
    if (m_bLog) AddDrawToLog(draw);
  }
  bool m_bLog = false;

 private:
  void AddToLog(D3D9Call_e call, uint64_t a, uint64_t b, uint64_t c, uint64_t d);
  void AddDrawToLog(const D3D9DrawRecord_t& draw);
  int m_aCounts[D3D9CALL_COUNT] = {};
  std::vector<D3D9CallRecord_t> m_Log;
  std::vector<D3D9DrawRecord_t> m_Draws;
};

// The recording of a device (both backends count calls; the null backend also keeps the log).
D3D9Recording_c& D3D9GetRecording(IDirect3DDevice9* device);
// Called after every draw that reached the backend, with the draw's record.
void D3D9SetDrawObserver(IDirect3DDevice9* device, std::function<void(const D3D9DrawRecord_t&)> observer);
// The bytes the device has of a surface (render targets on the null device hold cleared pixels;
// lockable surfaces their contents), or null.
const uint8_t* D3D9SurfaceBytes(IDirect3DSurface9* surface, INT* pitch);
// The default-pool bytes in use on a device.
uint64_t D3D9VideoMemoryUsed(IDirect3DDevice9* device);

// How many GL programs the process has compiled (the cache keeps them across devices).
int D3D9ProgramsCompiled();

// Compiles and links a shader now (the GL backend otherwise does it at first bind); false with the
// compiler's log when that fails. The null backend only checks the frame.
bool D3D9CompileShader(IUnknown* shader, std::string* log);
