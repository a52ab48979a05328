// MissingFile.cpp -- the reported missing names and the stack of who asks for files.
#include "core/MissingFile.h"

#include <cstdio>
#include <set>
#include <string>

#include "core/Report.h"

namespace {
const char* const kKindNames[MISSING_KINDS] = {"texture", "mesh", "sound", "script"};
MissingFileAsker_c* g_pInnermostAsker = nullptr;

std::set<std::string>& Reported(MissingFileKind_e kind) {
  static std::set<std::string> s_reported[MISSING_KINDS];
  return s_reported[kind];
}

std::string Lower(const char* text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
}  // namespace

void WarnMissingFile(MissingFileKind_e kind, const char* name) {
  if (kind < 0 || kind >= MISSING_KINDS || !name || !name[0]) return;
  if (!Reported(kind).insert(Lower(name)).second) return;
  char line[600];
  std::snprintf(line, sizeof(line), "Missing %s \"%.255s\" (asked for by \"%.255s\")", kKindNames[kind], name,
                MissingFileAsker());
  // The warning list is for the tests and the console; the line also goes to standard error, so
  // that the running game shows it where its player or maintainer looks.
  Warning("%s", line);
  std::fprintf(stderr, "%s\n", line);
}

const char* MissingFileAsker() { return g_pInnermostAsker ? g_pInnermostAsker->Name() : "[unknown]"; }

void MissingFilesReset() {
  for (int kind = 0; kind < MISSING_KINDS; ++kind) Reported(static_cast<MissingFileKind_e>(kind)).clear();
}

void MissingFileAskersClear() { g_pInnermostAsker = nullptr; }

// An empty name asks as the scope around it does.
MissingFileAsker_c::MissingFileAsker_c(const char* asker)
    : m_pszAsker(asker && asker[0] ? asker : MissingFileAsker()), m_pOuter(g_pInnermostAsker) {
  g_pInnermostAsker = this;
}

MissingFileAsker_c::~MissingFileAsker_c() { g_pInnermostAsker = m_pOuter; }
