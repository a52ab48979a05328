// D3DXResample.cpp -- point, linear and box resampling of texel boxes, one axis at a time.
#include <cmath>
#include <vector>

#include "platform/d3dx/D3DXPixels.h"
#include "platform/d3dx/D3DXTexture.h"

namespace {

struct Tap_t {
  UINT uIndex;
  float fWeight;
};

// The taps of each destination index along one axis: tapsPer entries each (weight 0 pads).
struct AxisTaps_t {
  UINT uTapsPer = 0;
  std::vector<Tap_t> taps;
};

UINT Address(long i, UINT size, bool mirror) {
  long n = static_cast<long>(size);
  if (mirror) {
    long period = 2 * n;
    long m = ((i % period) + period) % period;
    return static_cast<UINT>(m < n ? m : period - 1 - m);
  }
  return static_cast<UINT>(((i % n) + n) % n);
}

AxisTaps_t BuildTaps(UINT src, UINT dst, DWORD kind, bool mirror) {
  AxisTaps_t axis;
  double scale = static_cast<double>(src) / static_cast<double>(dst);
  if (kind == D3DX_FILTER_NONE) {
    axis.uTapsPer = 1;
    for (UINT x = 0; x < dst; ++x) axis.taps.push_back({x < src ? x : 0, x < src ? 1.0f : 0.0f});
  } else if (kind == D3DX_FILTER_POINT || src == dst) {
    axis.uTapsPer = 1;
    for (UINT x = 0; x < dst; ++x) {
      UINT i = static_cast<UINT>((x + 0.5) * scale);
      axis.taps.push_back({i < src ? i : src - 1, 1.0f});
    }
  } else if (kind == D3DX_FILTER_LINEAR) {
    axis.uTapsPer = 2;
    for (UINT x = 0; x < dst; ++x) {
      double u = (x + 0.5) * scale - 0.5;
      double base = std::floor(u);
      float f = static_cast<float>(u - base);
      long i0 = static_cast<long>(base);
      axis.taps.push_back({Address(i0, src, mirror), 1.0f - f});
      axis.taps.push_back({Address(i0 + 1, src, mirror), f});
    }
  } else {  // box and triangle: the area each source texel covers of the destination texel
    axis.uTapsPer = static_cast<UINT>(std::ceil(scale)) + 1;
    for (UINT x = 0; x < dst; ++x) {
      double from = x * scale, to = (x + 1) * scale;
      UINT first = static_cast<UINT>(std::floor(from));
      UINT count = 0;
      for (UINT i = first; i < src && i < to && count < axis.uTapsPer; ++i) {
        double lo = from > i ? from : i, hi = to < i + 1.0 ? to : i + 1.0;
        if (hi > lo) {
          axis.taps.push_back({i, static_cast<float>((hi - lo) / scale)});
          ++count;
        }
      }
      for (; count < axis.uTapsPer; ++count) axis.taps.push_back({0, 0.0f});
    }
  }
  return axis;
}

// Filters along one axis: `lines` lines of `count` texels `stride` apart, lines `lineStride`
// apart in the source; the destination holds the same lines with the new count.
void FilterAxis(const D3DXCOLOR* src, D3DXCOLOR* dst, const AxisTaps_t& axis, UINT dstCount, size_t srcStride,
                size_t dstStride, size_t lines, size_t srcLineStride, size_t dstLineStride, size_t inner) {
  for (size_t line = 0; line < lines; ++line) {
    for (size_t k = 0; k < inner; ++k) {
      const D3DXCOLOR* s = src + line * srcLineStride + k;
      D3DXCOLOR* d = dst + line * dstLineStride + k;
      for (UINT x = 0; x < dstCount; ++x) {
        D3DXCOLOR sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (UINT t = 0; t < axis.uTapsPer; ++t) {
          const Tap_t& tap = axis.taps[static_cast<size_t>(x) * axis.uTapsPer + t];
          if (tap.fWeight == 0.0f) continue;
          const D3DXCOLOR& c = s[tap.uIndex * srcStride];
          sum.r += c.r * tap.fWeight;
          sum.g += c.g * tap.fWeight;
          sum.b += c.b * tap.fWeight;
          sum.a += c.a * tap.fWeight;
        }
        d[x * dstStride] = sum;
      }
    }
  }
}

}  // namespace

void D3DXResampleTexels(const D3DXCOLOR* src, UINT sw, UINT sh, UINT sd, D3DXCOLOR* dst, UINT dw, UINT dh,
                        UINT dd, DWORD filter) {
  DWORD kind = filter & 0xFF;
  if (kind < D3DX_FILTER_NONE || kind > D3DX_FILTER_BOX) kind = D3DX_FILTER_BOX;
  // Along x: rows of the source become rows of dw texels.
  std::vector<D3DXCOLOR> afterX(static_cast<size_t>(dw) * sh * sd);
  FilterAxis(src, afterX.data(), BuildTaps(sw, dw, kind, filter & D3DX_FILTER_MIRROR_U), dw, 1, 1,
             static_cast<size_t>(sh) * sd, sw, dw, 1);
  // Along y: within each slice, columns of sh texels become dh.
  std::vector<D3DXCOLOR> afterY(static_cast<size_t>(dw) * dh * sd);
  FilterAxis(afterX.data(), afterY.data(), BuildTaps(sh, dh, kind, filter & D3DX_FILTER_MIRROR_V), dh, dw, dw,
             sd, static_cast<size_t>(dw) * sh, static_cast<size_t>(dw) * dh, dw);
  // Along z: each texel position through sd slices becomes dd.
  size_t plane = static_cast<size_t>(dw) * dh;
  FilterAxis(afterY.data(), dst, BuildTaps(sd, dd, kind, filter & D3DX_FILTER_MIRROR_W), dd, plane, plane, 1,
             0, 0, plane);
}
