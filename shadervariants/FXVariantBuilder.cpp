// FXVariantBuilder.cpp -- a kind's variant tables filled from its plan for the current shading path.
#include "shadervariants/FXVariantBuilder.h"

#include <cstring>

#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXMaterialNames.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rshaders.h"
#include "core/Report.h"

// Checks that the plan fits the kind, clears both tables, then lets FXVariantWalk hand over the
// steps for the current shading path. Each step fills one entry, from a program or from an entry
// filled earlier, so the steps must run in plan order. Entries that no step touches stay as the
// clearing left them.
void FXBuildVariantTables(const FXVariantPlan_t& plan, const FXKindInfo_t* kind,
                          RenderVertexShader_c** vertexShaders, int vertexCount,
                          RenderPixelShader_c** pixelShaders, int pixelCount) {
  if (std::strcmp(plan.pName, kind->name) != 0 || plan.iKind != kind->kind ||
      plan.aLayout[FX_VARIANT_VERTEX].iEntries != vertexCount ||
      plan.aLayout[FX_VARIANT_PIXEL].iEntries != pixelCount)
    FatalError("INTERNAL ERROR: the shader variants of \"%s\" do not fit the material kind \"%s\" (%d)",
               plan.pName, kind->name, kind->kind);
  FXClearVariantTables(kind, vertexShaders, vertexCount, pixelShaders, pixelCount);
  // Registered before the path test, so the name is entered even when there is no path and the
  // tables stay cleared.
  FXMaterialNameRegister(kind->name, kind->kind);
  // Without shader support there is no path to build for.
  const int path = RenderGetShadingPath();
  if (path < 0) return;
  FXVariantWalk(plan, path, [&](int table, const FXVariantStep_t& step) {
    if (table == FX_VARIANT_VERTEX) {
      RenderVertexShader_c*& entry = vertexShaders[step.iEntry];
      if (step.iProgram >= 0) {
        const FXVariantProgram_t& program = plan.apPrograms[FX_VARIANT_VERTEX][step.iProgram];
        entry = RenderCreateVertexShader(program.pTokens, false, 0, program.pLabel, program.uLength);
      } else {
        // With entry 7, program -1 and source 3, entry 7 shares entry 3's shader. The added
        // reference lets each entry be released on its own; a null source leaves the entry null.
        entry = vertexShaders[step.iSource];
        if (entry) entry->AddRef();
      }
    } else {
      RenderPixelShader_c*& entry = pixelShaders[step.iEntry];
      if (step.iProgram >= 0) {
        const FXVariantProgram_t& program = plan.apPrograms[FX_VARIANT_PIXEL][step.iProgram];
        entry = RenderCreatePixelShader(program.pTokens, false, 0, nullptr, program.uLength);
      } else {
        entry = pixelShaders[step.iSource];
        if (entry) entry->AddRef();
      }
    }
  });
}
