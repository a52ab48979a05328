// rmode.cpp -- the render device's life cycle: start-up, device creation, loss, frames and shutdown.
#include "HXRender/rmode.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "HXRender/FMVPlayer.h"
#include "HXRender/FXStartup.h"
#include "HXRender/RenderLoadQueue.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_display.h"
#include "HXRender/rmode_gamma.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_settings.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "HXRender/rshaders.h"
#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "core/Profiler.h"
#include "core/Report.h"
#include "core/WinEntry.h"
#include "HXRender/rvideo.h"
#include "platform/win32/Win32Thread.h"
#include "platform/win32/Win32Window.h"

// Creates the Direct3D 9 object and device, keeps them usable across mode changes and device loss,
// and tears them down. RenderInit picks a start mode and hands it to RenderSetVideoMode, the one
// place that creates a device; later mode changes and RenderRecreateDevice go through it too. Each
// frame starts with RenderBeginFrame, which applies a pending mode change and waits for a working
// device, and ends with RenderPresent, which shows the picture and holds the processor to the
// query ring. The current mode record outlives the device, so a lost device can be rebuilt from
// it.
static const char* const kRenderSourceName = "rmode";

IDirect3D9* g_pD3D = nullptr;
IDirect3DDevice9* g_pD3DDevice = nullptr;
float RenderShadowDepthScale = 1.0f;
IDirect3DQuery9* g_pQuery[RENDER_QUERY_RING] = {};
// Slot of g_pQuery that the next RunFrameLimiter call waits on and refills.
int32_t g_iQuery = 0;

namespace {

constexpr int kProfileRender = 12;
constexpr DWORD kAcquireWaitMs = 200;
// With 200 ms a wait, 25 waits give a lost device about 5 seconds to come back before
// RenderAcquireDevice starts rebuilding it by force.
constexpr int kAcquireWaits = 25;
constexpr double kProgressInterval = 1.0 / 60.0;

// Keeps its contents when the device is released; RenderRecreateDevice and a pending mode change
// read the mode to restore from here.
RenderVideoMode_t g_CurrentMode = {};
const RenderVideoMode_t* g_pCurrentVideoMode = nullptr;  // &g_CurrentMode while a device exists
D3DPRESENT_PARAMETERS g_PresentParameters = {};
D3DMULTISAMPLE_TYPE g_eMultiSample = D3DMULTISAMPLE_NONE;
bool g_bHardwareVertexProcessing = false;
bool g_bPixelShaders = false;
bool g_bRenderInitialised = false;
// Window state of the last successful mode set. It starts as windowed, so a first windowed device
// does not run the style callbacks a second time.
uint8_t g_bPreviousWindowed = 1;
uint8_t g_bFirstSwitch = 1;
// True while RenderRecreateDevice runs, so code called from inside it can ask through
// RenderIsRecreatingDevice.
bool g_bRecreating = false;
RenderPresetMode_t g_PresetMode = {0, 0, 1};
char g_szErrorText[256] = "";
double g_dProgressTime = 0.0;
int32_t g_iQueryRingLength = 0;  // r_query as the ring was built for
RenderMeshInstancePoolConfig_t g_MeshInstancePoolConfig = {0, nullptr};

// The callbacks receive the windowed flag as the message, the width in WPARAM and the height in
// LPARAM.
void RunWindowStyleList(uint8_t windowed, int width, int height) {
  MessageData_s data = {windowed, static_cast<WPARAM>(width), static_cast<LPARAM>(height)};
  g_VideoModeCallbacks.Run(data);
}

// The main window's client area becomes width by height: the client origin on the screen plus
// the size, widened by the window's frame; a window pushed off the top or left comes back to 0.
void SizeMainWindow(RenderVideoMode_t* mode) {
  POINT origin = {0, 0};
  ClientToScreen(g_hWnd, &origin);
  RECT rect = {origin.x, origin.y, origin.x + mode->m_iWidth, origin.y + mode->m_iHeight};
  AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongA(g_hWnd, GWL_STYLE)), GetMenu(g_hWnd) != nullptr,
                     static_cast<DWORD>(GetWindowLongA(g_hWnd, GWL_EXSTYLE)));
  // Subtracting the negative edge from the opposite one moves the window without resizing it: left
  // -8 and right 808 become 0 and 816.
  if (rect.left < 0) {
    rect.right -= rect.left;
    rect.left = 0;
  }
  if (rect.top < 0) {
    rect.bottom -= rect.top;
    rect.top = 0;
  }
  SetWindowLongA(g_hWnd, GWL_EXSTYLE, static_cast<LONG>(WS_EX_WINDOWEDGE));
  SetWindowPos(g_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_DEFERERASE);
  MoveWindow(g_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  // Windows may grant a different size from the one asked for. The real client size goes back into
  // the mode, so the back buffer created from it matches the window.
  RECT client = {};
  GetClientRect(g_hWnd, &client);
  mode->m_iWidth = client.right - client.left;
  mode->m_iHeight = client.bottom - client.top;
}

void ReleaseDevice() {
  if (!g_pD3DDevice) return;
  // What the device has bound holds references to resources that hold the device: bindings go
  // first, or the old device and the resources last bound to it keep each other alive.
  for (DWORD stream = 0; stream < D3D9_MAX_STREAMS; ++stream)
    g_pD3DDevice->SetStreamSource(stream, nullptr, 0, 0);
  for (DWORD stage = 0; stage < D3D9_MAX_SAMPLERS; ++stage) g_pD3DDevice->SetTexture(stage, nullptr);
  g_pD3DDevice->SetIndices(nullptr);
  g_pD3DDevice->SetVertexDeclaration(nullptr);
  g_pD3DDevice->SetVertexShader(nullptr);
  g_pD3DDevice->SetPixelShader(nullptr);
  IDirect3DSurface9* backBuffer = nullptr;
  // Render target 0 cannot be set to null in Direct3D 9, so the device's own back buffer replaces
  // whatever target was bound. GetBackBuffer adds a reference, which is dropped right after.
  if (g_pD3DDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer) == D3D_OK) {
    g_pD3DDevice->SetRenderTarget(0, backBuffer);
    backBuffer->Release();
  }
  g_pD3DDevice->SetDepthStencilSurface(nullptr);
  // Gives up one reference, unlike ReleaseToZero, which shutdown uses. The mode pointer is cleared
  // with it, so RenderGetVideoMode returns null while there is no device.
  g_pD3DDevice->Release();
  g_pD3DDevice = nullptr;
  g_pCurrentVideoMode = nullptr;
}

// The Direct3D object and the device go when their last reference does.
template <typename T>
void ReleaseToZero(T*& pointer) {
  if (!pointer) return;
  // Drops references held elsewhere as well, so pointers kept by other code are dead afterwards.
  // It belongs at the end of shutdown, once the render objects have been freed.
  while (pointer->Release() > 0) {
  }
  pointer = nullptr;
}

// The setting becomes the ring's length and the modulus for its slot index, so it must stay
// between 0 and the size of g_pQuery.
void ClampQuerySetting() {
  if (g_EngineSettings.m_iRQuery < 0) g_EngineSettings.m_iRQuery = 0;
  if (g_EngineSettings.m_iRQuery > RENDER_QUERY_RING) g_EngineSettings.m_iRQuery = RENDER_QUERY_RING;
}

// Waits until the graphics card has passed the query in the current slot (issued r_query frames
// ago), then issues a new one there.
void RunFrameLimiter() {
  ClampQuerySetting();
  // A changed setting discards the outstanding queries and starts at slot 0, since slots beyond a
  // shorter ring would never be visited again.
  if (g_EngineSettings.m_iRQuery != g_iQueryRingLength) {
    RenderFreeQueryRing();
    g_iQueryRingLength = g_EngineSettings.m_iRQuery;
  }
  // A length of 0 turns the limiter off and also keeps the modulo below from dividing by zero.
  if (g_iQueryRingLength == 0 || !g_pD3DDevice) return;
  if (IDirect3DQuery9* query = g_pQuery[g_iQuery]) {
    for (;;) {
      // The flush flag pushes queued commands to the driver; without it the query might never
      // reach the card and the loop would not end. S_FALSE means it has not been passed yet, and
      // the loop asks again without sleeping.
      HRESULT result = query->GetData(nullptr, 0, D3DGETDATA_FLUSH);
      if (result == D3D_OK) break;
      if (result == S_FALSE) continue;
      // A lost device (or any other failure) ends the wait: the ring is rebuilt from scratch.
      RenderFreeQueryRing();
      break;
    }
    // Freeing the ring above empties this slot and resets g_iQuery to 0, so the slot is looked up
    // again here instead of using the old pointer.
    if (g_pQuery[g_iQuery]) {
      g_pQuery[g_iQuery]->Release();
      g_pQuery[g_iQuery] = nullptr;
    }
  }
  RENDER_DX(g_pD3DDevice->CreateQuery(D3DQUERYTYPE_EVENT, &g_pQuery[g_iQuery]));
  RENDER_DX(g_pQuery[g_iQuery]->Issue(D3DISSUE_END));
  // With a length of 2 the slots go 0, 1, 0, 1, so a frame waits for the query issued two frames
  // earlier. With a length of 1 it waits for the previous frame's.
  g_iQuery = (g_iQuery + 1) % g_iQueryRingLength;
}

// The start mode when neither the preset nor r_screen_resolution names a listed mode.
RenderVideoMode_t DesktopStartMode(const D3DDISPLAYMODE& desktop, D3DFORMAT depthFormat) {
  return {static_cast<int32_t>(desktop.Width), static_cast<int32_t>(desktop.Height), desktop.Format,
          depthFormat, static_cast<uint8_t>(!g_EngineSettings.m_bRFullscreen)};
}

}  // namespace

// A zero size means no preset, and RenderInit then takes its mode from the settings.
void RenderPresetModeInit(RenderPresetMode_t* preset) { *preset = {0, 0, 1}; }
void RenderSetPresetMode(const RenderPresetMode_t& preset) { g_PresetMode = preset; }
const RenderPresetMode_t& RenderGetPresetMode() { return g_PresetMode; }

const RenderVideoMode_t* RenderGetVideoMode() { return g_pCurrentVideoMode; }
void RenderSetCurrentVideoMode(const RenderVideoMode_t* mode) { g_pCurrentVideoMode = mode; }
// Gives write access to the record itself, so a change here takes effect at the next mode set that
// starts from it.
RenderVideoMode_t* RenderGetCurrentModeRecord() { return &g_CurrentMode; }

D3DMULTISAMPLE_TYPE RenderGetMultiSampleType() { return g_eMultiSample; }
bool RenderHasHardwareVertexProcessing() { return g_bHardwareVertexProcessing; }
bool RenderHasPixelShaders() { return g_bPixelShaders; }
const D3DPRESENT_PARAMETERS& RenderGetPresentParameters() { return g_PresentParameters; }
bool RenderIsRecreatingDevice() { return g_bRecreating; }

// Null clears the text; longer texts are cut to 255 characters.
void RenderSetErrorText(const char* text) {
  if (!text) {
    g_szErrorText[0] = '\0';
    return;
  }
  std::snprintf(g_szErrorText, sizeof(g_szErrorText), "%s", text);
}

// An empty text is reported as "0", so callers never receive null or an empty string.
const char* RenderGetErrorText() { return g_szErrorText[0] ? g_szErrorText : "0"; }

void RenderSetMeshInstancePoolConfig(const RenderMeshInstancePoolConfig_t& config) {
  g_MeshInstancePoolConfig = config;
}
const RenderMeshInstancePoolConfig_t& RenderGetMeshInstancePoolConfig() { return g_MeshInstancePoolConfig; }

bool RenderIsDepthFormatOK(D3DFORMAT adapterFormat, D3DFORMAT depthFormat) {
  // Either device type is enough. For it, the format must be usable as a depth-stencil surface and
  // also pair with a colour target in the adapter format.
  for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
    if (g_pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                  D3DRTYPE_SURFACE, depthFormat) == D3D_OK &&
        g_pD3D->CheckDepthStencilMatch(D3DADAPTER_DEFAULT, type, adapterFormat, adapterFormat, depthFormat) ==
            D3D_OK)
      return true;
  }
  return false;
}

D3DFORMAT RenderChooseDepthFormat(D3DFORMAT adapterFormat) {
  // In order of preference: 24-bit depth with stencil first, 16-bit depth last. D3DFMT_UNKNOWN
  // means that none of the four fits, which RenderInit treats as fatal.
  for (D3DFORMAT format : {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D32, D3DFMT_D16})
    if (RenderIsDepthFormatOK(adapterFormat, format)) return format;
  return D3DFMT_UNKNOWN;
}

void RenderFreeQueryRing() {
  for (IDirect3DQuery9*& query : g_pQuery) {
    if (query) query->Release();
    query = nullptr;
  }
  g_iQuery = 0;
}

bool RenderInit() {
  if (g_pD3D) return true;
  RenderSetErrorText(nullptr);  // the text of an earlier failed start is not this start's
  // The state cache exists before the device does and is freed again if Direct3D cannot be
  // created.
  RenderCreateStateCache();
  g_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (!g_pD3D) {
    RenderSetErrorText("Can't create D3D9. Install DirectX 9.0c.");
    RenderFreeStateCache();
    return false;
  }

  RenderBuildModeList();
  D3DDISPLAYMODE desktop = {};
  RENDER_DX(g_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop));
  D3DFORMAT depthFormat = RenderChooseDepthFormat(desktop.Format);
  if (depthFormat == D3DFMT_UNKNOWN) FatalError("No valid depth/stencil format found in RenderInit().");

  RenderVideoMode_t mode;
  // A preset with both dimensions set wins over the settings, including its own windowed flag.
  if (g_PresetMode.m_iWidth && g_PresetMode.m_iHeight) {
    mode = {g_PresetMode.m_iWidth, g_PresetMode.m_iHeight, desktop.Format, depthFormat,
            g_PresetMode.m_bWindowed};
  } else {
    RenderVideoModeArray_t modes;
    RenderEnumVideoModes(&modes);
    // An index past the end falls to the last mode: 12 in a list of 10 becomes 9, and the setting
    // itself is changed. An empty list gives -1, which leads to the desktop mode below.
    if (g_EngineSettings.m_iRScreenResolution >= modes.Count())
      g_EngineSettings.m_iRScreenResolution = modes.Count() - 1;
    // No listed mode to take (an empty list, or no record matched): the desktop's mode.
    if (g_EngineSettings.m_iRScreenResolution < 0) {
      mode = DesktopStartMode(desktop, depthFormat);
    } else {
      const RenderVideoMode_t& listed = modes[g_EngineSettings.m_iRScreenResolution];
      mode = {listed.m_iWidth, listed.m_iHeight, listed.m_uBackBufferFormat, depthFormat,
              static_cast<uint8_t>(!g_EngineSettings.m_bRFullscreen)};
    }
  }

  // The call may change the size in the mode to what the window really got, so the error text
  // below reports the adjusted values.
  if (!RenderSetVideoMode(&mode)) {
    char text[256];
    std::snprintf(text, sizeof(text), "Failed to set default video mode (%dx%d, format=%d, windowed=%d).",
                  mode.m_iWidth, mode.m_iHeight, static_cast<int>(mode.m_uBackBufferFormat),
                  mode.m_bWindowed ? 1 : 0);
    RenderSetErrorText(text);
    return false;
  }
  if (RenderGetShadingPath() < 0) {
    RenderSetErrorText("Video card does not support shaders.");
    return false;
  }
  if (g_CommandLineSwitches.m_bAutoDetect) RenderAutodetectSettings();
  // Added after the first mode set, so the resize callbacks run inside that call do not reach
  // RenderWatchClientSize. RenderShutdown removes it again.
  g_ResizeCallbacks.Add(RenderWatchClientSize);

  RenderCreateDefaultBuffers();
  // The default buffers must have been created by the line above before they can become the render
  // target.
  RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  RenderUpdateFSAAZBuffer(g_EngineSettings.m_iRFsaa == 1);

  RenderCreateBuiltinShaders();
  // From here on RenderSetVideoMode also recreates the path pixel shaders. During the first device
  // creation it skips them, because the built-in shaders are made just above.
  g_bRenderInitialised = true;
  FXInit();
  MeshDrawInit();
  RenderVideoStartup();

  RenderReadTextureLists();
  return true;
}

// Always builds a new device instead of resetting the old one. The mode is both input and output:
// a windowed size may be corrected to the real client area. Returns false when no device could be
// created.
bool RenderSetVideoMode(RenderVideoMode_t* mode) {
  RenderResetShaderConstants();
  // A fullscreen start runs the style callbacks before the first device exists. Later switches run
  // them after creation, and just when the windowed state changed.
  if (g_bFirstSwitch && g_EngineSettings.m_bRFullscreen) {
    g_bFirstSwitch = 0;
    RunWindowStyleList(mode->m_bWindowed, mode->m_iWidth, mode->m_iHeight);
  }
  // Inside a parent window the window is neither restyled nor resized here.
  const bool embedded = GetParentWindow() != nullptr;
  if (!embedded && mode->m_bWindowed) {
    RunWindowStyleList(1, mode->m_iWidth, mode->m_iHeight);
    SizeMainWindow(mode);
  }
  // Resources go first, since they belong to the device that is about to be released.
  if (g_pD3DDevice) {
    RenderReleaseDeviceResources();
    ReleaseDevice();
  }

  D3DADAPTER_IDENTIFIER9 identifier;
  std::memset(&identifier, 0, sizeof(identifier));
  RENDER_DX(g_pD3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier));

  g_eMultiSample = D3DMULTISAMPLE_NONE;
  // Setting 2 asks for 4-sample multisampling and falls back to none if the card cannot do it in
  // this format. Setting 1 takes another route, through RenderUpdateFSAAZBuffer at the end.
  if (g_EngineSettings.m_iRFsaa == 2 &&
      g_pD3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL,
                                         static_cast<D3DFORMAT>(mode->m_uBackBufferFormat), mode->m_bWindowed,
                                         D3DMULTISAMPLE_4_SAMPLES, nullptr) == D3D_OK)
    g_eMultiSample = D3DMULTISAMPLE_4_SAMPLES;

  D3DPRESENT_PARAMETERS& pp = g_PresentParameters;
  std::memset(&pp, 0, sizeof(pp));
  pp.BackBufferWidth = static_cast<UINT>(mode->m_iWidth);
  pp.BackBufferHeight = static_cast<UINT>(mode->m_iHeight);
  pp.BackBufferFormat = static_cast<D3DFORMAT>(mode->m_uBackBufferFormat);
  pp.BackBufferCount = 2;
  pp.MultiSampleType = g_eMultiSample;
  pp.MultiSampleQuality = 0;
  // Direct3D 9 allows multisampling with this swap effect alone. The back buffer's contents are
  // undefined after a present, so nothing may rely on the previous frame still being there.
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = g_hWnd;
  pp.Windowed = mode->m_bWindowed ? TRUE : FALSE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = static_cast<D3DFORMAT>(mode->m_uDepthStencilFormat);
  pp.Flags = 0;
  // Direct3D 9 requires a refresh rate of 0 for a windowed device.
  pp.FullScreen_RefreshRateInHz = mode->m_bWindowed ? 0 : static_cast<UINT>(g_EngineSettings.m_iRRefreshrate);
  pp.PresentationInterval =
      g_EngineSettings.m_bRVsync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;

  D3DCAPS9 caps;
  std::memset(&caps, 0, sizeof(caps));
  RENDER_DX(g_pD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps));
  g_bHardwareVertexProcessing = false;
  g_bPixelShaders = false;
  // Hardware vertex processing is tried first, with software as the fallback.
  // D3DCREATE_FPU_PRESERVE keeps the caller's floating-point precision; without it Direct3D 9 may
  // switch the thread's FPU to single precision and doubles would lose digits.
  if (caps.VertexShaderVersion != 0 && g_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, g_hWnd,
                                                            D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                                                D3DCREATE_PUREDEVICE | D3DCREATE_FPU_PRESERVE,
                                                            &pp, &g_pD3DDevice) == D3D_OK) {
    g_bHardwareVertexProcessing = true;
    g_bPixelShaders = caps.PixelShaderVersion != 0;
  } else {
    // The software attempt leaves both capability flags false, even if the card reports pixel
    // shaders.
    g_pD3DDevice = nullptr;
    if (g_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, g_hWnd,
                             D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &pp,
                             &g_pD3DDevice) != D3D_OK)
      g_pD3DDevice = nullptr;
  }

  // Cards limited to power-of-two textures are turned away; those that allow other sizes under
  // conditions are accepted.
  if (g_pD3DDevice && (caps.TextureCaps & D3DPTEXTURECAPS_POW2) &&
      !(caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) {
    RenderSetErrorText("Video card does not support NP2 textures.");
    ReleaseDevice();
    return false;
  }

  RenderChooseShadingPath(&identifier, &caps);
  if (g_bRenderInitialised && g_pD3DDevice) RenderCreatePathPixelShaders();
  // Reset at each mode set because the shading path has just been chosen anew. The larger scale
  // applies to path 0 alone, when the low word of the driver version is below 4200: 4199 gets it,
  // 4200 does not.
  RenderShadowDepthScale = 1.0f;
  if (RenderGetShadingPath() == 0 && (identifier.DriverVersion.LowPart & 0xFFFF) < 4200)
    RenderShadowDepthScale = 16777215.0f;
  RenderBuildBlendTables(caps.SrcBlendCaps, caps.DestBlendCaps);

  if (g_pD3DDevice) {
    // Recorded before resources are restored and callbacks run, so RenderGetVideoMode already
    // answers with the new mode for them.
    g_CurrentMode = *mode;
    g_pCurrentVideoMode = &g_CurrentMode;
    RenderRestoreDeviceResources();
    if (mode->m_bWindowed != g_bPreviousWindowed)
      RunWindowStyleList(mode->m_bWindowed, mode->m_iWidth, mode->m_iHeight);
    g_bPreviousWindowed = mode->m_bWindowed;
    RenderSetModeChangePending(false);
    if (!(embedded && mode->m_bWindowed)) g_ResizeCallbacks.Run();
    // A new device starts with Direct3D's defaults, among them lighting on and a source blend of
    // one, so these states are set again after each creation.
    RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    RenderSetRenderState(D3DRS_LIGHTING, FALSE);
    RenderSetRenderState(D3DRS_AMBIENT, 0x00FFFFFF);
  }

  RenderDropFSAAZBuffer();
  RenderUpdateFSAAZBuffer(g_EngineSettings.m_iRFsaa == 1);
  return g_pD3DDevice != nullptr;
}

void RenderAcquireDevice() {
  // Before RenderInit (or after RenderShutdown) there is no device to wait for.
  if (!g_pD3D) return;
  int waits = kAcquireWaits;
  for (;;) {
    // A working device returns at once. One that can be reset is rebuilt without waiting, one
    // still lost is polled after a sleep, and other codes are fatal.
    if (g_pD3DDevice) {
      HRESULT status = g_pD3DDevice->TestCooperativeLevel();
      if (status == D3D_OK) return;
      if (status == D3DERR_DEVICENOTRESET) {
        RenderRecreateDevice();
        continue;
      }
      if (status != D3DERR_DEVICELOST)
        FatalError("INTERNAL ERROR: RenderAcquireDevice(): unexpected status code 0x%08x",
                   static_cast<uint32_t>(status));
    }
    Sleep(kAcquireWaitMs);
    if (waits > 0) {
      --waits;
      // During the first 25 rounds a lost device is left alone and polled; just a missing one is
      // created again.
      if (!g_pD3DDevice) RenderRecreateDevice();
    } else {
      // Once the waits are used up, each further round drops even a device that still reports
      // itself lost and builds a new one. The function does not return before a device answers
      // D3D_OK.
      RenderReleaseDeviceResources();
      ReleaseDevice();
      RenderRecreateDevice();
    }
  }
}

void RenderRecreateDevice() {
  g_bRecreating = true;
  RenderReleaseDeviceResources();
  // With the device already gone, RenderSetVideoMode skips its own release step.
  ReleaseDevice();
  // A copy, because RenderSetVideoMode may alter the mode it is given and writes the result back
  // to g_CurrentMode.
  RenderVideoMode_t mode = g_CurrentMode;
  if (g_CurrentMode.m_bWindowed) mode = *GetWindowedModeInfo();
  RenderSetVideoMode(&mode);
  // The old target went with the old device, so the default buffers are bound again. If creation
  // failed this is skipped, and RenderAcquireDevice can try again later.
  if (g_pD3DDevice) RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
  g_bRecreating = false;
}

void RenderBeginFrame() {
  ProfileBegin(PROFILER_CURRENT_SECTION, kProfileRender);
  // Mode changes wait for the start of a frame, so the device is not replaced in the middle of
  // drawing. The pending flag is cleared once a device has been created.
  if (RenderIsModeChangePending()) {
    RenderVideoMode_t mode = g_CurrentMode;
    RenderSetVideoMode(&mode);
  }
  RenderAcquireDevice();
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

void RenderPresent(HWND destWindow) {
  ProfileBegin(PROFILER_CURRENT_SECTION, kProfileRender);
  if (g_pD3DDevice) {
    HRESULT result = g_pD3DDevice->Present(nullptr, nullptr, destWindow, nullptr);
    if (result == D3DERR_DEVICELOST || result == D3DERR_DEVICENOTRESET) RenderRecreateDevice();
  }
  if (RenderStateCache_c* cache = RenderGetStateCache()) cache->Clear();
  // Runs after Present so that the new event query follows the frame's commands.
  RunFrameLimiter();
  ScreenClearFrontCopyDone();
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

void RenderDrawProgress(int step) {
  // Step 0 starts the clock and draws nothing, so the first bar comes at least 1/60 second later.
  if (step == 0) {
    g_dProgressTime = TimeGetSeconds();
    return;
  }
  const int objects = RenderGetObjectCount();
  if (!g_pD3DDevice || !g_pCurrentVideoMode || objects <= 0) return;
  const int screenWidth = g_CurrentMode.m_iWidth;
  const int screenHeight = g_CurrentMode.m_iHeight;
  // Step 250 of 1000 objects on a 1920-pixel screen gives a bar of 480 pixels. The 64-bit product
  // keeps a large step count from overflowing before the division.
  const int width = static_cast<int>(static_cast<int64_t>(screenWidth) * step / objects);
  if (width <= 0) return;
  // At most one bar a frame of a 60 Hz screen, with or without r_vsync: every bar clears and
  // presents the whole screen, and a mode change restores thousands of objects, whose bars would
  // hold it up for seconds (on the null device most of all) while the player could see no more of
  // them. A clock behind the last bar (set back) counts as a frame later.
  const double now = TimeGetSeconds();
  if (now >= g_dProgressTime && now - g_dProgressTime < kProgressInterval) return;
  g_dProgressTime = now;

  D3DVIEWPORT9 full = {0, 0, static_cast<DWORD>(screenWidth), static_cast<DWORD>(screenHeight), 0.0f, 1.0f};
  RENDER_DX(g_pD3DDevice->SetViewport(&full));
  RENDER_DX(g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0));
  struct Bar_t {
    int m_iTop;
    int m_iHeight;
    D3DCOLOR m_uColor;
  };
  static const Bar_t kBars[3] = {{10, 1, 0xFFFFAF00}, {9, 3, 0xFFC87800}, {6, 1, 0xFF965500}};
  for (const Bar_t& bar : kBars) {
    int top = screenHeight - bar.m_iTop;
    if (top < 0) continue;
    D3DVIEWPORT9 viewport = {
        0, static_cast<DWORD>(top), static_cast<DWORD>(width), static_cast<DWORD>(bar.m_iHeight), 0.0f, 1.0f};
    // A clear without rectangles fills the current viewport, so shrinking the viewport draws a
    // coloured box without shaders or vertex buffers.
    RENDER_DX(g_pD3DDevice->SetViewport(&viewport));
    RENDER_DX(g_pD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, bar.m_uColor, 1.0f, 0));
  }
  RENDER_DX(g_pD3DDevice->SetViewport(&full));
  // The result is not examined here; a lost device is picked up by the next RenderPresent or
  // RenderAcquireDevice.
  g_pD3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

void RenderShutdown() {
  RenderLoadQueueDestroy();
  // The queries were created by the device, so they are released before it. A length of 0 makes
  // the limiter rebuild its ring after a restart.
  RenderFreeQueryRing();
  g_iQueryRingLength = 0;
  if (g_CurrentMode.m_bWindowed) RenderSetGammaRamp(false, 1.0f, 0.0f, 0.0f, 0.0f);

  FXShutdown();
  // The mesh-drawing materials go before the final release, which would otherwise destroy them
  // under the references mesh drawing still holds.
  MeshDrawShutdown();
  // A movie still playing holds a render object that the final release frees.
  FMVAbandon();
  // The screen's buffers and shadow maps go too: the final release would leave the screen holding
  // targets it has freed, released again by a later screen shutdown.
  ScreenShutdown();
  RenderFreeAllObjects();
  RenderVideoShutdown();

  // The device goes before the Direct3D object that created it, and both after the render objects
  // that depend on them.
  ReleaseToZero(g_pD3DDevice);
  ReleaseToZero(g_pD3D);
  RenderFreeModeList();
  RenderFreeStateCache();

  // The start-up values are put back so that a later RenderInit passes through the first-switch
  // and previous-window checks like the first one.
  g_pCurrentVideoMode = nullptr;
  g_bRenderInitialised = false;
  g_bPreviousWindowed = 1;
  g_bFirstSwitch = 1;
  g_dProgressTime = 0.0;
  RenderResetLargestWindowedSize();
  g_ResizeCallbacks.Unregister(RenderWatchClientSize);
}
