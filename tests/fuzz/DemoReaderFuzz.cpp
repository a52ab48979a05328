// DemoReaderFuzz.cpp -- libFuzzer target: demo files of any content, loaded and played to the end.
//
// A damaged demo ends the program with one of the reader's messages; here the fatal-error hook
// jumps back instead, the target checks the message is one the reader gives, and the pipe is
// stopped so the next input starts clean. Nothing may read outside the file's bytes.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "input/GamePipes.h"
#include "input/ModuleInput.h"

namespace {
std::jmp_buf g_jump;
std::string g_fatalText;
std::string g_path;

void JumpBack(const char* text) {
  g_fatalText = text;
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_jump, 1);
}

bool ExpectedMessage(const std::string& text) {
  for (const char* start : {"Error event bytecode", "Invalid event bytecode", "Label '", "LabelCrc32 '",
                            "Serializeable_c: archive"})
    if (text.rfind(start, 0) == 0) return true;
  return false;
}

void Setup() {
  char folder[] = "/tmp/morquist-fuzz-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_path = std::string(folder) + "/fuzz.dem";
  if (FILE* f = std::fopen(g_path.c_str(), "wb")) std::fclose(f);
  FileRegister(g_path.c_str());
  // The game's devices: the message keyboard and mouse, which are also the pipe devices.
  InputSetMessageMode(true);
  GetModuleInput()->Init();
  GetModuleGamePipes()->Init();
  SetFatalErrorHook(JumpBack);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  FILE* f = std::fopen(g_path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  if (setjmp(g_jump) == 0) {
    GamePipePlayDemo("fuzz.dem");
    while (GamePipeIsPlaying() && GamePipeStep()) {
    }
  } else if (!ExpectedMessage(g_fatalText)) {
    std::fprintf(stderr, "unexpected fatal error: %s\n", g_fatalText.c_str());
    std::abort();
  }
  GamePipeStop();
  return 0;
}
