// TextureFileFuzz.cpp -- fuzz target: the D3DX stand-in's ".dds" and ".tga" readers on any bytes.
//
// The input is a texture file. It is decoded, its information read, and a texture of its kind
// made from it on a null device, at its own size and at half size (which resamples and, for
// DXT, encodes again). A damaged file must end in D3DXERR_INVALIDDATA before anything is made,
// never in a read outside the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9Control.h"
#include "platform/d3dx/D3DXImage.h"

namespace {

IDirect3DDevice9* NullDevice() {
  static IDirect3DDevice9* device = [] {
    D3D9SetBackend(D3D9_BACKEND_NULL);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) std::abort();
    D3DPRESENT_PARAMETERS p = {};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 64;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    IDirect3DDevice9* created = nullptr;
    if (d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                          &p, &created) != D3D_OK)
      std::abort();
    return created;
  }();
  return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 20)) return 0;
  // The bytes in a block of exactly their size, so a read past them is caught.
  std::vector<uint8_t> input(data, data + size);
  input.shrink_to_fit();
  const uint8_t* bytes = input.empty() ? reinterpret_cast<const uint8_t*>("") : input.data();
  UINT length = static_cast<UINT>(size);

  D3DXIMAGE_INFO info;
  HRESULT infoResult = D3DXGetImageInfoFromFileInMemory(bytes, length, &info);
  D3DXImage_c image;
  HRESULT decodeResult = D3DXDecodeImage(bytes, length, &image);
  if ((infoResult == D3D_OK) != (decodeResult == D3D_OK)) std::abort();
  if (decodeResult != D3D_OK) {
    if (decodeResult != D3DXERR_INVALIDDATA) std::abort();
    return 0;
  }
  IDirect3DDevice9* device = NullDevice();
  if (info.ResourceType == D3DRTYPE_CUBETEXTURE) {
    IDirect3DCubeTexture9* cube = nullptr;
    if (D3DXCreateCubeTextureFromFileInMemory(device, bytes, length, &cube) == D3D_OK) cube->Release();
  } else if (info.ResourceType == D3DRTYPE_VOLUMETEXTURE) {
    IDirect3DVolumeTexture9* volume = nullptr;
    if (D3DXCreateVolumeTextureFromFileInMemory(device, bytes, length, &volume) == D3D_OK) volume->Release();
  }
  IDirect3DTexture9* texture = nullptr;
  if (D3DXCreateTextureFromFileInMemoryEx(device, bytes, length, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                                          D3DX_FROM_FILE, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                          D3DX_DEFAULT, 0, nullptr, nullptr, &texture) == D3D_OK)
    texture->Release();
  UINT half = info.Width > 1 ? info.Width / 2 : 1, halfHeight = info.Height > 1 ? info.Height / 2 : 1;
  if (D3DXCreateTextureFromFileInMemoryEx(device, bytes, length, half, halfHeight, 0, 0, D3DFMT_UNKNOWN,
                                          D3DPOOL_DEFAULT, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0, nullptr,
                                          nullptr, &texture) == D3D_OK)
    texture->Release();
  return 0;
}
