// MinimapWarfogFuzz.cpp -- fuzz target: the fog of war's brush read from any bytes as
// "minimap_warfog.bin".
//
// The input is the file's bytes (tools/MinimapMedia.h writes the demo's): only the pixel offset at
// byte 10 and the 48 rows of 48 pixels it points at are read. Every input must give a brush, all 0
// when the bytes are too few, with no value above 129 (255 x 0.6 - 24), and no read past the end.
#include <cstdint>
#include <cstdlib>

#include "HXWorld/Minimap.h"
#include "HXWorld/Minimap_local.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  uint8_t brush[MINIMAP_FOG_BRUSH * MINIMAP_FOG_BRUSH];
  const bool read = MinimapFogBrushFromBytes(data, uint32_t(size), brush);
  for (uint8_t value : brush)
    if (value > 129 || (!read && value != 0)) std::abort();
  return 0;
}
