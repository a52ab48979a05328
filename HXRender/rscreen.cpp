// rscreen.cpp -- the screen layer's front-copy flag (no screen targets exist yet).
#include "HXRender/rscreen.h"

void ScreenClearFrontCopyDone() {}
