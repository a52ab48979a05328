// FXVariantBuilder.h -- fills a material kind's two variant tables from its build plan.
//
// A kind's builder (FXMaterial_<Kind>_c::BuildShaders) is this one operation on the kind's plan
// and tables: it empties both tables, releasing what they held, enters the kind's name in the
// material-name hash, and takes the plan's steps for the current shading path: each new program
// becomes a shader object created from the plan's tokens in place (no copy), vertex shaders with
// their variant label; each copy stores an object already in the table again with a reference of
// its own. It runs at material start-up and again whenever the shading path changes, so the
// tables always hold path 0 (where the kind builds it) and the current path. Main thread only.
#pragma once
#include "shadervariants/FXVariantPlan.h"

class RenderVertexShader_c;
class RenderPixelShader_c;
struct FXKindInfo_t;

// The kind's name (kept by the hash, not copied) and number come from its description record. A
// plan whose name, kind number or table sizes differ from the kind's is a fault of the build:
// fatal.
void FXBuildVariantTables(const FXVariantPlan_t& plan, const FXKindInfo_t* kind,
                          RenderVertexShader_c** vertexShaders, int vertexCount,
                          RenderPixelShader_c** pixelShaders, int pixelCount);
