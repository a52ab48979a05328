// D3D9GLWindowTest.cpp -- the OpenGL Direct3D device presenting into an SDL window of the Win32 stand-in.
#include <cstdlib>
#include <string>

#include "platform/d3d9/D3D9Control.h"
#include "tests/platform/D3D9TestSupport.h"
#include "tests/platform/Win32TestWindow.h"

namespace {

// Each test runs in its own process, so the process's one GL context is made on this window.
class D3D9GLWindow : public test::Win32Test {
 protected:
  void SetUp() override {
    // The environment is set before the backend is selected, because SDL reads the variable when
    // its video driver starts. The overwrite flag of 1 replaces a driver chosen by the caller's
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("DISPLAY")) setenv("DISPLAY", ":offscreen", 1);
    // The backend is picked before the base SetUp runs, and its name is kept so that the test can
    // skip when the answer is not "sdl".
    m_bSdl = std::string(Win32SelectBackend(false)) == "sdl";
    Win32Test::SetUp();
  }
  void TearDown() override {
    Win32Test::TearDown();
    Win32SelectBackend(true);
  }
  bool m_bSdl = false;
};

TEST_F(D3D9GLWindow, PresentsIntoTheWindowAndKeepsTheFrame) {
  if (!m_bSdl) GTEST_SKIP() << "SDL's offscreen video driver is not available";
  HWND window = MakeWindow("device window", WS_OVERLAPPEDWINDOW, nullptr, 96, 64);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  Pump();
  RECT client;
  GetClientRect(window, &client);
  D3D9SetBackend(D3D9_BACKEND_GL);
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS p = {};
  p.BackBufferWidth = static_cast<UINT>(client.right);
  p.BackBufferHeight = static_cast<UINT>(client.bottom);
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = window;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  IDirect3DDevice9* device = nullptr;
  ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
            D3D_OK);
  for (int frame = 0; frame < 3; ++frame) {
    // Each frame lowers the blue byte by one, FF, FE, then FD, so the colour read back tells which
    // of the three frames is on screen.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0080FF - frame, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  D3DDISPLAYMODE mode;
  device->GetDisplayMode(0, &mode);
  IDirect3DSurface9* shot = nullptr;
  // The copy covers the whole display, so the surface takes the display mode's size, not the
  // client area's.
  ASSERT_EQ(device->CreateOffscreenPlainSurface(mode.Width, mode.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                &shot, nullptr),
            D3D_OK);
  ASSERT_EQ(device->GetFrontBufferData(0, shot), D3D_OK);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  D3DLOCKED_RECT locked;
  ASSERT_EQ(shot->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  // The check is left out when the pixel one right and one below the client origin falls outside
  // the display, as indexing the row there would leave the locked surface.
  if (origin.x >= 0 && origin.y >= 0 && origin.x + 1 < static_cast<LONG>(mode.Width) &&
      origin.y + 1 < static_cast<LONG>(mode.Height)) {
    auto* row =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + (origin.y + 1) * locked.Pitch);
    EXPECT_EQ(row[origin.x + 1], 0xFF0080FDu) << "the last presented frame, at the window's place";
  }
  shot->UnlockRect();
  shot->Release();
  // A count of 0 shows that no object made from the device still holds it, so the surface has to
  // be released first.
  EXPECT_EQ(device->Release(), 0u);
  d3d->Release();
}

}  // namespace
