// D3D9Direct3D.cpp -- the Direct3D object: adapter identity, display modes, format checks and device
// creation.
#include "platform/d3d9/D3D9Direct3D.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/D3D9Formats.h"
#include "platform/d3d9/D3D9Window.h"

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (D3D9Inject(D3D9CALL_Direct3DCreate9)) return nullptr;
  D3D9Direct3D_c* direct3D = new D3D9Direct3D_c(D3D9GetBackend());
  if (!direct3D->Init()) {
    direct3D->Release();
    return nullptr;
  }
  return direct3D;
}

D3D9Direct3D_c::D3D9Direct3D_c(D3D9Backend_e backend) : m_eBackend(backend) {}

bool D3D9Direct3D_c::Init() {
  if (m_eBackend == D3D9_BACKEND_NULL) {
    const D3D9NullConfig_s& c = D3D9NullConfig();
    m_Caps = c.caps;
    m_Identifier = c.identifier;
    m_Desktop = c.desktop;
    m_Modes = c.modes;
    m_DepthFormats = c.depthFormats;
    m_RefDepthFormats = c.refDepthFormats;
    m_bMultisample4 = c.bMultisample4;
    return true;
  }
  if (!D3D9GLReadAdapter(&m_Identifier, &m_Caps, &m_Desktop, &m_Modes, &m_bMultisample4)) return false;
  m_DepthFormats = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D32, D3DFMT_D16};
  return true;
}

ULONG D3D9Direct3D_c::Release() {
  if (m_uRefCount == 0) return 0;
  ULONG count = --m_uRefCount;
  if (count == 0) delete this;
  return count;
}

HRESULT D3D9Direct3D_c::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) {
  if (adapter != 0 || !identifier) return D3DERR_INVALIDCALL;
  *identifier = m_Identifier;
  return D3D_OK;
}

UINT D3D9Direct3D_c::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
  if (adapter != 0 || format != D3DFMT_X8R8G8B8) return 0;
  return static_cast<UINT>(m_Modes.size());
}

HRESULT D3D9Direct3D_c::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) {
  if (adapter != 0 || !out || format != D3DFMT_X8R8G8B8 || mode >= m_Modes.size()) return D3DERR_INVALIDCALL;
  *out = m_Modes[mode];
  return D3D_OK;
}

HRESULT D3D9Direct3D_c::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
  *mode = m_Desktop;
  return D3D_OK;
}

HRESULT D3D9Direct3D_c::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                        D3DFORMAT backBufferFormat, BOOL) {
  if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
  if (adapterFormat != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
  if (backBufferFormat != D3DFMT_X8R8G8B8 && backBufferFormat != D3DFMT_A8R8G8B8 &&
      backBufferFormat != D3DFMT_UNKNOWN)
    return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

bool D3D9Direct3D_c::DepthFormatUsable(D3DDEVTYPE type, D3DFORMAT format) const {
  const std::vector<D3DFORMAT>& list = type == D3DDEVTYPE_REF ? m_RefDepthFormats : m_DepthFormats;
  return std::find(list.begin(), list.end(), format) != list.end();
}

HRESULT D3D9Direct3D_c::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                          D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
  if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
  if (adapterFormat != D3DFMT_X8R8G8B8 && adapterFormat != D3DFMT_A8R8G8B8) return D3DERR_NOTAVAILABLE;
  D3D9FormatInfo_t info = D3D9GetFormatInfo(checkFormat);
  if (!info.bKnown) return D3DERR_NOTAVAILABLE;
  if (usage & D3DUSAGE_DEPTHSTENCIL)
    return DepthFormatUsable(type, checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  if (info.bDepth) {
    // Depth formats as textures are the shadow maps of the first shading path.
    return resourceType == D3DRTYPE_TEXTURE && DepthFormatUsable(type, checkFormat) ? D3D_OK
                                                                                    : D3DERR_NOTAVAILABLE;
  }
  if ((usage & D3DUSAGE_RENDERTARGET) && info.bCompressed) return D3DERR_NOTAVAILABLE;
  if (type == D3DDEVTYPE_REF && m_eBackend == D3D9_BACKEND_NULL) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT D3D9Direct3D_c::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat,
                                                   BOOL, D3DMULTISAMPLE_TYPE samples, DWORD* qualityLevels) {
  if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
  if (qualityLevels) *qualityLevels = 0;
  if (!D3D9GetFormatInfo(surfaceFormat).bKnown) return D3DERR_NOTAVAILABLE;
  if (samples == D3DMULTISAMPLE_NONE) {
    if (qualityLevels) *qualityLevels = 1;
    return D3D_OK;
  }
  if (samples == D3DMULTISAMPLE_4_SAMPLES && m_bMultisample4) {
    if (qualityLevels) *qualityLevels = 1;
    return D3D_OK;
  }
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3D9Direct3D_c::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                               D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) {
  if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
  if (!D3D9GetFormatInfo(adapterFormat).bKnown || !D3D9GetFormatInfo(renderTargetFormat).bKnown)
    return D3DERR_NOTAVAILABLE;
  return DepthFormatUsable(type, depthFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT D3D9Direct3D_c::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
  if (adapter != 0 || !caps || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
  *caps = m_Caps;
  caps->DeviceType = type;
  return D3D_OK;
}

HRESULT D3D9Direct3D_c::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                     D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (HRESULT hr = D3D9Inject(D3D9CALL_CreateDevice)) return hr;
  if (adapter != 0 || !parameters || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF))
    return D3DERR_INVALIDCALL;
  DWORD processing = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
  if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
      processing != D3DCREATE_HARDWARE_VERTEXPROCESSING && processing != D3DCREATE_MIXED_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  if ((behaviorFlags & D3DCREATE_PUREDEVICE) && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && !(m_Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
    return D3DERR_INVALIDCALL;

  D3DPRESENT_PARAMETERS p = *parameters;
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  if (p.BackBufferCount > 3) return D3DERR_INVALIDCALL;
  if (p.Windowed) {
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = m_Desktop.Format;
    if (p.BackBufferWidth == 0) p.BackBufferWidth = m_Desktop.Width;
    if (p.BackBufferHeight == 0) p.BackBufferHeight = m_Desktop.Height;
    if (p.FullScreen_RefreshRateInHz != 0) return D3DERR_INVALIDCALL;
  } else {
    bool listed = false;
    for (const D3DDISPLAYMODE& m : m_Modes) {
      if (m.Width == p.BackBufferWidth && m.Height == p.BackBufferHeight &&
          (p.FullScreen_RefreshRateInHz == 0 || m.RefreshRate == p.FullScreen_RefreshRateInHz))
        listed = true;
    }
    if (!listed) return D3DERR_INVALIDCALL;
  }
  if (p.BackBufferFormat != D3DFMT_X8R8G8B8 && p.BackBufferFormat != D3DFMT_A8R8G8B8)
    return D3DERR_INVALIDCALL;
  if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferWidth > m_Caps.MaxTextureWidth ||
      p.BackBufferHeight > m_Caps.MaxTextureHeight)
    return D3DERR_INVALIDCALL;
  if (p.MultiSampleType != D3DMULTISAMPLE_NONE &&
      (p.SwapEffect != D3DSWAPEFFECT_DISCARD ||
       CheckDeviceMultiSampleType(0, type, p.BackBufferFormat, p.Windowed, p.MultiSampleType, nullptr) !=
           D3D_OK))
    return D3DERR_INVALIDCALL;
  if (p.EnableAutoDepthStencil && !DepthFormatUsable(type, p.AutoDepthStencilFormat))
    return D3DERR_INVALIDCALL;
  if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY) return D3DERR_INVALIDCALL;
  if (!p.hDeviceWindow) p.hDeviceWindow = focusWindow;
  // As on the system, the window of a full-screen device takes the whole display, so that what
  // reads its client area (the pointer's bounds, the pick, the frames) sees the screen's size.
  if (!p.Windowed) D3D9CoverDisplay(p.hDeviceWindow, p.BackBufferWidth, p.BackBufferHeight);

  std::unique_ptr<D3D9Backend_i> backend =
      m_eBackend == D3D9_BACKEND_NULL ? D3D9CreateNullBackend() : D3D9CreateGLBackend();
  if (!backend) return D3DERR_NOTAVAILABLE;
  D3DDEVICE_CREATION_PARAMETERS creation = {adapter, type, focusWindow, behaviorFlags};
  D3D9Device_c* d = new D3D9Device_c(this, std::move(backend), m_eBackend == D3D9_BACKEND_NULL, p, creation,
                                     m_Caps, m_Desktop);
  if (HRESULT hr = d->Init()) {
    d->Release();
    return hr;
  }
  *parameters = p;
  *device = d;
  return D3D_OK;
}
