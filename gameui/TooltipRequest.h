// TooltipRequest.h -- what a widget asks the common tooltip to show: a kind, a text, the pointer's
// place in screen fractions and the placement style of the tooltip.
#pragma once
#include <cstdint>

struct UITooltipRequest_t {
  int32_t m_iKind = 0;
  char m_szText[1024] = "";
  float m_fX = 0.0f, m_fY = 0.0f;
  int32_t m_iPlacement = 0;
};

// The text (cut at 1023 characters) at the pointer with the kind and placement.
void TooltipRequestFill(UITooltipRequest_t* request, int32_t kind, const char* text, int32_t placement);
