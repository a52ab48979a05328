// rmode_display.h -- display modes, mode switches and the size of the game window.
//
// The adapter mode list holds every X8R8G8B8 mode of the default adapter once per usable depth
// format; the options screen sees the sorted array of full-screen sizes from 1024 by 768 up.
// Every switch ends in RenderSetVideoMode, which re-creates the device.
#pragma once
#include <cstdint>

#include "HXRender/rmode.h"
#include "core/PointerArray.h"

struct RenderModeNode_t {
  int32_t m_iWidth;
  int32_t m_iHeight;
  D3DFORMAT m_eFormat;
  D3DFORMAT m_eDepthFormat;
  uint8_t m_bWindowed;  // always 0
  RenderModeNode_t* m_pNext;
  RenderModeNode_t* m_pPrev;
};

// {capacity, records, count}; the capacity doubles from 32.
using RenderVideoModeArray_t = GrowArray_T<RenderVideoMode_t, 32>;

// Built once while the list is empty: for every X8R8G8B8 mode of a size and format not listed
// yet, one node per usable depth format in the order D24S8, D32, D24X8, D16, each at the front.
void RenderBuildModeList();
void RenderFreeModeList();
RenderModeNode_t* RenderGetModeList();

// The usable full-screen modes, one per size, sorted by width then height; sets
// r_screen_resolution from -1 to the preset size's index (1024 by 768 without a preset).
void RenderEnumVideoModes(RenderVideoModeArray_t* modes);
// The options screen's switch; false when a full-screen size is not in the mode list. Both sizes
// 0 keep the current size (clamped to the largest windowed size when going windowed).
bool RenderChangeVideoMode(int width, int height, bool windowed);
bool RenderSetWindowed(bool windowed);
// The windowed mode for the desktop: its format, a usable depth format and the client size.
const RenderVideoMode_t* GetWindowedModeInfo();
// On the window-resize list: a windowed game whose client size changed asks for a mode change.
void RenderWatchClientSize();

// 1024 by 786 at start; recomputed from the screen at every switch to full-screen.
void RenderGetLargestWindowedSize(int* width, int* height);
// Back to 1024 by 786, as at start (the render layer's shutdown, which also forgets the first switch).
void RenderResetLargestWindowedSize();

// Set by RenderWatchClientSize; RenderBeginFrame applies it and RenderSetVideoMode clears it.
bool RenderIsModeChangePending();
void RenderSetModeChangePending(bool pending);
// The current mode record, also while no device exists.
RenderVideoMode_t* RenderGetCurrentModeRecord();
