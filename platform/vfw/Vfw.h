// Vfw.h -- the Video for Windows stand-in: the AVI file library.
#pragma once

// The AVI file library's start and stop; they come in pairs.
void AVIFileInit();
void AVIFileExit();
