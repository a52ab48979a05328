// LandSettings.cpp -- the generator settings beside the land description.
#include "level/LandSettings.h"

#include "core/Memory.h"

// Holds the generator's shared settings and creates, refills and frees its work buffers.
LandPreset_t g_aLandPresets[kLandPresets];
LandMeshPending_t g_LandMeshPending;
float* g_apfLandWork[kLandWorkBuffers] = {};
LandCloudLayer_t g_LandCloudLayer;

void LandWorkBuffersCreate() {
  for (float*& buffer : g_apfLandWork) {
    // A buffer that already exists is kept and only refilled, so a second call leaks nothing.
    if (!buffer) buffer = static_cast<float*>(MemAlloc(sizeof(float) * kLandWorkFloats));
    for (int i = 0; i < kLandWorkFloats; ++i) buffer[i] = i < 256 ? 1.0f : 0.0f;
  }
}

void LandWorkBuffersFree() {
  for (float*& buffer : g_apfLandWork) {
    MemFree(buffer);
    buffer = nullptr;
  }
}
