// rmode_dxdiag.h -- two facts about the display adapter, read through DxDiag and cached.
#pragma once
#include <ctime>

// The display memory in MB from "szDisplayMemoryEnglish" ("256.0 MB" gives 256); -1 when it
// cannot be read (not cached, so a later call tries again).
int RenderVideoMemoryMB();
// The display driver's date from "szDriverDateEnglish" ("m/d/yyyy"), as the calendar time of that
// day at 00:00:00 local time; -1 when it cannot be read.
time_t RenderGetDeviceDriverDate();
// Forgets both cached facts, so that the next calls read the adapter again.
void RenderDxDiagForget();

// A display property of display device 0 as text (at most 255 characters); false with warnings
// when any step of the query fails.
bool RenderGetDisplayDeviceProp(const char* name, char* text, int size);
