// rscreen.h -- the screen layer's targets and passes as the device layer sees them.
#pragma once

// Clears the once-per-frame front-copy flag; RenderPresent calls it after every frame.
void ScreenClearFrontCopyDone();
