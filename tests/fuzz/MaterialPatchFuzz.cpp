// MaterialPatchFuzz.cpp -- fuzz target: material patch files on any bytes. The input runs as a
// patch script (two records reserved, the first current) with the records checked and turned
// into materials, then as a patch file applied to a part of a mesh.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialBlocks.h"
#include "HXRender/FXPatch.h"
#include "HXRender/FXPatchRecord.h"
#include "HXRender/RenderMesh.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"

namespace {
const uint8_t* g_pInput = nullptr;
size_t g_uInputSize = 0;

// The patch file of the table: the input's bytes, loaded into a block of exactly their size.
// Its extension is one the texture loader refuses, so texture names that find it load nothing.
class InputFile_c : public File_c {
 public:
  InputFile_c() { SetName("fuzz.ogm"); }
  void Reload() override {}
  bool ReadPart(uint32_t, void*, uint32_t&) override { return false; }
  FileStored_c* OpenStream() override { return nullptr; }
  bool Load(void*) override {
    m_pData = static_cast<uint8_t*>(std::malloc(g_uInputSize ? g_uInputSize : 1));
    if (g_uInputSize) std::memcpy(m_pData, g_pInput, g_uInputSize);
    m_uSize = static_cast<uint32_t>(g_uInputSize);
    return true;
  }
  void Unload() override {
    std::free(m_pData);
    m_pData = nullptr;
    m_uSize = 0;
  }
};

InputFile_c* g_pFile = nullptr;

bool Setup() {
  FXRegisterPatchCommands();
  FXRegisterParamBlocks();
  FXRegisterMaterialBlocks();
  g_pFile = new InputFile_c;
  if (!FileHashInsert(g_pFile)) std::abort();
  std::atexit([] {
    FXGetPatchArray().Free();
    FXDefinitionListClear();
    ConsoleRemoveAllCommands();
    FileRemove(g_pFile);
  });
  return true;
}

bool Terminated(const char* text) { return std::memchr(text, 0, 256) != nullptr; }

void CheckMaterial(const FXMaterial_c* material) {
  if (!material || !Terminated(material->m_szName) || material->m_iAlpha > 255) std::abort();
}

void RunAsScript(const uint8_t* data, size_t size) {
  MaterialPatchArray_t& array = FXGetPatchArray();
  if (size > 0 && (data[0] & 1)) {
    array.ReserveFor(2);
    array.m_iCount = 1;
  }
  ConsoleExecText(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  if (array.m_iCount > array.m_iCapacity) std::abort();
  for (int i = 0; i < array.m_iCount; ++i) {
    const FXPatchRecord_t& record = array.m_pRecords[i];
    if (!Terminated(record.m_szName) || !Terminated(record.m_szDiffuseTex)) std::abort();
    if (i < 4) {
      FXMaterial_c* material = FXMaterialFromRecord(record, kFXAnyVertexUsage);
      CheckMaterial(material);
      material->Release();
    }
  }
  array.Free();
  FXDefinitionListClear();
}

void RunAsPatchFile() {
  FXMaterial_c* parts[2] = {FXMaterialNew(4), nullptr};
  RenderMesh_c mesh;
  mesh.m_iMaterialCount = 2;
  mesh.m_ppMaterials = parts;
  FXMaterial_c* old = parts[0];
  std::strcpy(old->m_szName, "part");
  old->AddRef();
  if (!FXApplyPatchFile(&mesh, 0, "fuzz.ogm")) std::abort();
  // The part holds the file's material under its own name; the old one has been let go of.
  CheckMaterial(parts[0]);
  if (std::strcmp(parts[0]->m_szName, "part") != 0 || old->GetRefCount() != 1 || parts[1]) std::abort();
  MaterialPatchArray_t& array = FXGetPatchArray();
  if (array.m_pRecords || array.m_iCapacity || array.m_iCount) std::abort();
  old->Release();
  RenderObjectRelease(parts[0]);
  FXDefinitionListClear();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  RunAsScript(data, size);
  g_pInput = data;
  g_uInputSize = size;
  RunAsPatchFile();
  g_pInput = nullptr;
  g_uInputSize = 0;
  return 0;
}
