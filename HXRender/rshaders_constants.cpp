// rshaders_constants.cpp -- the shadow copies of the shader constant registers: only runs of
// registers that changed are sent to the device.
#include <cstring>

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
// equals, +0 equals -0.
bool SameRegister(const float* a, const float* b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

// The changed runs of registers iReg .. iReg + count - 1 go to the device, one call a run.
void Upload(float* shadow, int iReg, const float* fConsts, int count, bool pixel) {
  int iEnd = iReg + count;
  int iStart = iReg;
  auto same = [&](int r) { return SameRegister(fConsts + ((r - iReg) << 2), shadow + (r << 2)); };
  while (iStart < iEnd && same(iStart)) ++iStart;
  int last = iEnd - 1;
  while (last > iReg && same(last)) --last;
  iEnd = last + 1;
  while (iStart < iEnd) {
    int iLocalEnd = iStart + 1;
    while (iLocalEnd < iEnd && !same(iLocalEnd)) ++iLocalEnd;
    if (pixel)
      RENDER_DX(g_pD3DDevice->SetPixelShaderConstantF(iStart, fConsts + ((iStart - iReg) << 2),
                                                      iLocalEnd - iStart));
    else
      RENDER_DX(g_pD3DDevice->SetVertexShaderConstantF(iStart, fConsts + ((iStart - iReg) << 2),
                                                       iLocalEnd - iStart));
    std::memcpy(shadow + (iStart << 2), fConsts + ((iStart - iReg) << 2),
                sizeof(float) * 4 * static_cast<size_t>(iLocalEnd - iStart));
    if (iLocalEnd >= iEnd) break;
    iStart = iLocalEnd;
    while (iStart < iEnd && same(iStart)) ++iStart;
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
