// FXMaterialAnim.h -- texture-coordinate generators and opacity noise, the materials' animation.
//
// A texgen record turns its time into the two rows of a 2D texture transform (scrolling, or
// turning about a centre through the shared sine table); a noise record turns its time into an
// opacity that rises and falls over a random period with random noise. Both are plain records
// inside their owners (material parameters, patch records, world and interface objects).
#pragma once
#include <cstdint>

#include "HXRender/FXMaterial.h"

// Time 0, U (1/2048, 0, 0, 0), V (0, 1/2048, 0, 0), type 0, speeds 0, scales 1, centre and
// rotation speed 0; the reserved words are left as they are.
void FXTexGenInit(FXTexGen_t* record);
// Rows from the time before this step, then the time advances by dt.
void FXTexGenUpdate(FXTexGen_t* record, float dt);
// U = (1/2048, 0, u, v), V = (0, 1/2048, 0, 0).
void FXTexGenSetOffset(FXTexGen_t* record, float u, float v);

// Min 0, max 1, noise 0.2, periods 1 to 2, time 0, current period 0.1.
void FXNoiseGenInit(FXNoiseGen_t* record);
// The opacity value (about 0 to 1) after advancing the time by dt.
float FXNoiseGenUpdate(FXNoiseGen_t* record, float dt);

// An opacity value as a byte: below 0 gives 0, value x 255 above 255 gives 255, else its
// integer part; NaN gives 0.
uint32_t FXOpacityByte(float value);
