// MaterialStreamFuzz.cpp -- fuzz target: material stream readers on any bytes. The input is a
// stream file of version 4.x; its entries are read until the stream fails or ends, once as patch
// records or texgens and once as materials of every kind.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXMaterialStream.h"
#include "HXRender/FXShaderTables.h"
#include "core/File.h"
#include "core/Serialize.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
bool Terminated(const char* text) { return std::memchr(text, 0, 256) != nullptr; }

void ReadEntries(File_c* file, uint32_t version) {
  Readable_c stream(file, version);
  if (!stream.Open()) return;
  for (int entry = 0; entry < 64 && stream.BytesLeft() > 0; ++entry) {
    if (version < kFXStreamVersion4_6) {
      FXPatchRecord_t record;
      bool failed = FXPatchRecordReadLegacy(stream, record);
      if (!Terminated(record.m_szName) || !Terminated(record.m_szEnvGlossTex)) std::abort();
      if (failed) break;
    } else {
      FXTexGen_t texgen{};
      if (FXTexGenTransfer(&texgen, stream)) break;
    }
  }
  stream.Close();
}

void ReadMaterials(File_c* file, uint32_t version) {
  Readable_c stream(file, version);
  if (!stream.Open()) return;
  for (int entry = 0; entry < 64 && stream.BytesLeft() > 0; ++entry) {
    FXMaterial_c* material = nullptr;
    bool failed = FXMaterialTransfer(stream, material);
    if (material) {
      if (!Terminated(material->m_szName)) std::abort();
      RenderObjectRelease(material);
    } else if (!failed) {
      std::abort();  // success always gives a material
    }
    if (failed) break;
  }
  stream.Close();
}

// The kind names the shader-table builders would enter.
bool Setup() {
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind)
    if (const FXKindInfo_t* info = FXGetKindInfo(kind)) FXMaterialNameRegister(info->name, kind);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t version;
  std::memcpy(&version, data, 4);
  // Only material stream versions; another major version is the stream layer's fatal error.
  if ((version >> 16) != 4 || (version & 0xFFFF) > 8) return 0;
  static bool s_ready = Setup();
  (void)s_ready;
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  ReadEntries(file, version);
  delete file;  // the stream has given its reference back
  file = new FuzzInputFile_c("fuzz.bin", data, size);
  ReadMaterials(file, version);
  delete file;
  return 0;
}
