// LandRegion.h -- the current region of the level generator: its record, the fade curves of its two
// channels, the fade of a cell and of a tile's cells, and its rectangle of cells.
//
// One current region for the process; the origin and region effects set it as the passes walk the
// effect list, and every height, texture and mesh effect after them works inside it. It persists
// across maps ("landscape_main" sets its map and slot sizes). Main thread only.
#pragma once
#include <cstdint>

#include "level/LandRect.h"

class LandHeightShape_i;

constexpr int kLandCurveSize = 256;
constexpr int kLandPresetValues = 16;
constexpr int kLandTileCells = 16;
constexpr int kLandTileBuffer = kLandTileCells * kLandTileCells;
// Fade points a channel draws at most: a script's count is clamped to 1 .. this.
constexpr int32_t kLandFadePointsMax = 65536;

// How a region's border fades one kind of effect (heights or textures).
struct LandFadeChannel_t {
  int32_t m_iInner = 1;  // b: the inner width, 1 <= b <= a once set up
  int32_t m_iBand = 0;   // a: the band width
  int32_t m_iPoints = 16;
  int32_t m_iInnerHalfX = 0;  // the region's half size less the band
  int32_t m_iInnerHalfZ = 0;
  float m_afBand[kLandCurveSize];   // the band's width over the angle round the centre
  float m_afInner[kLandCurveSize];  // the inner shape's wobble over the angle
  float m_afFade[kLandCurveSize];   // the fade across the band, from the preset
};
// b = 1, a = 0, 16 points and all three curves 1.0.
void LandFadeChannelInit(LandFadeChannel_t* channel);

enum LandRegionType_e : int32_t { LAND_REGION_RECTANGLE, LAND_REGION_CIRCLE, LAND_REGION_ELLIPSE };

struct LandRegionState_t {
  float m_fAngle = 0.0f;  // degrees
  int32_t m_iOriginX = 0;
  int32_t m_iOriginZ = 0;
  int32_t m_iCentreX = 0;
  int32_t m_iCentreZ = 0;
  int32_t m_iHalfX = 0;
  int32_t m_iHalfZ = 0;
  LandFadeChannel_t m_Height;
  LandFadeChannel_t m_Texture;
  int32_t m_iType = LAND_REGION_RECTANGLE;
  int32_t m_iSlotX = 64;  // map width / origin columns
  int32_t m_iSlotZ = 64;
  int32_t m_iMapX = 256;
  int32_t m_iMapZ = 256;
};
extern LandRegionState_t g_LandRegion;

// The map's size in cells and its grid of origin slots, set with each new map's world. Columns and
// rows below 1 count as 1 (the slot size divides by them).
void LandRegionSetMap(int32_t width, int32_t height, int32_t columns, int32_t rows);

// The fade across a band from the sixteen preset values: Catmull-Rom through them, clamped to 0..1.
void LandFadeCurveFromPreset(const float values[kLandPresetValues], float out[kLandCurveSize]);
// A closed curve over the full turn through count points (one point: that value everywhere).
void LandFadeCurveFromPoints(const float* values, int32_t count, float out[kLandCurveSize]);
// The band and inner curves of a channel, drawn from LandRandom (a clean border when b = a).
void LandFadeChannelBuildCurves(LandFadeChannel_t* channel);

// What a region effect puts into the current region (LandRegionSetup).
struct LandRegionParams_t {
  float m_fAngle = 0.0f;  // degrees, as the generation drew it
  int32_t m_iOffsetX = 0;
  int32_t m_iOffsetZ = 0;
  int32_t m_iJitter = 0;
  int32_t m_iSizeX = 1;
  int32_t m_iSizeZ = 1;
  int32_t m_iSizeJitter = 0;
  int32_t m_iType = LAND_REGION_RECTANGLE;
  int32_t m_iHeightInner = 1;
  int32_t m_iHeightBand = 1;
  int32_t m_iHeightPoints = 16;
  int32_t m_iTextureInner = 1;
  int32_t m_iTextureBand = 1;
  int32_t m_iTexturePoints = 16;
  bool m_bRelative = false;
};
// Places the current region around the current origin (or, relative, around the previous region)
// and builds its channels; draws from LandRandom.
void LandRegionSetup(const LandRegionParams_t& params);

// The fade operations on the current region.
class LandRegion_c {
 public:
  // The fade (0 .. 1) of one cell, the curves read at whole entries. An unknown type warns and is 0.
  static float GetFadePoint(const LandFadeChannel_t& channel, int32_t x, int32_t z);
  // The fades of the tile whose first cell is (x0, z0), out[16 r + c] for cell (x0 + c, z0 + r),
  // the curves interpolated. An unknown type warns once and fills 0.
  static void GetFadeFloat(int32_t x0, int32_t z0, const LandFadeChannel_t& channel,
                           float out[kLandTileBuffer]);
  // The faded applier (level/LandHeightApply.cpp) over the region's rectangle: the shape's values
  // faded by the height channel and blended by the mode (0 add, 1 fade, 2 set, 3 lower, 4 raise,
  // any other as set).
  static void ApplyHeight(LandHeightShape_i& shape, int32_t mode);
  // Only cells at full height fade take the shape's value; the others keep their heights.
  static void ApplyHeightMasked(LandHeightShape_i& shape);
};

// The fills of one tile for each region type (as GetFadeFloat's out).
void LandRegionFillFadeType0(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                             float out[kLandTileBuffer]);
void LandRegionFillFadeType1(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                             float out[kLandTileBuffer]);
void LandRegionFillFadeType2(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                             float out[kLandTileBuffer]);
// 1 for each cell of the tile whose point fade is exactly 1.0, else 0.
void LandRegionFullFadeMask(const LandFadeChannel_t& channel, int32_t x0, int32_t z0,
                            int32_t out[kLandTileBuffer]);

// The cells the region's rotated corners enclose, inclusive, clamped to the map.
LandCellRect_t LandRegionGetCellRect(const LandRegionState_t& region);
LandCellRect_t LandRegionGetCurrentCellRect();
