// GamePadFuzz.cpp -- fuzz target: the key bindings' "game_pad" block on any bytes. A "joystick"
// binding ends the program in the game; here its fatal error jumps back and the definition blocks
// start afresh. Every table that loads is written out, read again and written out once more: both
// texts are the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "characters/KeyBindings.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/GamePadFiles.h"

namespace {
bool Setup() {
  FuzzStreamReadInstall();
  fuzzstream::g_Expected.push_back("Not implemented yet!");
  GamePadRegisterCommands();
  // The registry frees its array at exit; give the commands and the table back before that.
  std::atexit([] {
    GamePadUnload();
    GetModuleExtCon()->Shutdown();
  });
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  const char* text = reinterpret_cast<const char*>(data);
  if (!FuzzStreamReadCaught([&] { ExtConExecuteBlock(text, size); })) {
    // The cut-short block's commands still point into it: make them anew.
    ExtConParseAbandoned();
    GetModuleExtCon()->Shutdown();
    GamePadRegisterCommands();
  }
  if (GamePadCurrent()) {
    const std::string first = GamePadText(GamePadCurrent());
    if (first.empty() || !ExtConExecuteBlock(first.c_str(), first.size())) std::abort();
    if (GamePadText(GamePadCurrent()) != first) std::abort();
  }
  GamePadUnload();
  return 0;
}
