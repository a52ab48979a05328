// FXStartup.cpp -- the material system's start and stop (no material kinds are built yet).
#include "HXRender/FXStartup.h"

void FXInit() {}
void FXShutdown() {}
