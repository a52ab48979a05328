// D3D9TestSupport.h -- helpers of the Direct3D stand-in tests: devices, shader streams and images.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Control.h"
#include "tests/TestSupport.h"

namespace test {

// A windowed device of the given size on the chosen backend, with a D24S8 depth buffer; the
// Direct3D object is released by the caller too.
IDirect3DDevice9* CreateD3D9Device(D3D9Backend_e backend, UINT width, UINT height, IDirect3D9** direct3D,
                                   HRESULT* result = nullptr);

// A shader token stream: version, one "GLSL" comment with the source, the end token.
std::vector<DWORD> ShaderStream(DWORD version, const std::string& source);

// Reads a surface of a render target back as A8R8G8B8 rows (top row first).
std::vector<uint32_t> ReadTarget(IDirect3DDevice9* device, IDirect3DSurface9* target, UINT* width,
                                 UINT* height);

}  // namespace test
