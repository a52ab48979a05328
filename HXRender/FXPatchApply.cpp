// FXPatchApply.cpp -- patch files and mesh-script materials put into the parts of a mesh.
#include <cstdio>
#include <cstring>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXPatch.h"
#include "HXRender/FXPatchRecord.h"
#include "HXRender/RenderMesh.h"
#include "core/ConsoleScript.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/StrNoCase.h"

namespace {

using Name_t = char[256];

void CopyName(Name_t& to, const char* from) { std::snprintf(to, sizeof(Name_t), "%s", from ? from : ""); }

// The name of a part's material, "" for an empty part.
void NameOf(const FXMaterial_c* material, Name_t& name) {
  CopyName(name, material ? material->m_szName : "");
}

bool HasDxtPrefix(const char* text) {
  static const char kPrefix[] = "dxt_";
  for (int i = 0; i < 4; ++i)
    if (AsciiToLower(text[i]) != kPrefix[i]) return false;
  return true;
}

// A texture slot's file name without folder, extension and a leading "dxt_"; an empty name reads
// as "none". No slot gives "".
void BaseName(const FXMap_t* slot, String256_c& out) {
  out = "";
  if (!slot) return;
  String256_c base;
  PathGetBaseName(slot->GetFileName(), base);
  const char* text = base.Get();
  if (HasDxtPrefix(text)) text += 4;
  out = text[0] ? text : "none";
}

void MainBaseName(FXMaterial_c* material, String256_c& out) {
  BaseName(material ? material->GetMainTexture() : nullptr, out);
}

// Whether definition d stands for part material p at the same position.
bool MatchesAtPosition(FXMaterial_c* d, FXMaterial_c* p) {
  String256_c partBase;
  MainBaseName(p, partBase);
  FXMap_t* main = d->GetMainTexture();
  if (main && main->m_iMode == FX_MAP_COMPOSITE) {
    if (partBase.Get()[0] == 0) return true;
    String256_c base;
    BaseName(main, base);
    return StrEqualNoCase(partBase.Get(), base.Get());
  }
  // A composite source packed into the main texture names the map the part was made with.
  if (partBase.Get()[0] == 0) return false;
  for (int j = 0; j < d->GetParamCount(); ++j) {
    FXMap_t* slot = d->GetParamTexture(j);
    if (!slot || slot->m_iMode != FX_MAP_SOURCE) continue;
    if (static_cast<int>(slot->m_iPackIndex) != d->GetMainTextureIndex()) continue;
    String256_c base;
    BaseName(slot, base);
    if (StrEqualNoCase(base.Get(), partBase.Get())) return true;
  }
  return false;
}

// The part's material replaced by the one given (whose reference the mesh takes over).
void PutMaterial(RenderMesh_c* mesh, int part, FXMaterial_c* material) {
  RenderObjectRelease(mesh->m_ppMaterials[part]);
  mesh->m_ppMaterials[part] = material;
}

bool HandOverByPosition(RenderMesh_c* mesh) {
  int count = FXDefinitionListCount();
  if (count != mesh->m_iMaterialCount) return false;
  for (int i = 0; i < count; ++i)
    if (!MatchesAtPosition(FXDefinitionListAt(i), mesh->m_ppMaterials[i])) return false;
  for (int i = 0; i < count; ++i) {
    FXMaterial_c* definition = FXDefinitionListAt(i);
    Name_t name;
    NameOf(mesh->m_ppMaterials[i], name);
    PutMaterial(mesh, i, definition);
    std::memcpy(definition->m_szName, name, sizeof(Name_t));
    definition->RunCompositeHooks();
    definition->AddRef();  // the list's own reference goes when the list is emptied
  }
  return true;
}

FXMaterial_c* FindByBaseName(const char* base, const char* partName) {
  for (int j = 0; j < FXDefinitionListCount(); ++j) {
    FXMaterial_c* definition = FXDefinitionListAt(j);
    FXMap_t* main = definition->GetMainTexture();
    if (!main) continue;
    String256_c definitionBase;
    BaseName(main, definitionBase);
    if (StrEqualNoCase(definitionBase.Get(), base)) return definition;
    if (std::strcmp(base, "none") == 0 && StrEqualNoCase(definition->m_szName, partName)) return definition;
  }
  return nullptr;
}

void MatchByBaseName(RenderMesh_c* mesh, const char* meshName) {
  Warning("Patch '%s' is fucked up. Matching by base map name.", meshName ? meshName : "");
  for (int k = 0; k < mesh->m_iMaterialCount; ++k) {
    FXMaterial_c* part = mesh->m_ppMaterials[k];
    if (!part || !part->GetMainTexture()) continue;
    Name_t name;
    NameOf(part, name);
    String256_c base;
    MainBaseName(part, base);
    if (FXMaterial_c* definition = FindByBaseName(base.Get(), name)) {
      FXMaterial_c* clone = definition->Clone();
      PutMaterial(mesh, k, clone);
      if (clone) clone->RunCompositeHooks();
    } else {
      char file[300];
      std::snprintf(file, sizeof(file), "%s.%s", base.Get(), "vmpd");
      FXApplyPatchFile(mesh, k, file);
      if (mesh->m_ppMaterials[k]) mesh->m_ppMaterials[k]->RunCompositeHooks();
    }
    if (mesh->m_ppMaterials[k]) std::memcpy(mesh->m_ppMaterials[k]->m_szName, name, sizeof(Name_t));
  }
}

}  // namespace

bool FXApplyPatchFile(RenderMesh_c* mesh, int part, const char* fileName) {
  if (!mesh || !mesh->m_ppMaterials || part < 0 || part >= mesh->m_iMaterialCount) return false;
  if (!fileName || !FileExists(fileName)) return false;

  // Records left by patch commands typed at the console are not this file's.
  MaterialPatchArray_t& records = FXGetPatchArray();
  records.Free();
  records.ReserveFor(2);
  records.m_iCount = 1;
  int definitionsBefore = FXDefinitionListCount();
  ConsoleRunScript(fileName, false);

  Name_t name;
  NameOf(mesh->m_ppMaterials[part], name);
  PutMaterial(mesh, part, nullptr);

  FXMaterial_c* material = nullptr;
  if (FXDefinitionListCount() > definitionsBefore) {
    material = FXDefinitionListTakeLast();
    // Earlier definitions of the same file are not used by anything.
    FXDefinitionListReleaseFrom(definitionsBefore);
  } else if (records.m_pRecords) {
    material = FXMaterialFromRecord(records.m_pRecords[0], mesh->GetVertexUsageMask());
  }
  mesh->m_ppMaterials[part] = material;
  if (material) std::memcpy(material->m_szName, name, sizeof(Name_t));

  records.Free();
  return true;
}

void FXApplyScriptMaterials(RenderMesh_c* mesh, const char* meshName) {
  if (FXDefinitionListCount() == 0) return;
  if (mesh && mesh->m_ppMaterials && !HandOverByPosition(mesh)) MatchByBaseName(mesh, meshName);
  FXDefinitionListClear();
}
