// AppEntry.h -- the application start and shutdown, the frame driver and the idle hook.
#pragma once
#include "core/WinEntry.h"

// The frame callback on g_FrameCallbacks and the idle callback on g_IdleCallbacks.
void AppFrameDriver();
void AppIdle();
