// LinkList.cpp -- the table of the links the layers declare for the layers above them.
#include "core/LinkList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Far more than the program declares; a full table is a fault of the build, not of any input.
constexpr int kMaxLinks = 512;
const Link_c* g_Links[kMaxLinks];
int g_iLinkCount = 0;
}  // namespace

Link_c::Link_c(const char* name, IsFilled_t isFilled, const char* emptyBecause)
    : m_pszName(name), m_pfnIsFilled(isFilled), m_pszEmptyBecause(emptyBecause) {
  if (g_iLinkCount == kMaxLinks) {
    std::fprintf(stderr, "The list of links is full at %s.\n", name);
    std::abort();
  }
  g_Links[g_iLinkCount++] = this;
}

int LinkListCount() { return g_iLinkCount; }

const Link_c* LinkListAt(int index) { return index >= 0 && index < g_iLinkCount ? g_Links[index] : nullptr; }

const Link_c* LinkListFind(const char* name) {
  for (int i = 0; i < g_iLinkCount; ++i)
    if (std::strcmp(g_Links[i]->GetName(), name) == 0) return g_Links[i];
  return nullptr;
}
