// CursorMedia.h -- animated cursors in the RIFF "ACON" form: the twelve cursors compiled into the
// program's resources and the variants the pointer tests and the ACON fuzz corpus use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CursorMediaSpec_t {
  uint32_t uFrames = 2;
  uint32_t uDisplayRate = 6;    // sixtieths of a second a frame, without a rate chunk
  std::vector<uint32_t> rates;  // a rate chunk when not empty
  bool bInfo = true;            // an INFO list with a title first
  uint32_t uEdge = 16;          // square 32-bit frames
  uint32_t uColour = 0xFFFFFFFF;
};

std::vector<uint8_t> CursorMediaAcon(const CursorMediaSpec_t& spec);
// The names of the twelve cursor resources ("MQCURSOR_SELECT_CLICK" ...) in the pointer's kinds.
const std::vector<std::string>& CursorMediaResourceNames();
// The source of the program's binary resource table holding the twelve cursors.
std::string CursorMediaResourceSource();
