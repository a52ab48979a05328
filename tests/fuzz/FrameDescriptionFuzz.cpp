// FrameDescriptionFuzz.cpp -- fuzz target: a ".ui" description script on any bytes, built into a
// frame on the null device, then two engine passes over it (input and drawing) and its deletion.
//
// The input is the script "fuzz.ui" of the file table. Template insertion and mesh animations are
// left out: a script naming a template file that does not exist, or itself, or an animation of an
// unknown extension ends the program by design, which the tests cover; inputs that mention
// templates or meshes are skipped. The text and tooltip tables hold a row
// each, so lookups find something.
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzNullRender.h"
#include "ui/Frame.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTexts.h"

namespace {
const char kTexts[] = "@head,postfix,text\nfuzz,title,Title\n";
const char kTooltips[] = "@head,text,delay\ntip,A tooltip,0.1\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = [] {
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FuzzStartNullRender();
    auto* texts = new FuzzMediaFile_c("ui_texts.csv", kTexts, sizeof(kTexts) - 1);
    auto* tips = new FuzzMediaFile_c("ui_object_tooltips.csv", kTooltips, sizeof(kTooltips) - 1);
    if (!FileHashInsert(texts) || !FileHashInsert(tips)) std::abort();
    FrameTextsLoad();
    std::atexit([] {
      FrameTextsFree();
      ConsoleRemoveAllCommands();
    });
    return true;
  }();
  (void)s_ready;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text.find("template") != std::string::npos || text.find("object_mesh") != std::string::npos) return 0;
  auto* file = new FuzzInputFile_c("fuzz.ui", data, size);
  if (!FileHashInsert(file)) std::abort();
  auto* frame = new Frame_c("fuzz.ui", true);
  frame->Show(true, true);
  FramesUpdate(0.01);
  FramesUpdate(0.5);
  delete frame;
  FrameDescriptionReset();
  FileRemove(file);  // deletes it
  return 0;
}
