// rmode.h -- the render device: the one Direct3D object and device of the process, from start-up
// to shutdown, across lost devices and mode changes.
//
// Design: RenderInit creates Direct3D, the adapter mode list and the device for the chosen mode,
// then the render layer's fixed objects (default buffers, built-in shaders, the material system,
// the mesh-drawing materials, the texture lists). The device is never reset in place: a lost
// device, a mode change or a window resize releases every render object's device resources and
// the device, creates a new device and restores every object (rmode_objects.h), drawing a progress
// bar while it does. Each frame is RenderBeginFrame ... RenderPresent; the present restarts the
// state cache and can hold the processor at most r_query frames ahead of the graphics card.
// Everything runs on the main thread. g_pD3DDevice is null while no device exists (before
// creation, between a release and a re-creation, after a failed creation).
#pragma once
#include <cstdint>

#include "platform/d3d9/D3D9.h"

extern IDirect3D9* g_pD3D;
extern IDirect3DDevice9* g_pD3DDevice;

struct RenderVideoMode_t {
  int32_t m_iWidth;
  int32_t m_iHeight;
  uint32_t m_uBackBufferFormat;    // a Direct3D format number
  uint32_t m_uDepthStencilFormat;  // a Direct3D format number
  uint8_t m_bWindowed;
};

// The mode the player's profile asks for; width and height both non-zero override
// r_screen_resolution at start-up.
struct RenderPresetMode_t {
  int32_t m_iWidth;
  int32_t m_iHeight;
  uint8_t m_bWindowed;
};

// {0, 0, windowed 1}.
void RenderPresetModeInit(RenderPresetMode_t* preset);
void RenderSetPresetMode(const RenderPresetMode_t& preset);
const RenderPresetMode_t& RenderGetPresetMode();

// True when the device and every fixed object exist; a second call returns true at once. False
// leaves a text for RenderGetErrorText.
bool RenderInit();
void RenderShutdown();
// Drops any old device and creates one for the mode; true when a device exists afterwards. In a
// window the record's width and height become the real client size.
bool RenderSetVideoMode(RenderVideoMode_t* mode);
// The current mode while a device exists, else null.
const RenderVideoMode_t* RenderGetVideoMode();
// The device keeps its mode here (null while no device exists); tests of other layers set one.
void RenderSetCurrentVideoMode(const RenderVideoMode_t* mode);
// Returns only when the device can be used: a lost device is tested every 200 ms, and after 25
// waits released and created again every 200 ms until that succeeds. Without Direct3D (before
// RenderInit) it returns at once.
void RenderAcquireDevice();
// Releases every device resource and the device, and creates them again.
void RenderRecreateDevice();
// True while RenderRecreateDevice runs.
bool RenderIsRecreatingDevice();
// Applies a pending mode change (a resized window), then acquires the device.
void RenderBeginFrame();
// Presents the back buffer (to the window, or null for the device's), restarts the state cache
// and runs the frame limiter.
void RenderPresent(HWND destWindow);
// The restore progress bar for step n of the render-object count; step 0 only takes the clock.
void RenderDrawProgress(int step);
// On: creates the supersampling depth buffer when missing. Off: frees its surface and keeps the
// object. Returns whether the object exists.
bool RenderUpdateFSAAZBuffer(bool on);

// At most 255 characters; null empties it. RenderGetErrorText gives "0" for an empty text.
void RenderSetErrorText(const char* text);
const char* RenderGetErrorText();

// The mesh-instance pool set-up reads these two values: an instance count and a table of
// {item size, items per page} pairs ended by a zero item size.
struct RenderMeshInstancePoolConfig_t {
  int32_t m_iCount;
  const int32_t* m_pGroups;
};
void RenderSetMeshInstancePoolConfig(const RenderMeshInstancePoolConfig_t& config);
const RenderMeshInstancePoolConfig_t& RenderGetMeshInstancePoolConfig();

// A depth-stencil format is usable for an adapter format when the HAL device (or else the
// reference device) accepts it as a depth-stencil surface matching that format.
bool RenderIsDepthFormatOK(D3DFORMAT adapterFormat, D3DFORMAT depthFormat);
// The first usable format of D24S8, D24X8, D32, D16; D3DFMT_UNKNOWN when none is.
D3DFORMAT RenderChooseDepthFormat(D3DFORMAT adapterFormat);

// What the last device creation chose.
D3DMULTISAMPLE_TYPE RenderGetMultiSampleType();
bool RenderHasHardwareVertexProcessing();
bool RenderHasPixelShaders();
const D3DPRESENT_PARAMETERS& RenderGetPresentParameters();

// The depth scale of the world's shadow-map projection: 1, or 16777215 on shading path 0 with a
// driver build below 4200.
extern float RenderShadowDepthScale;

// The frame limiter's ring of event queries; r_query slots of it are in use.
constexpr int RENDER_QUERY_RING = 8;
extern IDirect3DQuery9* g_pQuery[RENDER_QUERY_RING];
extern int32_t g_iQuery;
void RenderFreeQueryRing();
