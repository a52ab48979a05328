// psShadowedTextureFiltered.frag -- a shadowed texture with a filtered shadow edge.
#define FILTERED
#include "ShadowedTexture.glsl"
