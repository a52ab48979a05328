// FXMaterialBlocks.h -- the definition-block commands of materials: "noisegen", "fxparam_float4",
// "fxparam_texgen2" and "fxparam_texture", and one "fxmaterial_<kind>" block per material kind.
#pragma once

// The four parameter blocks; run by FXInit before the shader tables are built.
void FXRegisterParamBlocks();
// The 22 "fxmaterial_<kind>" blocks in kind order; run by FXInit after the shader tables are built.
void FXRegisterMaterialBlocks();
