// LandSettings.h -- the generator settings the level commands keep beside the land description: the
// three preset slots, the pending modifiers of the next placed mesh, the generator's work buffers
// and the cloud layer record.
//
// Process-wide, main thread only. The presets and pending modifiers keep their values between maps
// (a script that uses them sets them first); the work buffers live from the land module's start to
// its stop.
#pragma once
#include <cstdint>

#include "HXRender/FXMaterial.h"
#include "core/String.h"

// A preset: its name (stored, not read) and sixteen numbers the regions, height shapes and placed
// meshes copy when they are set up.
struct LandPreset_t {
  String_T<256> m_szName;
  float m_afValues[16] = {};
};
// Slot 0: height channel 1 and the height fade; slot 1: height channel 2; slot 2: the texture fade.
constexpr int kLandPresetHeight = 0;
constexpr int kLandPresetHeight2 = 1;
constexpr int kLandPresetTexture = 2;
constexpr int kLandPresets = 3;
extern LandPreset_t g_aLandPresets[kLandPresets];

// "landscape_mesh_set_properties": drawn when the command runs, for the next mesh set.
struct LandMeshSetProperties_t {
  bool m_bPending = false;
  int32_t m_iMode = 0;
  float m_fFirst = 0.0f;  // with the height offset
  float m_fSecond = 0.0f;
  float m_fLast = 100.0f;  // the upper percentage: 100 until a script sets one
};
// Consumed and cleared by the next placed mesh.
struct LandMeshPending_t {
  bool m_bGravity = false;       // "landscape_mesh_gravity"
  float m_fCustomHeight = 0.0f;  // "landscape_mesh_custom_height"
  LandMeshSetProperties_t m_SetProperties;
};
extern LandMeshPending_t g_LandMeshPending;

// Three scratch arrays of 65536 floats for the height shapes and mesh footprints; their first 256
// entries are 1.0 when made. Null outside the land module's life.
constexpr int kLandWorkBuffers = 3;
constexpr int kLandWorkFloats = 65536;
extern float* g_apfLandWork[kLandWorkBuffers];
void LandWorkBuffersCreate();
void LandWorkBuffersFree();

// The cloud layer "landscape_main_clouds" sets and "landscape_main_clouds_type" re-applies.
struct LandCloudLayer_t {
  String_T<256> m_szTexture;
  FXTexGen_t m_Animation;
};
extern LandCloudLayer_t g_LandCloudLayer;
