// FXMaterialAnim.h -- texture-coordinate generators, the materials' animation.
#pragma once
#include "HXRender/FXMaterial.h"

// Time 0, U (1/2048, 0, 0, 0), V (0, 1/2048, 0, 0), type 0, speeds 0, scales 1, centre and
// rotation speed 0; the reserved words are left as they are.
void FXTexGenInit(FXTexGen_t* record);
