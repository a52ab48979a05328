// DDVListFuzz.cpp -- fuzz target: the frame-sequence (".ddv") reader on any bytes.
//
// The input is a frame-sequence file. Its rate and frame names are read within its length; every
// name is at most 255 characters, ends in its terminator and holds no line break, and the rate
// is never negative.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXRender/rvideo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  RenderDDVList_t list;
  RenderDDVParse(data, static_cast<uint32_t>(size), &list);
  if (list.m_iFramesPerSecond < 0) std::abort();
  for (const auto& name : list.m_aNames) {
    if (name.empty() || name.size() > 256 || name.back() != 0) std::abort();
    for (char c : name)
      if (c == '\r' || c == '\n') std::abort();
  }
  return 0;
}
