// Win32Metrics.h -- system metrics: the screen's size and the sizes of window frames.
//
// The stand-in's top-level windows have no frame, caption or menu bar of their own (their window
// and client rectangles are the same size), so every frame metric is 0.
#pragma once
#include "platform/win32/Win32Types.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CYMENU 15
#define SM_CMOUSEBUTTONS 43

// The screen's size in pixels (that of the screen's device context); the mouse's buttons: 5 (left,
// right, middle and the two extra ones, as every window system here reports them); 0 for a frame
// metric or an unknown index.
int GetSystemMetrics(int index);
