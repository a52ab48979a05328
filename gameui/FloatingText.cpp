// FloatingText.cpp -- the floating text requests.
#include "gameui/FloatingText.h"

namespace {
FloatingTextRequest_t g_Last = {};
int32_t g_iCount = 0;
}  // namespace

void FloatingTextInit(FloatingTextRequest_t* request) {
  *request = {};
  request->m_iAnchorId = -1;
  request->m_uColour = 0xFFFFFFFF;
}

void CopyFloatingTextColour(const char* style, FloatingTextRequest_t* request) {}

void ShowFloatingText(const FloatingTextRequest_t* request) {
  g_Last = *request;
  g_Last.m_szText[sizeof(g_Last.m_szText) - 1] = '\0';
  ++g_iCount;
}

const FloatingTextRequest_t& LastFloatingText() { return g_Last; }
int32_t FloatingTextCount() { return g_iCount; }

void FloatingTextReset() {
  g_Last = {};
  g_iCount = 0;
}
