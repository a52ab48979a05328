// FXStartup.h -- starting and stopping the material system.
#pragma once

// Once, by RenderInit, after the built-in shaders exist.
void FXInit();
// By RenderShutdown, before the final release of all render objects.
void FXShutdown();
