// ProbabilityTreeFuzz.cpp -- fuzz target: the ".ptm" reader and the walk on any bytes.
//
// The input is a ".ptm" file (a stream of version 1.0 holding one tree). Every input must end in
// a tree read and checked, or refused, or in one of the stream's fatal errors (a wrong label,
// another major version), turned into returns here. A tree read is walked from every node.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXParticles/ProbabilityTree.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {"Label '", "Serializeable_c: archive '"};
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bArmed) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = [] {
    SetFatalErrorHook(ReturnFromFatal);
    return true;
  }();
  (void)s_ready;
  auto* file = new FuzzInputFile_c("FUZZ.PTM", data, size);
  auto* stream = new Readable_c(file, kProbabilityTreeVersion);
  auto* tree = new ProbabilityTree_c;
  volatile bool read = false;
  g_bArmed = true;
  if (setjmp(g_Return) == 0 && stream->Open()) read = tree->Transfer(*stream);
  g_bArmed = false;
  if (read) {
    const uint32_t count = tree->GetCount();
    for (uint32_t i = 0; i < count && i < 4096; ++i) ProbabilityTreePick(tree, i);
  }
  delete tree;
  delete stream;  // gives the file's reference back
  delete file;
  return 0;
}
