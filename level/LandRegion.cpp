// LandRegion.cpp -- the current region, its fade curves and fades, and its cell rectangle.
#include "level/LandRegion.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "core/FloatToInt.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "core/SinCosTable.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandGenerate.h"
#include "level/LandWorld.h"

// Places one region at a time on the map and tells how strongly an effect applies at a cell of it.
// LandRegionSetup writes the centre, half sizes, type and both channels into g_LandRegion; the
// fade queries then take a cell's offset from the centre, turn it by the region's angle, measure
// how far it lies outside the channel's inner shape, and read that distance through the angle
// curves and the fade curve. The setup leaves m_afFade alone, so the caller has to fill it with
// LandFadeCurveFromPreset. The point query and the tile fills share this arithmetic but read the
// curves differently, so their results for one cell can differ slightly.
LandRegionState_t g_LandRegion;

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// Advances the shared LandRandom state, so adding, dropping or reordering calls changes what a
// given seed produces.
float Draw(float low, float high) { return RandomLcgFloatRange(g_LandRandom.State(), low, high); }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float CatmullRom(float p0, float p1, float p2, float p3, float f) {
  const float f2 = f * f, f3 = f2 * f;
  return 0.5f * ((2.0f * f2 - f3 - f) * p0 + (3.0f * f3 - 5.0f * f2 + 2.0f) * p1 +
                 (4.0f * f2 - 3.0f * f3 + f) * p2 + (f3 - f2) * p3);
}

// The sine table's cosine and sine of the region's angle, as the engine turns points.
void AngleSinCos(float degrees, float* cs, float* sn) {
  // A full turn is 65536 units and the table has 4096 entries, hence the shift by 4. The unsigned
  // type lets negative angles wrap, and adding 16384, a quarter turn, reads the cosine from the
  // sine table: 90 degrees is 16384, sine entry 1024, cosine entry 2048.
  const uint32_t u = static_cast<uint32_t>(DoubleToInt(static_cast<double>(degrees * 32768.0f / 180.0f)));
  *cs = g_fSinTable[((u + 16384u) >> 4) & 4095u];
  *sn = g_fSinTable[(u >> 4) & 4095u];
}

// The cell's offset from the centre, turned by the region's angle (untouched at angle 0).
void TurnedOffset(const LandRegionState_t& region, int32_t x, int32_t z, float* dx, float* dz) {
  const float ox = static_cast<float>(x - region.m_iCentreX), oz = static_cast<float>(z - region.m_iCentreZ);
  // The early return keeps the offsets of an unturned region exact whole numbers, free of table
  // rounding.
  if (region.m_fAngle == 0.0f) {
    *dx = ox;
    *dz = oz;
    return;
  }
  float cs, sn;
  AngleSinCos(region.m_fAngle, &cs, &sn);
  *dx = ox * cs - oz * sn;
  *dz = ox * sn + oz * cs;
}

// How far the offset lies outside the channel's inner shape; false for an unknown type.
bool DistanceOutside(const LandRegionState_t& region, const LandFadeChannel_t& channel, float dx, float dz,
                     float* d) {
  const float ix = static_cast<float>(channel.m_iInnerHalfX), iz = static_cast<float>(channel.m_iInnerHalfZ);
  switch (region.m_iType) {
    case LAND_REGION_RECTANGLE: {
      // The larger overshoot of the two axes counts, which keeps the corners square: with inner
      // halves of 10, an offset of (13, 12) gives 3 and 2, so 3. Inside the shape the result is 0,
      // while the round types go negative there.
      const float ax = std::fabs(dx), az = std::fabs(dz);
      const float ex = ax >= ix ? ax - ix : 0.0f, ez = az >= iz ? az - iz : 0.0f;
      *d = std::max(ex, ez);
      return true;
    }
    case LAND_REGION_CIRCLE:
      *d = std::sqrt(dx * dx + dz * dz) - std::min(ix, iz);
      return true;
    // The offset along the longer axis is shrunk to the shorter one, then measured as a circle.
    // With half sizes 20 and 10 and a band of 4, the offset (20, 0) becomes 10, and less the inner
    // half of 6 it gives 4, the whole band.
    case LAND_REGION_ELLIPSE: {
      // A half size below 1 (a negative size jitter) would divide by zero.
      const float hx = static_cast<float>(std::max(region.m_iHalfX, 1));
      const float hz = static_cast<float>(std::max(region.m_iHalfZ, 1));
      if (hx < hz) {
        const float sz = dz * hx / hz;
        *d = std::sqrt(dx * dx + sz * sz) - ix;
      } else {
        const float sx = dx * hz / hx;
        *d = std::sqrt(sx * sx + dz * dz) - iz;
      }
      return true;
    }
    default:
      // *d stays unwritten here, so a caller must test the result or set d beforehand.
      return false;
  }
}

// The angle round the centre as a curve position, 0 .. 255.
float AnglePosition(float radians) { return (radians + kPi) * 255.0f / kTwoPi; }

// A curve read at a whole entry (the point query).
float EntryAt(const float* curve, float position) {
  int32_t k = FloatToInt(position);
  k = k < 0 ? 0 : (k > kLandCurveSize - 1 ? kLandCurveSize - 1 : k);
  return curve[k];
}

// A curve read between two entries (the tile fills): entry 0 below the curve, entry 255 past it.
float Interpolated(const float* curve, float position) {
  // The negated test also sends NaN to entry 0.
  if (!(position >= 0.0f)) return curve[0];
  const int32_t k = FloatToInt(position);
  // Stopping at the last entry keeps curve[k + 1] inside the array. A negative k can only come
  // from a position too large to convert, so it counts as past the end.
  if (k >= kLandCurveSize - 1 || k < 0) return curve[kLandCurveSize - 1];
  return curve[k] + (curve[k + 1] - curve[k]) * (position - static_cast<float>(k));
}

// The band position of a cell d outside the inner shape; with a band of no width the cell is at
// the inner edge or beyond it.
float BandPosition(const LandFadeChannel_t& channel, float d, float inner, float band) {
  // The two curve values scale the channel's widths at this angle: inner shifts where the fade
  // begins, band sets how many cells it takes.
  const float start = static_cast<float>(channel.m_iInner) * inner;
  const float width = static_cast<float>(channel.m_iBand) * band;
  if (width == 0.0f) return d <= start ? 0.0f : 256.0f;
  // The band maps to 0 .. 255: with start 2 and width 4, a cell at d = 4 lands on 127.5.
  return (d - start) * 255.0f / width;
}

using CurveRead_t = float (*)(const float*, float);

// t picks the place on the two angle curves; their values give the position f on the fade curve.
// The same reader serves all three curves, which is the whole difference between the point query
// and the tile fills.
float FadeOf(const LandFadeChannel_t& channel, float d, float t, CurveRead_t read) {
  const float f = BandPosition(channel, d, read(channel.m_afInner, t), read(channel.m_afBand, t));
  // NaN would fail both comparisons below and reach the curve read.
  if (std::isnan(f)) return 0.0f;
  // Inside the band's start the fade is entry 0 of the preset curve, which need not be 1.0.
  if (f <= 0.0f) return channel.m_afFade[0];
  if (f >= 256.0f) return 0.0f;
  return read(channel.m_afFade, f);
}

// The polar angle of the unturned offset, from the table where it has an entry, plus the region's
// angle, brought back into (-pi, pi].
float TablePolarAngle(int32_t ox, int32_t oz, float regionRadians) {
  float a;
  // The table covers offsets -256 .. 255 on both axes, shifted to indices 0 .. 511 with the z row
  // first; larger regions fall back to atan2.
  if (ox >= -256 && ox < 256 && oz >= -256 && oz < 256)
    a = LandAngleAt(oz + 256, ox + 256);
  else
    a = std::atan2(static_cast<float>(oz), static_cast<float>(ox));
  a += regionRadians;
  // The limit of four turns ends the loop even for an infinite angle, from which subtracting would
  // change nothing.
  for (int i = 0; a > kPi && i < 4; ++i) a -= kTwoPi;
  return a;
}

// Serves circle and ellipse alike, as DistanceOutside picks the shape from the current region's
// type. The angle comes from the unturned whole-cell offset, because the table can only be indexed
// by whole cells; the region's angle is added afterwards.
void FillRound(const LandFadeChannel_t& channel, int32_t x0, int32_t z0, float out[kLandTileBuffer]) {
  const LandRegionState_t& region = g_LandRegion;
  const float radians = region.m_fAngle * kPi / 180.0f;
  for (int32_t r = 0; r < kLandTileCells; ++r)
    for (int32_t c = 0; c < kLandTileCells; ++c) {
      const int32_t x = x0 + c, z = z0 + r;
      // The fade-float entry sends only known shapes here; d is set for each of them.
      float dx, dz, d = 0.0f;
      TurnedOffset(region, x, z, &dx, &dz);
      DistanceOutside(region, channel, dx, dz, &d);
      const float t = AnglePosition(TablePolarAngle(x - region.m_iCentreX, z - region.m_iCentreZ, radians));
      out[r * kLandTileCells + c] = FadeOf(channel, d, t, Interpolated);
    }
}
}  // namespace

// With a band of 0 and flat curves, cells up to one cell outside the inner shape fade to 1.0 and
// those beyond to 0. The inner half sizes are not touched.
void LandFadeChannelInit(LandFadeChannel_t* channel) {
  channel->m_iInner = 1;
  channel->m_iBand = 0;
  channel->m_iPoints = 16;
  std::fill(std::begin(channel->m_afBand), std::end(channel->m_afBand), 1.0f);
  std::fill(std::begin(channel->m_afInner), std::end(channel->m_afInner), 1.0f);
  std::fill(std::begin(channel->m_afFade), std::end(channel->m_afFade), 1.0f);
}

// Only the map and slot fields are refreshed. Origin, centre, half sizes, angle and channels keep
// their last values until an effect replaces them.
void LandRegionStateReset() {
  const LandRecord_t& record = LandWorldRecord();
  g_LandRegion.m_iMapX = record.m_iWidth;
  g_LandRegion.m_iMapZ = record.m_iHeight;
  g_LandRegion.m_iSlotX = record.m_iSlotsX;
  g_LandRegion.m_iSlotZ = record.m_iSlotsZ;
}

void LandFadeCurveFromPreset(const float values[kLandPresetValues], float out[kLandCurveSize]) {
  auto at = [&](int32_t k) {
    // Past either end the end value is repeated, so the first and last segments have the four
    // points the spline needs.
    return values[k < 0 ? 0 : (k > kLandPresetValues - 1 ? kLandPresetValues - 1 : k)];
  };
  for (int32_t i = 0; i < kLandCurveSize; ++i) {
    // The 256 entries cover the 15 gaps between the values: entry 128 is t = 7.5, halfway between
    // values 7 and 8. Entry 255 is t = 14.94, so k never exceeds 14.
    const float t = static_cast<float>(i) * 15.0f / 256.0f;
    const int32_t k = static_cast<int32_t>(t);
    out[i] = Clamp01(CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), t - static_cast<float>(k)));
  }
}

void LandFadeCurveFromPoints(const float* values, int32_t count, float out[kLandCurveSize]) {
  // No points gives a flat 1.0 without reading values, which may then be empty.
  if (count <= 1) {
    std::fill(out, out + kLandCurveSize, count == 1 ? values[0] : 1.0f);
    return;
  }
  for (int32_t i = 0; i < kLandCurveSize; ++i) {
    // With 5 points t is i * 4 / 256: entry 128 is t = 2, exactly values[2], and from entry 192 on
    // the curve runs from values[3] back to values[0].
    const float t = static_cast<float>(i) * static_cast<float>(count - 1) / 256.0f;
    const int32_t k = static_cast<int32_t>(t);
    const float p0 = k == 0 ? values[count - 1] : values[k - 1];
    const float p1 = values[k];
    // The last segment runs back to the first point: the curve closes over the full turn.
    const bool last = k + 1 == count - 1;
    const float p2 = last ? values[0] : values[k + 1];
    const float p3 = last ? values[1] : values[k + 2];
    out[i] = Clamp01(CatmullRom(p0, p1, p2, p3, t - static_cast<float>(k)));
  }
}

void LandFadeChannelBuildCurves(LandFadeChannel_t* channel) {
  // Equal widths give a border of constant width all round, and nothing is drawn, so the
  // generator's state does not move.
  if (channel->m_iInner == channel->m_iBand) {
    std::fill(std::begin(channel->m_afBand), std::end(channel->m_afBand), 1.0f);
    std::fill(std::begin(channel->m_afInner), std::end(channel->m_afInner), 0.0f);
    return;
  }
  // Static because each array takes 256 KB, too much for the stack; the function must therefore
  // not be entered twice at once.
  static float s_afU[kLandFadePointsMax], s_afV[kLandFadePointsMax];
  const int32_t count = std::clamp(channel->m_iPoints, 1, kLandFadePointsMax);
  // Needs a band of at least 1 and an inner width no larger than it, as SetUpChannel leaves them,
  // so that low lies in (0, 1].
  const float low = static_cast<float>(channel->m_iInner) / static_cast<float>(channel->m_iBand);
  for (int32_t i = 0; i < count; ++i) {
    s_afU[i] = Draw(low, 1.0f);
    // Limiting v to 1 - u keeps start plus width within the band at each drawn point. With b = 2,
    // a = 8 and u = 0.6 the width is 4.8 and the start at most 0.8, together 5.6 of 8.
    s_afV[i] = Draw(0.0f, 1.0f - s_afU[i]);
  }
  LandFadeCurveFromPoints(s_afU, count, channel->m_afBand);
  LandFadeCurveFromPoints(s_afV, count, channel->m_afInner);
}

namespace {
void SetUpChannel(const LandRegionState_t& region, int32_t limit, int32_t inner, int32_t band, int32_t points,
                  LandFadeChannel_t* channel) {
  // The band goes first because it bounds the inner width: limit 10, band 15 and inner 12 give 10
  // and 10, the constant border. The limit must be at least 1 for the clamp to be valid.
  channel->m_iBand = std::clamp(band, 1, limit);
  channel->m_iInner = std::clamp(inner, 1, channel->m_iBand);
  channel->m_iPoints = std::clamp(points, 1, kLandFadePointsMax);
  // Can be negative when the size jitter has shrunk the region, since the limit comes from the
  // sizes before jitter.
  channel->m_iInnerHalfX = region.m_iHalfX - channel->m_iBand;
  channel->m_iInnerHalfZ = region.m_iHalfZ - channel->m_iBand;
}
}  // namespace

void LandRegionSetup(const LandRegionParams_t& params) {
  LandRegionState_t& region = g_LandRegion;
  int32_t sizeX = std::max(params.m_iSizeX, 1), sizeZ = std::max(params.m_iSizeZ, 1);
  float angle = params.m_fAngle;
  int32_t baseX = params.m_iOffsetX, baseZ = params.m_iOffsetZ;
  // A relative region reads the previous angle, centre and half sizes, so this has to come before
  // they are overwritten below. Its size is added to the old one: an old half size of 10 and a
  // size of 4 give 24.
  if (params.m_bRelative) {
    angle = LandAngleNormalize(region.m_fAngle + angle);
    // The origin is taken off here because it is added again below, leaving the old centre plus
    // the offset.
    baseX = region.m_iCentreX - region.m_iOriginX + params.m_iOffsetX;
    baseZ = region.m_iCentreZ - region.m_iOriginZ + params.m_iOffsetZ;
    sizeX += 2 * region.m_iHalfX;
    sizeZ += 2 * region.m_iHalfZ;
  }
  const float jitter = static_cast<float>(params.m_iJitter),
              sizeJitter = static_cast<float>(params.m_iSizeJitter);
  // The draws go x, z, then size; the one size draw serves both axes, so they grow or shrink by
  // the same amount.
  const int32_t jx = FloatToInt(Draw(-jitter, jitter));
  const int32_t jz = FloatToInt(Draw(-jitter, jitter));
  const int32_t js = FloatToInt(Draw(-sizeJitter, sizeJitter));
  region.m_fAngle = angle;
  region.m_iCentreX = region.m_iOriginX + jx + baseX;
  region.m_iCentreZ = region.m_iOriginZ + jz + baseZ;
  // Adding 1 rounds odd sizes up: size 5 gives 3, size 4 gives 2.
  region.m_iHalfX = (js + sizeX + 1) / 2;
  region.m_iHalfZ = (js + sizeZ + 1) / 2;
  region.m_iType = params.m_iType;
  const int32_t limit = std::max(std::min(sizeX / 2, sizeZ / 2), 1);
  SetUpChannel(region, limit, params.m_iHeightInner, params.m_iHeightBand, params.m_iHeightPoints,
               &region.m_Height);
  SetUpChannel(region, limit, params.m_iTextureInner, params.m_iTextureBand, params.m_iTexturePoints,
               &region.m_Texture);
  // The height curves draw before the texture curves, and how many draws they take depends on the
  // point counts.
  LandFadeChannelBuildCurves(&region.m_Height);
  LandFadeChannelBuildCurves(&region.m_Texture);
}

float LandRegion_c::GetFadePoint(const LandFadeChannel_t& channel, int32_t x, int32_t z) {
  const LandRegionState_t& region = g_LandRegion;
  float dx, dz, d;
  TurnedOffset(region, x, z, &dx, &dz);
  if (!DistanceOutside(region, channel, dx, dz, &d)) {
    Warning("Landscape error: invalid shape: %i [LandRegion_c::GetFadePoint]", region.m_iType);
    return 0.0f;
  }
  // The angle is that of the turned offset. At the centre atan2(0, 0) is 0, which reads the middle
  // of the curves, position 127.5.
  return FadeOf(channel, d, AnglePosition(std::atan2(dz, dx)), EntryAt);
}

void LandRegionFillFadeType0(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                             float out[kLandTileBuffer]) {
  const LandRegionState_t& region = g_LandRegion;
  for (int32_t r = 0; r < kLandTileCells; ++r)
    for (int32_t c = 0; c < kLandTileCells; ++c) {
      float dx, dz, d = 0.0f;
      TurnedOffset(region, x0 + c, z0 + r, &dx, &dz);
      DistanceOutside(region, channel, dx, dz, &d);
      out[r * kLandTileCells + c] = FadeOf(channel, d, AnglePosition(std::atan2(dz, dx)), Interpolated);
    }
}

void LandRegionFillFadeType1(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                             float out[kLandTileBuffer]) {
  FillRound(channel, x0, z0, out);
}

void LandRegionFillFadeType2(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                             float out[kLandTileBuffer]) {
  FillRound(channel, x0, z0, out);
}

void LandRegion_c::GetFadeFloat(int32_t x0, int32_t z0, const LandFadeChannel_t& channel,
                                float out[kLandTileBuffer]) {
  switch (g_LandRegion.m_iType) {
    case LAND_REGION_RECTANGLE:
      LandRegionFillFadeType0(channel, x0, z0, out);
      return;
    case LAND_REGION_CIRCLE:
      LandRegionFillFadeType1(channel, x0, z0, out);
      return;
    case LAND_REGION_ELLIPSE:
      LandRegionFillFadeType2(channel, x0, z0, out);
      return;
    default:
      Warning("Landscape error: unknown type of region: %i [LandRegion_c::GetFadeFloat]",
              g_LandRegion.m_iType);
      std::fill(out, out + kLandTileBuffer, 0.0f);
  }
}

void LandRegionFullFadeMask(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                            int32_t out[kLandTileBuffer]) {
  // The exact comparison works because the curves are clamped to 1.0 and inner cells return entry
  // 0 unchanged. Going through the point query also means an unknown type warns for each of the
  // 256 cells.
  for (int32_t r = 0; r < kLandTileCells; ++r)
    for (int32_t c = 0; c < kLandTileCells; ++c)
      out[r * kLandTileCells + c] = LandRegion_c::GetFadePoint(channel, x0 + c, z0 + r) == 1.0f ? 1 : 0;
}

LandCellRect_t LandRegionGetCellRect(const LandRegionState_t& region) {
  const int32_t cx = region.m_iCentreX, cz = region.m_iCentreZ;
  const int32_t xs[2] = {cx - region.m_iHalfX, cx + region.m_iHalfX};
  const int32_t zs[2] = {cz - region.m_iHalfZ, cz + region.m_iHalfZ};
  float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of i picks the x side and bit 1 the z side, which visits the four corners once each.
    const LandPoint_t p = LandRotatePoint(region.m_fAngle, xs[i & 1], zs[i >> 1], cx, cz);
    minX = i == 0 ? p.x : std::min(minX, p.x);
    maxX = i == 0 ? p.x : std::max(maxX, p.x);
    minZ = i == 0 ? p.z : std::min(minZ, p.z);
    maxZ = i == 0 ? p.z : std::max(maxZ, p.z);
  }
  auto clamp = [](float v, int32_t size) {
    const int32_t i = FloatToInt(v);
    // A value past the integer range comes back as the most negative one: it lies beyond an edge.
    if (i == INT32_MIN) return v > 0.0f ? std::max(size - 1, 0) : 0;
    return std::clamp(i, 0, std::max(size - 1, 0));
  };
  // A region wholly off the map still gives a cell rectangle on the nearest edge, never an empty
  // one: corners from -20 to -5 become 0 .. 0.
  return {clamp(minX, region.m_iMapX), clamp(minZ, region.m_iMapZ), clamp(maxX, region.m_iMapX),
          clamp(maxZ, region.m_iMapZ)};
}

LandCellRect_t LandRegionGetCurrentCellRect() { return LandRegionGetCellRect(g_LandRegion); }
