// MaterialBlockFuzz.cpp -- fuzz target: material definition blocks on any bytes, read as a patch
// file or mesh script reads them; every material defined is written back out as a block and read
// again, then the definitions are released.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialBlocks.h"
#include "HXRender/FXPatch.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"

namespace {
bool Setup() {
  FXRegisterParamBlocks();
  FXRegisterMaterialBlocks();
  std::atexit([] {
    FXDefinitionListClear();
    GetModuleExtCon()->Shutdown();
  });
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  ExtConExecuteBlock(reinterpret_cast<const char*>(data), size);
  int count = FXDefinitionListCount();
  for (int i = 0; i < count; ++i) {
    FXMaterial_c* material = FXDefinitionListAt(i);
    if (std::memchr(material->m_szName, 0, sizeof(material->m_szName)) == nullptr) std::abort();
    char text[4096];
    // What was written is read again (a float too big for the text, "inf", does not read back).
    if (material->PrintDefinition(text, sizeof(text))) ExtConExecuteBlock(text, std::strlen(text));
  }
  FXDefinitionListClear();
  return 0;
}
