// D3D9ShaderFrame.h -- checks the frame of a shader token stream and takes out its GLSL source.
//
// The frame: a version token of a known model, comment blocks (0x0000FFFE with the body's length
// in dwords in bits 16-30), the end token 0x0000FFFF. Exactly one comment starts with the tag
// "GLSL"; its remaining bytes up to the first NUL are the source. Any other token is refused: the
// stand-in runs no Direct3D byte code.
#pragma once
#include <string>

#include "platform/d3d9/D3D9Types.h"

#define D3D9_GLSL_TAG MAKEFOURCC('G', 'L', 'S', 'L')
// A stream of unknown length is walked at most this far.
#define D3D9_MAX_SHADER_TOKENS (1u << 20)

struct D3D9ShaderFrame_t {
  DWORD uVersion = 0;
  UINT uTokenCount = 0;  // up to and including the end token
  std::string source;
};

// False for a frame that is broken or does not fit `tokenCount` dwords (0: length unknown).
bool D3D9CheckShaderFrame(const DWORD* tokens, UINT tokenCount, bool pixel, D3D9ShaderFrame_t* frame);
bool D3D9KnownShaderVersion(DWORD version, bool pixel);
