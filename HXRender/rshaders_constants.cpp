// rshaders_constants.cpp -- the shadow copies of the shader constant registers: only runs of
// registers that changed are sent to the device.
#include <xmmintrin.h>

#include "HXRender/rmode.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rshaders_local.h"
#include "core/Report.h"

static const char* const kRenderSourceName = "rshaders";

namespace {

// The largest finite float: no caller uploads it, so after a reset every register differs.
constexpr float kShadowReset = 3.4028235e38f;

alignas(16) float g_afVertexShadow[RENDER_VERTEX_CONSTANTS * 4];
alignas(16) float g_afPixelShadow[RENDER_PIXEL_CONSTANTS * 4];

// Two registers are equal when their four components compare equal as floats: a NaN never
// equals, +0 equals -0. Every draw compares a few dozen registers: all four at once.
bool SameRegister(const float* a, const float* b) {
  return _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(a), _mm_loadu_ps(b))) == 0xF;
}

// The changed runs of registers iReg .. iReg + count - 1 go to the device, one call a run. Each
// register is compared once: most uploads change nothing, or one run.
void Upload(float* shadow, int iReg, const float* fConsts, int count, bool pixel) {
  float* held = shadow + (iReg << 2);
  auto same = [&](int r) { return SameRegister(fConsts + (r << 2), held + (r << 2)); };
  int first = 0;
  while (first < count && same(first)) ++first;
  if (first == count) return;
  int end = count;
  while (end - 1 > first && same(end - 1)) --end;
  for (int start = first; start < end;) {
    int runEnd = start + 1;
    while (runEnd < end && !same(runEnd)) ++runEnd;
    if (pixel)
      RENDER_DX(g_pD3DDevice->SetPixelShaderConstantF(iReg + start, fConsts + (start << 2), runEnd - start));
    else
      RENDER_DX(g_pD3DDevice->SetVertexShaderConstantF(iReg + start, fConsts + (start << 2), runEnd - start));
    for (int r = start; r < runEnd; ++r) _mm_storeu_ps(held + (r << 2), _mm_loadu_ps(fConsts + (r << 2)));
    start = runEnd;
    while (start < end && same(start)) ++start;
  }
}

bool InRange(const char* function, int start, int count, int registers) {
  if (start >= 0 && count >= 0 && count <= registers - start) return true;
  Warning("%s(): registers %d to %lld lie outside c0 to c%d.\n", function, start,
          static_cast<long long>(start) + count - 1, registers - 1);
  return false;
}

}  // namespace

bool RenderSetVertexShaderConstants(int start, const float* data, int count) {
  if (!InRange("RenderSetVertexShaderConstants", start, count, RENDER_VERTEX_CONSTANTS)) return false;
  if (count > 0) Upload(g_afVertexShadow, start, data, count, false);
  return true;
}

bool RenderSetPixelShaderConstants(int start, const float* data, int count) {
  if (!InRange("RenderSetPixelShaderConstants", start, count, RENDER_PIXEL_CONSTANTS)) return false;
  if (count > 0) Upload(g_afPixelShadow, start, data, count, true);
  return true;
}

const float* RenderGetVertexShaderShadow() { return g_afVertexShadow; }
const float* RenderGetPixelShaderShadow() { return g_afPixelShadow; }

void RenderResetShaderConstants() {
  for (float& f : g_afVertexShadow) f = kShadowReset;
  for (float& f : g_afPixelShadow) f = kShadowReset;
}
