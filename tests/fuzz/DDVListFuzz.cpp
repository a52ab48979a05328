// DDVListFuzz.cpp -- fuzz target: frame sequences (".ddv") on any bytes, parsed and then built.
//
// The input is a frame-sequence file. Its rate and frame names are read within its length; every
// name is at most 255 characters, ends in its terminator and holds no line break, and the rate
// is never negative. The input is then built into a sequence on the null device from a small
// media folder (two pictures, the input as "fuzz.ddv" and "other.ddv", which lists it): a sequence
// holds no more frames than it lists, never another sequence, and binds at any time.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXRender/FMVServices.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rvideo.h"
#include "HXRender/rvideo_clock.h"
#include "core/CallbackLists.h"
#include "core/FileTable.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

// A 2 x 2 picture, 32 bits, uncompressed.
std::vector<uint8_t> Picture(uint8_t red, uint8_t green) {
  std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x28};
  for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), {0, green, red, 255});
  return bytes;
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void Quiet(const char*) {}

// The render layer and the media live for the whole run.
FuzzMediaFile_c* g_pInput = nullptr;

bool Setup() {
  GetModuleQrnConfig()->Init();  // the settings at their defaults
  Win32HeadlessReset();
  D3D9SetBackend(D3D9_BACKEND_NULL);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.lpszClassName = "fuzz_Wnd";
  RegisterClassA(&windowClass);
  g_hWnd = CreateWindowExA(0, "fuzz_Wnd", "fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr, nullptr,
                           nullptr, nullptr);
  if (!g_hWnd || !RenderInit()) std::abort();
  g_WarningCallbacks.Add(Quiet);
  static const std::vector<uint8_t> red = Picture(255, 0), green = Picture(0, 255);
  static const char other[] = "fps=4\nfuzz.ddv\nred.tga\n";
  static FuzzMediaFile_c media[] = {{"red.tga", red.data(), red.size()},
                                    {"green.tga", green.data(), green.size()},
                                    {"other.ddv", other, sizeof(other) - 1},
                                    FuzzMediaFile_c("fuzz.ddv")};
  for (FuzzMediaFile_c& file : media)
    if (!FileHashInsert(&file)) std::abort();
  g_pInput = &media[3];
  return true;
}

void Build(const char* name, size_t listed) {
  RenderTextureObject_c* texture = RenderTextureLoad(name, false, D3DPOOL_MANAGED);
  if (!texture) return;
  auto* sequence = dynamic_cast<RenderDDVTexture_c*>(texture);
  if (!sequence || sequence->GetFrameCount() < 1 || static_cast<size_t>(sequence->GetFrameCount()) > listed)
    std::abort();
  for (int i = 0; i < sequence->GetFrameCount(); ++i)
    if (dynamic_cast<RenderDDVTexture_c*>(sequence->GetFrame(i))) std::abort();
  for (double seconds : {0.0, 0.3, 1e9}) {
    RenderModuleUpdate(seconds);
    sequence->Bind(0);
  }
  sequence->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  RenderDDVList_t list;
  RenderDDVParse(data, static_cast<uint32_t>(size), &list);
  if (list.m_iFramesPerSecond < 0) std::abort();
  for (const auto& name : list.m_aNames) {
    if (name.empty() || name.size() > 256 || name.back() != 0) std::abort();
    for (char c : name)
      if (c == '\r' || c == '\n') std::abort();
  }

  static bool ready = Setup();
  (void)ready;
  g_pInput->Set(data, size);
  Build("fuzz.ddv", list.m_aNames.size());
  Build("other.ddv", 2);
  return 0;
}
