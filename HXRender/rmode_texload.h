// rmode_texload.h -- textures by file name and the texture quality lists.
#pragma once

// Reads "texquality.sub" and then "textures.sub"; the last step of RenderInit.
void RenderReadTextureLists();
