// WorldFog.h -- what the world view takes of the current fog: the colour it clears to and the far
// plane pulled in to where the fog is complete. Main thread only.
#pragma once
#include <cstdint>

#include "HXRender/FogParams.h"

struct SceneCameraInfo_t;

// Mode 0 keeps the colour, mode 4 takes the fog's colour, any other mode blends each channel as
// fog x (1 - e) + colour x e by the end factor e; a channel is 255 at 1.0 or more, 0 at 0.0 or
// less, else int(v x 255 + 0.5).
uint32_t WorldClearColour(const FogParams_t& fog, uint32_t clearColour);
// With a fog mode other than 0 and an end factor below 0.0625, pulls the camera's far plane in
// to the fog's extra distance (mode 4) or its end, rebuilding the view-projection and the view
// volume. Nothing changes outside mode 4 when the far plane is already nearer, nor for a
// projection without depth range (element (2,2) 0 or 1), a view of no scale or a distance not
// beyond the near plane.
void WorldFogClipFarPlane(SceneCameraInfo_t* camera, const FogParams_t& fog);
