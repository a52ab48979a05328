// D3D9ShaderFrame.cpp -- checks shader token streams within their length.
#include "platform/d3d9/D3D9ShaderFrame.h"

#include <cstring>

// Walks a shader token stream from its version token over comment blocks to the end token and
// hands back the tagged source text. The version check comes first: its high word must be 0xFFFF
// for a pixel shader and 0xFFFE for a vertex shader. The caller's frame is written only after the
// whole walk succeeds, so a refused stream leaves it untouched.
bool D3D9KnownShaderVersion(DWORD version, bool pixel) {
  if ((version & 0xFFFF0000u) != (pixel ? 0xFFFF0000u : 0xFFFE0000u)) return false;
  DWORD model = version & 0xFFFFu;
  if (pixel)
    return model == 0x0101 || model == 0x0102 || model == 0x0103 || model == 0x0104 || model == 0x0200 ||
           model == 0x0201 || model == 0x0300;
  return model == 0x0101 || model == 0x0200 || model == 0x0201 || model == 0x0300;
}

bool D3D9CheckShaderFrame(const DWORD* tokens, UINT tokenCount, bool pixel, D3D9ShaderFrame_t* frame) {
  if (!tokens) return false;
  UINT limit = tokenCount ? tokenCount : D3D9_MAX_SHADER_TOKENS;
  if (!D3D9KnownShaderVersion(tokens[0], pixel)) return false;
  bool haveSource = false;
  std::string source;
  UINT i = 1;
  for (;;) {
    if (i >= limit) return false;  // no end token within the stream
    DWORD token = tokens[i];
    if (token == D3DSIO_END) break;
    if ((token & 0xFFFFu) != D3DSIO_COMMENT) return false;
    UINT length = (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
    // The 64-bit sum cannot wrap. With i = 1, length = 3 and limit = 5 the comment just fits, and
    // the missing end token is caught on the next pass.
    if (static_cast<uint64_t>(i) + 1 + length > limit) return false;  // comment longer than the stream
    if (length >= 1 && tokens[i + 1] == D3D9_GLSL_TAG) {
      if (haveSource) return false;
      const char* text = reinterpret_cast<const char*>(tokens + i + 2);
      size_t bytes = static_cast<size_t>(length - 1) * 4;
      size_t n = 0;
      while (n < bytes && text[n]) ++n;
      source.assign(text, n);
      haveSource = true;
    }
    i += 1 + length;
  }
  if (!haveSource) return false;
  if (frame) {
    frame->uVersion = tokens[0];
    frame->uTokenCount = i + 1;
    frame->source = std::move(source);
  }
  return true;
}
