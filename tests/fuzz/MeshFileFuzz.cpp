// MeshFileFuzz.cpp -- fuzz target: the mesh reader on any bytes.
//
// The input is a mesh file. Every input must end in a mesh read whole, in a failed read (the mesh
// is then only destroyed), or in one of the fatal errors the reader is meant to give, which are
// turned into returns here (the half-read mesh is destroyed after the jump). A mesh that reads is
// handed to an instance whose bounds, vertex reads, spheres, attach points and parts walk all the
// data the checks let through; it is also written again and the written bytes read.
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HXRender/FXMaterialNames.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/rmode_buffers.h"
#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/Animation.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/MeshParts.h"
#include "scene/MeshVertexFormat.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {
      "Label '",
      "Serializeable_c: archive '",
      "Unknown vertex format '",
      "Skeleton_c::Serialize(): no known label found.",
      "Unsupported vertex format when building instances",
  };
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bArmed) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

bool Setup() {
  SetFatalErrorHook(ReturnFromFatal);
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind)
    if (const FXKindInfo_t* info = FXGetKindInfo(kind)) FXMaterialNameRegister(info->name, kind);
  vfmtInit();
  MeshPartTableLoad();
  return true;
}

void Walk(Mesh_c* mesh) {
  MeshInstance_c* instance = ::new (MemAlloc(sizeof(MeshInstance_c))) MeshInstance_c(mesh, false);
  D3DXMATRIX m;
  D3DXMatrixScaling(&m, 2.0f, 2.0f, 2.0f);
  instance->SetTransform(&m);
  instance->ComputeExactBounds();
  instance->UpdatePalette(nullptr);
  D3DXVECTOR4 v;
  const int positions = mesh->m_pIndexBuffer ? mesh->m_pIndexBuffer->GetItemCount() : 0;
  for (int i = 0; i < positions && i < 4096; ++i) {
    instance->GetVertexPosition(&v, i);
    instance->GetVertexNormal(&v, i);
  }
  int count = 0;
  instance->GetAllSpheres(&count);
  instance->GetReceiveSpheres(&count);
  for (int a = 0; a < MESH_ATTACH_POINTS; ++a) instance->GetAttachPosition(&v, a);
  for (int part = 0; part < 40; ++part) {
    const BoundingBox_t* boxes = nullptr;
    mesh->GetCoveringBoxes(part, &boxes);
    instance->SetPartVariant(part, 1);
    instance->SetPartAlpha(part, 0.5f);
  }
  for (int f = 0; f < mesh->m_iFragmentCount; ++f) {
    instance->IsFragmentVisible(mesh->m_pFragments[f], false);
    instance->GetFragmentAlpha(mesh->m_pFragments[f]);
  }
  instance->Release();
}

// Writes the mesh and reads the written bytes again (a skinned mesh of a format without bones does
// not read back: the writer names its format by the flags, and those bits name no format).
void RoundTrip(Mesh_c* mesh) {
  const std::string path = "/tmp/mesh_file_fuzz_" + std::to_string(getpid()) + ".msh";
  {
    Writeable_c out(path.c_str(), kMeshFileVersion);
    if (!out.Open() || !mesh->Serialize(out, nullptr) || !out.Close()) return;
  }
  File_c* written = FileOpenPath(path.c_str());
  if (!written) return;
  Mesh_c* volatile again = new Mesh_c();
  auto* in = new Readable_c(written, kMeshFileVersion);
  g_bArmed = true;
  if (setjmp(g_Return) == 0 && in->Open()) again->Serialize(*in, nullptr);
  g_bArmed = false;
  delete in;
  again->Release();
  std::remove(path.c_str());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  auto* file = new FuzzInputFile_c("fuzz.msh", data, size);
  auto* stream = new Readable_c(file, kMeshFileVersion);
  Mesh_c* volatile mesh = new Mesh_c();
  volatile bool sound = false;
  g_bArmed = true;
  if (setjmp(g_Return) == 0 && stream->Open()) sound = mesh->Serialize(*stream, file);
  g_bArmed = false;
  delete stream;  // gives the file's reference back
  if (sound) {
    Walk(mesh);
    RoundTrip(mesh);
  }
  mesh->Release();
  delete file;
  SerializerReset();
  return 0;
}
