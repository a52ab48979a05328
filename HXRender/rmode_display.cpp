// rmode_display.cpp -- the adapter mode list, the sorted full-screen modes, mode switches and the window size
// watcher.
#include "HXRender/rmode_display.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "HXRender/rmode_check.h"
#include "HXRender/rmode_settings.h"
#include "core/Memory.h"
#include "core/Report.h"
#include "core/WinEntry.h"
#include "platform/win32/Win32Metrics.h"
#include "platform/win32/Win32Window.h"

// Lists the adapter's display modes, selects one for a requested size and passes it to
// RenderSetVideoMode. The list needs g_pD3D and must be built before modes are enumerated or a
// full-screen size is requested, since both only search it. Window resizes take another path: the
// watcher writes the new size into the current mode record and raises a flag for the frame code to
// act on.
static const char* const kRenderSourceName = "rmode";

namespace {

// Owns the nodes, which come from MemAlloc and go back in RenderFreeModeList.
RenderModeNode_t* g_pModeList = nullptr;
int32_t g_iLargestWindowedWidth = 1024;
int32_t g_iLargestWindowedHeight = 786;
// Static storage behind the pointer GetWindowedModeInfo returns; the next call overwrites it.
RenderVideoMode_t g_WindowedMode = {};
bool g_bModeChangePending = false;

bool IsTrueColor(D3DFORMAT format) { return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8; }

bool ModeListHas(int width, int height, D3DFORMAT format) {
  for (RenderModeNode_t* node = g_pModeList; node; node = node->m_pNext)
    if (node->m_iWidth == width && node->m_iHeight == height && node->m_eFormat == format) return true;
  return false;
}

// Adding at the front reverses the order, so searches meet the node added last first.
void ModeListAddFront(int width, int height, D3DFORMAT format, D3DFORMAT depthFormat) {
  auto* node = static_cast<RenderModeNode_t*>(MemAlloc(sizeof(RenderModeNode_t)));
  *node = {width, height, format, depthFormat, 0, g_pModeList, nullptr};
  if (g_pModeList) g_pModeList->m_pPrev = node;
  g_pModeList = node;
}

}  // namespace

void RenderBuildModeList() {
  if (g_pModeList) return;
  const UINT count = g_pD3D->GetAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8);
  for (UINT i = 0; i < count; ++i) {
    D3DDISPLAYMODE mode = {};
    if (g_pD3D->EnumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, i, &mode) != D3D_OK) continue;
    const int width = static_cast<int>(mode.Width);
    const int height = static_cast<int>(mode.Height);
    // An adapter reports a size once for each refresh rate, so 60 Hz and 75 Hz entries would
    // otherwise both be listed. The test stands before the depth loop because that loop adds
    // several nodes of one size on purpose.
    if (ModeListHas(width, height, mode.Format)) continue;
    for (D3DFORMAT depth : {D3DFMT_D24S8, D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16})
      if (RenderIsDepthFormatOK(D3DFMT_X8R8G8B8, depth)) ModeListAddFront(width, height, mode.Format, depth);
  }
}

void RenderFreeModeList() {
  while (g_pModeList) {
    // The link has to be read before the node is freed.
    RenderModeNode_t* next = g_pModeList->m_pNext;
    MemFree(g_pModeList);
    g_pModeList = next;
  }
}

RenderModeNode_t* RenderGetModeList() { return g_pModeList; }

void RenderEnumVideoModes(RenderVideoModeArray_t* modes) {
  modes->Empty();
  for (RenderModeNode_t* node = g_pModeList; node; node = node->m_pNext) {
    if (node->m_bWindowed || !IsTrueColor(node->m_eFormat) || node->m_iWidth < 1024 || node->m_iHeight < 768)
      continue;
    bool listed = false;
    // A size has one node per depth format and the first one met is kept. With all four formats
    // usable that is the D16 node, as it was added last.
    for (const RenderVideoMode_t& mode : *modes)
      if (mode.m_iWidth == node->m_iWidth && mode.m_iHeight == node->m_iHeight) listed = true;
    if (listed) continue;
    modes->Push({node->m_iWidth, node->m_iHeight, node->m_eFormat, node->m_eDepthFormat, node->m_bWindowed});
  }
  // Sorting comes before the preset search because the setting stores an index into the sorted
  // array.
  std::sort(modes->begin(), modes->end(), [](const RenderVideoMode_t& a, const RenderVideoMode_t& b) {
    return a.m_iWidth != b.m_iWidth ? a.m_iWidth < b.m_iWidth : a.m_iHeight < b.m_iHeight;
  });
  // Any value but -1 is an existing choice and stays. If the wanted size is not in the array, the
  // setting remains -1.
  if (g_EngineSettings.m_iRScreenResolution != -1) return;
  const RenderPresetMode_t& preset = RenderGetPresetMode();
  int width = 1024;
  int height = 768;
  if (preset.m_iWidth && preset.m_iHeight) {
    width = preset.m_iWidth;
    height = preset.m_iHeight;
  }
  for (int i = 0; i < modes->Count(); ++i)
    if ((*modes)[i].m_iWidth == width && (*modes)[i].m_iHeight == height) {
      g_EngineSettings.m_iRScreenResolution = i;
      break;
    }
}

bool RenderChangeVideoMode(int width, int height, bool windowed) {
  // Works on a copy, so a request that fails below leaves the current record untouched.
  RenderVideoMode_t mode = *RenderGetCurrentModeRecord();
  // One nonzero size is enough to count as an explicit request: 1280 x 0 in full-screen matches no
  // node and returns false.
  if (width || height) {
    if (windowed) {
      // An explicit windowed size is taken as given, without a look at the mode list or the
      // largest windowed size.
      mode = {width, height, D3DFMT_A8R8G8B8, D3DFMT_D24S8, 1};
    } else {
      const RenderModeNode_t* found = nullptr;
      for (RenderModeNode_t* node = g_pModeList; node && !found; node = node->m_pNext)
        if (node->m_iWidth == width && node->m_iHeight == height && IsTrueColor(node->m_eFormat) &&
            node->m_eDepthFormat == D3DFMT_D24S8)
          found = node;
      if (!found) return false;
      mode = {found->m_iWidth, found->m_iHeight, found->m_eFormat, found->m_eDepthFormat, found->m_bWindowed};
    }
  } else if (windowed) {
    mode.m_bWindowed = 1;
    // With the starting limits, a 1920 x 1080 full-screen mode becomes a 1024 x 786 window.
    mode.m_iWidth = std::clamp(mode.m_iWidth, 0, g_iLargestWindowedWidth);
    mode.m_iHeight = std::clamp(mode.m_iHeight, 0, g_iLargestWindowedHeight);
  } else {
    // Measures the largest client area that fits on the screen with its borders, for the next
    // switch to a window. A 1920 x 1080 screen with 4-pixel frames, a 23-pixel caption and a
    // 20-pixel menu gives 1912 x 1029.
    g_iLargestWindowedWidth = GetSystemMetrics(SM_CXSCREEN) - 2 * GetSystemMetrics(SM_CXFRAME);
    g_iLargestWindowedHeight = GetSystemMetrics(SM_CYSCREEN) - 2 * GetSystemMetrics(SM_CYFRAME) -
                               GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU);
    const RenderModeNode_t* nearest = nullptr;
    int64_t nearestDistance = 0;
    for (RenderModeNode_t* node = g_pModeList; node; node = node->m_pNext) {
      if (node->m_eDepthFormat != D3DFMT_D24S8 || !IsTrueColor(node->m_eFormat)) continue;
      // Squared distance between the sizes, in 64 bits so that the squares cannot overflow. From
      // 1300 x 700, 1280 x 720 scores 400 + 400 = 800 and 1366 x 768 scores 4356 + 4624 = 8980, so
      // the first wins. On a tie the node met first stays.
      const int64_t dw = node->m_iWidth - mode.m_iWidth;
      const int64_t dh = node->m_iHeight - mode.m_iHeight;
      const int64_t distance = dw * dw + dh * dh;
      if (!nearest || distance < nearestDistance) {
        nearest = node;
        nearestDistance = distance;
      }
      // Nothing can beat an exact match.
      if (distance == 0) break;
    }
    if (nearest)
      mode = {nearest->m_iWidth, nearest->m_iHeight, nearest->m_eFormat, nearest->m_eDepthFormat,
              nearest->m_bWindowed};
  }
  return RenderSetVideoMode(&mode);
}

bool RenderSetWindowed(bool windowed) { return RenderChangeVideoMode(0, 0, windowed); }

const RenderVideoMode_t* GetWindowedModeInfo() {
  D3DDISPLAYMODE desktop = {};
  RENDER_DX(g_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop));
  // The depth format is chosen to go with the desktop format, because a windowed mode takes its
  // colour format from the desktop.
  D3DFORMAT depthFormat = RenderChooseDepthFormat(desktop.Format);
  if (depthFormat == D3DFMT_UNKNOWN)
    FatalError("No valid depth/stencil format found in GetWindowedModeInfo().");
  RECT client = {};
  GetClientRect(g_hWnd, &client);
  g_WindowedMode = {client.right - client.left, client.bottom - client.top, desktop.Format, depthFormat, 1};
  return &g_WindowedMode;
}

void RenderWatchClientSize() {
  RenderVideoMode_t* mode = RenderGetCurrentModeRecord();
  if (!mode->m_bWindowed) return;
  RECT client = {};
  GetClientRect(g_hWnd, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // A minimized window has an empty client area; skipping it keeps zero sizes out of the mode
  // record.
  if (width <= 0 || height <= 0 || (width == mode->m_iWidth && height == mode->m_iHeight)) return;
  // Once the record holds the new size, later calls with the same size return above and do not
  // raise the flag again.
  mode->m_iWidth = width;
  mode->m_iHeight = height;
  g_bModeChangePending = true;
}

void RenderResetLargestWindowedSize() {
  g_iLargestWindowedWidth = 1024;
  g_iLargestWindowedHeight = 786;
}

void RenderGetLargestWindowedSize(int* width, int* height) {
  *width = g_iLargestWindowedWidth;
  *height = g_iLargestWindowedHeight;
}

bool RenderIsModeChangePending() { return g_bModeChangePending; }
void RenderSetModeChangePending(bool pending) { g_bModeChangePending = pending; }
