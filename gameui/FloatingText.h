// FloatingText.h -- texts that float over the scene (damage, notes over a character).
//
// Until the floating texts are drawn, the last request shown is kept and the requests counted.
// Main thread only.
#pragma once
#include <cstdint>

struct FloatingTextRequest_t {
  int32_t m_iKind;
  char m_szText[1024];
  float m_fValue1, m_fValue2, m_fValue3;
  int32_t m_iAnchorId;  // the network id of the character it floats above, -1 for none
  float m_fValue4, m_fValue5, m_fValue6;
  uint32_t m_uColour;  // ARGB
};

// A request of its defaults: kind 0, no text, no anchor, white, the values 0.
void FloatingTextInit(FloatingTextRequest_t* request);
// The style's colour into the request; a style the game does not know leaves it.
void CopyFloatingTextColour(const char* style, FloatingTextRequest_t* request);
void ShowFloatingText(const FloatingTextRequest_t* request);

// The last request shown and how many were.
const FloatingTextRequest_t& LastFloatingText();
int32_t FloatingTextCount();
void FloatingTextReset();
