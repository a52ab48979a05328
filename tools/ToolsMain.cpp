// ToolsMain.cpp -- the one program of the generators: run as make_<name> (a link to it) it runs that
// generator; run as make_tools it runs the one its first argument names, or lists them all.
#include <cstdio>
#include <cstring>

#include "tools/ToolTable.h"

namespace {

const Tool_t* FindTool(const char* name) {
  for (int i = 0; i < g_iToolCount; ++i)
    if (std::strcmp(g_aTools[i].m_pszName, name) == 0) return &g_aTools[i];
  return nullptr;
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 0 && argv[0])
    if (const Tool_t* tool = FindTool(BaseName(argv[0]))) return tool->m_pfnMain(argc, argv);
  if (argc > 1)
    if (const Tool_t* tool = FindTool(argv[1])) return tool->m_pfnMain(argc - 1, argv + 1);
  std::fprintf(stderr, "usage: make_tools GENERATOR [ARGUMENTS...], or run a link named for it; generators:\n");
  for (int i = 0; i < g_iToolCount; ++i) std::fprintf(stderr, "  %s\n", g_aTools[i].m_pszName);
  return 2;
}
