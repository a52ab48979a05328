// MaterialPatchFuzz.cpp -- fuzz target: material patch scripts on any bytes, run as a patch file
// runs them (two records reserved, the first current), with the records checked afterwards.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXRender/FXPatch.h"
#include "HXRender/FXPatchRecord.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"

namespace {
bool Setup() {
  FXRegisterPatchCommands();
  std::atexit([] {
    FXGetPatchArray().Free();
    ConsoleRemoveAllCommands();
  });
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  MaterialPatchArray_t& array = FXGetPatchArray();
  if (size > 0 && (data[0] & 1)) {
    array.ReserveFor(2);
    array.m_iCount = 1;
  }
  ConsoleExecText(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  if (array.m_iCount > array.m_iCapacity) std::abort();
  for (int i = 0; i < array.m_iCount; ++i) {
    const FXPatchRecord_t& record = array.m_pRecords[i];
    if (std::memchr(record.m_szName, 0, 256) == nullptr ||
        std::memchr(record.m_szDiffuseTex, 0, 256) == nullptr)
      std::abort();
  }
  array.Free();
  return 0;
}
