// ToolTable.h -- the generators of make_tools: each one's program name and its main.
#pragma once

struct Tool_t {
  const char* m_pszName;
  int (*m_pfnMain)(int argc, char** argv);
};

// Made by the build from the tools folder's Make*.cpp, in file order.
extern const Tool_t g_aTools[];
extern const int g_iToolCount;
