// psShadowedTexture.frag -- a shadowed texture.
#include "ShadowedTexture.glsl"
