// D3D9Control.cpp -- backend choice, failure injection, device loss, the null configuration and recordings.
#include "platform/d3d9/D3D9Control.h"

#include <cstring>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/D3D9Window.h"

namespace {

// Holds the process-wide switches for the Direct3D 9 layer: the chosen backend, a table of armed
// failures and the null device's configuration. D3D9FailNext writes the failure table and
// D3D9InjectPending uses it up one call at a time. The remaining functions take an interface
// pointer, reach the device, surface or shader behind it, and lose it, observe it or read its
// recording and bytes. The globals have no lock, so arming and consuming must not overlap across
// threads.
D3D9Backend_e g_eBackend = D3D9_BACKEND_GL;

// An armed failure. iSkip runs down before iCount does, and an iCount of zero means nothing is
// pending, so a default-built entry is inactive.
struct Failure_t {
  HRESULT hr = D3D_OK;
  int iCount = 0;
  int iSkip = 0;
};
// One slot per call kind, so arming a kind again replaces what was pending instead of queueing
// behind it.
Failure_t g_aFailures[D3D9CALL_COUNT];

// Built from the same list as D3D9Call_e, which keeps each name at the index of its enumerator.
const char* const g_apCallNames[] = {
#define D3D9_CALL_NAME(name) #name,
    D3D9_CALL_LIST(D3D9_CALL_NAME)
#undef D3D9_CALL_NAME
};

// Cap of 1,048,576 entries, applied separately to the call log and the draw log.
constexpr size_t kMaxLog = 1u << 20;

}  // namespace

void D3D9SetBackend(D3D9Backend_e backend) { g_eBackend = backend; }
D3D9Backend_e D3D9GetBackend() { return g_eBackend; }

// D3D9CALL_COUNT and anything above it answer "?" instead of reading past the table.
const char* D3D9CallName(D3D9Call_e call) { return call < D3D9CALL_COUNT ? g_apCallNames[call] : "?"; }

void D3D9FailNext(D3D9Call_e call, HRESULT result, int count, int skip) {
  if (call >= D3D9CALL_COUNT) return;
  g_aFailures[call] = {result, count, skip};
  // Stays set after the armed calls are used up; D3D9ClearFailures lowers it.
  g_bD3D9AnyFailure = true;
}

void D3D9ClearFailures() {
  for (Failure_t& f : g_aFailures) f = {};
  g_bD3D9AnyFailure = false;
}

bool g_bD3D9AnyFailure = false;

// With a count of 2 and a skip of 1, the first call passes, the second and third return hr, and
// the fourth passes again. The index is not checked, so call must be below D3D9CALL_COUNT.
HRESULT D3D9InjectPending(D3D9Call_e call) {
  Failure_t& f = g_aFailures[call];
  if (f.iCount <= 0) return D3D_OK;
  if (f.iSkip > 0) {
    --f.iSkip;
    return D3D_OK;
  }
  --f.iCount;
  return f.hr;
}

void D3D9LoseDevice(IDirect3DDevice9* device, int lostPolls) {
  if (device) D3D9GetDevice(device)->Lose(lostPolls);
}

void D3D9LoseAtPresent(IDirect3DDevice9* device, int lostPolls) {
  if (device) D3D9GetDevice(device)->LoseAtPresent(lostPolls);
}

// ---- Null configuration --------------------------------------------------------------------------

namespace {

// Fields not assigned here keep their member initialisers, and refDepthFormats stays empty.
D3D9NullConfig_s MakeDefaultConfig() {
  D3D9NullConfig_s c;
  c.caps = D3D9CapsForShaderModel(D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0));
  std::memset(&c.identifier, 0, sizeof(c.identifier));
  std::strcpy(c.identifier.Driver, "null.drv");
  std::strcpy(c.identifier.Description, "Null Direct3D device");
  std::strcpy(c.identifier.DeviceName, "\\\\.\\DISPLAY1");
  // Four 16-bit parts packed from the top down: 6.14.10.4200.
  c.identifier.DriverVersion.QuadPart = (6ll << 48) | (14ll << 32) | (10ll << 16) | 4200;
  c.desktop = {1024, 768, 60, D3DFMT_X8R8G8B8};
  const UINT sizes[][2] = {{640, 480},  {800, 600},   {1024, 768},  {1152, 864},
                           {1280, 720}, {1280, 1024}, {1600, 1200}, {1920, 1080}};
  for (const auto& size : sizes) c.modes.push_back({size[0], size[1], 60, D3DFMT_X8R8G8B8});
  c.depthFormats = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D32, D3DFMT_D16};
  return c;
}

}  // namespace

// Built on first use, so it does not depend on the initialisation order of other globals.
D3D9NullConfig_s& D3D9NullConfig() {
  static D3D9NullConfig_s config = MakeDefaultConfig();
  return config;
}

// Assigns into the same object, so references from D3D9NullConfig() stay valid.
void D3D9NullResetConfig() { D3D9NullConfig() = MakeDefaultConfig(); }

// Starts from zero, so a capability that is not named below reads as unsupported.
D3DCAPS9 D3D9CapsForShaderModel(DWORD vertexShaderVersion, DWORD pixelShaderVersion) {
  D3DCAPS9 caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.DeviceType = D3DDEVTYPE_HAL;
  caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_CANAUTOGENMIPMAP | D3DCAPS2_DYNAMICTEXTURES;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE | D3DDEVCAPS_HWRASTERIZATION;
  caps.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                           D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP |
                           D3DPMISCCAPS_TSSARGTEMP | D3DPMISCCAPS_SEPARATEALPHABLEND;
  caps.RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_MIPMAPLODBIAS |
                    D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_ZFOG | D3DPRASTERCAPS_ANISOTROPY |
                    D3DPRASTERCAPS_SCISSORTEST | D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS |
                    D3DPRASTERCAPS_DEPTHBIAS;
  caps.ZCmpCaps = caps.AlphaCmpCaps = D3DPCMPCAPS_ALL;
  caps.SrcBlendCaps = caps.DestBlendCaps = 0x3FFF;  // every factor 1 to 14
  caps.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                     D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP |
                     D3DPTEXTURECAPS_MIPVOLUMEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
  caps.TextureFilterCaps = caps.CubeTextureFilterCaps = caps.VolumeTextureFilterCaps =
      D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
      D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
      D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
  caps.TextureAddressCaps = caps.VolumeTextureAddressCaps =
      D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER |
      D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
  caps.MaxTextureWidth = caps.MaxTextureHeight = 8192;
  caps.MaxVolumeExtent = 2048;
  caps.MaxTextureRepeat = 8192;
  caps.MaxTextureAspectRatio = 8192;
  caps.MaxAnisotropy = 16;
  caps.MaxVertexW = 1e10f;
  caps.GuardBandLeft = caps.GuardBandTop = -1e8f;
  caps.GuardBandRight = caps.GuardBandBottom = 1e8f;
  caps.StencilCaps = D3DSTENCILCAPS_ALL;
  caps.FVFCaps = 8;  // texture coordinate sets
  caps.TextureOpCaps = D3DTEXOPCAPS_ALL;
  caps.MaxTextureBlendStages = 8;
  caps.MaxSimultaneousTextures = 8;
  caps.MaxActiveLights = 8;
  caps.MaxUserClipPlanes = 6;
  caps.MaxVertexBlendMatrices = 4;
  caps.MaxPointSize = 256.0f;
  caps.MaxPrimitiveCount = 0xFFFFFF;
  caps.MaxVertexIndex = 0xFFFFFF;
  caps.MaxStreams = 16;
  caps.MaxStreamStride = 255;
  // Zero becomes a tagged 0.0 version, the value the device compares with to refuse shader
  // creation.
  caps.VertexShaderVersion = vertexShaderVersion ? vertexShaderVersion : D3DVS_VERSION(0, 0);
  // With 0 here the device accepts no vertex constant upload except an empty one at register 0.
  caps.MaxVertexShaderConst = vertexShaderVersion ? 1024 : 0;
  caps.PixelShaderVersion = pixelShaderVersion ? pixelShaderVersion : D3DPS_VERSION(0, 0);
  caps.PixelShader1xMaxValue = 8.0f;
  caps.NumSimultaneousRTs = 1;
  caps.StretchRectFilterCaps = D3DPTFILTERCAPS_STRETCH_ALL;
  caps.DeclTypes = D3DDTCAPS_UBYTE4N | D3DDTCAPS_SHORT2N | D3DDTCAPS_SHORT4N | D3DDTCAPS_USHORT2N |
                   D3DDTCAPS_USHORT4N | D3DDTCAPS_FLOAT16_2 | D3DDTCAPS_FLOAT16_4;
  caps.VS20Caps.NumTemps = 32;
  caps.PS20Caps.NumTemps = 32;
  caps.PS20Caps.NumInstructionSlots = 512;
  caps.MaxVertexShader30InstructionSlots = 32768;
  caps.MaxPixelShader30InstructionSlots = 32768;
  return caps;
}

// ---- Recordings ----------------------------------------------------------------------------------

void D3D9Recording_c::Reset() {
  // m_bLog is left alone, so a device that keeps a log goes on doing so.
  for (int& c : m_aCounts) c = 0;
  m_Log.clear();
  m_Draws.clear();
}

void D3D9Recording_c::AddToLog(D3D9Call_e call, uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
  // Once full, the newest calls are dropped while their counts still rise.
  if (m_Log.size() < kMaxLog) m_Log.push_back({call, a, b, c, d});
}

void D3D9Recording_c::AddDrawToLog(const D3D9DrawRecord_t& draw) {
  if (m_Draws.size() < kMaxLog) m_Draws.push_back(draw);
}

std::vector<D3D9CallRecord_t> D3D9Recording_c::Calls(D3D9Call_e call) const {
  std::vector<D3D9CallRecord_t> out;
  for (const D3D9CallRecord_t& r : m_Log) {
    if (r.eCall == call) out.push_back(r);
  }
  return out;
}

D3D9Recording_c& D3D9GetRecording(IDirect3DDevice9* device) { return D3D9GetDevice(device)->Recording(); }

void D3D9SetDrawObserver(IDirect3DDevice9* device, std::function<void(const D3D9DrawRecord_t&)> observer) {
  // Replaces any earlier observer; an empty function turns observing off.
  D3D9GetDevice(device)->m_DrawObserver = std::move(observer);
}

const uint8_t* D3D9SurfaceBytes(IDirect3DSurface9* surface, INT* pitch) {
  auto* s = static_cast<D3D9Surface_c*>(surface);
  if (!s || !s->HasBytes()) return nullptr;
  // Written on success alone. The returned pointer aims into m_Bytes and lasts until that vector
  // is resized or replaced.
  if (pitch) *pitch = static_cast<INT>(s->Pitch());
  return s->m_Bytes.data();
}

uint64_t D3D9VideoMemoryUsed(IDirect3DDevice9* device) { return D3D9GetDevice(device)->VideoMemoryUsed(); }

bool D3D9CompileShader(IUnknown* shader, std::string* log) {
  D3D9ShaderCore_t* core = nullptr;
  D3D9Device_c* device = nullptr;
  // dynamic_cast turns null and foreign objects into null, so these end in false with the log
  // untouched.
  if (auto* vs = dynamic_cast<D3D9VertexShader_c*>(shader)) {
    core = &vs->m_Core;
    device = vs->Device();
  } else if (auto* ps = dynamic_cast<D3D9PixelShader_c*>(shader)) {
    core = &ps->m_Core;
    device = ps->Device();
  }
  if (!core || !device) return false;
  bool ok = device->Backend().CompileShader(*core);
  // Copied on success too, so an earlier message does not linger in the caller's string.
  if (log) *log = core->log;
  return ok;
}
