// D3D9Direct3D.h -- the stand-in's Direct3D object: the adapter, its modes, formats and caps.
#pragma once
#include <memory>
#include <vector>

#include "platform/d3d9/D3D9Backend.h"
#include "platform/d3d9/D3D9Control.h"

// Answers a caller's questions about one display adapter and creates devices for it, on a backend
// picked when the object is made. Init has to succeed first: until then the mode and depth-format
// lists are empty and the caps are zero. The GL reader declared below the class delivers the same
// set that the members hold: identifier, caps, desktop mode, mode list and the four-sample flag.
// The two factories hand the caller sole ownership of a new backend.
class D3D9Direct3D_c : public IDirect3D9 {
 public:
  explicit D3D9Direct3D_c(D3D9Backend_e backend);
  // Reads the adapter from the backend; false when the backend cannot start.
  bool Init();

  ULONG AddRef() override { return ++m_uRefCount; }
  ULONG Release() override;
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                          BOOL windowed) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE samples, DWORD* qualityLevels) override;
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

  D3D9Backend_e Kind() const { return m_eBackend; }

 private:
  // Private, so outside code can neither delete the object nor put it on the stack; its lifetime
  // has to end through the reference count.
  ~D3D9Direct3D_c() override = default;
  bool DepthFormatUsable(D3DDEVTYPE type, D3DFORMAT format) const;
  // Starts at 1 because whoever creates the object already holds the first reference; AddRef is
  // for further holders.
  ULONG m_uRefCount = 1;
  D3D9Backend_e m_eBackend;
  D3DCAPS9 m_Caps = {};
  D3DADAPTER_IDENTIFIER9 m_Identifier = {};
  D3DDISPLAYMODE m_Desktop = {};
  std::vector<D3DDISPLAYMODE> m_Modes;
  std::vector<D3DFORMAT> m_DepthFormats;
  std::vector<D3DFORMAT> m_RefDepthFormats;
  bool m_bMultisample4 = false;
};

// The adapter as the GL backend sees it (creates the process's GL context on first use).
bool D3D9GLReadAdapter(D3DADAPTER_IDENTIFIER9* identifier, D3DCAPS9* caps, D3DDISPLAYMODE* desktop,
                       std::vector<D3DDISPLAYMODE>* modes, bool* multisample4);
// Gives null when no GL context can be made, so test the result before using it.
std::unique_ptr<D3D9Backend_i> D3D9CreateGLBackend();
std::unique_ptr<D3D9Backend_i> D3D9CreateNullBackend();
