// D3D9TestSupport.cpp -- helpers of the Direct3D stand-in tests.
#include "tests/platform/D3D9TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/TestSupport.h"

namespace test {

IDirect3DDevice9* CreateD3D9Device(D3D9Backend_e backend, UINT width, UINT height, IDirect3D9** direct3D,
                                   HRESULT* result) {
  D3D9SetBackend(backend);
  *direct3D = Direct3DCreate9(D3D_SDK_VERSION);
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
  std::vector<DWORD> body((source.size() + 1 + 3) / 4, 0);
  std::memcpy(body.data(), source.data(), source.size());
  std::vector<DWORD> tokens;
  tokens.push_back(version);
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
  if (device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                          nullptr) != D3D_OK)
    return pixels;
  if (device->GetRenderTargetData(target, copy) == D3D_OK) {
    D3DLOCKED_RECT locked;
    if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
      pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
      for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(&pixels[y * desc.Width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                    desc.Width * 4);
      copy->UnlockRect();
    }
  }
  copy->Release();
  return pixels;
}

bool WritePPM(const std::string& path, const std::vector<uint32_t>& argb, UINT width, UINT height) {
  std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (uint32_t p : argb) {
    bytes.push_back(static_cast<char>((p >> 16) & 0xFF));
    bytes.push_back(static_cast<char>((p >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(p & 0xFF));
  }
  return WriteFile(path, bytes);
}

namespace {

bool ReadPPM(const std::string& path, std::vector<uint32_t>* rgb, UINT* width, UINT* height) {
  std::string bytes = ReadFile(path);
  unsigned w = 0, h = 0, maxValue = 0;
  int consumed = 0;
  if (std::sscanf(bytes.c_str(), "P6 %u %u %u%n", &w, &h, &maxValue, &consumed) != 3 || maxValue != 255)
    return false;
  size_t offset = static_cast<size_t>(consumed) + 1;
  if (bytes.size() < offset + static_cast<size_t>(w) * h * 3) return false;
  rgb->resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < rgb->size(); ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + offset + i * 3);
    (*rgb)[i] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2];
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace

bool MatchReference(const std::string& relativePath, const std::vector<uint32_t>& argb, UINT width,
                    UINT height, int tolerance, std::string* message) {
  std::string path = DataPath(relativePath);
  std::string actual = path.substr(0, path.size() - 4) + ".actual.ppm";
  std::vector<uint32_t> reference;
  UINT rw = 0, rh = 0;
  if (!ReadPPM(path, &reference, &rw, &rh) || rw != width || rh != height) {
    WritePPM(actual, argb, width, height);
    *message = "no reference of that size at " + path + "; actual image written to " + actual;
    return false;
  }
  int differing = 0;
  int firstX = -1, firstY = -1;
  for (UINT i = 0; i < width * height; ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      int a = static_cast<int>((argb[i] >> shift) & 0xFF);
      int b = static_cast<int>((reference[i] >> shift) & 0xFF);
      if (std::abs(a - b) > tolerance) {
        if (differing == 0) {
          firstX = static_cast<int>(i % width);
          firstY = static_cast<int>(i / width);
        }
        ++differing;
        break;
      }
    }
  }
  if (differing == 0) return true;
  WritePPM(actual, argb, width, height);
  *message = std::to_string(differing) + " pixels differ from " + path + " (first at " +
             std::to_string(firstX) + ", " + std::to_string(firstY) + "); actual image written to " + actual;
  return false;
}

}  // namespace test
