// rmode_texload.cpp -- the texture quality lists (none are read yet).
#include "HXRender/rmode_texload.h"

void RenderReadTextureLists() {}
