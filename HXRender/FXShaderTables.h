// FXShaderTables.h -- what the material system asks of the precompiled shader variants
// (shadervariants/, which defines it): the variant tables of every material kind.
// Entry points: FXBuildShaderTables, FXReleaseShaderTables.
#pragma once

constexpr int FX_KIND_COUNT = 22;

// Runs the variant-table builder of every material kind, in kind order 0 ("bumpspecular") to 21
// ("specularenvmask"): each fills its kind's vertex- and pixel-shader tables for shading path 0
// and the current path and enters its kind's name in the material-name hash. Needs the device
// and the shading path; run by FXInit, and again when a new device chooses another path, so a
// builder that runs again releases the shaders its tables held before it fills them.
void FXBuildShaderTables();
// Empties every kind's tables, releasing their shaders (FXShutdown: the final release of all
// render objects follows, which would leave the tables pointing at destroyed shaders).
void FXReleaseShaderTables();
