// FontFileFuzz.cpp -- fuzz target: the ".fnt" reader on any bytes, then text measured, wrapped
// and drawn with every size it read.
//
// The input is the font file "fuzz.fnt" (a stream of version 1.2); its pages are a small page
// this target provides under each name a size can ask for ("fuzz.dds" and "fuzz_<width>.dds"
// resolve through the file table, so only those named by the input are found). A stream of
// another major version is the stream's fatal error by design and is turned into a return.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/FileTable.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "ui/Font.h"
#include "ui/FontText.h"
#include "ui/ModuleFont.h"

namespace {
jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  const char kExpected[] = "Serializeable_c: archive '";
  if (!g_bArmed || std::strncmp(text, kExpected, sizeof(kExpected) - 1) != 0) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

const char* const kTexts[] = {"^900Red ^#00FF0080green ^^9 ^12", "a b  c\r\nd\te", "\xC8\xFF^#12", ""};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = [] {
    SetFatalErrorHook(ReturnFromFatal);
    // Every page name resolves: the reader only asks whether the file exists.
    static const uint8_t kPage[] = {0};
    for (const char* name : {"fuzz.dds", "fuzz_1024.dds", "fuzz_640.dds", "fuzz_1.dds", "fuzz_0.dds"})
      if (!FileHashInsert(new FuzzMediaFile_c(name, kPage, sizeof(kPage)))) std::abort();
    return true;
  }();
  (void)s_ready;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("fuzz.fnt", data, size);
  auto* stream = new Readable_c(file, kFontFileVersion);
  FontSet_t* volatile set = nullptr;
  g_bArmed = true;
  if (setjmp(g_Return) == 0 && stream->Open()) set = FontReadSet(*stream, "fuzz");
  g_bArmed = false;
  if (set) {
    for (int i = 0; i < set->m_iCount; ++i) {
      Font_c* font = set->m_ppFonts[i];
      font->m_fPixelScaleX = 1.0f / static_cast<float>(font->m_uRefWidth);
      font->m_fPixelScaleY = 1.0f / static_cast<float>(font->m_uRefHeight);
      FontSetLoaded("fuzzfont", font);
      if (!FontBegin2D("fuzzfont", false)) std::abort();
      for (const char* text : kTexts) {
        FontRect_t rect = {0.1f, 0.1f, 0.6f, 0.9f};
        FontDrawTextInRect(&rect, 0xFFFFFFFF, text, JF_MEASURE | JF_FONTBREAK, 0.001f, 0.002f);
        char out[64];
        FontWrapText({0.0f, 0.0f, 0.2f, 1.0f}, text, out, sizeof(out), 0.0f, 0.0f);
      }
      FontEnd2D();
      FontSetLoaded("fuzzfont", nullptr);
    }
    bool exact;
    FontSelectSize(*set, 1024, 768, &exact);
    FontFreeSet(set);
  }
  delete stream;  // gives the file's reference back
  delete file;
  return 0;
}
