// FXPatchDefinitions.cpp -- the definition list: materials made by "fxmaterial_<kind>" blocks,
// waiting for the patch file or mesh script that consumes them.
#include "HXRender/FXMaterial.h"
#include "HXRender/FXPatch.h"
#include "core/PointerArray.h"

namespace {
GrowArray_T<FXMaterial_c*, 128> g_Definitions;
}  // namespace

void FXDefinitionListAppend(FXMaterial_c* material) {
  if (material) g_Definitions.Push(material);
}

int FXDefinitionListCount() { return g_Definitions.Count(); }

FXMaterial_c* FXDefinitionListAt(int index) {
  return index >= 0 && index < g_Definitions.Count() ? g_Definitions[index] : nullptr;
}

FXMaterial_c* FXDefinitionListTakeLast() {
  int count = g_Definitions.Count();
  if (count == 0) return nullptr;
  FXMaterial_c* material = g_Definitions[count - 1];
  g_Definitions.RemoveAt(count - 1);
  return material;
}

void FXDefinitionListReleaseFrom(int index) {
  if (index < 0) index = 0;
  // Taken off from the end, so a release that reaches the list again finds it consistent.
  while (g_Definitions.Count() > index) RenderObjectRelease(FXDefinitionListTakeLast());
}

void FXDefinitionListClear() {
  FXDefinitionListReleaseFrom(0);
  g_Definitions.Free();
}
