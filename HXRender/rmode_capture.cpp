// rmode_capture.cpp -- screenshots as BMP files and scaled back-buffer copies.
#include "HXRender/rmode_capture.h"

#include <cstring>
#include <string>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_display.h"
#include "core/CallbackLists.h"
#include "core/Memory.h"
#include "core/WinEntry.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Window.h"

// Reads rendered pixels back to system memory in two ways. RenderSaveScreenshot can run the frame
// callbacks first, then has RenderCaptureFrontBuffer read the visible screen, crop it to the
// client area in a window and pack it as bottom-up 24-bit rows, which it writes out behind
// hand-built BMP headers. RenderCopyBackBuffer is separate: it scales the back buffer into a
// caller's 32-bit block, top row first, and returns false when a Direct3D call fails.
static const char* const kRenderSourceName = "rmode";

namespace {

bool g_bScreenshotInProgress = false;

// BMP rows end on a 4-byte boundary: width 5 needs 15 bytes and gets 16, width 4 needs 12 and
// stays at 12.
int PaddedRowBytes(int width) { return (width * 3 + 3) & ~3; }

// A short write counts as a failure, even when WriteFile itself reports success.
bool WriteAll(HANDLE file, const void* data, DWORD size) {
  DWORD written = 0;
  return WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Stores the low byte first, as BMP requires, whatever the alignment of the target: 0x1234 becomes
// 34 12.
void PutU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// On true the caller owns *pixels and frees it with MemFree; on false neither output has been
// written.
bool RenderCaptureFrontBuffer(BITMAPINFOHEADER* header, uint8_t** pixels) {
  if (!g_pD3D || !g_pD3DDevice) return false;
  D3DDEVICE_CREATION_PARAMETERS creation = {};
  RENDER_DX(g_pD3DDevice->GetCreationParameters(&creation));
  D3DDISPLAYMODE display = {};
  RENDER_DX(g_pD3D->GetAdapterDisplayMode(creation.AdapterOrdinal, &display));
  const LONG displayWidth = static_cast<LONG>(display.Width);
  const LONG displayHeight = static_cast<LONG>(display.Height);

  // Full screen takes the whole display. A window takes its client area in screen coordinates,
  // clipped to the display: on a 1920-wide display, a client area from x -100 to 700 gives left 0
  // and width 700.
  RECT rect = {0, 0, displayWidth, displayHeight};
  if (RenderGetCurrentModeRecord()->m_bWindowed) {
    RECT client = {};
    GetClientRect(g_hWnd, &client);
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    ClientToScreen(g_hWnd, &topLeft);
    ClientToScreen(g_hWnd, &bottomRight);
    rect = {topLeft.x < 0 ? 0 : topLeft.x, topLeft.y < 0 ? 0 : topLeft.y,
            bottomRight.x > displayWidth ? displayWidth : bottomRight.x,
            bottomRight.y > displayHeight ? displayHeight : bottomRight.y};
  }
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A window wholly off the display leaves nothing to capture.
  if (width <= 0 || height <= 0) return false;

  IDirect3DSurface9* surface = nullptr;
  // GetFrontBufferData delivers the whole screen as A8R8G8B8 into a system-memory surface, so the
  // surface has the display's size and cropping comes afterwards.
  RENDER_DX(g_pD3DDevice->CreateOffscreenPlainSurface(display.Width, display.Height, D3DFMT_A8R8G8B8,
                                                      D3DPOOL_SYSTEMMEM, &surface, nullptr));
  RENDER_DX(g_pD3DDevice->GetFrontBufferData(0, surface));

  const int rowBytes = PaddedRowBytes(width);
  std::memset(header, 0, sizeof(*header));
  header->biSize = 40;
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 24;
  header->biCompression = BI_RGB;
  header->biSizeImage = static_cast<DWORD>(rowBytes) * static_cast<DWORD>(height);

  // The 4 extra bytes are not counted in biSizeImage. Clearing the block also sets the row padding
  // to zero, which the copy loop never writes.
  const size_t bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height) + 4;
  auto* out = static_cast<uint8_t*>(MemAlloc(bytes));
  std::memset(out, 0, bytes);
  D3DLOCKED_RECT locked = {};
  RENDER_DX(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY));
  uint8_t* row = out;
  // A positive biHeight means the bottom row comes first, so the source is walked upwards: height
  // 3 copies rows 2, 1, 0.
  for (int y = height - 1; y >= 0; --y, row += rowBytes) {
    // Steps by Pitch and not by width times 4, since the driver may pad the surface's rows.
    const auto* source = static_cast<const uint8_t*>(locked.pBits) +
                         static_cast<ptrdiff_t>(rect.top + y) * locked.Pitch +
                         static_cast<ptrdiff_t>(rect.left) * 4;
    for (int x = 0; x < width; ++x) {
      // Both formats store blue, green, red in that order; the fourth source byte is dropped.
      row[x * 3 + 0] = source[x * 4 + 0];
      row[x * 3 + 1] = source[x * 4 + 1];
      row[x * 3 + 2] = source[x * 4 + 2];
    }
  }
  surface->UnlockRect();
  surface->Release();
  *pixels = out;
  return true;
}

bool RenderSaveScreenshot(const char* path, bool repaint) {
  // A call made from inside the frame callbacks below ends here with true and writes no file,
  // which stops the repaint from recursing.
  if (g_bScreenshotInProgress) return true;
  if (repaint) {
    g_bScreenshotInProgress = true;
    g_FrameCallbacks.Run();
    g_bScreenshotInProgress = false;
  }
  BITMAPINFOHEADER info;
  uint8_t* pixels = nullptr;
  if (!RenderCaptureFrontBuffer(&info, &pixels)) return false;

  // The sizes count the padded rows, as the pixel data holds them.
  uint8_t fileHeader[14] = {'B', 'M'};
  // 54 is the 14-byte file header plus the 40-byte info header, and also the offset of the pixels.
  // A 5 by 2 image has 2 rows of 16 bytes, so the file size is 32 + 54 = 86.
  PutU32(fileHeader + 2, info.biSizeImage + 54);
  PutU16(fileHeader + 6, 0);
  PutU16(fileHeader + 8, 0);
  PutU32(fileHeader + 10, 54);
  uint8_t infoHeader[40] = {};
  PutU32(infoHeader + 0, info.biSize);
  PutU32(infoHeader + 4, static_cast<uint32_t>(info.biWidth));
  PutU32(infoHeader + 8, static_cast<uint32_t>(info.biHeight));
  PutU16(infoHeader + 12, info.biPlanes);
  PutU16(infoHeader + 14, info.biBitCount);
  PutU32(infoHeader + 16, info.biCompression);
  PutU32(infoHeader + 20, info.biSizeImage);

  // The file is written beside its name and moved over it once complete.
  const std::string temporary = std::string(path) + ".tmp";
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  if (ok) {
    ok = WriteAll(file, fileHeader, sizeof(fileHeader)) && WriteAll(file, infoHeader, sizeof(infoHeader)) &&
         WriteAll(file, pixels, info.biSizeImage);
    // The handle was opened without sharing, so it must be closed before the file can be moved or
    // deleted. On failure a file already at the path keeps its contents.
    CloseHandle(file);
    ok = ok && MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING);
    if (!ok) DeleteFileA(temporary.c_str());
  }
  MemFree(pixels);
  return ok;
}

// The buffer must hold width * height * 4 bytes; its rows are packed without padding.
bool RenderCopyBackBuffer(void* buffer, int width, int height) {
  if (!g_pD3D || !g_pD3DDevice || width <= 0 || height <= 0) return false;
  IDirect3DSurface9* copy = nullptr;
  IDirect3DSurface9* backBuffer = nullptr;
  // The chain stops at the first failure and leaves the later pointers null, which is why both
  // releases at the end test them. D3DX does the scaling and the format conversion.
  bool ok = g_pD3DDevice->CreateOffscreenPlainSurface(width, height, D3DFMT_X8R8G8B8, D3DPOOL_SCRATCH, &copy,
                                                      nullptr) == D3D_OK &&
            g_pD3DDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer) == D3D_OK &&
            D3DXLoadSurfaceFromSurface(copy, nullptr, nullptr, backBuffer, nullptr, nullptr,
                                       D3DX_FILTER_TRIANGLE, 0) == D3D_OK;
  if (ok) {
    D3DLOCKED_RECT locked = {};
    ok = copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK;
    if (ok) {
      auto* out = static_cast<uint8_t*>(buffer);
      // Copied row by row because the surface's pitch can exceed the packed row: width 320 takes
      // 1280 bytes from each.
      for (int y = 0; y < height; ++y)
        std::memcpy(out + static_cast<size_t>(y) * width * 4,
                    static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                    static_cast<size_t>(width) * 4);
      copy->UnlockRect();
    }
  }
  if (backBuffer) backBuffer->Release();
  if (copy) copy->Release();
  return ok;
}
