// D3D9TestSupport.cpp -- helpers of the Direct3D stand-in tests.
#include "tests/platform/D3D9TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/TestSupport.h"

namespace test {

// Creates a device on a chosen backend, packs GLSL source into a shader token stream and copies a
// render target back into memory. CreateD3D9Device selects the backend before it makes the
// Direct3D object, since the device comes from that object. Failures come back as a null device or
// an empty image, so the calling test has to check for them.
IDirect3DDevice9* CreateD3D9Device(D3D9Backend_e backend, UINT width, UINT height, IDirect3D9** direct3D,
                                   HRESULT* result) {
  D3D9SetBackend(backend);
  *direct3D = Direct3DCreate9(D3D_SDK_VERSION);
  // No device creation was tried here, so *result keeps the caller's value.
  if (!*direct3D) return nullptr;
  D3DPRESENT_PARAMETERS p = {};
  p.BackBufferWidth = width;
  p.BackBufferHeight = height;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.BackBufferCount = 2;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  HRESULT hr = (*direct3D)->CreateDevice(
      D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
      D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE | D3DCREATE_FPU_PRESERVE, &p, &device);
  if (result) *result = hr;
  return device;
}

std::vector<DWORD> ShaderStream(DWORD version, const std::string& source) {
  // Rounds up with room for a terminating zero: 4 characters give (4 + 1 + 3) / 4 = 2 DWORDs, and
  // the zero fill ends the string.
  std::vector<DWORD> body((source.size() + 1 + 3) / 4, 0);
  std::memcpy(body.data(), source.data(), source.size());
  std::vector<DWORD> tokens;
  tokens.push_back(version);
  // The comment length counts the DWORDs after this token, so the FourCC adds one to the body.
  tokens.push_back(D3DSHADER_COMMENT(static_cast<DWORD>(body.size() + 1)));
  tokens.push_back(MAKEFOURCC('G', 'L', 'S', 'L'));
  tokens.insert(tokens.end(), body.begin(), body.end());
  tokens.push_back(D3DSIO_END);
  return tokens;
}

std::vector<uint32_t> ReadTarget(IDirect3DDevice9* device, IDirect3DSurface9* target, UINT* width,
                                 UINT* height) {
  D3DSURFACE_DESC desc;
  target->GetDesc(&desc);
  *width = desc.Width;
  *height = desc.Height;
  std::vector<uint32_t> pixels;
  IDirect3DSurface9* copy = nullptr;
  // GetRenderTargetData needs a system-memory surface of the target's size and format.
  if (device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                          nullptr) != D3D_OK)
    return pixels;
  if (device->GetRenderTargetData(target, copy) == D3D_OK) {
    D3DLOCKED_RECT locked;
    if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
      // Rows are copied singly because Pitch may exceed Width * 4; the target must have 4 bytes
      // per texel.
      for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(&pixels[y * desc.Width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                    desc.Width * 4);
      copy->UnlockRect();
    }
  }
  copy->Release();
  return pixels;
}

}  // namespace test
